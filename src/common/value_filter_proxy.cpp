/*
 * Filters a source model's rows by exact text matches per column, taking a cell's text from an
 * optional supplied function or else from its display data. Every filter change re-runs the row
 * filter and emits filtersChanged.
 */
#include "value_filter_proxy.h"

#include "common/filter_values.h"

ValueFilterProxy::ValueFilterProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{ }

void ValueFilterProxy::setColumnFilter(int column, const QString& value)
{
    // Setting a column to the value it already has still counts as a change, so the filter is
    // re-run and the signal sent.
    m_filters.insert(column, value);
    invalidateRowsFilter();
    emit filtersChanged();
}

void ValueFilterProxy::removeColumnFilter(int column)
{
    if (m_filters.remove(column) == 0)
        return;
    invalidateRowsFilter();
    emit filtersChanged();
}

void ValueFilterProxy::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    invalidateRowsFilter();
    emit filtersChanged();
}

QString ValueFilterProxy::shownText(int row, int column, const QModelIndex& parent) const
{
    // The supplied function gets no parent, so it serves only top-level rows.
    if (m_shownText)
        return m_shownText(row, column);
    return sourceModel()->index(row, column, parent).data().toString();
}

QStringList ValueFilterProxy::filterValues(int column) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source || column < 0 || column >= source->columnCount())
        return {};
    QStringList shown;
    shown.reserve(source->rowCount());
    for (int r = 0; r < source->rowCount(); ++r)
        shown << shownText(r, column);
    return filter_values(shown);
}

bool ValueFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Every filter must match; with none set, every row passes.
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        if (shownText(sourceRow, it.key(), sourceParent) != it.value())
            return false;
    return true;
}
