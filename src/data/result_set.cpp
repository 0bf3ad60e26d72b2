#include "result_set.h"

#include <mysql.h>

#include <charconv>
#include <cmath>

ResultSet::ResultSet() = default;

ResultSet::~ResultSet()
{
    if (m_result)
        mysql_free_result(static_cast<MYSQL_RES*>(m_result));
}

std::unique_ptr<ResultSet> ResultSet::fromStoredResult(void* storedResult)
{
    auto set = std::make_unique<ResultSet>();
    auto* res = static_cast<MYSQL_RES*>(storedResult);
    set->m_result = res;
    const unsigned int columns = mysql_num_fields(res);
    const MYSQL_FIELD* fields = mysql_fetch_fields(res);
    for (unsigned int c = 0; c < columns; ++c) {
        const QString name = QString::fromUtf8(fields[c].name, fields[c].name_length);
        set->m_names.append(name);
        // the first of two equal names wins, as with a lookup by name
        set->m_index.insert(name.toLower(), set->m_index.value(name.toLower(), static_cast<int>(c)));
    }
    set->m_rowCount = static_cast<int>(mysql_num_rows(res));
    set->m_rows.reserve(static_cast<size_t>(set->m_rowCount));
    set->m_lengths.reserve(static_cast<size_t>(set->m_rowCount) * columns);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* lengths = mysql_fetch_lengths(res);
        set->m_rows.push_back(row);
        set->m_lengths.insert(set->m_lengths.end(), lengths, lengths + columns);
    }
    return set;
}

int ResultSet::columnIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

bool ResultSet::isNull(int row, int column) const
{
    return m_rows[static_cast<size_t>(row)][column] == nullptr;
}

QByteArray ResultSet::bytes(int row, int column) const
{
    const char* cell = m_rows[static_cast<size_t>(row)][column];
    if (!cell)
        return {};
    const auto length = m_lengths[static_cast<size_t>(row) * m_names.size() + static_cast<size_t>(column)];
    return QByteArray(cell, static_cast<qsizetype>(length));
}

QString ResultSet::text(int row, int column) const
{
    const char* cell = m_rows[static_cast<size_t>(row)][column];
    if (!cell)
        return {};
    const auto length = m_lengths[static_cast<size_t>(row) * m_names.size() + static_cast<size_t>(column)];
    return QString::fromUtf8(cell, static_cast<qsizetype>(length));
}

qint64 ResultSet::integer(int row, int column) const
{
    const QByteArray cell = bytes(row, column);
    const char* begin = cell.constData();
    const char* end = begin + cell.size();
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec == std::errc() && ptr == end)
        return v;
    return static_cast<qint64>(std::llround(number(row, column)));
}

double ResultSet::number(int row, int column) const
{
    const QByteArray cell = bytes(row, column);
    double v = 0;
    // locale-independent: the server always writes "." as the decimal separator
    std::from_chars(cell.constData(), cell.constData() + cell.size(), v);
    return v;
}
