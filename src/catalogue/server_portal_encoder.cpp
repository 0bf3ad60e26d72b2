/*
 * Implements PortalEncoder on the server: inline statements run on a borrowed Query, lookups go
 * through web_customer_code on a borrowed Connection. Both are held by reference, so they must
 * outlive the encoder.
 */
#include "server_portal_encoder.h"

#include "common/server_helpers.h"
#include "data/query.h"

ServerPortalEncoder::ServerPortalEncoder(Connection& connection, Query& query)
    : m_connection(connection)
    , m_query(query)
{ }

std::optional<QHash<QString, QString>> ServerPortalEncoder::inlineEncode(
    const QString& sql, const QStringList& aliases)
{
    // The query is borrowed and may hold an earlier statement, so it is cleared before the new SQL
    // is set.
    m_query.clear();
    m_query.setSql(sql);
    m_query.open();
    // No row gives nullopt rather than a map of empty values.
    if (m_query.isEmpty()) {
        m_query.close();
        return std::nullopt;
    }
    QHash<QString, QString> values;
    // Each alias becomes a key holding the text of the column with the same name.
    for (const QString& alias : aliases)
        values.insert(alias, m_query.text(alias));
    m_query.close();
    return values;
}

QString ServerPortalEncoder::lookup(const QString& value)
{
    return web_customer_code(m_connection, value);
}
