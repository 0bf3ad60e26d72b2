#pragma once

#include "web_key.h"

#include <QString>
#include <QUrlQuery>
#include <optional>

class PortalContext;

// One request as a page sees it: a GET, or a POST of a form to a route added with
// PageRegistry::addForm.
struct PortalRequest
{
    // The decoded path, as asked ("/acilis/3.html").
    QString path;
    // For a prefix route: the part of the path after the prefix ("fiyat_listesi.csv").
    QString rest;
    QUrlQuery query;
    PortalContext& context;
    // A POST: the fields of its form (application/x-www-form-urlencoded body).
    bool isPost = false;
    QUrlQuery form = QUrlQuery();

    // The decoded value of a query key, e.g. queryValue("cari").
    QString queryValue(const QString& key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }

    // The decoded value of a field of the posted form.
    QString formValue(const QString& key) const { return form.queryItemValue(key, QUrl::FullyDecoded); }

    // What an address key in the query holds (see web_key.h), e.g. decodedKey("cari"); empty
    // when the key is missing, does not decode or is too old (PortalContext::decodeKey). Pages
    // read their keys through ReportKeys, which also checks the keys' owner.
    std::optional<WebKeyContent> decodedKey(const QString& key) const;
};
