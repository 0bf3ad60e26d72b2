#pragma once

#include <QDialog>
#include <memory>

class Connection;
class QAction;
class QLineEdit;
class QTableView;
class QWidget;
class Query;
class ResultTableModel;

// The stock search dialog "Stok Arama": a stock code and a product name to search for (upper
// case, each matched as one whole text anywhere in the code or the name), the matching items
// in a grid, and the chosen item's code handed back to the caller.
//
// Keys: F2 searches ("F1 Ara" - F1 itself does nothing here), Enter in the criteria searches
// too and moves to the result grid; Enter or a double click in the result grid and "F2 Onayla"
// confirm the focused item; Esc and "Esc Çıkış" close without a choice. Typed characters pass
// the entry fields' filter (the double quote, "%" and the apostrophe are swallowed, the Turkish
// letters become I, C, O, S, G, U). The dialog frees itself when closed.
class Tstok_arama final : public QDialog
{
    Q_OBJECT

public:
    explicit Tstok_arama(Connection& connection, QWidget* parent = nullptr);
    ~Tstok_arama() override;

    // The whole use: shows the dialog modally (through DialogHook: a queued Ok answer carries
    // the code as its value) and returns the chosen code, empty when nothing was chosen.
    static QString choose_stock_code(Connection& connection, QWidget* parent = nullptr);

    // Criteria rows of `bilgiler`
    QLineEdit* stok_kodu() const { return m_stokKodu; }
    QLineEdit* urun_adi() const { return m_urunAdi; }
    // The result grid (`cxGridDBTableView17` on `MyQuery1`)
    QTableView* resultGrid() const { return m_grid; }
    int resultRowCount() const;
    QAction* a_sorgula() const { return m_aSorgula; }
    QAction* a_onayla() const { return m_aOnayla; }
    QAction* esc() const { return m_esc; }

    // The statement of the last search (empty before the first).
    const QString& lastStatement() const { return m_lastStatement; }

    void a_sorgulaExecute();
    void a_onaylaExecute();
    void escExecute();

signals:
    // The confirmed `stok_kodu`, just before the dialog closes; nothing when the dialog is left
    // without a confirmation.
    void stockCodeChosen(const QString& stokKodu);

private:
    Connection& m_connection;
    QLineEdit* m_stokKodu;
    QLineEdit* m_urunAdi;
    QTableView* m_grid;
    ResultTableModel* m_model;
    QAction* m_aSorgula;
    QAction* m_aOnayla;
    QAction* m_esc;
    std::unique_ptr<Query> m_results; // `MyQuery1`
    QString m_lastStatement;
};
