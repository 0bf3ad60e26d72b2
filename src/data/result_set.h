#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The rows of one result, held in memory as the server sent them (text protocol). Cells are
// read by row index and column index; a column's index is found by its name, case-insensitive.
// Conversion to numbers or dates happens only when a cell is read.
class ResultSet final
{
public:
    ResultSet();
    ~ResultSet();
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    // Takes ownership of a stored result (MYSQL_RES*).
    static std::unique_ptr<ResultSet> fromStoredResult(void* storedResult);
    // A result held in memory, cells given as the server would send them (text protocol; a
    // null QByteArray is a null cell). For fixtures and results made on the client.
    static std::unique_ptr<ResultSet> fromRows(
        const QStringList& names, const QList<QList<QByteArray>>& rows);

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return static_cast<int>(m_names.size()); }
    const QStringList& columnNames() const { return m_names; }
    // -1 when there is no such column.
    int columnIndex(const QString& name) const;

    bool isNull(int row, int column) const;
    // The raw bytes of a cell (UTF-8 text for text columns) without a copy; valid as long as
    // the result lives. Empty (and null) for a null cell.
    QByteArrayView view(int row, int column) const
    {
        const char* cell = m_rows[static_cast<size_t>(row)][column];
        if (!cell)
            return {};
        return QByteArrayView(cell,
            static_cast<qsizetype>(
                m_lengths[static_cast<size_t>(row) * m_columnCount + static_cast<size_t>(column)]));
    }
    // The raw bytes of a cell (UTF-8 text for text columns); empty for null.
    QByteArray bytes(int row, int column) const;
    QString text(int row, int column) const;
    qint64 integer(int row, int column) const;
    double number(int row, int column) const;

private:
    void* m_result = nullptr; // MYSQL_RES*
    QStringList m_names;
    QHash<QString, int> m_index; // lower-case name -> column
    int m_rowCount = 0;
    size_t m_columnCount = 0;
    std::vector<char**> m_rows;
    std::vector<unsigned long> m_lengths; // rowCount x columnCount
    // storage of a result held in memory (fromRows)
    QByteArray m_arena;
    std::vector<char*> m_cells;
};
