// How the portal speaks HTTP, straight and through the front (nginx, server/front): requests
// too large or too slow, idle connections, Connection: close, HTTP/1.0, HEAD, the headers of
// keyed pages, and how pages are spread over the workers.
//
// Over 600 lines because its cases share one loaded reference database (each test program loads its
// own, so a split would load it again for each part) and the front before the portal.
#include "data/connection.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "page_family.h"
#include "page_registry.h"
#include "portal_server.h"
#include "test_database.h"
#include "test_front.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

namespace {

// What came back on one connection.
struct RawAnswer
{
    QByteArray data;
    bool closed = false; // the server closed the connection
    qint64 ms = 0; // until the connection was closed or the wait ended

    int status() const
    {
        const qsizetype end = data.indexOf("\r\n");
        const QList<QByteArray> words = data.left(end).split(' ');
        return words.size() >= 2 && words.at(0).startsWith("HTTP/1.") ? words.at(1).toInt() : 0;
    }
    QByteArray head() const
    {
        const qsizetype end = data.indexOf("\r\n\r\n");
        return end < 0 ? data : data.left(end);
    }
    QByteArray body() const
    {
        const qsizetype end = data.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : data.mid(end + 4);
    }
    QByteArray header(const QByteArray& name) const
    {
        for (const QByteArray& line : head().split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

// Reads until the server closes the connection or waitMs pass.
void read_until_closed(QTcpSocket& socket, RawAnswer& answer, const QElapsedTimer& clock, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0
            && !socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())))) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            continue;
        }
        answer.data += socket.readAll();
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
    }
    answer.data += socket.readAll();
    answer.closed = socket.state() != QAbstractSocket::ConnectedState;
    answer.ms = clock.elapsed();
}

// Sends request (as it is) on a new connection and reads until the server closes it or waitMs
// pass.
RawAnswer exchange(quint16 port, const QByteArray& request, int waitMs = 8000)
{
    RawAnswer answer;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return answer;
    QElapsedTimer clock;
    clock.start();
    socket.write(request);
    socket.waitForBytesWritten(5000);
    read_until_closed(socket, answer, clock, waitMs);
    return answer;
}

// Sends start, then filler in pieces without ever ending the request, until the server answers
// or closes, or total bytes are sent; then reads until it closes.
RawAnswer unfinished(quint16 port, const QByteArray& start, qint64 total, int waitMs = 8000)
{
    RawAnswer answer;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return answer;
    QElapsedTimer clock;
    clock.start();
    socket.write(start);
    const QByteArray piece(16 * 1024, 'a');
    for (qint64 sent = 0; sent < total && socket.state() == QAbstractSocket::ConnectedState;
         sent += piece.size()) {
        socket.write(piece);
        socket.waitForBytesWritten(1000);
        if (socket.waitForReadyRead(20))
            break;
    }
    read_until_closed(socket, answer, clock, waitMs);
    return answer;
}

// The resident memory of a process, in KiB.
qint64 resident_kib(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

// Pages for the workers' tests: "/bekle.aspx" is a database page that waits until the test
// lets it go (and says when it has begun); "/hafif" a light page.
class WaitingPages final : public PageFamily
{
public:
    QSemaphore begun;
    QSemaphore release;

    void addRoutes(PageRegistry& registry) override
    {
        registry.add(QStringLiteral("/bekle.aspx"), [this](const PortalRequest&) {
            begun.release();
            release.tryAcquire(1, 20000);
            return PortalResponse::text(QStringLiteral("bitti"));
        });
        registry.add(
            QStringLiteral("/hafif"),
            [](const PortalRequest&) { return PortalResponse::text(QStringLiteral("hafif")); },
            PageCost::Light);
    }
};

QByteArray get(const QByteArray& path, const QByteArray& extra = QByteArray())
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

// A portal in this process without a database, serving WaitingPages with the given limits.
struct WaitingPortal
{
    std::unique_ptr<PortalServer> server;
    WaitingPages* pages = nullptr;
    quint16 port = 0; // 0 when it did not start
};

WaitingPortal start_waiting_portal(const HttpLimits& http)
{
    PortalOptions options;
    options.port = 0;
    options.database.database.clear();
    options.http = http;
    WaitingPortal portal;
    portal.server = std::make_unique<PortalServer>(options);
    auto pages = std::make_unique<WaitingPages>();
    portal.pages = pages.get();
    portal.server->addFamily(std::move(pages));
    portal.port = portal.server->start();
    return portal;
}

// Sends request on a new connection without waiting for the answer; null when the connection
// could not be made.
std::unique_ptr<QTcpSocket> send_on_new_connection(quint16 port, const QByteArray& request)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(5000))
        return nullptr;
    socket->write(request);
    socket->flush();
    return socket;
}

// The answer on a connection, read until the server closes it or waitMs pass.
RawAnswer answer_on(QTcpSocket& socket, int waitMs)
{
    RawAnswer answer;
    QElapsedTimer clock;
    clock.start();
    read_until_closed(socket, answer, clock, waitMs);
    return answer;
}

} // namespace

class TestPortalHttp final : public QObject
{
    Q_OBJECT

private:
    static constexpr int idle_seconds = 2;

    TestDatabase m_db;
    QTemporaryDir m_dir;
    QProcess m_portal;
    quint16 m_portalPort = 0;
    TestFront m_front;
    QString m_key; // the customer's account page key, made by his own login

    quint16 port(const QString& via) const { return via == u"front" ? m_front.httpPort() : m_portalPort; }

    static void addVia() { QTest::addColumn<QString>("via"); }

    // A table over both ways in and a yes-or-no column: rows "direct, <no>", "direct, <yes>",
    // "front, <no>", "front, <yes>".
    static void addViaAndFlag(const char* column, const char* no, const char* yes)
    {
        addVia();
        QTest::addColumn<bool>(column);
        for (const char* via : { "direct", "front" }) {
            QTest::addRow("%s, %s", via, no) << QString::fromLatin1(via) << false;
            QTest::addRow("%s, %s", via, yes) << QString::fromLatin1(via) << true;
        }
    }

    QByteArray keyedPath() const { return "/cari.aspx?kod=" + m_key.toLatin1(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_db.create(QStringLiteral("test_portal_http"), 50), qPrintable(m_db.error()));
        const ConnectionSettings db = m_db.portalSettings();
        const QString passwordFile = m_dir.filePath(QStringLiteral("portal-db-password"));
        QFile file(passwordFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(db.password.toUtf8() + '\n');
        file.close();

        m_portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_portal.start(QStringLiteral(DERVANI_PORTAL_PROGRAM),
            { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db-host"), db.host,
                QStringLiteral("--db-port"), QString::number(db.port), QStringLiteral("--db-name"),
                db.database, QStringLiteral("--db-user"), db.user, QStringLiteral("--db-password-file"),
                passwordFile, QStringLiteral("--address-cipher"), QStringLiteral("C0FFEE"),
                QStringLiteral("--idle-timeout"), QString::number(idle_seconds), QStringLiteral("--workers"),
                QStringLiteral("4") });
        QVERIFY(m_portal.waitForStarted());
        QVERIFY(m_portal.waitForReadyRead(10000));
        const QByteArray line = m_portal.readLine().trimmed();
        QVERIFY2(line.startsWith("listening on "), line.constData());
        m_portalPort = static_cast<quint16>(line.mid(13).toUInt());
        QVERIFY2(m_front.start(m_portalPort, idle_seconds), qPrintable(m_front.errorText()));

        Connection customer;
        customer.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        customer.open();
        Query q(customer);
        q.setSql(QStringLiteral("select fn_web_cari_kod_sifrele('1001') k"));
        q.open();
        m_key = q.text(QStringLiteral("k"));
        QVERIFY(!m_key.isEmpty());
    }

    void cleanupTestCase()
    {
        m_front.stop();
        m_portal.terminate();
        m_portal.waitForFinished(10000);
    }

    // --- connections ---------------------------------------------------------------------

    // A request that asks for the connection to end with its answer (Connection: close, or
    // HTTP/1.0 without keep-alive) is answered whole, then the connection is closed at once.
    void closingRequestsAreHonoured_data()
    {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("wholeBody");
        for (const char* via : { "direct", "front" }) {
            QTest::addRow("%s, Connection: close", via)
                << QString::fromLatin1(via) << get("/aktif_baglanti.txt", "Connection: close\r\n")
                << QByteArray("0") << true;
            QTest::addRow("%s, HTTP/1.0", via)
                << QString::fromLatin1(via) << QByteArray("GET /acilis/2.html HTTP/1.0\r\n\r\n")
                << QByteArray("Bahar Bakım Kampanyası") << false;
        }
    }

    void closingRequestsAreHonoured()
    {
        QFETCH(QString, via);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, body);
        QFETCH(bool, wholeBody);
        const RawAnswer a = exchange(port(via), request);
        QCOMPARE(a.status(), 200);
        if (wholeBody)
            QCOMPARE(a.body(), body);
        else
            QVERIFY(a.body().contains(body));
        QVERIFY2(a.closed, "the connection stayed open after a request that closes it");
        QVERIFY2(a.ms < 3000, QByteArray::number(a.ms).constData());
    }

    void idleConnectionsAreClosed_data() { addViaAndFlag("afterRequest", "silent", "after a request"); }

    void idleConnectionsAreClosed()
    {
        QFETCH(QString, via);
        QFETCH(bool, afterRequest);
        const RawAnswer a = exchange(
            port(via), afterRequest ? get("/aktif_baglanti.txt") : QByteArray(), (idle_seconds + 6) * 1000);
        if (afterRequest)
            QCOMPARE(a.status(), 200);
        QVERIFY2(a.closed, "an idle connection was kept");
        QVERIFY2(a.ms >= (idle_seconds - 1) * 1000, QByteArray::number(a.ms).constData());
    }

    // --- requests too large ------------------------------------------------------------------

    void unfinishedHugeRequestsAreRefused_data()
    {
        addVia();
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("status");
        const QByteArray header = "GET /aktif_baglanti.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Dolgu: ";
        const QByteArray line = "GET /aktif_baglanti.txt?x=";
        QTest::newRow("direct, header") << "direct" << header << 431;
        QTest::newRow("direct, request line") << "direct" << line << 414;
        QTest::newRow("front, header") << "front" << header << 400;
        QTest::newRow("front, request line") << "front" << line << 414;
    }

    void unfinishedHugeRequestsAreRefused()
    {
        QFETCH(QString, via);
        QFETCH(QByteArray, start);
        QFETCH(int, status);
        const RawAnswer a = unfinished(port(via), start, 8 * 1024 * 1024);
        QCOMPARE(a.status(), status);
        QVERIFY(a.closed);
        QVERIFY2(a.ms < 5000, QByteArray::number(a.ms).constData());
    }

    void portalMemoryStaysBounded()
    {
        const QByteArray start = "GET /aktif_baglanti.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Dolgu: ";
        unfinished(m_portalPort, start, 256 * 1024); // the threads' buffers are made once
        const qint64 before = resident_kib(m_portal.processId());
        QVERIFY(before > 0);

        // ten connections at once, each offering 2 MiB of header that never ends
        constexpr int connections = 10;
        constexpr qint64 offered = 2 * 1024 * 1024;
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < connections; ++i) {
            sockets.push_back(std::make_unique<QTcpSocket>());
            sockets.back()->connectToHost(QHostAddress::LocalHost, m_portalPort);
            QVERIFY(sockets.back()->waitForConnected(5000));
            sockets.back()->write(start);
        }
        const QByteArray piece(64 * 1024, 'a');
        std::vector<bool> answered(connections, false);
        std::vector<RawAnswer> answers(connections);
        qint64 peak = before;
        for (qint64 sent = 0; sent < offered; sent += piece.size()) {
            for (int i = 0; i < connections; ++i) {
                QTcpSocket& s = *sockets[static_cast<std::size_t>(i)];
                if (answered[static_cast<std::size_t>(i)] || s.state() != QAbstractSocket::ConnectedState) {
                    answered[static_cast<std::size_t>(i)] = true;
                    continue;
                }
                s.write(piece);
                s.waitForBytesWritten(1000);
                if (s.waitForReadyRead(5) || s.bytesAvailable() > 0) {
                    // read at once: more written after the server closed may reset the link
                    answers[static_cast<std::size_t>(i)].data += s.readAll();
                    answered[static_cast<std::size_t>(i)] = true;
                }
            }
            peak = qMax(peak, resident_kib(m_portal.processId()));
        }
        for (int i = 0; i < connections; ++i) {
            RawAnswer& a = answers[static_cast<std::size_t>(i)];
            QElapsedTimer clock;
            clock.start();
            read_until_closed(*sockets[static_cast<std::size_t>(i)], a, clock, 5000);
            // refused and closed; the answer itself may be lost to a reset when more of the
            // header was on its way (unfinishedHugeRequestsAreRefused reads it)
            QVERIFY(a.closed);
            if (!a.data.isEmpty())
                QCOMPARE(a.status(), 431);
        }
        const qint64 grown = peak - before;
        qInfo("offered %lld KiB, the portal grew by %lld KiB", connections * offered / 1024, grown);
        // what was offered is 20 MiB; what a connection may hold is a few tens of KiB
        QVERIFY2(grown < 4 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
    }

    void bodiesOverTheCapAre413_data() { addViaAndFlag("chunked", "length", "chunked"); }

    void bodiesOverTheCapAre413()
    {
        QFETCH(QString, via);
        QFETCH(bool, chunked);
        const QByteArray body = "yeni=" + QByteArray(PortalServer::max_form_size + 1, 'x');
        QByteArray request = "POST /sifremi_degistir.aspx?kod=" + m_key.toLatin1()
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
        if (chunked) {
            request += "Transfer-Encoding: chunked\r\n\r\n";
            for (qsizetype at = 0; at < body.size(); at += 4096) {
                const QByteArray part = body.mid(at, 4096);
                request += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
            }
            request += "0\r\n\r\n";
        } else {
            request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        }
        const RawAnswer a = exchange(port(via), request);
        QCOMPARE(a.status(), 413);
        QVERIFY2(a.ms < 3000, QByteArray::number(a.ms).constData());
    }

    // --- answers -------------------------------------------------------------------------

    void headIsAnsweredWithoutBody_data()
    {
        addVia();
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("direct, light page") << "direct" << QByteArray("/acilis/1.html");
        QTest::newRow("direct, keyed page") << "direct" << keyedPath();
        QTest::newRow("front, light page") << "front" << QByteArray("/acilis/1.html");
        QTest::newRow("front, keyed page") << "front" << keyedPath();
    }

    void headIsAnsweredWithoutBody()
    {
        QFETCH(QString, via);
        QFETCH(QByteArray, path);
        const RawAnswer full = exchange(port(via), get(path, "Connection: close\r\n"));
        QCOMPARE(full.status(), 200);
        const RawAnswer head = exchange(
            port(via), "HEAD " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QCOMPARE(head.status(), 200);
        QVERIFY(head.closed);
        QCOMPARE(head.body(), QByteArray());
        QCOMPARE(head.header("Content-Type"), full.header("Content-Type"));
        QCOMPARE(head.header("Content-Length"), QByteArray::number(full.body().size()));
    }

    void privacyHeaders_data()
    {
        addVia();
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cacheControl");
        const QByteArray never = "no-store, private";
        for (const char* via : { "direct", "front" }) {
            QTest::addRow("%s, keyed page", via) << via << keyedPath() << 200 << never;
            QTest::addRow("%s, keyed page refused", via)
                << via << QByteArray("/cari.aspx?kod=00") << 403 << never;
            QTest::addRow("%s, password form", via)
                << via << QByteArray("/sifremi_degistir.aspx?kod=" + m_key.toLatin1()) << 400 << never;
            QTest::addRow("%s, representatives' documents", via)
                << via << QByteArray("/plasiyer_download?kod=00") << 403 << never;
            QTest::addRow("%s, opening page", via)
                << via << QByteArray("/acilis/3.html") << 200 << QByteArray("no-cache");
            QTest::addRow("%s, address file", via)
                << via << QByteArray("/sirketler/dervani/ip0.txt") << 200 << QByteArray("no-cache");
        }
    }

    void privacyHeaders()
    {
        QFETCH(QString, via);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, cacheControl);
        const RawAnswer a = exchange(port(via), get(path, "Connection: close\r\n"));
        QCOMPARE(a.status(), status);
        QCOMPARE(a.header("Cache-Control"), cacheControl);
        QCOMPARE(a.header("X-Content-Type-Options"), QByteArray("nosniff"));
        QCOMPARE(a.header("X-Frame-Options"), QByteArray("DENY"));
        QCOMPARE(a.header("Content-Security-Policy"), QByteArray("frame-ancestors 'none'"));
        QCOMPARE(a.header("Referrer-Policy"), QByteArray("no-referrer"));
        QCOMPARE(a.head().count("\nCache-Control:"), 1);
    }

    void keyedPagesAnswerManyAtOnce()
    {
        // forty requests at once over the workers (each its own database connection): every
        // one answers with its page
        constexpr int count = 40;
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < count; ++i) {
            sockets.push_back(std::make_unique<QTcpSocket>());
            sockets.back()->connectToHost(QHostAddress::LocalHost, m_portalPort);
        }
        for (auto& s : sockets) {
            QVERIFY(s->waitForConnected(5000));
            s->write(get(keyedPath(), "Connection: close\r\n"));
            s->flush();
        }
        for (auto& s : sockets) {
            const RawAnswer a = answer_on(*s, 20000);
            QCOMPARE(a.status(), 200);
            QVERIFY(QString::fromUtf8(a.body()).contains(QStringLiteral("Güneş Oto Yedek Parça")));
        }
    }

    // --- the front only --------------------------------------------------------------------

    void frontCompresses()
    {
        const RawAnswer a = exchange(
            m_front.httpPort(), get("/acilis/1.html", "Accept-Encoding: gzip\r\nConnection: close\r\n"));
        QCOMPARE(a.status(), 200);
        QCOMPARE(a.header("Content-Encoding"), QByteArray("gzip"));
        QVERIFY(!a.body().contains("<html"));
    }

    void frontSpeaksTls()
    {
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(m_front.caFile()));
        QVERIFY(!tls.caCertificates().isEmpty());
        QNetworkRequest request(
            QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_front.httpsPort()) + keyedPath()));
        request.setSslConfiguration(tls);
        QNetworkReply* reply = nam.get(request);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->rawHeader("Cache-Control"), QByteArray("no-store, private"));
        QVERIFY(QString::fromUtf8(reply->readAll()).contains(QStringLiteral("Güneş Oto Yedek Parça")));
        reply->deleteLater();
    }

    // --- workers (a portal in this process, with pages that wait) ------------------------------

    void lightPagesAreNotQueuedBehindDatabasePages()
    {
        HttpLimits http;
        http.workers = 1;
        http.queueLimit = 1;
        const WaitingPortal portal = start_waiting_portal(http);
        QVERIFY(portal.port != 0);
        const quint16 port = portal.port;
        WaitingPages& waiting = *portal.pages;

        // the one worker is busy, one more database page waits for it
        const std::unique_ptr<QTcpSocket> busy
            = send_on_new_connection(port, get("/bekle.aspx", "Connection: close\r\n"));
        QVERIFY(busy);
        QVERIFY(waiting.begun.tryAcquire(1, 10000));
        const std::unique_ptr<QTcpSocket> queued
            = send_on_new_connection(port, get("/bekle.aspx", "Connection: close\r\n"));
        QVERIFY(queued);
        QTRY_COMPARE_WITH_TIMEOUT(portal.server->waitingPages(), 1, 10000);

        // a light page answers at once all the same; a database page beyond the queue gets 503
        const RawAnswer light = exchange(port, get("/hafif", "Connection: close\r\n"), 5000);
        QCOMPARE(light.status(), 200);
        QCOMPARE(light.body(), QByteArray("hafif"));
        const RawAnswer refused = exchange(port, get("/bekle.aspx", "Connection: close\r\n"), 5000);
        QCOMPARE(refused.status(), 503);
        QCOMPARE(refused.header("Retry-After"), QByteArray("5"));

        waiting.release.release(2);
        for (QTcpSocket* s : { busy.get(), queued.get() }) {
            const RawAnswer a = answer_on(*s, 10000);
            QCOMPARE(a.status(), 200);
            QCOMPARE(a.body(), QByteArray("bitti"));
        }
    }

    void databasePagesRunSideBySide()
    {
        HttpLimits http;
        http.workers = 3;
        const WaitingPortal portal = start_waiting_portal(http);
        QVERIFY(portal.port != 0);

        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < 3; ++i) {
            sockets.push_back(
                send_on_new_connection(portal.port, get("/bekle.aspx", "Connection: close\r\n")));
            QVERIFY(sockets.back());
        }
        // all three pages are under way before any of them may end
        QVERIFY(portal.pages->begun.tryAcquire(3, 10000));
        portal.pages->release.release(3);
        for (auto& s : sockets)
            QCOMPARE(answer_on(*s, 10000).status(), 200);
    }

    void slowPagesOutlastTheIdleTimeout()
    {
        // a page that takes longer than the idle timeout is answered all the same: its
        // connection waits for the worker, it is not idle
        HttpLimits http;
        http.idleTimeoutSeconds = 1;
        const WaitingPortal portal = start_waiting_portal(http);
        QVERIFY(portal.port != 0);
        const std::unique_ptr<QTcpSocket> socket
            = send_on_new_connection(portal.port, get("/bekle.aspx", "Connection: close\r\n"));
        QVERIFY(socket);
        QVERIFY(portal.pages->begun.tryAcquire(1, 10000));
        QTest::qWait(2500);
        portal.pages->release.release(1);
        const RawAnswer a = answer_on(*socket, 5000);
        QCOMPARE(a.status(), 200);
        QCOMPARE(a.body(), QByteArray("bitti"));
    }

    void stoppingAnswersThePagesUnderWay()
    {
        HttpLimits http;
        http.workers = 1;
        WaitingPortal portal = start_waiting_portal(http);
        QVERIFY(portal.port != 0);
        const std::unique_ptr<QTcpSocket> socket
            = send_on_new_connection(portal.port, get("/bekle.aspx", "Connection: close\r\n"));
        QVERIFY(socket);
        QVERIFY(portal.pages->begun.tryAcquire(1, 10000));
        portal.pages->release.release(1);
        portal.server.reset(); // must neither hang nor abort with the page under way
        QVERIFY(answer_on(*socket, 5000).closed);
    }
};

QTEST_GUILESS_MAIN(TestPortalHttp)
#include "test_portal_http.moc"
