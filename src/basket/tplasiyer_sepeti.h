#pragma once

#include "common/page_context.h"

#include <QDialog>
#include <memory>

class QAction;
class QTableView;
class ResultTableModel;
class Query;

// The customers in whose basket the sales representative put lines ("Sepetteki Müşteri
// Listesi"), each once; the one taken up is told to the opener, who opens it. Not modal: the
// main window stays usable while it is open. Lists when shown.
//
// Keys: F1 "F1 Listele" lists again; F2 "F2 İşleme Al" (also Enter or a double click in the
// grid) looks the focused customer up, tells its opener (customerChosen) and closes; a customer
// that no longer exists changes nothing and the window stays. Esc "Esc Vazgeç", pressed
// anywhere in the window, closes. The window frees itself when closed.
class Tplasiyer_sepeti final : public QDialog
{
    Q_OBJECT

public:
    explicit Tplasiyer_sepeti(PageContext page, QWidget* parent = nullptr);
    ~Tplasiyer_sepeti() override;

    // Creates the window and shows it without waiting.
    static Tplasiyer_sepeti* open_window(PageContext page, QWidget* parent = nullptr);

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
    // The customer taken up (its `artis`), before the window closes: the main window opens it
    // and follows with its caption, account page, basket, note and passive-supplier filter.
    void customerChosen(qint64 artis);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageContext m_page;
    QTableView* m_grid;
    ResultTableModel* m_table;
    QAction* m_aListele;
    QAction* m_tamam;
    QAction* m_esc;
    std::unique_ptr<Query> m_query;
    bool m_listedOnShow = false;
};
