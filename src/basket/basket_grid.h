#pragma once

#include <QTableView>

class BasketTable;
class Connection;
class QAction;
class QMenu;

// The basket grid `cxGrid17` with its view `cxGrid1DBTableView1` on the basket table: the
// columns of basket_grid_columns() in their order (the table's other fields hidden), filling
// the width; two-line headers 35 pixels high; the row indicator (20 pixels) with each line's
// position in maroon; every cell of a line below quantity 1 in red; rows as high as their text;
// "Dervani" over an empty basket. No sorting, inserting or deleting of its own.
//
// Lines can be selected (Ctrl+A, Shift, Ctrl) and copied as text (Ctrl+C); the popup menu
// also writes the whole grid to a file as the other grids do.
//
// The focused line is the table's current line, both ways; re-pricing, send marks and totals
// leave it (and the scroll position) where it is, and a reload of the basket comes back to it.
// The mouse wheel moves the focus one line (forward: the previous line) and does not scroll
// otherwise.
class BasketGrid final : public QTableView
{
    Q_OBJECT

public:
    // The exports' failure message is read on `connection`.
    BasketGrid(BasketTable* table, Connection& connection, QWidget* parent = nullptr);
    ~BasketGrid() override;

    BasketTable* table() const { return m_table; }
    // The focused line, -1 when there is none.
    int focusedRow() const;
    // The grid column (a field's column) with the focus.
    void focusColumn(int column);
    // The widths the visible columns take from the grid's width, in their order.
    QList<int> columnWidths() const;
    // The vertical scroll bar's value (what the dealer sees of a long basket).
    int scrollPosition() const;
    // The lines the dealer selected (in their order), the focused one when none is.
    QList<int> selectedLines() const;
    // Ctrl+C, "Kopyala": the selected lines as text on the clipboard (basket_lines_text).
    void copySelectedLines();
    // The grid's popup menu: "Kopyala", "Tümünü Seç" and the exports of the other grids
    // (Excel, text, XML, HTML), by their object names.
    QMenu* popup() const { return m_popup; }
    QAction* popupAction(const QString& name) const;
    static QString noDataText() { return QStringLiteral("Dervani"); }

signals:
    void ctrlDeletePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColumns();
    void fitColumns();
    // The widest line of a column's caption with the header's margins.
    int captionWidth(int column) const;
    void followTable(int row);

    BasketTable* m_table;
    Connection& m_connection;
    class Colours;
    Colours* m_colours;
    QMenu* m_popup;
    void restoreScroll();

    bool m_following = false;
    // the scroll position to take up again once a rebuilt grid has lines; -1: none
    int m_pendingScroll = -1;
};
