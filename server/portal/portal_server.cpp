#include "portal_server.h"

#include "account_pages.h"
#include "banner_page.h"
#include "catalogue_pages.h"
#include "configuration_files.h"
#include "data/failure.h"
#include "detail_pages.h"
#include "download_pages.h"
#include "info_pages.h"
#include "opening_pages.h"
#include "order_pages.h"
#include "password_page.h"
#include "proforma_page.h"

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
    addFamily(std::make_unique<AccountPages>());
    addFamily(std::make_unique<OrderPages>());
    addFamily(std::make_unique<CataloguePages>());
    addFamily(std::make_unique<DetailPages>());
    addFamily(std::make_unique<InfoPages>());
    addFamily(std::make_unique<PasswordPage>());
    addFamily(std::make_unique<ProformaPage>());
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
    return run(*handler, request);
}

PortalResponse PortalServer::respondToForm(const QString& path, const QUrlQuery& query, const QUrlQuery& form)
{
    PortalRequest request{ path, QString(), query, m_context, true, form };
    bool takesForm = false;
    const PageHandler* handler = m_registry.find(path, &request.rest, &takesForm);
    if (!handler)
        return PortalResponse::notFound();
    if (!takesForm)
        return PortalResponse::methodNotAllowed();
    return run(*handler, request);
}

QUrlQuery PortalServer::parse_form(const QByteArray& body)
{
    QByteArray text = body;
    text.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(text));
}

PortalResponse PortalServer::run(const PageHandler& handler, PortalRequest& request)
{
    try {
        return handler(request);
    } catch (const DatabaseError& e) {
        qWarning().noquote() << request.path << "database failure:" << e.message();
        return e.isConnectionLoss() ? PortalResponse::unavailable() : PortalResponse::serverError();
    } catch (const Failure& e) {
        qWarning().noquote() << request.path << "failure:" << e.className() << e.message();
    } catch (const std::exception& e) {
        qWarning().noquote() << request.path << "failure:" << e.what();
    }
    return PortalResponse::serverError();
}

bool PortalServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    switch (request.method()) {
    case QHttpServerRequest::Method::Get:
        write_response(respond(path, request.query()), makeResponder(request, socket));
        return true;
    case QHttpServerRequest::Method::Post: {
        bool takesForm = false;
        if (!m_registry.find(path, nullptr, &takesForm)) {
            write_response(PortalResponse::notFound(), makeResponder(request, socket));
        } else if (!takesForm) {
            write_response(PortalResponse::methodNotAllowed(), makeResponder(request, socket));
        } else if (!request.value(QByteArrayLiteral("Content-Type"))
                        .trimmed()
                        .toLower()
                        .startsWith("application/x-www-form-urlencoded")) {
            write_response(PortalResponse::badRequest(QStringLiteral("Form verisi beklenmiyordu.")),
                           makeResponder(request, socket));
        } else if (request.body().size() > max_form_size) {
            write_response(PortalResponse::badRequest(QStringLiteral("Gönderilen form çok büyük.")),
                           makeResponder(request, socket));
        } else {
            write_response(respondToForm(path, request.query(), parse_form(request.body())),
                           makeResponder(request, socket));
        }
        return true;
    }
    default: {
        bool takesForm = false;
        m_registry.find(path, nullptr, &takesForm);
        write_response(PortalResponse::methodNotAllowed(takesForm ? QByteArrayLiteral("GET, POST")
                                                                  : QByteArrayLiteral("GET")),
                       makeResponder(request, socket));
        return true;
    }
    }
}

void PortalServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    write_response(PortalResponse::notFound(), makeResponder(request, socket));
}
