#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class Connection;
class ResultSet;

class PortalRows;

// One row of a PortalRows, its cells read by column name (case-insensitive) as Query reads
// them: a null cell, or the row of an empty result, reads as the empty text, 0 or an invalid
// date; a name the result does not have throws a Failure. It keeps the rows it belongs to.
class PortalRow final
{
public:
    bool isNull(const QString& name) const;
    QString text(const QString& name) const;
    qint64 integer(const QString& name) const;
    double number(const QString& name) const;
    QDate date(const QString& name) const;
    QDateTime dateTime(const QString& name) const;
    // The raw bytes (a picture); empty for null.
    QByteArray blob(const QString& name) const;

private:
    friend class PortalRows;
    PortalRow(std::shared_ptr<const ResultSet> result, int row)
        : m_result(std::move(result))
        , m_row(row)
    { }
    int column(const QString& name) const;
    bool present() const;

    std::shared_ptr<const ResultSet> m_result;
    int m_row;
};

// The rows a query of the portal returns: plain values in memory, no connection and no markup.
// The page layer turns them into HTML (html_table, ReportTable); the query layer (the
// *_queries files) is the only one that writes SQL.
class PortalRows final
{
public:
    PortalRows();
    explicit PortalRows(std::unique_ptr<ResultSet> result);

    int size() const;
    bool isEmpty() const { return size() == 0; }
    // The result's column names, in its order.
    QStringList columns() const;
    PortalRow operator[](int row) const { return PortalRow(m_result, row); }
    // The first row: for a result of one row (totals, a head). Reads empty when there is none.
    PortalRow first() const { return (*this)[0]; }

    class const_iterator
    {
    public:
        const_iterator(const PortalRows* rows, int row)
            : m_rows(rows)
            , m_row(row)
        { }
        PortalRow operator*() const { return (*m_rows)[m_row]; }
        const_iterator& operator++()
        {
            ++m_row;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_row != other.m_row; }

    private:
        const PortalRows* m_rows;
        int m_row;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    std::shared_ptr<const ResultSet> m_result;
};

// Runs the statement on the connection and returns its rows. Its values must already be
// quoted (sql_quote).
PortalRows portal_rows(Connection& connection, const QString& sql);
