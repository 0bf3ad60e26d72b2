/*
 * Wraps a query result so that pages read cells by column name. PortalRows shares its ResultSet
 * with each PortalRow it hands out, so a row can still be read after the rows object is gone. A
 * PortalRow first resolves the column, throwing Failure on an unknown name, and reads the cell
 * only when its row index lies inside the result; otherwise it gives empty text, 0 or an empty
 * blob.
 */
#include "portal_rows.h"

#include "data/failure.h"
#include "data/query.h"
#include "data/result_set.h"
#include "data/sql_dates.h"

PortalRows::PortalRows() = default;

PortalRows::PortalRows(std::unique_ptr<ResultSet> result)
    : m_result(std::move(result))
{ }

int PortalRows::size() const
{
    return m_result ? m_result->rowCount() : 0;
}

QStringList PortalRows::columns() const
{
    return m_result ? m_result->columnNames() : QStringList();
}

int PortalRow::column(const QString& name) const
{
    // The name is checked even when the row is absent, so a misspelt column throws on an empty
    // result too.
    const int index = m_result ? m_result->columnIndex(name) : -1;
    if (index < 0)
        throw Failure(QStringLiteral("DatabaseError"), QStringLiteral("Field '%1' not found").arg(name));
    return index;
}

bool PortalRow::present() const
{
    return m_result && m_row >= 0 && m_row < m_result->rowCount();
}

bool PortalRow::isNull(const QString& name) const
{
    const int c = column(name);
    return !present() || m_result->isNull(m_row, c);
}

QString PortalRow::text(const QString& name) const
{
    const int c = column(name);
    return present() ? m_result->text(m_row, c) : QString();
}

qint64 PortalRow::integer(const QString& name) const
{
    const int c = column(name);
    return present() ? m_result->integer(m_row, c) : 0;
}

double PortalRow::number(const QString& name) const
{
    const int c = column(name);
    return present() ? m_result->number(m_row, c) : 0;
}

QDate PortalRow::date(const QString& name) const
{
    return date_of_sql_text(text(name));
}

QDateTime PortalRow::dateTime(const QString& name) const
{
    return date_time_of_sql_text(text(name));
}

QByteArray PortalRow::blob(const QString& name) const
{
    const int c = column(name);
    return present() ? m_result->bytes(m_row, c) : QByteArray();
}

// The result is taken out of Query and handed to PortalRows, which owns it from then on.
PortalRows portal_rows(Connection& connection, const QString& sql)
{
    Query query(connection);
    query.setSql(sql);
    query.open();
    return PortalRows(query.takeResult());
}
