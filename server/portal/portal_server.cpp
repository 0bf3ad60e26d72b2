/*
 * Serves the portal over HTTP with libmicrohttpd. Each request gets a PortalExchange as soon as
 * its line is read, request() collects a POST body under max_form_size, and dispatch() finds the
 * page in the registry and checks the method and the form type. Light pages run at once on the
 * network thread. Database pages suspend the connection and go to PortalWorkers; the worker stores
 * the answer in the exchange and resumes the connection, so request() is called again and queues
 * it. run() turns exceptions from a page into 503 or 500 pages.
 */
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
#include "portal_workers.h"
#include "proforma_page.h"

#include <QDebug>
#include <QHostAddress>
#include <QUrl>
#include <arpa/inet.h>
#include <cstring>
#include <microhttpd.h>
#include <mysql.h>
#include <netinet/in.h>
#include <optional>

// One request on its way through the server: made when the request line has been read,
// deleted when the connection is done with it.
struct PortalExchange
{
    QByteArray target; // as sent: path and query, still encoded
    // Set on the first call of request() for this exchange, which carries only the headers. Later
    // calls carry body pieces or mark the end of the upload.
    bool started = false;
    QByteArray body;
    qint64 discarded = 0; // body bytes beyond the cap, read and dropped
    // the answer of a database page, set by its worker before the connection is resumed
    std::optional<PortalResponse> answer;
    // Set by dispatch from the route, so the answer queued later gets the matching Cache-Control.
    PageCost cost = PageCost::Database;
};

// The callbacks of libmicrohttpd.
struct PortalHttp
{
    // A body this much over the cap is not read to its end: the connection is dropped.
    static constexpr qint64 max_discarded = 1024 * 1024;

    // Used as the URI log callback, which runs before request(). The pointer it returns becomes
    // *state in every later callback of this request.
    static void* began(void*, const char* uri, MHD_Connection*)
    {
        auto* exchange = new PortalExchange;
        exchange->target = QByteArray(uri);
        return exchange;
    }

    // Runs when a request completes or is aborted, so the exchange is freed whether or not an
    // answer was sent.
    static void ended(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode)
    {
        delete static_cast<PortalExchange*>(*state);
        *state = nullptr;
    }

    static MHD_Result queue(MHD_Connection* connection, const PortalResponse& r, PageCost cost)
    {
        // MUST_COPY makes libmicrohttpd copy the body, so the PortalResponse may go out of scope
        // right after queuing.
        MHD_Response* response = MHD_create_response_from_buffer(
            static_cast<size_t>(r.body.size()), const_cast<char*>(r.body.constData()), MHD_RESPMEM_MUST_COPY);
        if (!response)
            return MHD_NO;
        if (!r.contentType.isEmpty())
            MHD_add_response_header(response, "Content-Type", r.contentType.constData());
        for (const auto& header : PortalServer::standard_headers(cost))
            MHD_add_response_header(response, header.first.constData(), header.second.constData());
        for (const auto& header : r.headers)
            MHD_add_response_header(response, header.first.constData(), header.second.constData());
        const MHD_Result queued
            = MHD_queue_response(connection, static_cast<unsigned int>(r.status), response);
        // The connection keeps its own reference to a queued response, so this one is released at
        // once.
        MHD_destroy_response(response);
        return queued;
    }

    static bool isForm(MHD_Connection* connection)
    {
        const char* type = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Type");
        // Only the prefix is compared, after trimming and lowering the case, so a parameter such
        // as a charset after the type is accepted.
        return type && QByteArray(type).trimmed().toLower().startsWith("application/x-www-form-urlencoded");
    }

    static MHD_Result request(void* cls, MHD_Connection* connection, const char*, const char* method,
        const char*, const char* upload, size_t* uploadSize, void** state)
    {
        auto* server = static_cast<PortalServer*>(cls);
        auto* exchange = static_cast<PortalExchange*>(*state);
        // Without an exchange there is nothing to answer, and MHD_NO closes the connection.
        if (!exchange)
            return MHD_NO;
        if (exchange->answer) // a worker has made it
            return queue(connection, *exchange->answer, exchange->cost);

        const QByteArray verb(method);
        const bool post = verb == "POST";
        // On the first call a POST can be refused by its declared length alone. Otherwise MHD_YES
        // tells libmicrohttpd to go on reading.
        if (!exchange->started) {
            exchange->started = true;
            if (post) {
                // a declared length over the cap is refused before the body is read
                const char* length
                    = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
                // A Content-Length that does not parse reads as 0 and passes here; the body cap
                // below still applies.
                if (length
                    && QByteArray(length).trimmed().toULongLong() > quint64(PortalServer::max_form_size))
                    return queue(connection, PortalResponse::payloadTooLarge(), PageCost::Database);
            }
            return MHD_YES;
        }
        // A non-zero *uploadSize means a body piece has arrived. Setting it to 0 marks the piece
        // as consumed, and the final call, with size 0, is the one that dispatches.
        if (*uploadSize != 0) {
            const qint64 size = static_cast<qint64>(*uploadSize);
            // After anything has been dropped, nothing is appended again. Example: with a cap of
            // 1000, pieces of 990 and 20 bytes keep the first, then the second clears the body and
            // sets discarded to 20, so the request ends in 413.
            if (exchange->discarded == 0 && exchange->body.size() + size <= PortalServer::max_form_size) {
                exchange->body.append(upload, static_cast<qsizetype>(size));
            } else {
                exchange->body.clear();
                exchange->discarded += size;
                // Past 1 MiB of dropped bytes the connection is closed instead of reading on to
                // the end to send a 413.
                if (exchange->discarded > max_discarded)
                    return MHD_NO;
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        // A body that crossed the cap is answered 413 only now, after its last piece has been
        // drained.
        if (exchange->discarded != 0)
            return queue(connection, PortalResponse::payloadTooLarge(), PageCost::Database);
        return dispatch(*server, connection, *exchange, verb);
    }

    static MHD_Result dispatch(
        PortalServer& server, MHD_Connection* connection, PortalExchange& exchange, const QByteArray& method)
    {
        // The target is still percent-encoded; QUrl::path() decodes it, so routes are matched on
        // the decoded path.
        const QUrl url = QUrl::fromEncoded(exchange.target);
        const QString path = url.path();
        QString rest;
        bool takesForm = false;
        PageCost cost = PageCost::Database;
        // find also fills rest for a prefix route, tells whether the route takes a form and gives
        // its cost.
        const PageHandler* handler = server.m_registry.find(path, &rest, &takesForm, &cost);
        const bool post = method == "POST";
        if (!handler)
            return queue(connection, PortalResponse::notFound(), PageCost::Database);
        // HEAD passes like GET, and POST passes only on a form route. Any other case gets 405
        // listing the methods this route allows.
        if (method != "GET" && method != "HEAD" && !(post && takesForm)) {
            return queue(connection,
                PortalResponse::methodNotAllowed(
                    takesForm ? QByteArrayLiteral("GET, HEAD, POST") : QByteArrayLiteral("GET, HEAD")),
                PageCost::Database);
        }
        // A POST with another body type is refused, because parse_form reads only the urlencoded
        // form.
        if (post && !isForm(connection)) {
            return queue(connection, PortalResponse::badRequest(QStringLiteral("Form verisi beklenmiyordu.")),
                PageCost::Database);
        }
        const QUrlQuery query(url);
        const QUrlQuery form = post ? PortalServer::parse_form(exchange.body) : QUrlQuery();
        exchange.cost = cost;
        // Light pages run at once on the network thread with the context kept for them, and their
        // answer is queued in this same call.
        if (cost == PageCost::Light) {
            PortalRequest request { path, rest, query, server.m_lightContext, post, form };
            return queue(connection, server.run(*handler, request), cost);
        }

        // A database page: the connection waits, without a network thread, for a worker.
        MHD_suspend_connection(connection);
        PortalExchange* waiting = &exchange;
        const bool queued = server.m_workers->submit(
            [&server, handler, path, rest, query, post, form, waiting, connection](PortalContext& context) {
                PortalRequest request { path, rest, query, context, post, form };
                // Once the answer is stored, resuming the connection makes libmicrohttpd call
                // request() again, which finds the answer set and queues it.
                waiting->answer = server.run(*handler, request);
                MHD_resume_connection(connection);
            });
        // A full queue is answered like a finished page: the busy 503 is stored and the connection
        // resumed, so the next request() call queues it.
        if (!queued) {
            exchange.answer = PortalResponse::busy();
            MHD_resume_connection(connection);
        }
        // MHD_YES with nothing queued keeps the connection open for the call that follows the
        // resume.
        return MHD_YES;
    }
};

PortalServer::PortalServer(PortalOptions options)
    : m_context(std::move(options))
    , m_lightContext(m_context.shared(), false)
{
    // once, before any worker opens a connection of its own
    mysql_library_init(0, nullptr, nullptr);

    // Each family adds its routes to m_registry here, so the routes exist before start() or
    // respond() look them up.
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

PortalServer::~PortalServer()
{
    stop();
}

void PortalServer::addFamily(std::unique_ptr<PageFamily> family)
{
    family->addRoutes(m_registry);
    m_families.push_back(std::move(family));
}

// Returns the bound port, or 0 when the server is already running, when the address is not an IP
// address, or when the daemon fails to start.
quint16 PortalServer::start()
{
    const PortalOptions& options = m_context.options();
    if (m_daemon)
        return 0;
    // The address-key cipher is loaded only when a database is named.
    if (!options.database.database.isEmpty())
        m_context.loadWebKey();

    const QHostAddress address(options.listenAddress);
    sockaddr_in ipv4 {};
    sockaddr_in6 ipv6 {};
    const sockaddr* socketAddress = nullptr;
    // ALLOW_SUSPEND_RESUME is what lets dispatch park database pages. The internal polling
    // threads, sized by networkThreads, run every callback.
    unsigned int flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO | MHD_ALLOW_SUSPEND_RESUME;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        ipv6.sin6_family = AF_INET6;
        ipv6.sin6_port = htons(options.port);
        // Q_IPV6ADDR holds the 16 bytes in network order, so they are copied straight into
        // sin6_addr.
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&ipv6.sin6_addr, &bytes, sizeof bytes);
        socketAddress = reinterpret_cast<const sockaddr*>(&ipv6);
        flags |= MHD_USE_IPv6;
    } else if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        ipv4.sin_family = AF_INET;
        ipv4.sin_port = htons(options.port);
        // toIPv4Address gives host byte order, hence the htonl.
        ipv4.sin_addr.s_addr = htonl(address.toIPv4Address());
        socketAddress = reinterpret_cast<const sockaddr*>(&ipv4);
    } else {
        qWarning().noquote() << "not an address to listen on:" << options.listenAddress;
        return 0;
    }

    const HttpLimits& limits = options.http;
    // The workers exist before the daemon, so requests that arrive at once can already be
    // submitted.
    m_workers = std::make_unique<PortalWorkers>(m_context.shared(), limits.workers, limits.queueLimit);
    // The URI log callback creates each exchange and NOTIFY_COMPLETED frees it. The address and
    // port to listen on come from the sockaddr given with MHD_OPTION_SOCK_ADDR.
    m_daemon = MHD_start_daemon(flags, options.port, nullptr, nullptr, &PortalHttp::request, this,
        MHD_OPTION_SOCK_ADDR, socketAddress, MHD_OPTION_THREAD_POOL_SIZE,
        static_cast<unsigned int>(limits.networkThreads), MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned int>(limits.maxConnections), MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned int>(limits.idleTimeoutSeconds), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        static_cast<size_t>(limits.headerMemory), MHD_OPTION_URI_LOG_CALLBACK, &PortalHttp::began, nullptr,
        MHD_OPTION_NOTIFY_COMPLETED, &PortalHttp::ended, nullptr, MHD_OPTION_END);
    // On failure the workers are dropped, so m_workers and m_daemon are both null again and
    // start() may be called once more.
    if (!m_daemon) {
        m_workers.reset();
        return 0;
    }
    // With port 0 the system picks a free port, and the daemon reports the one actually bound. For
    // example, 0 in the options may come back as 43211.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    return info ? info->port : options.port;
}

void PortalServer::stop()
{
    // the workers answer what they hold (resuming its connection) before the network stops
    if (m_workers)
        m_workers->stop();
    if (m_daemon) {
        MHD_stop_daemon(m_daemon);
        m_daemon = nullptr;
    }
    // The workers are reset only after the daemon has stopped, because the network callbacks reach
    // them through m_workers.
    m_workers.reset();
}

int PortalServer::waitingPages() const
{
    return m_workers ? m_workers->waiting() : 0;
}

// Light pages may be cached but must be revalidated, while database pages are not stored. Framing
// is refused both by X-Frame-Options and by the frame-ancestors policy.
QList<QPair<QByteArray, QByteArray>> PortalServer::standard_headers(PageCost cost)
{
    return {
        { QByteArrayLiteral("Cache-Control"),
            cost == PageCost::Light ? QByteArrayLiteral("no-cache")
                                    : QByteArrayLiteral("no-store, private") },
        { QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff") },
        { QByteArrayLiteral("X-Frame-Options"), QByteArrayLiteral("DENY") },
        { QByteArrayLiteral("Content-Security-Policy"), QByteArrayLiteral("frame-ancestors 'none'") },
        { QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer") },
    };
}

// Answers a path without the network, on the calling thread and with the main context. Route cost
// is not consulted.
PortalResponse PortalServer::respond(const QString& path, const QUrlQuery& query)
{
    PortalRequest request { path, QString(), query, m_context };
    const PageHandler* handler = m_registry.find(path, &request.rest);
    if (!handler)
        return PortalResponse::notFound();
    return run(*handler, request);
}

// Works like respond, but for a posted form: a route that takes no form gets 405.
PortalResponse PortalServer::respondToForm(const QString& path, const QUrlQuery& query, const QUrlQuery& form)
{
    PortalRequest request { path, QString(), query, m_context, true, form };
    bool takesForm = false;
    const PageHandler* handler = m_registry.find(path, &request.rest, &takesForm);
    if (!handler)
        return PortalResponse::notFound();
    if (!takesForm)
        return PortalResponse::methodNotAllowed(QByteArrayLiteral("GET, HEAD"));
    return run(*handler, request);
}

// '+' becomes a space before parsing because QUrlQuery does not read it as one. A literal plus is
// sent as %2B, so it still comes through as a plus.
QUrlQuery PortalServer::parse_form(const QByteArray& body)
{
    QByteArray text = body;
    text.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(text));
}

// Turns an exception from a page into an error page and logs it with the path. DatabaseError is
// caught first: a lost connection gives 503, and any other database error gives 500, as do the
// other failures.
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
