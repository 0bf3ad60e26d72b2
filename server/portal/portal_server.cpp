#include "portal_server.h"

#include "banner_page.h"
#include "configuration_files.h"
#include "data/failure.h"
#include "download_pages.h"
#include "opening_pages.h"

#include <QDebug>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

void write_response(const PortalResponse& r, QHttpServerResponder&& responder)
{
    QHttpServerResponse response(r.contentType, r.body, r.status);
    response.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
    for (const auto& header : r.headers)
        response.setHeader(header.first, header.second);
    response.write(std::move(responder));
}

} // namespace

PortalServer::PortalServer(PortalOptions options, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_context(std::move(options))
{
    addFamily(std::make_unique<ConfigurationFiles>());
    addFamily(std::make_unique<OpeningPages>());
    addFamily(std::make_unique<BannerPage>());
    addFamily(std::make_unique<DownloadPages>());
}

PortalServer::~PortalServer() = default;

void PortalServer::addFamily(std::unique_ptr<PageFamily> family)
{
    family->addRoutes(m_registry);
    m_families.push_back(std::move(family));
}

quint16 PortalServer::start()
{
    if (!m_context.options().database.database.isEmpty())
        m_context.loadWebKey();
    return listen(QHostAddress(m_context.options().listenAddress), m_context.options().port);
}

PortalResponse PortalServer::respond(const QString& path, const QUrlQuery& query)
{
    PortalRequest request{ path, QString(), query, m_context };
    const PageHandler* handler = m_registry.find(path, &request.rest);
    if (!handler)
        return PortalResponse::notFound();
    try {
        return (*handler)(request);
    } catch (const DatabaseError& e) {
        qWarning().noquote() << path << "database failure:" << e.message();
        return e.isConnectionLoss() ? PortalResponse::unavailable() : PortalResponse::serverError();
    } catch (const Failure& e) {
        qWarning().noquote() << path << "failure:" << e.className() << e.message();
    } catch (const std::exception& e) {
        qWarning().noquote() << path << "failure:" << e.what();
    }
    return PortalResponse::serverError();
}

bool PortalServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (request.method() != QHttpServerRequest::Method::Get) {
        write_response(PortalResponse::methodNotAllowed(), makeResponder(request, socket));
        return true;
    }
    write_response(respond(request.url().path(), request.query()), makeResponder(request, socket));
    return true;
}

void PortalServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    write_response(PortalResponse::notFound(), makeResponder(request, socket));
}
