// The portal's files, opening pages, options and address keys, served in-process over a loaded
// database.
//
// Over 600 lines because its cases share one loaded reference database (each test program loads its
// own, so a split would load it again for each part) and the portal served over it.

#include "configuration_files.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "html_table.h"
#include "page_family.h"
#include "page_registry.h"
#include "portal_context.h"
#include "portal_options.h"
#include "portal_rows.h"
#include "portal_server.h"
#include "portal_state.h"
#include "test_database.h"
#include "update/release_manifest.h"
#include "web_key.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// Handed to the server as the starting address cipher; the served configuration files are compared
// with it.
const QString address_cipher = QStringLiteral("7C3F0A11D2E4B5968877AABBCCDDEEFF");

// What fetch reports for one GET: status and reason phrase from the reply, the raw Content-Type
// header, the body, and the network error. status stays 0 when the request timed out.
struct Fetched
{
    int status = 0;
    QString reason;
    QByteArray contentType;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// A page family of the kind the report pages will be: identity keys in the query, decoded
// through the portal's key, refused with 403 when they do not decode.
class KeyedTestPages final : public PageFamily
{
public:
    void addRoutes(PageRegistry& registry) override
    {
        registry.add(QStringLiteral("/deneme_cari.aspx"), [](const PortalRequest& request) {
            // A missing or undecodable "cari" parameter is answered with invalidKey before the
            // database is touched, so a bad key never reaches a query.
            const std::optional<WebKeyContent> key = request.decodedKey(QStringLiteral("cari"));
            if (!key)
                return PortalResponse::invalidKey();
            const QString* code = &key->value;
            Connection* db = request.context.database();
            // With no database the page answers unavailable instead of failing.
            if (!db)
                return PortalResponse::unavailable();
            // The decoded code goes into the statement only through sql_quote.
            const QString table
                = html_table(portal_rows(*db,
                                 QStringLiteral("select cari_kodu, unvani from cari where cari_kodu = ")
                                     + sql_quote(*code)),
                    { { QStringLiteral("cari_kodu"), QStringLiteral("Kod") },
                        { QStringLiteral("unvani"), QStringLiteral("Ünvan") } });
            return PortalResponse::html(table);
        });
        // Queries a table that does not exist, so the page fails; pageFailureIsA500WithoutDetails
        // checks how that failure reaches the client.
        registry.add(QStringLiteral("/deneme_hata.aspx"), [](const PortalRequest& request) {
            Connection* db = request.context.database();
            if (!db)
                return PortalResponse::unavailable();
            return PortalResponse::html(
                html_table(portal_rows(*db, QStringLiteral("select * from olmayan_tablo")), {}));
        });
    }
};

// A statement that yields, as column "k", the cipher text of an expression over the settings
// row "a" followed by its correct check code.
QString with_check_code(const QString& cipherExpression)
{
    // The check code is the first 16 hex digits of SHA-256 over the settings key followed by the
    // cipher text, and it is appended to the cipher text. A row built this way gets past the check
    // code, so only the deciphering itself can refuse it.
    return QStringLiteral("select concat(c, left(sha2(concat(w, c), 256), 16)) k from (select ")
        + cipherExpression + QStringLiteral(" c, a.web_anahtar w from ayarlar a order by a.artis limit 1) x");
}

// Reads a file, Qt resource paths included, and returns empty bytes if it cannot be opened.
QByteArray resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// One test database and one PortalServer on a free port are made in initTestCase and shared by
// every test. init removes the state file, so each test starts from the command-line state unless
// it writes its own.
class TestPortal final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    // False when no test database server could be reached. Tests that need it skip, and the rest
    // run against a portal with no database.
    bool m_hasDatabase = false;
    QTemporaryDir m_dir;
    std::unique_ptr<PortalServer> m_server;
    // The port the server actually bound; it is started on port 0, so this is only known after
    // start.
    quint16 m_port = 0;
    QNetworkAccessManager m_nam;

    QString stateFile() const { return m_dir.filePath(QStringLiteral("durum.txt")); }
    QString releaseFolder() const { return m_dir.filePath(QStringLiteral("surum")); }

    // Truncates first, so each call replaces the whole state text the server reads.
    void writeState(const QByteArray& text)
    {
        QFile file(stateFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Splits off the query at the first '?' and sets path and query separately, so neither is
    // re-encoded as part of the other. It then waits for the reply in a local event loop for at
    // most 10 seconds.
    Fetched fetch(const QString& path)
    {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(m_port);
        const qsizetype q = path.indexOf(u'?');
        url.setPath(q < 0 ? path : path.left(q));
        if (q >= 0)
            url.setQuery(path.mid(q + 1));
        QNetworkRequest request(url);
        QNetworkReply* reply = m_nam.get(request);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Fetched f;
        // Still unfinished means the timer ended the loop, so the request is aborted and reported
        // as a timeout with status 0.
        if (!reply->isFinished()) {
            reply->abort();
            f.error = QNetworkReply::TimeoutError;
        } else {
            f.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            f.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            f.contentType = reply->rawHeader("Content-Type");
            f.body = reply->readAll();
            f.error = reply->error();
        }
        // Deleted through the event loop, since the reply may still emit signals after abort.
        reply->deleteLater();
        return f;
    }

    // The status line of a GET of the path exactly as written (no client-side clean-up of
    // "..", no re-encoding).
    QByteArray rawStatusLine(const QByteArray& path)
    {
        // A raw socket sends the request line untouched. Empty bytes come back if connecting or
        // reading the first line takes more than five seconds, and only the status line is read.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
            return {};
        socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000))
            return {};
        return socket.readLine();
    }

    // Has the database make a key for value over the given connection. keyRoundTripWithTheDatabase
    // shows that the key records that connection's login as its owner.
    QString webKeyFromDatabase(Connection& connection, const QString& value)
    {
        Query q(connection);
        q.setSql(QStringLiteral("select fn_web_cari_kod_sifrele(") + sql_quote(value)
            + QStringLiteral(") anahtar"));
        q.open();
        return q.text(QStringLiteral("anahtar"));
    }

    // A key made by a sales representative's login (his login code).
    QString salesRepKey()
    {
        // Connects with the representative's own login so the key's owner is PLS01.
        Connection c;
        c.setSettings(m_db.userSettings(QStringLiteral("PLS01")));
        c.open();
        return webKeyFromDatabase(c, QStringLiteral("PLS01"));
    }

    // An empty WebKey when the server holds none, so callers need not check the optional.
    WebKey currentKey() { return m_server->context().webKey().value_or(WebKey()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Direct connections only, so a proxy set in the environment cannot intercept requests to
        // 127.0.0.1.
        m_nam.setProxy(QNetworkProxy::NoProxy);
        // create reports false when there is no database server. The portal then starts with an
        // empty database name, and the database tests skip.
        m_hasDatabase = m_db.create(QStringLiteral("test_portal"), 50);

        PortalOptions options;
        // Port 0 lets the system pick a free port, which start returns.
        options.port = 0;
        options.stateFile = stateFile();
        options.state.addressCipher = address_cipher;
        options.updateDir = releaseFolder();
        if (m_hasDatabase)
            options.database = m_db.portalSettings();
        else
            options.database.database.clear();
        m_server = std::make_unique<PortalServer>(options);
        // The test routes are added before start, so they are in place for the first request.
        m_server->addFamily(std::make_unique<KeyedTestPages>());
        m_port = m_server->start();
        // start gives 0 when the server could not listen, and every test depends on it.
        QVERIFY(m_port != 0);
    }

    void init() { QFile::remove(stateFile()); }

    // --- configuration files -------------------------------------------------------------

    void addressFileIsTheCipherExactly()
    {
        const Fetched f = fetch(ConfigurationFiles::address_file_path);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QByteArray("text/plain; charset=utf-8"));
        // The cipher is served as bare text with no line end.
        QCOMPARE(f.body, address_cipher.toLatin1());

        // A state file written later replaces the cipher on the next request; blanks around the
        // equals sign are allowed.
        writeState("address-cipher = 0011AABB\n");
        QCOMPARE(fetch(ConfigurationFiles::address_file_path).body, QByteArray("0011AABB"));
    }

    void serverListNamesItsItemAndFourElements()
    {
        // maintenance, refresh-address and inside-address-cipher each feed one element of the
        // list; the line starting with '#' is a comment and changes nothing.
        writeState("maintenance=1\nrefresh-address=E\ninside-address-cipher=99EE\n# comment=x\n");
        const Fetched f = fetch(ConfigurationFiles::server_list_path);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QByteArray("application/xml; charset=utf-8"));

        // The client takes the first "item" among the children of the document element's
        // first child; that first child must be an element, not white space.
        QXmlStreamReader xml(f.body);
        QVERIFY(xml.readNextStartElement()); // document element
        // readNext rather than readNextStartElement, so white space before the first child would
        // show up as a non-element and fail.
        xml.readNext();
        QVERIFY2(xml.isStartElement(), "first child of the document element is not an element");
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QLatin1String("item"));
        QMap<QString, QString> values;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            values.insert(name, xml.readElementText());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(values.value(QStringLiteral("islem_tipi")), QStringLiteral("1"));
        QCOMPARE(values.value(QStringLiteral("ip_yenilensinmi")), QStringLiteral("E"));
        QCOMPARE(values.value(QStringLiteral("dis_ip")), address_cipher);
        QCOMPARE(values.value(QStringLiteral("ic_ip")), QStringLiteral("99EE"));
        // Exactly four elements, so nothing else is sent to the client.
        QCOMPARE(values.size(), 4);
    }

    void serverListDefaultsFromTheCommandLine()
    {
        // Built directly from the server's state. init has just removed the state file, so the
        // values come from the options: islem_tipi 0 and ip_yenilensinmi H.
        const QByteArray doc = ConfigurationFiles::serverListDocument(m_server->context().state());
        QVERIFY(doc.contains("<islem_tipi>0</islem_tipi>"));
        QVERIFY(doc.contains("<ip_yenilensinmi>H</ip_yenilensinmi>"));
        // Without an inside address the outside one stands for it.
        QVERIFY(doc.contains("<ic_ip>" + address_cipher.toLatin1() + "</ic_ip>"));
    }

    void probeFollowsTheStateFile()
    {
        // With no state file the probe is "0".
        QCOMPARE(fetch(ConfigurationFiles::probe_path).body, QByteArray("0"));
        writeState("probe=1\n");
        const Fetched f = fetch(ConfigurationFiles::probe_path);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QByteArray("text/plain; charset=utf-8"));
        QCOMPARE(f.body, QByteArray("1"));
        // A probe with a line end, for clients that must not take it for "0".
        writeState("probe=0\\r\\n\n");
        QCOMPARE(fetch(ConfigurationFiles::probe_path).body, QByteArray("0\r\n"));
        // Removing the state file brings back the start value.
        QFile::remove(stateFile());
        QCOMPARE(fetch(ConfigurationFiles::probe_path).body, QByteArray("0"));
    }

    // The release folder's files go out exactly as published; nothing else of the folder does.
    void releaseFilesAreServedAsPublished()
    {
        QDir folder(releaseFolder());
        // Starts from an empty release folder whatever an earlier run left there.
        QVERIFY(folder.removeRecursively() && QDir().mkpath(folder.path()));
        QCOMPARE(fetch(ConfigurationFiles::update_manifest_path).status, 404);
        QCOMPARE(fetch(ConfigurationFiles::update_signature_path).status, 404);
        QCOMPARE(fetch(QStringLiteral("/sirketler/dervani/dervani-2.2.5.0.paket")).status, 404);

        // Built with an explicit length so the zero byte near the start and everything after it
        // are kept.
        const QByteArray archive("\x00\x01paket\xff", 8);
        ReleaseManifest m;
        m.version = QStringLiteral("2.2.5.0");
        m.file = QStringLiteral("dervani-2.2.5.0.paket");
        m.size = archive.size();
        m.sha256 = QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex();
        const auto write = [&folder](const QString& name, const QByteArray& content) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        };
        write(release_paths::manifest_file, m.text());
        write(release_paths::signature_file, "c2lnbmF0dXJl\n");
        write(m.file, archive);
        // A file in the release folder that the manifest does not name.
        write(QStringLiteral("gizli.txt"), "not published");

        Fetched f = fetch(ConfigurationFiles::update_manifest_path);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QByteArray("text/plain; charset=utf-8"));
        // The manifest is served exactly as written.
        QCOMPARE(f.body, m.text());
        f = fetch(ConfigurationFiles::update_signature_path);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.body, QByteArray("c2lnbmF0dXJl\n"));
        f = fetch(QStringLiteral("/sirketler/dervani/") + m.file);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QByteArray("application/octet-stream"));
        QCOMPARE(f.body, archive);
        // only the archive the manifest names
        QCOMPARE(fetch(QStringLiteral("/sirketler/dervani/gizli.txt")).status, 404);
        // Names match exactly here: the archive's name in upper case is not found, unlike the page
        // routes, which ignore case.
        QCOMPARE(fetch(QStringLiteral("/sirketler/dervani/DERVANI-2.2.5.0.PAKET")).status, 404);
        // An encoded "../" in the archive name does not reach the state file in the folder above;
        // only the protocol and status code, the first 12 bytes, are compared.
        QCOMPARE(
            rawStatusLine("/sirketler/dervani/..%2F..%2Fdurum.txt").left(12), QByteArray("HTTP/1.1 404"));
        // the other configuration files are still theirs
        QCOMPARE(fetch(ConfigurationFiles::address_file_path).body, address_cipher.toLatin1());
        QVERIFY(folder.removeRecursively());
    }

    // --- pages ---------------------------------------------------------------------------

    void openingPagesAreDistinctTurkishPages()
    {
        QSet<QString> titles;
        // Pages 1 through 9 must each be served as HTML with a lang="tr" tag, a UTF-8 meta charset
        // and a title of their own.
        for (int n = 1; n <= 9; ++n) {
            const Fetched f = fetch(QStringLiteral("/acilis/%1.html").arg(n));
            QCOMPARE(f.status, 200);
            QCOMPARE(f.contentType, QByteArray("text/html; charset=utf-8"));
            const QString html = QString::fromUtf8(f.body);
            QVERIFY(html.contains(QStringLiteral("<html lang=\"tr\">")));
            QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
            const QRegularExpressionMatch title
                = QRegularExpression(QStringLiteral("<title>(.*)</title>")).match(html);
            QVERIFY(title.hasMatch());
            titles.insert(title.captured(1));
        }
        // Nine different titles, so no two numbers give the same page.
        QCOMPARE(titles.size(), 9);
        // Numbers outside 1 to 9 are not pages.
        QCOMPARE(fetch(QStringLiteral("/acilis/0.html")).status, 404);
        QCOMPARE(fetch(QStringLiteral("/acilis/10.html")).status, 404);
    }

    void bannerIsHtml()
    {
        const Fetched f = fetch(QStringLiteral("/banner"));
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QByteArray("text/html; charset=utf-8"));
        QVERIFY(f.body.contains("Dervani"));
    }

    void fileListsSeparateCustomersAndSalesReps()
    {
        const Fetched customer = fetch(QStringLiteral("/download"));
        QCOMPARE(customer.status, 200);
        QCOMPARE(customer.contentType, QByteArray("text/html; charset=utf-8"));
        QVERIFY(customer.body.contains("/dosyalar/musteri/Genel_Fiyat_Listesi.csv"));
        // The customers' list carries no link into the representatives' folder.
        QVERIFY(!customer.body.contains("/dosyalar/plasiyer/"));

        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        // The representatives' list needs a key made by a representative's login in its kod
        // parameter, and it lists both folders.
        const Fetched rep = fetch(QStringLiteral("/plasiyer_download?kod=") + salesRepKey());
        QCOMPARE(rep.status, 200);
        QVERIFY(rep.body.contains("/dosyalar/plasiyer/Plasiyer_Fiyat_Listesi.csv"));
        QVERIFY(rep.body.contains("/dosyalar/musteri/Genel_Fiyat_Listesi.csv"));
        // a trailing slash names the same page
        QCOMPARE(fetch(QStringLiteral("/download/")).body, customer.body);
    }

    void listedDocumentsAreServed()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        const Fetched list = fetch(QStringLiteral("/plasiyer_download?kod=") + salesRepKey());
        // Captures a document path and, if one follows, a "?kod=" suffix of lowercase hex digits.
        const QRegularExpression link(QStringLiteral("href=\"(/dosyalar/[^\"?]+)(\\?kod=[0-9a-f]+)?\""));
        int links = 0;
        // links counts the matches through the loop's increment.
        for (auto it = link.globalMatch(QString::fromUtf8(list.body)); it.hasNext(); ++links) {
            const QRegularExpressionMatch m = it.next();
            const QString href = m.captured(1);
            // the representatives' documents with the list's key
            QCOMPARE(href.startsWith(QStringLiteral("/dosyalar/plasiyer/")), m.capturedLength(2) > 0);
            // Each document is fetched with whatever key its link carries.
            const Fetched doc = fetch(href + m.captured(2));
            QCOMPARE(doc.status, 200);
            QVERIFY(doc.contentType.endsWith("; charset=utf-8"));
            // Each body must equal, byte for byte, the resource at ":/portal" followed by the
            // link's path.
            QCOMPARE(doc.body, resource(QStringLiteral(":/portal") + href));
        }
        // Four links in all on the representatives' list.
        QCOMPARE(links, 4);
    }

    void documentPathsStayInsideTheirFolder_data()
    {
        QTest::addColumn<QString>("path");
        // Each path tries to reach a file outside the folder it names, or a name that is not a
        // listed document; every one must be a plain 404.
        QTest::newRow("parent folder")
            << QStringLiteral("/dosyalar/musteri/../plasiyer/Bayi_Ziyaret_Formu.txt");
        QTest::newRow("encoded slash")
            << QStringLiteral("/dosyalar/musteri/..%2Fplasiyer%2FBayi_Ziyaret_Formu.txt");
        // A name that exists only in the representatives' folder is not found in the customers'
        // one.
        QTest::newRow("other folder's file") << QStringLiteral("/dosyalar/musteri/Bayi_Ziyaret_Formu.txt");
        QTest::newRow("no name") << QStringLiteral("/dosyalar/musteri/");
        QTest::newRow("unknown folder") << QStringLiteral("/dosyalar/gizli/a.txt");
        QTest::newRow("hidden name") << QStringLiteral("/dosyalar/musteri/.htaccess");
    }

    void documentPathsStayInsideTheirFolder()
    {
        QFETCH(QString, path);
        // The whole status line is compared, sent over a raw socket so the client cannot clean up
        // the path first.
        QCOMPARE(rawStatusLine(path.toUtf8()), QByteArray("HTTP/1.1 404 Not Found\r\n"));
    }

    void unknownPathsAnswer404_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown") << QStringLiteral("/yok.aspx");
        QTest::newRow("other address file") << QStringLiteral("/sirketler/dervani/ip1.txt");
        // A path that continues below a file's own path does not match that file.
        QTest::newRow("below a file") << QStringLiteral("/aktif_baglanti.txt/x");
        QTest::newRow("root") << QStringLiteral("/");
    }

    void unknownPathsAnswer404()
    {
        QFETCH(QString, path);
        const Fetched f = fetch(path);
        QCOMPARE(f.status, 404);
        // The reason phrase and an HTML body are both part of the 404.
        QCOMPARE(f.reason, QStringLiteral("Not Found"));
        QCOMPARE(f.contentType, QByteArray("text/html; charset=utf-8"));
    }

    void notFoundStatusLineIsExact()
    {
        // The client's failure handler recognises this very text.
        QCOMPARE(rawStatusLine("/sirketler/dervani/yok.txt"), QByteArray("HTTP/1.1 404 Not Found\r\n"));
        // The same exact status line format holds for success.
        QCOMPARE(rawStatusLine("/aktif_baglanti.txt"), QByteArray("HTTP/1.1 200 OK\r\n"));
    }

    void onlyGetIsAnswered()
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/aktif_baglanti.txt").arg(m_port)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
        // POST to a file that answers GET must get 405, not the file.
        QNetworkReply* reply = m_nam.post(request, QByteArray("1"));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 405);
        reply->deleteLater();
    }

    // --- route table ---------------------------------------------------------------------

    void routeTableMatching()
    {
        // Exact routes match without regard to case, and a prefix route hands the rest of the path
        // to its handler. The longer matching prefix wins, and an exact route beats any prefix.
        PageRegistry registry;
        const auto answer = [](const QString& text) {
            return [text](const PortalRequest&) { return PortalResponse::text(text); };
        };
        registry.add(QStringLiteral("/Cari_Ekstre.aspx"), answer(QStringLiteral("ekstre")));
        registry.addPrefix(QStringLiteral("/dosyalar/"), answer(QStringLiteral("genel")));
        registry.addPrefix(QStringLiteral("/dosyalar/musteri"), answer(QStringLiteral("musteri")));
        registry.add(QStringLiteral("/dosyalar/musteri/ozel.txt"), answer(QStringLiteral("ozel")));

        // A context with default options; the handlers here never use it.
        PortalContext context(PortalOptions {});
        const auto run = [&](const QString& path, QString* rest = nullptr) {
            QString r;
            const PageHandler* h = registry.find(path, &r);
            if (rest)
                *rest = r;
            // The request holds the path, the rest after the prefix, an empty query and the
            // context.
            return h ? QString::fromUtf8((*h)(PortalRequest { path, r, {}, context }).body) : QString();
        };
        // Mixed case still finds the exact route.
        QCOMPARE(run(QStringLiteral("/cari_ekstre.ASPX")), QStringLiteral("ekstre"));
        QString rest;
        QCOMPARE(run(QStringLiteral("/dosyalar/musteri/Liste.csv"), &rest), QStringLiteral("musteri"));
        QCOMPARE(rest, QStringLiteral("Liste.csv"));
        // "/dosyalar/musteri" does not match here, so "/dosyalar/" handles it and the rest keeps
        // the folder name.
        QCOMPARE(run(QStringLiteral("/dosyalar/plasiyer/a.txt"), &rest), QStringLiteral("genel"));
        QCOMPARE(rest, QStringLiteral("plasiyer/a.txt"));
        QCOMPARE(run(QStringLiteral("/dosyalar/musteri/ozel.txt")), QStringLiteral("ozel"));
        // Without the trailing slash "/dosyalar" matches neither prefix.
        QCOMPARE(run(QStringLiteral("/dosyalar")), QString());
        // An exact route must match the whole path, extension included.
        QCOMPARE(run(QStringLiteral("/cari_ekstre")), QString());
        // paths lists only the exact routes, in the order they were added, not the prefixes.
        QCOMPARE(registry.paths(),
            QStringList(
                { QStringLiteral("/Cari_Ekstre.aspx"), QStringLiteral("/dosyalar/musteri/ozel.txt") }));
    }

    // --- options and state file ----------------------------------------------------------

    void stateText_data()
    {
        // Each row is a state text applied over a base whose address cipher is "BASE". The columns
        // are the probe, maintenance and inside address that result.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("maintenance");
        QTest::addColumn<QString>("inside");

        QTest::newRow("empty keeps the start values") << QString() << "0"
                                                      << "0"
                                                      << "BASE";
        QTest::newRow("keys, blanks, CRLF") << "  probe = 1 \r\nmaintenance=1\r\n"
                                            << "1"
                                            << "1"
                                            << "BASE";
        QTest::newRow("comments and unknown keys") << "#probe=1\n;maintenance=1\nfoo=bar\nno equals sign\n"
                                                   << "0"
                                                   << "0"
                                                   << "BASE";
        // Backslash-n, backslash-t and a doubled backslash become a line end, a tab and one
        // backslash. Backslash-x is no escape and stays as two characters, so the trailing text
        // comes out as backslash, backslash, x.
        QTest::newRow("escapes") << "probe=0\\n\\t\\\\\\x"
                                 << "0\n\t\\\\x"
                                 << "0"
                                 << "BASE";
        // When a key appears twice, the later line wins.
        QTest::newRow("later line wins") << "probe=1\nprobe=2"
                                         << "2"
                                         << "0"
                                         << "BASE";
        // Setting the inside address to empty makes it empty rather than falling back to the
        // outside one.
        QTest::newRow("inside address set empty") << "inside-address-cipher="
                                                  << "0"
                                                  << "0"
                                                  << "";
        QTest::newRow("value with equals sign") << "inside-address-cipher=a=b"
                                                << "0"
                                                << "0"
                                                << "a=b";
    }

    void stateText()
    {
        QFETCH(QString, text);
        PortalState base;
        base.addressCipher = QStringLiteral("BASE");
        // apply_state_text returns a new state built from base; base itself is not passed by
        // pointer.
        const PortalState s = apply_state_text(base, text);
        QTEST(s.probe, "probe");
        QTEST(s.maintenance, "maintenance");
        // When no inside address is set, insideAddress gives the address cipher, hence "BASE" in
        // most rows.
        QTEST(s.insideAddress(), "inside");
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("defaults") << QStringList() << true;
        QTest::newRow("all") << QStringList({ "--listen", "127.0.0.1", "--port", "0", "--db-host",
            "127.0.0.1", "--db-port", "36306", "--db-name", "d", "--db-user", "root", "--db-password", "",
            "--address-cipher", "AB", "--inside-address-cipher", "CD", "--maintenance", "1",
            "--refresh-address", "E", "--probe", "1", "--state-file", "/tmp/x" })
                             << true;
        // Ports above 65535 are refused rather than truncated.
        QTest::newRow("port too large") << QStringList({ "--port", "65536" }) << false;
        QTest::newRow("port not a number") << QStringList({ "--port", "x" }) << false;
        QTest::newRow("maintenance 2") << QStringList({ "--maintenance", "2" }) << false;
        // The refresh flag must be exactly upper-case "E"; lower case is refused.
        QTest::newRow("refresh lower-case") << QStringList({ "--refresh-address", "e" }) << false;
        // --listen takes a numeric address; a host name is refused.
        QTest::newRow("listen on a name") << QStringList({ "--listen", "localhost" }) << false;
        QTest::newRow("unknown option") << QStringList({ "--verbose" }) << false;
        QTest::newRow("stray argument") << QStringList({ "x" }) << false;
    }

    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, accepted);
        PortalOptions o;
        QString error;
        // The parser expects the program name first, as in argv.
        arguments.prepend(QStringLiteral("dervani-portal"));
        QCOMPARE(parse_portal_options(arguments, o, &error), accepted);
        // An error text is set exactly when the arguments are refused.
        QCOMPARE(error.isEmpty(), accepted);
    }

    void optionsReachTheState()
    {
        PortalOptions o;
        QString error;
        QVERIFY(
            parse_portal_options({ "p", "--address-cipher", "AB", "--maintenance", "1", "--refresh-address",
                                     "E", "--probe", "1", "--port", "0", "--db-name", "" },
                o, &error));
        QCOMPARE(o.port, 0);
        QVERIFY(o.database.database.isEmpty());
        QCOMPARE(o.state.addressCipher, QStringLiteral("AB"));
        // With no inside address option the inside address follows the address cipher.
        QCOMPARE(o.state.insideAddress(), QStringLiteral("AB"));
        QCOMPARE(o.state.maintenance, QStringLiteral("1"));
        QCOMPARE(o.state.refreshAddress, QStringLiteral("E"));
        QCOMPARE(o.state.probe, QStringLiteral("1"));
        // Parsing again into the same options sets the inside address explicitly to empty, which
        // then stays empty instead of falling back.
        QVERIFY(parse_portal_options({ "p", "--inside-address-cipher", "" }, o, &error));
        QCOMPARE(o.state.insideAddress(), QString());
    }

    void programPrintsItsPort()
    {
        QProcess portal;
        // Port 0 lets the program pick a port, and its first line of output, "listening on N",
        // says which.
        portal.start(QStringLiteral(DERVANI_PORTAL_PROGRAM),
            { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db-name"), QString(),
                QStringLiteral("--address-cipher"), QStringLiteral("C0FFEE") });
        QVERIFY(portal.waitForStarted());
        QVERIFY(portal.waitForReadyRead(10000));
        const QByteArray line = portal.readLine().trimmed();
        QVERIFY2(line.startsWith("listening on "), line.constData());
        // m_port is switched only for this one fetch so that fetch reaches the child program, then
        // restored for the shared server.
        const quint16 saved = m_port;
        // mid(13) skips the 13 characters of "listening on ".
        m_port = static_cast<quint16>(line.mid(13).toUInt());
        const Fetched f = fetch(ConfigurationFiles::address_file_path);
        m_port = saved;
        // The child is stopped before the comparison, so a failing QCOMPARE does not leave it
        // running.
        portal.terminate();
        portal.waitForFinished();
        QCOMPARE(f.body, QByteArray("C0FFEE"));
    }

    void programRefusesBadOptions()
    {
        QProcess portal;
        portal.start(
            QStringLiteral(DERVANI_PORTAL_PROGRAM), { QStringLiteral("--maintenance"), QStringLiteral("5") });
        QVERIFY(portal.waitForFinished(10000));
        // Bad options end the program with exit code 2, and the message names the offending
        // option.
        QCOMPARE(portal.exitCode(), 2);
        QVERIFY(portal.readAllStandardError().contains("--maintenance"));
    }

    // --- address keys --------------------------------------------------------------------

    void keyFolding()
    {
        // A key text of exactly 16 bytes is used as it is; a shorter one is padded to 16 with zero
        // bytes.
        QCOMPARE(web_key_from_text(QStringLiteral("0123456789abcdef")), QByteArray("0123456789abcdef"));
        QCOMPARE(web_key_from_text(QStringLiteral("ab")), QByteArray("ab") + QByteArray(14, '\0'));
        // 17 bytes: the 17th lands on the first
        QByteArray folded("0123456789abcdef");
        // The 17th byte is XORed into the first, so the folded key differs from the 16-byte one
        // only at the start.
        folded[0] = static_cast<char>('0' ^ 'x');
        QCOMPARE(web_key_from_text(QStringLiteral("0123456789abcdefx")), folded);
    }

    void keyRoundTripWithTheDatabase_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("customer code") << QStringLiteral("120.01.001");
        QTest::newRow("empty") << QString();
        QTest::newRow("one whole block after padding")
            << QStringLiteral("ABCDEFGHIJKLMN"); // 16 bytes with "D:"
        QTest::newRow("Turkish letters") << QStringLiteral("Çağrı Öztürk İŞĞÜ");
        QTest::newRow("several blocks")
            << QStringLiteral("PLS01|120.01.002|2026-01-31|terminal 999|ek bilgi");
        QTest::newRow("quotes") << QStringLiteral("a\"b'c\\d");
    }

    void keyRoundTripWithTheDatabase()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, value);
        Connection c;
        c.setSettings(m_db.rootSettings());
        c.open();
        // The key is made by the database function under the root login, then decoded in the
        // program with the server's key.
        const QString hex = webKeyFromDatabase(c, value);
        QVERIFY(!hex.isEmpty());
        const WebKey key = currentKey();
        // The server's cipher key is 16 bytes, the size key folding produces.
        QCOMPARE(key.cipherKey.size(), 16);
        const std::optional<WebKeyContent> content = decode_web_key(hex, key);
        QVERIFY(content);
        QCOMPARE(content->value, value);
        // the login that asked, and when
        QCOMPARE(content->owner, QStringLiteral("root"));
        // The time in the key must be within a minute of now.
        QVERIFY(qAbs(content->made - QDateTime::currentSecsSinceEpoch()) < 60);
        // Encoding the decoded content with the same key must give the database's text exactly, so
        // the program and the database build keys the same way, time and owner included.
        QCOMPARE(encode_web_key(*content, key), hex);
        // the digits are not case-sensitive
        QCOMPARE(decode_web_key(hex.toUpper(), key), content);
    }

    // The key setting is made at random when the database is loaded; the tables' default is
    // no key at all.
    void keySettingIsMadeAtLoad()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        const QString setting
            = m_db.adminSql(QStringLiteral("select web_anahtar from ayarlar order by artis limit 1"));
        // Sixteen ASCII letters and digits, so the setting folds to a 16-byte key with no padding.
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{16}$")).match(setting).hasMatch(),
            "not 16 letters and digits");
        QCOMPARE(m_db.adminSql(QStringLiteral(
                     "select column_default from information_schema.columns where table_schema = "
                     "database() and table_name = 'ayarlar' and column_name = 'web_anahtar'")),
            QStringLiteral("''"));
        // The server derived a usable key from that setting.
        QVERIFY(currentKey().isValid());
    }

    void keysWithOtherKeyTexts_data()
    {
        QTest::addColumn<QString>("keyText");
        QTest::newRow("short") << QStringLiteral("kisa");
        QTest::newRow("16 letters of two bytes") << QStringLiteral("ğüşiöçĞÜŞİÖÇıIğü");
        QTest::newRow("empty") << QString();
    }

    void keysWithOtherKeyTexts()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, keyText);
        Connection c;
        c.setSettings(m_db.rootSettings());
        c.open();
        Query q(c);
        q.setSql(QStringLiteral("select web_anahtar from ayarlar order by artis limit 1"));
        q.open();
        // The current setting is saved so it can be put back right after the key is made; the
        // later tests depend on it.
        const QString saved = q.text(QStringLiteral("web_anahtar"));
        const auto setKey = [&](const QString& text) {
            Query u(c);
            u.setSql(QStringLiteral("update ayarlar set web_anahtar = ") + sql_quote(text));
            u.execSql();
        };
        // Sets the trial key text, makes a key under it and restores the saved setting straight
        // away, with no check in between that could leave the trial text in place.
        setKey(keyText);
        const QString hex = webKeyFromDatabase(c, QStringLiteral("120.01.001"));
        setKey(saved);
        if (keyText.isEmpty()) {
            // without a key setting no key is made, and nothing decodes under an empty one
            QCOMPARE(hex, QString());
            // An empty key text gives an invalid key, and content encoded under it does not decode
            // under it either.
            QVERIFY(!WebKey::fromText(keyText).isValid());
            const WebKeyContent content { QStringLiteral("120.01.001"), QStringLiteral("root"),
                QDateTime::currentSecsSinceEpoch() };
            QVERIFY(!decode_web_key(
                encode_web_key(content, WebKey::fromText(keyText)), WebKey::fromText(keyText)));
            return;
        }
        // A key made under another key text decodes under that text.
        const std::optional<WebKeyContent> content = decode_web_key(hex, WebKey::fromText(keyText));
        QVERIFY(content);
        QCOMPARE(content->value, QStringLiteral("120.01.001"));
        // The same key does not decode under the server's key, so keys made under one setting are
        // useless under another.
        QVERIFY(!decode_web_key(hex, currentKey()));
    }

    void keysThatDoNotDecodeAreRefused_data()
    {
        QTest::addColumn<QString>("sql"); // yields the key text as column "k"; {key} is web_anahtar
        QTest::addColumn<QString>("edit");

        const QString valid = QStringLiteral("select fn_web_cari_kod_sifrele(\"120.01.001\") k");
        const QString validLong
            = QStringLiteral("select fn_web_cari_kod_sifrele(\"120.01.001 ve daha uzun bir metin\") k");
        // The first rows are malformed text: empty, not hex, or half a cipher block.
        QTest::newRow("empty") << QStringLiteral("select '' k") << QString();
        QTest::newRow("not hex") << QStringLiteral("select repeat('zz', 16) k") << QString();
        QTest::newRow("half a block")
            << QStringLiteral("select left(fn_web_cari_kod_sifrele(\"120.01.001\"), 30) k") << QString();
        // Rows with an edit take a valid key and change it in the way named in the edit column.
        QTest::newRow("odd length") << valid << QStringLiteral("drop last");
        QTest::newRow("blank around") << valid << QStringLiteral("pad");
        QTest::newRow("a block of letters appended") << valid << QStringLiteral("append letters");
        QTest::newRow("first block changed") << valid << QStringLiteral("flip first");
        // Changing the last digit alters the check code, so the rest still deciphers but no longer
        // matches it.
        QTest::newRow("last digit changed") << valid << QStringLiteral("flip last");
        QTest::newRow("last block cut off") << validLong << QStringLiteral("cut block");
        QTest::newRow("garbage block")
            << QStringLiteral("select '00112233445566778899aabbccddeeff' k") << QString();
        QTest::newRow("check code missing") << valid << QStringLiteral("drop check code");
        // Joins the cipher text of one value to the check code of another, so each half is valid
        // but the pair is not.
        QTest::newRow("check code of another value") << QStringLiteral(
            "select concat(left(a, length(a) - 16), right(b, 16)) k from (select "
            "fn_web_cari_kod_sifrele(\"120.01.001\") a, fn_web_cari_kod_sifrele(\"120.01.002\") b) x")
                                                     << QString();
        QTest::newRow("blocks swapped") << validLong << QStringLiteral("swap blocks");
        // A correct cipher text with no check code after it.
        QTest::newRow("cipher text alone") << QStringLiteral(
            "select lower(hex(aes_encrypt('D:120.01.001', web_anahtar))) k from ayarlar limit 1")
                                           << QString();
        // cipher texts with a correct check code: what the deciphering itself must refuse
        QTest::newRow("other marker")
            << with_check_code(QStringLiteral("lower(hex(aes_encrypt('X:120.01.001', a.web_anahtar)))"))
            << QString();
        QTest::newRow("no marker") << with_check_code(
            QStringLiteral("lower(hex(aes_encrypt('120.01.001', a.web_anahtar)))"))
                                   << QString();
        // Content with the marker but without the owner and time fields is refused.
        QTest::newRow("old form without owner and time")
            << with_check_code(QStringLiteral("lower(hex(aes_encrypt('D:120.01.001', a.web_anahtar)))"))
            << QString();
        QTest::newRow("not UTF-8 value") << with_check_code(QStringLiteral(
            "lower(hex(aes_encrypt(concat('D:', unix_timestamp(), ':726f6f74:', x'ff41'), a.web_anahtar)))"))
                                         << QString();
        QTest::newRow("owner not in hexadecimal digits") << with_check_code(QStringLiteral(
            "lower(hex(aes_encrypt(concat('D:', unix_timestamp(), ':root:120.01.001'), a.web_anahtar)))"))
                                                         << QString();
        QTest::newRow("time not in digits") << with_check_code(
            QStringLiteral("lower(hex(aes_encrypt('D:12x4:726f6f74:120.01.001', a.web_anahtar)))"))
                                            << QString();
        // Enciphered under another key, so the check code matches its text but the deciphering
        // does not.
        QTest::newRow("other key") << with_check_code(
            QStringLiteral("lower(hex(aes_encrypt('D:120.01.001', 'baska bir anahtar')))"))
                                   << QString();
    }

    void keysThatDoNotDecodeAreRefused()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, sql);
        QFETCH(QString, edit);
        Connection c;
        c.setSettings(m_db.rootSettings());
        c.open();
        Query q(c);
        q.setSql(sql);
        q.open();
        // The key text is read from column "k" and then edited as the row says.
        QString hex = q.text(QStringLiteral("k"));
        // "flip first" and "flip last" swap '0' and '1' so the digit always changes. "cut block"
        // removes the 32 digits just before the 16-digit check code. "swap blocks" exchanges the
        // first two 32-digit blocks.
        if (edit == u"drop last")
            hex.chop(1);
        else if (edit == u"pad")
            hex = u' ' + hex + u' ';
        else if (edit == u"append letters")
            hex += QString(32, u'x');
        else if (edit == u"flip first")
            hex[0] = hex.at(0) == u'0' ? u'1' : u'0';
        else if (edit == u"flip last")
            hex[hex.size() - 1] = hex.at(hex.size() - 1) == u'0' ? u'1' : u'0';
        else if (edit == u"cut block")
            hex.remove(hex.size() - 16 - 32, 32); // the last cipher block, the check code kept
        else if (edit == u"drop check code")
            hex.chop(16);
        else if (edit == u"swap blocks")
            hex = hex.mid(32, 32) + hex.left(32) + hex.mid(64);
        // Every row must fail to decode under the server's key.
        QVERIFY(!decode_web_key(hex, currentKey()));
    }

    void keyedPageRefusesUndecodableKeys()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        Connection c;
        c.setSettings(m_db.rootSettings());
        c.open();
        const QString hex = webKeyFromDatabase(c, QStringLiteral("120.01.002"));

        const Fetched good
            = fetch(QStringLiteral("/deneme_cari.aspx?cari=") + hex + QStringLiteral("&tarih=1"));
        QCOMPARE(good.status, 200);
        // The page shows the row for the code inside the key.
        QVERIFY(good.body.contains("Çelik Otomotiv San. ve Tic. A.Ş."));

        QString tampered = hex;
        // Changing one hex digit near the start corrupts the first cipher block.
        tampered[2] = tampered.at(2) == u'a' ? u'b' : u'a';
        const Fetched refused = fetch(QStringLiteral("/deneme_cari.aspx?cari=") + tampered);
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.contentType, QByteArray("text/html; charset=utf-8"));
        QVERIFY(refused.body.contains("Geçersiz bağlantı anahtarı."));
        // A refused page shows none of the record's data.
        QVERIFY(!refused.body.contains("Çelik"));
        // The plain code in place of a key, and a missing key, are refused the same way.
        QCOMPARE(fetch(QStringLiteral("/deneme_cari.aspx?cari=120.01.002")).status, 403);
        QCOMPARE(fetch(QStringLiteral("/deneme_cari.aspx")).status, 403);
    }

    void pageFailureIsA500WithoutDetails()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        const Fetched f = fetch(QStringLiteral("/deneme_hata.aspx"));
        QCOMPARE(f.status, 500);
        // The body does not name the missing table, so database details stay out of the answer.
        QVERIFY(!f.body.contains("olmayan_tablo"));
        // the server goes on answering
        QCOMPARE(fetch(ConfigurationFiles::probe_path).status, 200);
    }

    // --- HTML table ----------------------------------------------------------------------

    void htmlTableEscapesAndFormats()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        // One row with markup, a number, an amount and a date, and one row that is all nulls.
        m_db.adminSql(
            QStringLiteral("create table portal_deneme (artis int auto_increment primary key, ad text, adet "
                           "int, tutar double, "
                           "tarih date);"
                           "insert into portal_deneme(ad, adet, tutar, tarih) values "
                           "('<b>Çelik & Oğlu</b>', 3, 1234.5, '2024-01-31'), (null, null, null, null);"));
        Connection c;
        c.setSettings(m_db.rootSettings());
        c.open();
        const QString html = html_table(
            portal_rows(c, QStringLiteral("select ad, adet, tutar, tarih from portal_deneme order by artis")),
            { { QStringLiteral("ad"), QStringLiteral("Ad <Soyad>") },
                { QStringLiteral("adet"), QStringLiteral("Adet"), HtmlCellKind::Integer },
                { QStringLiteral("tutar"), QStringLiteral("Tutar"), HtmlCellKind::Amount },
                { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::Date } });
        QVERIFY(html.contains(QStringLiteral("<th>Ad &lt;Soyad&gt;</th>")));
        QVERIFY(html.contains(QStringLiteral("<td>&lt;b&gt;Çelik &amp; Oğlu&lt;/b&gt;</td>")));
        QVERIFY(!html.contains(QStringLiteral("<b>")));
        QVERIFY(html.contains(QStringLiteral("<td class=\"sayi\">3</td>")));
        // Amounts get two decimals, a comma before them and dots between thousands, so 1234.5
        // appears as "1.234,50".
        QVERIFY(html.contains(QStringLiteral("<td class=\"sayi\">1.234,50</td>")));
        // Dates appear as day.month.year.
        QVERIFY(html.contains(QStringLiteral("<td class=\"tarih\">31.01.2024</td>")));
        // The header row and the two data rows; the empty result below produces no table at all.
        QCOMPARE(html.count(QStringLiteral("<tr>")), 3); // header and two rows
        // Null values give empty cells.
        QVERIFY(html.contains(QStringLiteral("<tr><td></td><td></td><td></td><td></td></tr>")));

        // no columns: every result column under its own name
        const QString all = html_table(
            portal_rows(c, QStringLiteral("select ad from portal_deneme order by artis limit 1")), {});
        QVERIFY(all.contains(QStringLiteral("<th>ad</th>")));

        // a value with a quote goes into the statement through sql_quote
        const PortalRows noRows = portal_rows(c,
            QStringLiteral("select ad from portal_deneme where ad = ")
                + sql_quote(QStringLiteral("x\" or \"1\"=\"1")));
        // With no rows the empty text is shown instead of a table, escaped like any other text.
        const QString none = html_table(noRows, {}, QStringLiteral("Boş <liste>"));
        QCOMPARE(none, QStringLiteral("<p class=\"bos\">Boş &lt;liste&gt;</p>"));

        // the rows are plain values: the first row of an empty result reads empty, a column the
        // result does not have is a fault, never an empty cell
        QVERIFY(noRows.first().isNull(QStringLiteral("ad")));
        QCOMPARE(noRows.first().text(QStringLiteral("ad")), QString());
        const PortalRows rows
            = portal_rows(c, QStringLiteral("select ad, tarih from portal_deneme order by artis"));
        QCOMPARE(rows.size(), 2);
        // Column names are matched without regard to case.
        QCOMPARE(rows.first().text(QStringLiteral("AD")), QStringLiteral("<b>Çelik & Oğlu</b>"));
        QCOMPARE(rows[0].date(QStringLiteral("tarih")), QDate(2024, 1, 31));
        QVERIFY(rows[1].isNull(QStringLiteral("tarih")));
        // A column the result does not have throws Failure instead of giving an empty value.
        QVERIFY_THROWS_EXCEPTION(Failure, rows.first().text(QStringLiteral("yok")));
    }

    void cleanupTestCase()
    {
        // Removes the state file and stops the server before the test object is destroyed, so the
        // server is not left answering during teardown.
        QFile::remove(stateFile());
        m_server.reset();
    }
};

QTEST_GUILESS_MAIN(TestPortal)
#include "test_portal.moc"
