/*
 * Presents an owned ResultSet as a table whose columns come from the ResultTableColumn list, not
 * from the result. setResult maps each column's field name to a result column index once, storing
 * it in m_fields. data() reads through that map. text() and integer() look the field up by name on
 * every call, so they also reach fields that no column shows.
 */
#include "result_table_model.h"

#include "common/export_roles.h"
#include "data/result_set.h"

ResultTableModel::ResultTableModel(QList<ResultTableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{ }

ResultTableModel::~ResultTableModel() = default;

void ResultTableModel::setResult(std::unique_ptr<ResultSet> result)
{
    beginResetModel();
    m_result = std::move(result);
    // The field map is rebuilt inside the reset, so views never see indexes of the previous
    // result; with a null result it stays empty.
    m_fields.clear();
    if (m_result)
        for (const ResultTableColumn& c : std::as_const(m_columns))
            m_fields << m_result->columnIndex(c.field);
    endResetModel();
}

bool ResultTableModel::isEmpty() const
{
    return !m_result || m_result->rowCount() == 0;
}

bool ResultTableModel::hasCell(int row, int field) const
{
    // A negative field index, as used when no result is open, means there is no cell; the row must
    // lie within the result's rows.
    return m_result && field >= 0 && row >= 0 && row < m_result->rowCount();
}

QString ResultTableModel::text(int row, const QString& field) const
{
    const int column = m_result ? m_result->columnIndex(field) : -1;
    return hasCell(row, column) ? m_result->text(row, column) : QString();
}

qint64 ResultTableModel::integer(int row, const QString& field, qint64 missing) const
{
    const int column = m_result ? m_result->columnIndex(field) : -1;
    return hasCell(row, column) ? m_result->integer(row, column) : missing;
}

int ResultTableModel::rowCount(const QModelIndex& parent) const
{
    // Columns follow the configured list even without a result, so headers show before any result
    // is open; rows stay zero until then.
    return parent.isValid() || !m_result ? 0 : m_result->rowCount();
}

int ResultTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_result || !index.isValid() || index.column() >= m_columns.size())
        return {};
    const ResultTableColumn& column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case ExportValueRole: {
        // The -1 fallback makes a column with no mapped field show an empty text rather than no
        // data at all.
        const int field = m_fields.value(index.column(), -1);
        if (field < 0)
            return QString();
        return column.value ? column.value(*m_result, index.row(), field)
                            : QVariant(m_result->text(index.row(), field));
    }
    case Qt::TextAlignmentRole:
        // An unset alignment returns no data, leaving the view's default alignment in place.
        return column.alignment ? QVariant(static_cast<int>(column.alignment)) : QVariant();
    default:
        return {};
    }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_columns.size())
        return m_columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}
