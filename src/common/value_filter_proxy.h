#pragma once

#include <QHash>
#include <QSortFilterProxyModel>
#include <functional>

// The header filters of the program's search grids, between a table view and a plain model:
// rows whose shown text equals the chosen value in every filtered column.
class ValueFilterProxy final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ValueFilterProxy(QObject* parent = nullptr);

    const QHash<int, QString>& filters() const { return m_filters; }
    bool isFiltered(int column) const { return m_filters.contains(column); }
    void setColumnFilter(int column, const QString& value);
    void removeColumnFilter(int column);
    void clearFilters();
    // The values a column's filter offers: the distinct texts the column shows in the source,
    // sorted (filter_values).
    QStringList filterValues(int column) const;
    // Where the shown text of a source cell comes from when not from its display data (a large
    // source with a faster way to it).
    void setShownText(std::function<QString(int row, int column)> shownText)
    {
        m_shownText = std::move(shownText);
    }

signals:
    void filtersChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString shownText(int row, int column, const QModelIndex& parent = {}) const;

    QHash<int, QString> m_filters;
    std::function<QString(int row, int column)> m_shownText;
};
