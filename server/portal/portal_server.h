#pragma once

#include "page_family.h"
#include "page_registry.h"
#include "portal_context.h"
#include "portal_options.h"

#include <QAbstractHttpServer>

#include <memory>
#include <vector>

// The portal and configuration web server: answers GET requests from the route table, POST of
// a form (application/x-www-form-urlencoded, at most max_form_size bytes) on the routes added
// with PageRegistry::addForm, every other method with 405, unknown paths with 404
// ("HTTP/1.1 404 Not Found"). Pages run on the
// thread of the server, one at a time; a failure inside a page becomes a 500 page (the
// details go to the log, not to the caller).
//
// A new page family is added by writing its PageFamily class and listing it in
// PortalServer::PortalServer (portal_server.cpp); its routes then go into the table.
class PortalServer final : public QAbstractHttpServer
{
    Q_OBJECT

public:
    explicit PortalServer(PortalOptions options, QObject* parent = nullptr);
    ~PortalServer() override;

    // Connects the database (for the address-key cipher's key) and starts listening at the
    // options' address and port. Returns the port, or 0 when listening failed. A database that
    // cannot be reached is logged; the configuration files are served all the same.
    quint16 start();

    PortalContext& context() { return m_context; }
    const PageRegistry& registry() const { return m_registry; }
    void addFamily(std::unique_ptr<PageFamily> family);

    static constexpr qsizetype max_form_size = 64 * 1024;

    // The answer to a GET of a path with a query (also used without the network by tests).
    PortalResponse respond(const QString& path, const QUrlQuery& query);
    // The answer to a POST of a form: 405 on a route that takes no form.
    PortalResponse respondToForm(const QString& path, const QUrlQuery& query, const QUrlQuery& form);

    // The fields of an application/x-www-form-urlencoded body ("+" is a blank).
    static QUrlQuery parse_form(const QByteArray& body);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    PortalResponse run(const PageHandler& handler, PortalRequest& request);

    PortalContext m_context;
    PageRegistry m_registry;
    std::vector<std::unique_ptr<PageFamily>> m_families;
};
