/*
 * Gives a table model one tick column on top of rows that a derived model supplies. data, setData
 * and flags route the check state of m_tickColumn through the hooks tickedAt, storeTick and
 * tickableAt, and every other role goes to cellData. Each change made through setTicked or
 * setAllTicked emits dataChanged for the tick cells and then tickedChanged. Row indexes are
 * checked against rowCount through hasRow before any hook sees them.
 */
#include "basket/tick_column_model.h"

#include "basket/column_captions.h"

TickColumnModel::TickColumnModel(int tickColumn, QStringList captions, QObject* parent)
    : QAbstractTableModel(parent)
    , m_tickColumn(tickColumn)
    , m_captions(std::move(captions))
{ }

int TickColumnModel::columnCount(const QModelIndex& parent) const
{
    // Only the root has columns, one per caption, so a child index gets 0. For example, three
    // captions give three columns.
    return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
}

QVariant TickColumnModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !hasRow(index.row()))
        return {};
    // Only the check state of the tick column is answered here. Its display text and every other
    // cell still come from cellData.
    if (role == Qt::CheckStateRole && index.column() == m_tickColumn)
        return tickedAt(index.row()) ? Qt::Checked : Qt::Unchecked;
    return cellData(index, role);
}

bool TickColumnModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != m_tickColumn || role != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked ticks. Any other value, PartiallyChecked included, unticks the row.
    return setTicked(index.row(), value.toInt() == Qt::Checked);
}

Qt::ItemFlags TickColumnModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A row refused by canTick still shows its tick, but the view cannot toggle it.
    if (index.isValid() && index.column() == m_tickColumn && canTick(index.row()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TickColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return column_caption_header(*this, m_captions, section, orientation, role);
}

bool TickColumnModel::isTicked(int row) const
{
    return hasRow(row) && tickedAt(row);
}

bool TickColumnModel::canTick(int row) const
{
    return hasRow(row) && tickableAt(row);
}

bool TickColumnModel::setTicked(int row, bool ticked)
{
    // canTick covers both the row bounds and tickableAt, so a refused row emits nothing.
    if (!canTick(row))
        return false;
    storeTick(row, ticked);
    emit dataChanged(index(row, m_tickColumn), index(row, m_tickColumn));
    emit tickedChanged();
    return true;
}

void TickColumnModel::setAllTicked(bool ticked)
{
    const int rows = rowCount();
    // Rows that cannot be ticked keep their stored tick. The whole column is still reported
    // changed, and an empty model emits only tickedChanged.
    for (int row = 0; row < rows; ++row)
        if (tickableAt(row))
            storeTick(row, ticked);
    if (rows > 0)
        emit dataChanged(index(0, m_tickColumn), index(rows - 1, m_tickColumn));
    emit tickedChanged();
}

int TickColumnModel::tickedCount() const
{
    int count = 0;
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row)
        count += tickedAt(row) ? 1 : 0;
    return count;
}

bool TickColumnModel::tickableAt(int) const
{
    return true;
}
