#pragma once

#include "page_family.h"
#include "portal_response.h"

#include <QFileInfoList>
#include <QString>
#include <optional>

struct PortalRequest;

// The file lists of published documents (price lists, catalogues, forms):
//
//   /download            the customers' documents (folder "musteri")
//   /plasiyer_download   the sales representatives' documents (folder "plasiyer"), then the
//                        customers' ones; only with a key "kod" made for a sales
//                        representative's login (the login code, encoded), else 403
//   /dosyalar/musteri/{name}, /dosyalar/plasiyer/{name}   the documents themselves (the
//                        representatives' ones with the same key)
//
// The folders lie in the documents folder given at start (--files-dir), or in the built-in
// sample documents. Only plain files directly inside a folder are listed and served.
class DownloadPages final : public PageFamily
{
public:
    static inline const QString customer_folder = QStringLiteral("musteri");
    static inline const QString sales_rep_folder = QStringLiteral("plasiyer");
    static inline const QString built_in_root = QStringLiteral(":/portal/dosyalar");

    void addRoutes(PageRegistry& registry) override;

    // The documents of a folder, sorted by name; hidden files left out.
    static QFileInfoList documents(const QString& root, const QString& folder);
    // The list section of one folder: a heading and a table of links, or a note that nothing
    // is published.
    // query: appended to each link ("?kod=...").
    static QString listSection(
        const QString& heading, const QString& root, const QString& folder, const QString& query = QString());
    // A document of a folder by its name, or 404 for anything that is not a listed document.
    static PortalResponse document(const QString& root, const QString& folder, const QString& name);

private:
    static QString root(const PortalRequest& request);
    // The answer that refuses a request whose key "kod" was not made for a sales representative.
    static std::optional<PortalResponse> salesRepRefusal(const PortalRequest& request);
};
