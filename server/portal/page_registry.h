#pragma once

#include "portal_request.h"
#include "portal_response.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

using PageHandler = std::function<PortalResponse(const PortalRequest&)>;

// What a page needs, which decides where the server runs it and how its answer may be kept.
enum class PageCost
{
    // Reads the database or an address key: runs on a worker (a database connection of its
    // own); the answer is private to the caller and never stored ("Cache-Control: no-store,
    // private").
    Database,
    // Answers from memory or local files alone, never from the database or an address key
    // (its context has no database): runs at once on the network thread, so that it is never
    // queued behind database pages; the answer is public ("Cache-Control: no-cache").
    Light,
};

// The route table: exact paths and path prefixes, each with its handler. Paths are matched
// without regard to letter case, and a trailing "/" is ignored ("/download/" is "/download"),
// as the portal's original host did.
class PageRegistry final
{
public:
    // An exact path ("/sirketler/dervani/veri.xml", "/cari_ekstre.aspx"). A later handler for
    // the same path replaces the earlier one.
    void add(const QString& path, PageHandler handler, PageCost cost = PageCost::Database);
    // An exact path whose handler also answers POST with a form (PortalRequest::isPost and
    // PortalRequest::form); the other routes answer POST with 405.
    void addForm(const QString& path, PageHandler handler);
    // Every path below prefix ("/dosyalar/musteri/"); the remainder goes to PortalRequest::rest.
    // The longest matching prefix wins; exact paths win over prefixes.
    void addPrefix(const QString& prefix, PageHandler handler, PageCost cost = PageCost::Database);

    // The handler for a path, or null; *rest receives the remainder for a prefix match,
    // *takesForm whether the route answers POST and *cost what the page needs.
    const PageHandler* find(const QString& path, QString* rest = nullptr, bool* takesForm = nullptr,
        PageCost* cost = nullptr) const;

    // The exact paths, in the form they were added, sorted.
    QStringList paths() const;

private:
    static QString normalized(const QString& path);

    struct Entry
    {
        QString path;
        PageHandler handler;
        bool takesForm = false;
        PageCost cost = PageCost::Database;
    };
    QHash<QString, Entry> m_exact; // normalized path -> entry
    QList<Entry> m_prefixes; // normalized prefixes, longest first
};
