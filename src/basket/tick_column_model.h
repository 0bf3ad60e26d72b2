#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// A table model over plain rows with a tick column: the rows the user ticks for a button to
// take. A model derived from it names its columns (the captions of the header), the column of
// the tick, which rows can be ticked and where a row's tick is kept; this answers the views
// about the tick (its check state, the checkable flag, a tick set by the user), counts the
// ticks and tells when they change. Everything else a cell shows comes from cellData.
class TickColumnModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    int columnCount(const QModelIndex& parent = {}) const final;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const final;
    // Qt::CheckStateRole on the tick of a row that can be ticked.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The tick of a row that can be ticked is checkable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const final;

    bool isTicked(int row) const;
    bool canTick(int row) const;
    // Ticks or unticks a row that can be ticked; false (nothing changes) for any other row.
    bool setTicked(int row, bool ticked);
    // Ticks or unticks every row that can be ticked.
    void setAllTicked(bool ticked);
    int tickedCount() const;

signals:
    // The ticks changed: one of them, all of them, or the rows themselves.
    void tickedChanged();

protected:
    TickColumnModel(int tickColumn, QStringList captions, QObject* parent);

    // What a cell shows for a role, the tick's check state aside; `index` is one of this
    // model's rows.
    virtual QVariant cellData(const QModelIndex& index, int role) const = 0;
    // Where a row's tick is kept; `row` is one of this model's rows.
    virtual bool tickedAt(int row) const = 0;
    virtual void storeTick(int row, bool ticked) = 0;
    // Whether a row can be ticked now; any row by default.
    virtual bool tickableAt(int row) const;

private:
    bool hasRow(int row) const { return row >= 0 && row < rowCount(); }

    int m_tickColumn;
    QStringList m_captions;
};
