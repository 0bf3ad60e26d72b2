#pragma once

#include <QTableView>

class BasketTable;

// The basket grid `cxGrid17` with its view `cxGrid1DBTableView1` on the basket table: the
// columns of basket_grid_columns() in their order (the table's other fields hidden), filling
// the width; two-line headers 35 pixels high; the row indicator (20 pixels) with each line's
// position in maroon; every cell of a line below quantity 1 in red; rows as high as their text;
// "Dervani" over an empty basket. No sorting, inserting or deleting of its own.
//
// The focused line is the table's current line, both ways. The mouse wheel moves the focus
// one line (forward: the previous line) and does not scroll otherwise.
class BasketGrid final : public QTableView
{
    Q_OBJECT

public:
    explicit BasketGrid(BasketTable* table, QWidget* parent = nullptr);
    ~BasketGrid() override;

    BasketTable* table() const { return m_table; }
    // The focused line, -1 when there is none.
    int focusedRow() const;
    // The grid column (a field's column) with the focus.
    void focusColumn(int column);
    // The widths the visible columns take from the grid's width, in their order.
    QList<int> columnWidths() const;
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
    class Colours;
    Colours* m_colours;
    bool m_following = false;
};
