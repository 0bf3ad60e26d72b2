/*
 * Holds a query's rows in memory, either over a stored MySQL result, which it frees when
 * destroyed, or over rows copied into an arena it owns. Both give one layout: m_rows has a pointer
 * per row to its array of NUL-terminated cells, a null pointer for SQL NULL, and m_lengths holds
 * the cell lengths row after row, so each reader works on either kind. Columns are found by
 * lower-case name through m_index.
 */
#include "result_set.h"

#include <charconv>
#include <cmath>
#include <mysql.h>

ResultSet::ResultSet() = default;

ResultSet::~ResultSet()
{
    // Only a set made by fromStoredResult holds a MySQL result, and its row pointers point into
    // it, so it must live as long as the set.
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
    set->m_columnCount = columns;
    set->m_rowCount = static_cast<int>(mysql_num_rows(res));
    set->m_rows.reserve(static_cast<size_t>(set->m_rowCount));
    set->m_lengths.reserve(static_cast<size_t>(set->m_rowCount) * columns);
    // The rows stay inside the stored result; only the row pointers are kept.
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        const unsigned long* lengths = mysql_fetch_lengths(res);
        set->m_rows.push_back(row);
        // The lengths are copied because each call describes only the row just fetched.
        set->m_lengths.insert(set->m_lengths.end(), lengths, lengths + columns);
    }
    return set;
}

std::unique_ptr<ResultSet> ResultSet::fromRows(const QStringList& names, const QList<QList<QByteArray>>& rows)
{
    auto set = std::make_unique<ResultSet>();
    const size_t columns = static_cast<size_t>(names.size());
    for (qsizetype c = 0; c < names.size(); ++c) {
        set->m_names.append(names.at(c));
        const QString key = names.at(c).toLower();
        set->m_index.insert(key, set->m_index.value(key, static_cast<int>(c)));
    }
    set->m_columnCount = columns;
    set->m_rowCount = static_cast<int>(rows.size());
    // every cell NUL-terminated in one arena, as the client library keeps a stored result
    qsizetype total = 0;
    for (const auto& row : rows)
        for (const QByteArray& cell : row)
            total += cell.size() + 1;
    set->m_arena.reserve(total);
    std::vector<qsizetype> offsets;
    offsets.reserve(static_cast<size_t>(set->m_rowCount) * columns);
    for (const auto& row : rows) {
        for (size_t c = 0; c < columns; ++c) {
            // A row shorter than the names is padded with null arrays, which read as SQL NULL.
            const QByteArray cell
                = c < static_cast<size_t>(row.size()) ? row.at(static_cast<qsizetype>(c)) : QByteArray();
            // A null QByteArray is NULL, while an empty non-null one is a cell of length 0.
            if (cell.isNull()) {
                offsets.push_back(-1);
                set->m_lengths.push_back(0);
                continue;
            }
            offsets.push_back(set->m_arena.size());
            set->m_lengths.push_back(static_cast<unsigned long>(cell.size()));
            set->m_arena.append(cell);
            set->m_arena.append('\0');
        }
    }
    // Pointers are taken only now, since an append could have moved the arena's data.
    char* base = set->m_arena.data();
    set->m_cells.reserve(offsets.size());
    for (const qsizetype offset : offsets)
        set->m_cells.push_back(offset < 0 ? nullptr : base + offset);
    // Row r points at its slice of m_cells, which starts at r * columns.
    for (int r = 0; r < set->m_rowCount; ++r)
        set->m_rows.push_back(set->m_cells.data() + static_cast<size_t>(r) * columns);
    return set;
}

int ResultSet::columnIndex(const QString& name) const
{
    // -1 for an unknown name.
    return m_index.value(name.toLower(), -1);
}

bool ResultSet::isNull(int row, int column) const
{
    // No range check: row and column must lie inside the set.
    return m_rows[static_cast<size_t>(row)][column] == nullptr;
}

QByteArray ResultSet::bytes(int row, int column) const
{
    return view(row, column).toByteArray();
}

QString ResultSet::text(int row, int column) const
{
    const QByteArrayView cell = view(row, column);
    // A NULL cell gives a null QString, which an empty cell does not.
    if (cell.data() == nullptr)
        return {};
    return QString::fromUtf8(cell);
}

qint64 ResultSet::integer(int row, int column) const
{
    const QByteArrayView cell = view(row, column);
    const char* begin = cell.constData();
    const char* end = begin + cell.size();
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // The whole cell must be an integer; otherwise, as with "12.6", it is read as a number and
    // rounded, giving 13.
    if (ec == std::errc() && ptr == end)
        return v;
    return static_cast<qint64>(std::llround(number(row, column)));
}

double ResultSet::number(int row, int column) const
{
    const QByteArrayView cell = view(row, column);
    double v = 0;
    // locale-independent: the server always writes "." as the decimal separator
    std::from_chars(cell.constData(), cell.constData() + cell.size(), v);
    return v;
}
