#pragma once

#include "basket/order_history.h"
#include "basket/tick_column_model.h"

#include <QAbstractTableModel>

// The grids of "Siparişlerim": the orders of the list (OrderListModel) and the lines of the
// focused order (OrderLinesModel), models over plain rows. Read-only but for the tick of a line
// (which lines "Sepete Aktar" takes). Money and quantities are shown in the Turkish form and
// handed to the Excel export as numbers (ExportValueRole).

class OrderListModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        TarihColumn,
        NoColumn,
        SatirColumn,
        TutarColumn,
        IskontoColumn,
        KdvColumn,
        YekunColumn,
        DurumColumn,
        SevkiyatColumn,
        NotColumn,
        ColumnCount
    };
    // The row's OrderState (as int), for the colour of its "Durum" cell.
    static constexpr int StateRole = Qt::UserRole + 1;

    explicit OrderListModel(QObject* parent = nullptr);

    void setRows(QList<OrderSummary> rows);
    void appendRows(const QList<OrderSummary>& rows);
    const QList<OrderSummary>& rows() const { return m_rows; }
    const OrderSummary* order(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<OrderSummary> m_rows;
};

class OrderLinesModel final : public TickColumnModel
{
    Q_OBJECT

public:
    enum Column
    {
        SecColumn, // tick
        KodColumn,
        UrunColumn,
        TedarikciColumn,
        MiktarColumn,
        OnaylananColumn,
        BirimNetColumn,
        TutarColumn,
        ColumnCount
    };

    explicit OrderLinesModel(QObject* parent = nullptr);

    // The lines of one order; none ticked.
    void setLines(qint64 siparisArtis, QList<OrderLine> lines);
    void clear() { setLines(0, {}); }
    qint64 siparisArtis() const { return m_siparisArtis; }
    const QList<OrderLine>& lines() const { return m_lines; }
    // What "Sepete Aktar" takes: the ticked lines, or every line when none is ticked.
    QList<OrderLine> linesToReorder() const;

    int rowCount(const QModelIndex& parent = {}) const override;

private:
    QVariant cellData(const QModelIndex& index, int role) const override;
    bool tickedAt(int row) const override { return m_ticked.at(row); }
    void storeTick(int row, bool ticked) override { m_ticked[row] = ticked; }

    qint64 m_siparisArtis = 0;
    QList<OrderLine> m_lines;
    QList<bool> m_ticked;
};
