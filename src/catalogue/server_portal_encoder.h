#pragma once

#include "portal_pages.h"

class Query;

// Encodes portal values on the server: the inline statements on the given query (the main
// window's `ZQuery1`), the lookups through web_customer_code.
class ServerPortalEncoder final : public PortalEncoder
{
public:
    explicit ServerPortalEncoder(Query& query);

    std::optional<QHash<QString, QString>> inlineEncode(
        const QString& sql, const QStringList& aliases) override;
    QString lookup(const QString& value) override;

private:
    Query& m_query;
};
