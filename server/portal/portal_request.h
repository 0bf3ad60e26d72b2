#pragma once

#include <QString>
#include <QUrlQuery>

#include <optional>

class PortalContext;

// One GET as a page sees it.
struct PortalRequest
{
    // The decoded path, as asked ("/acilis/3.html").
    QString path;
    // For a prefix route: the part of the path after the prefix ("fiyat_listesi.csv").
    QString rest;
    QUrlQuery query;
    PortalContext& context;

    // The decoded value of a query key, e.g. queryValue("cari").
    QString queryValue(const QString& key) const
    {
        return query.queryItemValue(key, QUrl::FullyDecoded);
    }

    // The identity value behind an address key in the query (see web_key.h), e.g.
    // decodedKey("cari"); empty when the key is missing or does not decode. A page answers
    // that with PortalResponse::invalidKey().
    std::optional<QString> decodedKey(const QString& key) const;
};
