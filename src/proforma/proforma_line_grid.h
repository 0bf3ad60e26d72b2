#pragma once

#include <QHash>
#include <QWidget>

class KalemBilgileriModel;
class QAction;
class QMenu;
class QTableView;
class QToolButton;

// The line grid `cxGrid_kalem_bilgileri` of the proforma page: the table view
// `cxgrid_kalem_hareketler` over the line table, a footer with the three sums under "TL
// Tutarı", "Net Tutar" and "Kdv Tutar" ("#,##0.0000"), the navigator bar and the popup menu
// `popup_proforma_fatura` ("Sil", "Düzelt"). No sorting, no filtering.
//
// The "Stok Kodu" cells carry an ellipsis button while the grid takes edits; a click on it
// asks for the stock search (stockButtonClicked). The navigator's and the popup's actions are
// reported by signals; the page decides what they do.
class ProformaLineGrid final : public QWidget
{
    Q_OBJECT

public:
    explicit ProformaLineGrid(KalemBilgileriModel* model, QWidget* parent = nullptr);

    QTableView* table() const { return m_table; }
    KalemBilgileriModel* model() const { return m_model; }
    QMenu* popupMenu() const { return m_popup; }
    QAction* deleteAction() const { return m_sil; } // "Sil" (`Sil4`)
    QAction* correctAction() const { return m_duzelt; } // "Düzelt" (`Dzelt1`)
    QToolButton* navigatorButton(const QString& name) const { return m_navigator.value(name); }
    // The footer's three texts: sum 0 ("TL Tutarı"), 1 ("Net Tutar"), 2 ("Kdv Tutar"); an
    // empty text for a sum without a value.
    QString footerText(int sum) const;

    // The focused line's row, or -1.
    int focusedRow() const;
    void setFocusedRow(int row);

    // Appending, deleting, editing and inserting (the page's edit state).
    void setEditable(bool editable);

    // The cell rectangle of the ellipsis button of a row's "Stok Kodu" cell (viewport
    // coordinates; tests click it).
    QRect stockButtonRect(int row) const;

signals:
    void stockButtonClicked(int row);
    void deleteRequested();
    void correctRequested();
    void appendRequested();

private:
    class Delegate;
    class Footer;
    void buildNavigator(QWidget* bar);
    void move(const QString& step);

    KalemBilgileriModel* m_model;
    QTableView* m_table;
    Footer* m_footer;
    QMenu* m_popup;
    QAction* m_sil;
    QAction* m_duzelt;
    QHash<QString, QToolButton*> m_navigator;
};
