#pragma once

#include "common/page_context.h"

#include <QDialog>
#include <memory>
#include <optional>

class DealerListModel;
class QAction;
class QLabel;
class QLineEdit;
class QTreeView;
class Query;

// The dealer list "Bayi Listesi" of a sales representative: four filter rows ("Bayi Kodu",
// "Ünvanı", "İl", "İlçe"; upper case, typed keys through the note's key filter), the list of
// customers they find (customers whose basket holds lines in yellow with maroon text, except
// the focused one; a card "Cari Kart Bilgileri" under each row). The dialog answers with the
// customer chosen; opening it is the caller's.
//
// Keys: F1 "F1 Listele" (also Enter in the filters) lists; F2 "F2 Tamam" (also Enter or a
// double click in the list) chooses the focused customer and closes; Esc "Esc Çıkış" closes. As
// long as no customer was ever opened the dialog cannot be closed without choosing one: it
// says "Cari Belirtiniz !" instead.
class Tbayi_listesi final : public QDialog
{
    Q_OBJECT

public:
    explicit Tbayi_listesi(PageContext page, QWidget* parent = nullptr);
    ~Tbayi_listesi() override;

    // The whole use: the dialog shown modally and freed; the customer chosen (its `artis`),
    // none when the dialog was left without a choice. Through DialogHook a queued Ok answer
    // carries a customer code as its value: the list is filtered by that code and the customer
    // whose code it is, is taken; any other answer closes.
    static std::optional<qint64> choose_customer(PageContext page, QWidget* parent = nullptr);

    // The customer chosen by F2 (its `artis`); none before.
    std::optional<qint64> chosenCustomer() const { return m_chosen; }

    // Filter rows of `bilgiler`
    QLineEdit* bayi_kodu() const { return m_bayiKodu; }
    QLineEdit* unvani() const { return m_unvani; }
    QLineEdit* il() const { return m_il; }
    QLineEdit* ilce() const { return m_ilce; }
    // The list (`Grid`, view `Siparis_bilgileri`) and its navigator's info text
    QTreeView* Siparis_bilgileri() const { return m_grid; }
    DealerListModel* rows() const { return m_model; }
    QLabel* navigator() const { return m_navigator; }
    // The grid's locked state ("Lütfen Bekleyiniz...")
    QLabel* lockedState() const { return m_locked; }
    QAction* listele() const { return m_listele; }
    QAction* tamam() const { return m_tamam; }
    QAction* esc() const { return m_esc; }

    // The statement of the last listing (empty before the first).
    const QString& lastStatement() const { return m_lastStatement; }

    void listeleExecute();
    void tamamExecute();
    void escExecute();
    // Focuses the customer row with that code; false when the list has none.
    bool focusCustomer(const QString& cariKodu);

signals:
    // The list is about to be read from the server (the grid shows its locked state).
    void loading();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // false (after "Cari Belirtiniz !") while no customer was ever opened
    bool mayClose();
    int focusedRow() const;
    void updateNavigator();

    PageContext m_page;
    std::optional<qint64> m_chosen;
    QLineEdit* m_bayiKodu;
    QLineEdit* m_unvani;
    QLineEdit* m_il;
    QLineEdit* m_ilce;
    QTreeView* m_grid;
    DealerListModel* m_model;
    QLabel* m_navigator;
    QLabel* m_locked;
    QAction* m_listele;
    QAction* m_tamam;
    QAction* m_esc;
    std::unique_ptr<Query> m_query;
    QString m_lastStatement;
    bool m_shown = false;
};
