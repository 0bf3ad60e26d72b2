#pragma once

#include "common/page_context.h"

#include <QDialog>
#include <memory>

class Basket;
class QAction;
class QTableView;
class ResultTableModel;
class Query;

// The customers in whose basket the sales representative put lines ("Sepetteki Müşteri
// Listesi"), each once, and the one taken up opened for the session. Not modal: the main
// window stays usable while it is open. Lists when shown.
//
// Keys: F1 "F1 Listele" lists again; F2 "F2 İşleme Al" (also Enter or a double click in the
// grid) opens the focused customer, tells its opener (customerOpened) and closes; Esc "Esc Vazgeç", pressed
// anywhere in the window, closes. The window frees itself when closed.
class Tplasiyer_sepeti final : public QDialog
{
    Q_OBJECT

public:
    // `basket`: the basket that starts afresh for the customer taken up.
    Tplasiyer_sepeti(PageContext page, Basket& basket, QWidget* parent = nullptr);
    ~Tplasiyer_sepeti() override;

    // Creates the window and shows it without waiting.
    static Tplasiyer_sepeti* open_window(PageContext page, Basket& basket, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    // The window's table `sepet`: (cari_kodu, unvani) per customer.
    int rowCount() const;
    QString cariKodu(int row) const;
    QString unvani(int row) const;
    QAction* a_listele() const { return m_aListele; }
    QAction* tamam() const { return m_tamam; }
    QAction* esc() const { return m_esc; }

    void a_listeleExecute();
    void tamamExecute();
    void escExecute();

signals:
    // Another customer was opened for the session (before the window closes): the main window
    // follows with its caption, account page, basket, note and passive-supplier filter.
    void customerOpened();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageContext m_page;
    Basket& m_basket;
    QTableView* m_grid;
    ResultTableModel* m_table;
    QAction* m_aListele;
    QAction* m_tamam;
    QAction* m_esc;
    std::unique_ptr<Query> m_query;
    bool m_listedOnShow = false;
};
