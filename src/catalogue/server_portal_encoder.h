#pragma once

#include "portal_pages.h"

class Connection;
class Query;

// Encodes portal values on the server: the inline statements on the given query (the main
// window's `ZQuery1`), the lookups through web_customer_code on the connection given (the
// query's own).
class ServerPortalEncoder final : public PortalEncoder
{
public:
    ServerPortalEncoder(Connection& connection, Query& query);

    std::optional<QHash<QString, QString>> inlineEncode(
        const QString& sql, const QStringList& aliases) override;
    QString lookup(const QString& value) override;

private:
    Connection& m_connection;
    Query& m_query;
};
