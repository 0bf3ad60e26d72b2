#pragma once

#include "page_family.h"
#include "page_registry.h"
#include "portal_context.h"
#include "portal_options.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <memory>
#include <vector>

struct MHD_Daemon;
class PortalWorkers;

// The portal and configuration web server: answers GET and HEAD requests from the route table,
// POST of a form (application/x-www-form-urlencoded, at most max_form_size bytes, 413 beyond)
// on the routes added with PageRegistry::addForm, every other method with 405, unknown paths
// with 404 ("HTTP/1.1 404 Not Found").
//
// HTTP is spoken by libmicrohttpd: its network threads read requests within the limits of
// PortalOptions (request line and headers, idle time, connections), honour HTTP/1.0 and
// "Connection: close" and answer HEAD without a body. A light page (PageCost::Light) is
// answered at once on the network thread; a database page is handed to one of the workers
// (PortalWorkers), each with a database connection of its own, while its connection waits
// without holding a network thread. A failure inside a page becomes a 500 page (the details
// go to the log, not to the caller).
//
// A new page family is added by writing its PageFamily class and listing it in
// PortalServer::PortalServer (portal_server.cpp); its routes then go into the table.
class PortalServer final
{
public:
    explicit PortalServer(PortalOptions options);
    ~PortalServer();
    PortalServer(const PortalServer&) = delete;
    PortalServer& operator=(const PortalServer&) = delete;

    // Connects the database (for the address-key cipher's key), starts the workers and starts
    // listening at the options' address and port. Returns the port, or 0 when listening
    // failed. A database that cannot be reached is logged; the configuration files are served
    // all the same. Routes are added before start().
    quint16 start();
    // Lets the pages being made finish, answers them and stops listening. Also done by the
    // destructor.
    void stop();

    // The context of the calling thread's direct calls (respond, respondToForm); the workers
    // have contexts of their own over the same shared part.
    PortalContext& context() { return m_context; }
    const PageRegistry& registry() const { return m_registry; }
    // Database pages waiting for a worker now.
    int waitingPages() const;
    void addFamily(std::unique_ptr<PageFamily> family);

    static constexpr qsizetype max_form_size = 64 * 1024;

    // The answer to a GET of a path with a query, made on the calling thread (used without the
    // network by tests).
    PortalResponse respond(const QString& path, const QUrlQuery& query);
    // The answer to a POST of a form: 405 on a route that takes no form.
    PortalResponse respondToForm(const QString& path, const QUrlQuery& query, const QUrlQuery& form);

    // The fields of an application/x-www-form-urlencoded body ("+" is a blank).
    static QUrlQuery parse_form(const QByteArray& body);

    // The headers every answer carries besides its own: the cache rule (a light page's answer
    // may be kept but must be checked again, anything else is private and never stored) and
    // the rules against sniffing, framing and passing the address (with its keys) on.
    static QList<QPair<QByteArray, QByteArray>> standard_headers(PageCost cost);

private:
    friend struct PortalHttp;

    PortalResponse run(const PageHandler& handler, PortalRequest& request);

    PortalContext m_context;
    // the context of the light pages, shared by the network threads: it has no database, and
    // what it shares with the workers is locked
    PortalContext m_lightContext;
    PageRegistry m_registry;
    std::vector<std::unique_ptr<PageFamily>> m_families;
    std::unique_ptr<PortalWorkers> m_workers;
    MHD_Daemon* m_daemon = nullptr;
};
