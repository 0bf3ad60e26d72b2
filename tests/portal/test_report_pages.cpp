// The portal's report pages behind address keys: who may see which customer's pages, and what they
// show.
//
// Over 600 lines because its cases share one loaded reference database (each test program loads its
// own, so a split would load it again for each part) and the address keys made for its logins.

#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "html_table.h"
#include "password_page.h"
#include "portal_options.h"
#include "portal_server.h"
#include "report_keys.h"
#include "test_database.h"
#include "test_front.h"
#include "web_key.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <map>
#include <memory>

namespace {

// Drives the portal's report pages over HTTP through the local front and checks, against one
// loaded test database, which keyed addresses open, which are refused and with what status, and
// what text each page shows. initTestCase creates the database, adds a login of its own, starts
// the PortalServer on a chosen port and the front before it; every test then sends requests
// through m_nam and waits in finish. Address keys come from the database function, run over one
// cached connection per login in m_logins, and withKeys fills "{value@login}" placeholders with
// them. Expected texts are mostly read with value over the root connection m_sql, so the checks
// follow whatever demo rows were loaded. Slots run in declaration order and several insert rows or
// change settings that later slots see.
struct Fetched
{
    // HTTP status of the reply; stays 0 when finish gave up waiting, so every status comparison
    // then fails.
    int status = 0;
    // Raw Content-Type header, compared byte for byte with "text/html; charset=utf-8" by the page
    // tests.
    QByteArray contentType;
    // Raw Allow header; only the 405 answers in onlyFormRoutesTakePost check it.
    QByteArray allow;
    // Body decoded from UTF-8 so the Turkish texts can be searched as QStrings.
    QString body;
};

// The demo customer most pages are fetched for, its package id and row key.
const QString customer_code = QStringLiteral("120.01.001");
// Searched for HTML-escaped in nearly every test: its presence proves a page showed the demo
// customer's data, its absence that a refusal leaked none.
const QString customer_title = QStringLiteral("Güneş Oto Yedek Parça Ltd. Şti.");
// The value behind the bare "{1001}" placeholders and the key made in keysHaveAnAge and
// aNewKeySettingIsTakenUpWithoutARestart.
const QString customer_package = QStringLiteral("1001");
const QString customer_row = QStringLiteral("1");

} // namespace

// One object for all slots: the database, the running server, the front and the cached logins are
// shared, so rows and settings changed by one slot are seen by the slots declared after it.
class TestReportPages final : public QObject
{
    Q_OBJECT

private:
    // Source of every connection setting used here: root, the portal's own account, and each
    // customer's or representative's login.
    TestDatabase m_db;
    bool m_hasDatabase = false;
    // Held by pointer so it is built once initTestCase knows the database settings and stopped in
    // cleanupTestCase before the other members go.
    std::unique_ptr<PortalServer> m_server;
    // the pages are asked for through the front (nginx), as a deployment serves them
    TestFront m_front;
    // Port of the front, not of the portal; url puts every request on this port.
    quint16 m_port = 0;
    QNetworkAccessManager m_nam;
    // Root connection for value and for the tests that insert rows; it can read columns the
    // portal's account is refused in portalAccountRights.
    Connection m_sql;
    // Connections keyed by login code, opened on first use in key and kept for the whole run, so
    // each login is opened once however many keys it makes.
    std::map<QString, std::unique_ptr<Connection>> m_logins;

    // Builds an address on the front's port, splitting the text at the first '?' so the part after
    // it becomes the query rather than part of the path.
    QUrl url(const QString& path) const
    {
        QUrl u;
        u.setScheme(QStringLiteral("http"));
        u.setHost(QStringLiteral("127.0.0.1"));
        u.setPort(m_port);
        // Example: "/cari.aspx?kod=AB12" gives path "/cari.aspx" and query "kod=AB12"; a path with
        // no '?' gets no query at all.
        const qsizetype q = path.indexOf(u'?');
        u.setPath(q < 0 ? path : path.left(q));
        if (q >= 0)
            u.setQuery(path.mid(q + 1));
        return u;
    }

    // Waits for a reply on a local event loop and copies out what the tests check, whether the
    // request was GET, POST or PUT.
    Fetched finish(QNetworkReply* reply)
    {
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Bounds the wait at 20000 ms, so a server that never answers fails the test instead of
        // stopping the run.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // A reply already finished will not emit finished again, so entering the loop then would
        // hang until the timer fired.
        if (!reply->isFinished())
            loop.exec();
        Fetched f;
        // Still unfinished here only when the timer ended the loop; that reply is aborted and the
        // empty Fetched, status 0, is returned.
        if (reply->isFinished()) {
            f.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            f.contentType = reply->rawHeader("Content-Type");
            f.allow = reply->rawHeader("Allow");
            f.body = QString::fromUtf8(reply->readAll());
        } else {
            reply->abort();
        }
        // deleteLater frees the reply once control returns to an event loop, after its data has
        // been copied.
        reply->deleteLater();
        return f;
    }

    // Plain GET of the address url builds from path.
    Fetched fetch(const QString& path) { return finish(m_nam.get(QNetworkRequest(url(path)))); }

    // Defaults to the form content type; passwordPostIsRefusedWithoutValidKeysOrForm passes
    // "text/plain" to see the form refused.
    Fetched post(const QString& path, const QByteArray& body,
        const QByteArray& contentType = QByteArrayLiteral("application/x-www-form-urlencoded"))
    {
        QNetworkRequest request(url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return finish(m_nam.post(request, body));
    }

    // A form body as a browser sends it: each value percent-encoded, blanks as "+".
    static QByteArray form(const QList<QPair<QString, QString>>& fields)
    {
        // Fields are joined in the given order; an empty list gives an empty body.
        QByteArray body;
        for (const auto& field : fields) {
            // '&' goes only between fields, so a single field gives "a=b" with no leading
            // separator.
            if (!body.isEmpty())
                body += '&';
            // The blank is excluded from encoding only so it can be turned into '+', while a typed
            // '+' is still encoded as %2B; example: "şifre+9" becomes "%C5%9Fifre%2B9", which the
            // server must read back as the same text.
            body += QUrl::toPercentEncoding(field.first) + '='
                + QUrl::toPercentEncoding(field.second, " ").replace(' ', '+');
        }
        return body;
    }

    // Runs one query as root and returns the text of its first field, or an empty string when no
    // row comes back.
    QString value(const QString& sql)
    {
        Query q(m_sql);
        q.setSql(sql);
        q.open();
        // An empty result surfaces in the page rows as an empty expected text, which
        // pagesShowTheDemoValues fails as a missing demo value.
        if (q.isEmpty())
            return QString();
        return q.text(q.fieldNames().constFirst());
    }

    // The key the server makes of a value when the login asks for it ("root": the
    // administrator, who is neither a customer nor a sales representative).
    QString key(const QString& plain, const QString& owner = customer_code)
    {
        // operator[] inserts an empty pointer for a login not seen yet, and the reference lets the
        // new connection be stored straight into the map.
        std::unique_ptr<Connection>& link = m_logins[owner];
        if (!link) {
            link = std::make_unique<Connection>();
            // a key made before its login was stopped
            if (owner == u"root") {
                link->setSettings(m_db.rootSettings());
                link->open();
            } else {
                // Every owner other than "root" is a login code of the test database, such as
                // "120.01.002" or "PLS01".
                m_db.openEvenIfLocked(*link, owner);
            }
        }
        // The key is computed by the database function over the owner's own connection, so the key
        // belongs to that login; the ownership tests depend on this.
        Query q(*link);
        // sql_quote turns the plain value into a string literal, so "120.01.001", "0" or an empty
        // value all go in as text.
        q.setSql(
            QStringLiteral("select fn_web_cari_kod_sifrele(") + sql_quote(plain) + QStringLiteral(") k"));
        q.open();
        return q.text(QStringLiteral("k"));
    }

    // "{value}" placeholders replaced by the key of the value made for the demo customer,
    // "{value@login}" by one made for that login: "/cari.aspx?kod={1002@120.01.002}".
    QString withKeys(QString path)
    {
        // Group 1 is the value up to '}' or '@', group 2 the optional login after '@'; neither may
        // contain '}'.
        static const QRegularExpression placeholder(QStringLiteral("\\{([^}@]*)(?:@([^}]*))?\\}"));
        // Matching restarts from the beginning after each replacement because the replacement
        // changes the text and its offsets.
        for (QRegularExpressionMatch m = placeholder.match(path); m.hasMatch(); m = placeholder.match(path)) {
            const QString owner = m.capturedLength(2) > 0 ? m.captured(2) : customer_code;
            path.replace(m.capturedStart(), m.capturedLength(), key(m.captured(1), owner));
        }
        return path;
    }

    // A key with one hexadecimal digit of its cipher text changed.
    static QString tampered(QString hex)
    {
        // Any character other than 'a' becomes 'a' and 'a' becomes 'b', so the result always
        // differs from the key; the key needs at least four characters.
        hex[3] = hex.at(3) == u'a' ? u'b' : u'a';
        return hex;
    }

    // Whether the customer's database account opens with the password of that workstation.
    bool opensWith(const QString& code, const QString& password, int terminal) const
    {
        Connection c;
        // userSettings builds the login of that customer code, password and workstation number.
        c.setSettings(m_db.userSettings(code, password, terminal));
        try {
            c.open();
            return true;
        } catch (const DatabaseError& e) {
            // Only error 1045 counts as the account refusing the password; any other database
            // error is rethrown so a broken server fails the test instead of reading as a wrong
            // password.
            if (e.code() != 1045)
                throw;
            return false;
        }
    }

    // The column name is built from the workstation number, so terminal 1 reads sifre1 and 999
    // reads sifre999.
    QString passwordDigest(const QString& code, int terminal)
    {
        return value(QStringLiteral("select sifre") + QString::number(terminal)
            + QStringLiteral(" from cari where cari_kodu = ") + sql_quote(code));
    }

private slots:
    // The order matters: the proxy is turned off before any request, the extra customer and its
    // login exist before the server starts, and the front is started with the portal's port.
    void initTestCase()
    {
        m_nam.setProxy(QNetworkProxy::NoProxy);
        m_hasDatabase = m_db.create(QStringLiteral("test_report_pages"), 2000);
        // QSKIP in initTestCase skips every test of this program.
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        // a customer of this test's own for the password form's change (accounts are the server's,
        // shared by every test database on it)
        m_db.adminSql(QStringLiteral("insert into cari(cari_kodu,unvani,sifre1,sifre999,paket_cari_id) "
                                     "values('120.09.004','Şifre Deneme Oto',md5('4444'),md5('1234'),1094)"));
        // Creates the database login of the customer just inserted, used by
        // passwordChangeWritesTheLoginForm and through opensWith.
        m_db.addLogin(QStringLiteral("120.09.004"));
        m_sql.setSettings(m_db.rootSettings());
        m_sql.open();
        PortalOptions options;
        // Port 0 lets the server pick its port; start returns the port it took, and a zero return
        // fails the run here.
        options.port = 0;
        options.database = m_db.portalSettings();
        m_server = std::make_unique<PortalServer>(options);
        const quint16 portalPort = m_server->start();
        QVERIFY(portalPort != 0);
        // The front forwards to the portal's port; errorText is printed when it cannot start.
        QVERIFY2(m_front.start(portalPort), qPrintable(m_front.errorText()));
        // From here on url builds every address on the front's port, never on the portal's own.
        m_port = m_front.httpPort();
    }

    // --- every page, with valid keys -------------------------------------------------------

    void pagesShowTheDemoValues_data()
    {
        QTest::addColumn<QString>("path"); // with {value} placeholders for encoded keys
        QTest::addColumn<QStringList>("shown"); // plain texts the page must show

        // Each expected value comes from a query whose order by and limit 1 fix which row it is,
        // so the test and the page agree on the row.
        const QString newestInvoice
            = value(QStringLiteral("select fatura_no from fatura where paket_cari_id = 1001 and fatura_tipi "
                                   "= 'S' order by tarih desc limit 1"));
        // Row key of that same newest invoice, passed in plain as "fatura=" and expected as the
        // link on the list.
        const QString newestInvoiceRow
            = value(QStringLiteral("select artis from fatura where paket_cari_id = 1001 and fatura_tipi = "
                                   "'S' order by tarih desc limit 1"));
        const QString newestInvoiceLine
            = value(QStringLiteral("select stok_kodu from fatura_detay where sira = 1 and fatura_artis = ")
                + newestInvoiceRow);
        // concat with '|' packs the return invoice's number and the number it returns into one
        // value; split later gives both expected texts.
        const QString returnInvoice
            = value(QStringLiteral("select concat(fatura_no, '|', iade_edilen_fatura_no) from fatura where "
                                   "paket_cari_id = 1001 and fatura_tipi = 'I' "
                                   "order by tarih desc limit 1"));
        const QString cheque
            = value(QStringLiteral("select portfoy_no from cek_senet where paket_cari_id = 1001 limit 1"));
        // The supplier with the largest net total, return lines counted as negative amounts, which
        // the brand page must show.
        const QString topBrand
            = value(QStringLiteral("select d.tedarikci from fatura f join fatura_detay d on d.fatura_artis = "
                                   "f.artis where f.paket_cari_id = 1001 "
                                   "group by d.tedarikci order by sum(if(f.fatura_tipi = 'I', -d.net_tutar, "
                                   "d.net_tutar)) desc limit 1"));
        const QString approvedOrder
            = value(QStringLiteral("select artis from siparis where cari_artis = 1 and onay_durumu = 'O' "
                                   "order by tarih desc limit 1"));
        const QString pendingOrder
            = value(QStringLiteral("select artis from siparis where cari_artis = 1 and onay_durumu = 'B' "
                                   "order by tarih desc limit 1"));
        const QString pendingLine
            = value(QStringLiteral("select stok_kodu from siparis_detay where siparis_artis = ")
                + pendingOrder + QStringLiteral(" order by artis limit 1"));
        // Three parts from one row: stock code, stock package id and order row key; the item page
        // is keyed by the package id and must show the order key in a number cell.
        const QString unshipped = value(QStringLiteral(
            "select concat(stok_kodu, '|', stok_paket_id, '|', siparis_artis) from vw_sevk_edilemeyenler "
            "where paket_cari_id = 1001 order by artis limit 1"));
        const QStringList unshippedParts = unshipped.split(u'|');
        // An item of another customer on PLS01's outside representative record, proving the
        // representative's page lists more than the demo customer's items.
        const QString otherCustomersUnshipped = value(
            QStringLiteral("select v.stok_kodu from vw_sevk_edilemeyenler v join plasiyer p on p.artis = "
                           "v.dis_plasiyer_artis "
                           "where p.plasiyer_giris_kodu = 'PLS01' and v.paket_cari_id <> 1001 limit 1"));
        const QString weekly
            = value(QStringLiteral("select stok_kodu from haftalik where cari_kodu = '120.01.001' limit 1"));
        const QString arrived = value(QStringLiteral(
            "select stok_kodu from stok_bekleme_listesi where cari_artis = 1 and durum = 'Mevcut' limit 1"));
        // The first campaign item in the order of the highest rate, among active items of active
        // suppliers, excluding one supplier.
        const QString campaignItem
            = value(QStringLiteral("select m.stok_kodu from tb_kart_memory_stok m join tb_kart_tedarikci t "
                                   "on t.tedarikci = m.tedarikci collate utf8mb4_turkish_ci "
                                   "where m.kampanya = 'A' and m.aktif_pasif = 'A' and t.aktif_pasif = 'A' "
                                   "and m.tedarikci <> 'DELPHI' "
                                   "order by m.puan_orani desc, m.artis limit 1"));
        const QString boughtOem = value(
            QStringLiteral("select o.oem_no from fatura f join fatura_detay d on d.fatura_artis = f.artis "
                           "join tb_kart_stok_oem o on o.stok_artis = d.stok_artis where f.cari_artis = 1 "
                           "and f.fatura_tipi = 'S' "
                           "order by f.tarih desc limit 1"));
        // OEM number and the stock code it belongs to, so a search by the number must find that
        // stock.
        const QString oemSearch
            = value(QStringLiteral("select concat(o.oem_no, '|', s.stok_kodu) from tb_kart_stok_oem o join "
                                   "tb_kart_stok s on s.artis = o.stok_artis "
                                   "join tb_kart_tedarikci t on t.tedarikci = s.tedarikci where "
                                   "s.aktif_pasif = 'A' and t.aktif_pasif = 'A' "
                                   "order by o.artis limit 1"));
        const QStringList oemParts = oemSearch.split(u'|');
        const QString newItem = value(QStringLiteral(
            "select s.stok_kodu from tb_kart_stok s join tb_kart_tedarikci t on t.tedarikci = s.tedarikci "
            "where s.yeni_urun = 'E' and s.aktif_pasif = 'A' and t.aktif_pasif = 'A' order by s.grubu, "
            "s.ozel1, s.urun_adi, "
            "s.stok_kodu limit 1"));
        const QString priceChange = value(QStringLiteral("select stok_kodu from tb_kart_fiyat_degisiklik "
                                                         "order by degisim_tarihi desc, artis desc limit 1"));
        // Stock package id and invoice number of the demo customer's newest purchase; the stock
        // analysis takes the id in plain as stok_kod.
        const QString boughtStock = value(QStringLiteral(
            "select concat(s.paket_stok_id, '|', f.fatura_no) from fatura f join fatura_detay d on "
            "d.fatura_artis = f.artis "
            "join tb_kart_stok s on s.artis = d.stok_artis where f.cari_artis = 1 and f.fatura_tipi = 'S' "
            "order by f.tarih desc limit 1"));
        const QStringList boughtParts = boughtStock.split(u'|');
        // A group with at least one member that has both property rows and vehicle rows, so every
        // tab queried below has something to show.
        const QString group = value(QStringLiteral("select s.grup_id from tb_kart_stok s where s.grup_id > 0 "
                                                   "and exists (select 1 from tb_kart_stok_ozellik z "
                                                   "where z.stok_artis = s.artis) and exists (select 1 from "
                                                   "tb_kart_stok_arac a where a.stok_artis = s.artis) "
                                                   "order by s.artis limit 1"));
        const QString groupMember = value(
            QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif = 'A' and grup_id = ")
            + group + QStringLiteral(" order by puan_orani desc limit 1"));
        const QString groupOem
            = value(QStringLiteral("select o.oem_no from tb_kart_stok_oem o join tb_kart_stok s on s.artis = "
                                   "o.stok_artis where s.grup_id = ")
                + group + QStringLiteral(" limit 1"));
        const QString groupBrand
            = value(QStringLiteral("select marka from tb_kart_memory_stok_araclar where grup_id = ") + group
                + QStringLiteral(" limit 1"));
        const QString groupCriterion
            = value(QStringLiteral("select z.deger from tb_kart_stok_ozellik z join tb_kart_stok s on "
                                   "s.artis = z.stok_artis where s.grup_id = ")
                + group + QStringLiteral(" limit 1"));
        // Stock row key and one of its old numbers, for the technical information and old numbers
        // tabs.
        const QString oldNumber = value(QStringLiteral("select concat(stok_artis, '|', eski_numara) from "
                                                       "tb_kart_stok_eski_numara order by artis limit 1"));
        const QStringList oldParts = oldNumber.split(u'|');
        const QString notedStock = value(QStringLiteral("select stok_kodu from tb_kart_stok_bilgi_paylasimi "
                                                        "where aktif = 'E' and resim is not null limit 1"));

        // Adds one data row: its name, the path with placeholders, and the texts the page must
        // show.
        const auto row = [](const char* name, const QString& path, const QStringList& shown) {
            QTest::newRow(name) << path << shown;
        };
        row("statement", QStringLiteral("/cari.aspx?kod={1001}"),
            { QStringLiteral("Cari Hesap Ekstresi"), customer_title, newestInvoice,
                QStringLiteral("Devir") });
        row("sales invoices", QStringLiteral("/satis_faturalari.aspx?kod={1001}"),
            { customer_title, newestInvoice, QStringLiteral("fatura=") + newestInvoiceRow });
        row("one sales invoice",
            QStringLiteral("/satis_faturalari.aspx?kod={1001}&fatura=") + newestInvoiceRow,
            { QStringLiteral("Fatura ") + newestInvoice, newestInvoiceLine });
        row("return invoices", QStringLiteral("/iade_faturalari.aspx?kod={1001}"), returnInvoice.split(u'|'));
        row("cheques", QStringLiteral("/cek_senet.aspx?kod={1001}"),
            { cheque, QStringLiteral("Vadesi Gelmemiş") });
        row("brand analysis", QStringLiteral("/Marka_analiz.aspx?kod={1001}"),
            { topBrand, QStringLiteral("Pay (%)") });
        row("search log", QStringLiteral("/arama_gecmisi.aspx?kod={1001}"),
            { QStringLiteral("FREN BALATASI"), QStringLiteral("Plasiyer") });
        row("parameters", QStringLiteral("/parametreler.aspx?kod={1001}"),
            { QStringLiteral("Grup İskontosu"), QStringLiteral("FREN SİSTEMİ"),
                QStringLiteral("Ahmet Yıldırım") });
        // "{1}" here is the customer's row key 1, the same one the order queries above filter on,
        // not the package id.
        row("approved orders", QStringLiteral("/onaylanmis_siparisler.aspx?kod={1}"),
            { QStringLiteral("siparis=") + approvedOrder, QStringLiteral("Kısmen sevk edildi") });
        row("pending orders", QStringLiteral("/bekleyen_siparisler.aspx?v={1}"),
            { QStringLiteral("Onay Bekleyen Siparişler"), QStringLiteral("siparis=") + pendingOrder });
        row("one pending order", QStringLiteral("/bekleyen_siparisler.aspx?v={1}&siparis=") + pendingOrder,
            { QStringLiteral("Sipariş No ") + pendingOrder, pendingLine });
        // Every parameter is keyed, including the empty representative code "{}" and terminal 999.
        row("unshipped, customer",
            QStringLiteral(
                "/sevkedilemeyen.aspx?cari_kodu={120.01.001}&cari_id={1001}&plasiyermi={H}&plasiyer_kodu={}"
                "&terminal_no={999}"),
            { customer_title, unshippedParts.value(0) });
        // Without a customer: empty customer code and id 0, every key made by PLS01's login; the
        // page must list both another customer's item and the demo customer's.
        row("unshipped, sales representative without a customer",
            QStringLiteral("/sevkedilemeyen.aspx?cari_kodu={@PLS01}&cari_id={0@PLS01}&plasiyermi={E@PLS01}"
                           "&plasiyer_kodu={PLS01@PLS01}&terminal_no={-1@PLS01}"),
            { QStringLiteral("Plasiyer: P01"), otherCustomersUnshipped, unshippedParts.value(0) });
        // Part 1 is the stock package id used as the key; part 2, the order row key, must appear
        // in a number cell.
        row("unshipped item",
            QStringLiteral("/sevkedilemeyen_lite.aspx?stok_kodu={") + unshippedParts.value(1)
                + QStringLiteral("}&cari_id={1001}"),
            { QStringLiteral("<td class=\"sayi\">") + unshippedParts.value(2) + QStringLiteral("</td>") });
        // Only kod is keyed; terminal, pls_kod and pls travel in plain.
        row("weekly list",
            QStringLiteral("/haftalik_siparisler.aspx?kod={120.01.001}&terminal=999&pls_kod=&pls=H"),
            { weekly, QStringLiteral("Terminal 999") });
        row("weekly list, sales representative",
            QStringLiteral(
                "/haftalik_siparisler.aspx?kod={120.01.001@PLS01}&terminal=-1&pls_kod=PLS01&pls=E"),
            { weekly, QStringLiteral("Plasiyer: PLS01") });
        row("follow-ups", QStringLiteral("/musteri_stok_takibi.aspx?cari_kod={1}"),
            { arrived, QStringLiteral("Mevcut") });
        row("opportunities",
            QStringLiteral(
                "/urun_tanitimi.aspx?kod={120.01.001}&plasiyermi={H}&plasiyer_kodu={}&terminal_no={999}"),
            { QStringLiteral("Sayın ") + customer_title, campaignItem,
                QStringLiteral("Kampanyalı Ürünler") });
        row("opportunities, sales representative",
            QStringLiteral(
                "/urun_tanitimi.aspx?kod={PLS01@PLS01}&plasiyermi={E@PLS01}&plasiyer_kodu={PLS01@PLS01}"
                "&terminal_no={-1@PLS01}"),
            { QStringLiteral("liste fiyatıdır"), QStringLiteral("Plasiyer: PLS01") });
        row("OEM list", QStringLiteral("/oem.aspx?kod={1}"), { boughtOem, QStringLiteral("OEM Numarası") });
        // The OEM number goes in plain as the search text, percent-encoded; fromLatin1 suffices
        // because the encoded form is ASCII.
        row("OEM search",
            QStringLiteral("/oem.aspx?kod={1}&ara=")
                + QString::fromLatin1(QUrl::toPercentEncoding(oemParts.value(0))),
            { oemParts.value(1) });
        // Pages listed from here without "{}" take no key.
        row("new items", QStringLiteral("/guncel.aspx"), { newItem, QStringLiteral("Yeni Ürün Listesi") });
        row("price changes", QStringLiteral("/fiyati_degisenler.aspx"),
            { priceChange, QStringLiteral("Değişim (%)") });
        row("stock analysis",
            QStringLiteral("/Stok_analiz.aspx?cari_kod={1001}&stok_kod=") + boughtParts.value(0),
            { boughtParts.value(1), QStringLiteral("Size Net Fiyat") });
        // An empty stok_kod is not an error: the page answers 200 with a link to the parameters
        // page.
        row("stock analysis without a stock", QStringLiteral("/Stok_analiz.aspx?cari_kod={1001}&stok_kod="),
            { QStringLiteral("/parametreler.aspx?kod=") });
        row("purchases of a stock",
            QStringLiteral("/stok_analiz_listesi.aspx?cari_kod={1001}&stok_kod={") + boughtParts.value(0)
                + u'}',
            { boughtParts.value(1) });
        row("equivalents", QStringLiteral("/stok_esdeger_urunler_lite.aspx?kod={") + group + u'}',
            { groupMember });
        row("group OEM numbers", QStringLiteral("/stok_oem_lite.aspx?kod={") + group + u'}', { groupOem });
        row("OEM numbers tab", QStringLiteral("/stok_oem.aspx?kod={") + group + u'}', { groupOem });
        row("vehicles tab", QStringLiteral("/stok_araclar.aspx?kod={") + group + u'}', { groupBrand });
        row("criteria tab",
            QStringLiteral("/stok_parca_kriterleri.aspx?kod={") + group + QStringLiteral("}&ulke_kodu={TR}"),
            { QStringLiteral("Parça Kriterleri"), groupCriterion });
        // The same group keyed with the country code DE switches the heading to English while the
        // criterion value stays the same.
        row("criteria tab abroad",
            QStringLiteral("/stok_parca_kriterleri.aspx?kod={") + group + QStringLiteral("}&ulke_kodu={DE}"),
            { QStringLiteral("Part Criteria"), groupCriterion });
        row("technical information tab",
            QStringLiteral("/teknik_bilgiler.aspx?kod={") + oldParts.value(0) + u'}',
            { QStringLiteral("Teknik Bilgiler"), QStringLiteral("Ana Grup") });
        row("old numbers tab", QStringLiteral("/stok_eski_numaralari.aspx?kod={") + oldParts.value(0) + u'}',
            { oldParts.value(1) });
        // The stored picture is expected inline as a base64 JPEG data address, so its bytes travel
        // within the page.
        row("notes tab", QStringLiteral("/stok_bilgi_paylasimi.aspx?kod={") + notedStock + u'}',
            { QStringLiteral("Montajdan sonra"), QStringLiteral("data:image/jpeg;base64,/9j/") });
        row("contact", QStringLiteral("/iletisim.aspx?kod={P01}&ms={120.01.001}"),
            { QStringLiteral("Ahmet Yıldırım"), QStringLiteral("0212 444 37 82"),
                QStringLiteral("Zeynep Aydın") });
        row("bank accounts", QStringLiteral("/bankalar.aspx"),
            { QStringLiteral("TR29 0006 4000 0011 2345 6789 01") });
        row("exchange rates", QStringLiteral("/merkez_bankasi_doviz_kurlari.aspx"),
            { QStringLiteral("34,2500"), QStringLiteral("JAPON YENİ") });
        row("password form", QStringLiteral("/sifremi_degistir.aspx?kod={120.01.001}&terminal={999}"),
            { QStringLiteral("name=\"eski_sifre\""), QStringLiteral("method=\"post\"") });
        const QString proforma = value(QStringLiteral("select concat(artis, '|', musteri_unvani, '|', "
                                                      "plaka_no) from proforma where paket_cari_id = 1001 "
                                                      "order by artis limit 1"));
        const QStringList proformaParts = proforma.split(u'|');
        // The proforma is keyed by its row key; the title and the third field of that row must
        // appear on the printout.
        row("proforma", QStringLiteral("/proforma.aspx?k={") + proformaParts.value(0) + u'}',
            { QStringLiteral("PROFORMA FATURA"), proformaParts.value(1), proformaParts.value(2) });
        // The catalogue and message pages need no key.
        row("technical catalogue sign-in", QStringLiteral("/teknik_katalog/giris.aspx"),
            { QStringLiteral("katalog.aspx") });
        row("technical catalogue", QStringLiteral("/teknik_katalog/katalog.aspx"),
            { QStringLiteral("FREN BALATASI") });
        row("technical catalogue group",
            QStringLiteral("/teknik_katalog/katalog.aspx?grup=FREN%20S%C4%B0STEM%C4%B0&alt=FREN%20BALATASI"),
            { QStringLiteral("ÖN FREN BALATASI") });
        row("message page", QStringLiteral("/anlik_mesaj_resimler/duyuru.html"),
            { QStringLiteral("Sevkiyat Saatleri") });
    }

    // Every page with valid keys must answer 200 with the exact UTF-8 HTML content type and the
    // Turkish lang attribute before its texts are checked.
    void pagesShowTheDemoValues()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, shown);
        const Fetched f = fetch(withKeys(path));
        QCOMPARE(f.status, 200);
        QCOMPARE(f.contentType, QByteArray("text/html; charset=utf-8"));
        QVERIFY(f.body.contains(QStringLiteral("<html lang=\"tr\">")));
        for (const QString& text : std::as_const(shown)) {
            // An empty expectation means the demo query found no row; it would match any page, so
            // it fails here instead.
            QVERIFY2(!text.isEmpty(), "demo value missing");
            // Texts holding '<' or '"' are markup expectations and are compared as written; other
            // texts are escaped first, as the page escapes them, so a '&' would be looked for as
            // "&amp;".
            const QString expected = text.contains(u'<') || text.contains(u'"') ? text : text.toHtmlEscaped();
            QVERIFY2(f.body.contains(expected), qPrintable(QStringLiteral("not on the page: ") + text));
        }
    }

    // Pictures are served from their own folder with their content type, and a path that leaves
    // the folder is answered like a missing file.
    void messagePicturesStayInTheirFolder()
    {
        const Fetched picture = fetch(QStringLiteral("/anlik_mesaj_resimler/kampanya.svg"));
        QCOMPARE(picture.status, 200);
        QVERIFY(picture.contentType.startsWith("image/svg+xml"));
        // The "../" is percent-encoded so it reaches the server unchanged; it points at a file
        // other tests fetch with a key, yet here it gets 404.
        QCOMPARE(
            fetch(QStringLiteral("/anlik_mesaj_resimler/..%2Fdosyalar%2Fplasiyer%2FBayi_Ziyaret_Formu.txt"))
                .status,
            404);
        QCOMPARE(fetch(QStringLiteral("/anlik_mesaj_resimler/yok.png")).status, 404);
    }

    // --- keys that do not decode, are missing or name nobody -------------------------------

    void tamperedKeysAreRefused_data()
    {
        // All keys of these rows are made by the demo customer; only one digit of each is changed.
        QTest::addColumn<QString>("path"); // "{value}" is replaced by a tampered key of value
        QTest::newRow("statement") << QStringLiteral("/cari.aspx?kod={1001}");
        QTest::newRow("sales invoices") << QStringLiteral("/satis_faturalari.aspx?kod={1001}");
        QTest::newRow("approved orders") << QStringLiteral("/onaylanmis_siparisler.aspx?kod={1}");
        QTest::newRow("pending orders") << QStringLiteral("/bekleyen_siparisler.aspx?v={1}");
        QTest::newRow("unshipped") << QStringLiteral(
            "/sevkedilemeyen.aspx?cari_kodu={120.01.001}&cari_id={1001}");
        QTest::newRow("weekly list") << QStringLiteral(
            "/haftalik_siparisler.aspx?kod={120.01.001}&terminal=999");
        QTest::newRow("contact") << QStringLiteral("/iletisim.aspx?kod=&ms={120.01.001}");
        // The proforma is keyed by its row key 1, not by a package id.
        QTest::newRow("proforma") << QStringLiteral("/proforma.aspx?k={1}");
        QTest::newRow("old numbers") << QStringLiteral("/stok_eski_numaralari.aspx?kod={1}");
        QTest::newRow("password") << QStringLiteral("/sifremi_degistir.aspx?kod={120.01.001}&terminal={999}");
    }

    // Builds two addresses from one path: one with each key tampered, one with the bare values
    // where keys should be; both must be refused.
    void tamperedKeysAreRefused()
    {
        QFETCH(QString, path);
        // Unlike withKeys, this pattern does not split at '@', so the whole text between braces is
        // the value and the demo customer makes every key.
        static const QRegularExpression placeholder(QStringLiteral("\\{([^}]*)\\}"));
        // Two copies because each loop rewrites its own text in place.
        QString changed = path;
        QString plain = path;
        // Matching restarts after each replacement, as in withKeys.
        for (QRegularExpressionMatch m = placeholder.match(changed); m.hasMatch();
             m = placeholder.match(changed))
            changed.replace(m.capturedStart(), m.capturedLength(), tampered(key(m.captured(1))));
        // The braces are dropped and the value kept, so "{1001}" becomes "1001".
        for (QRegularExpressionMatch m = placeholder.match(plain); m.hasMatch(); m = placeholder.match(plain))
            plain.replace(m.capturedStart(), m.capturedLength(), m.captured(1));

        // Every placeholder of the address is tampered, not just one.
        const Fetched f = fetch(changed);
        // A tampered key must get 403 with the refusal text and none of the customer's data.
        QCOMPARE(f.status, 403);
        QVERIFY(f.body.contains(QStringLiteral("Geçersiz bağlantı anahtarı.")));
        QVERIFY(!f.body.contains(customer_title.toHtmlEscaped()));
        // the value itself, not encoded
        QCOMPARE(fetch(plain).status, 403);
    }

    void aKeyWithAnotherKeysCheckCodeIsRefused()
    {
        // the cipher text of one customer's package id with the check code of another's
        const QString mine = key(customer_package);
        // Made by 120.01.002's own login for its own package, so unchanged it is a valid key.
        const QString other = key(QStringLiteral("1002"), QStringLiteral("120.01.002"));
        // The last 16 characters are the check code: the other key's cipher text is kept and the
        // demo key's check code appended.
        const QString spliced = other.left(other.size() - 16) + mine.right(16);
        // The spliced key is refused although both halves came from valid keys.
        QCOMPARE(fetch(QStringLiteral("/cari.aspx?kod=") + spliced).status, 403);
        // The unchanged key opens, so the 403 above came from the splice alone.
        QCOMPARE(fetch(QStringLiteral("/cari.aspx?kod=") + other).status, 200);
    }

    // A key opens only what the login it was made for may see: a customer its own pages, a
    // sales representative those of the customers he may see; every key of an address comes
    // from one login. Refusals look like a key that does not decode.
    void keysOpenOnlyWhatTheirOwnerMaySee_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // Smallest proforma row of package 1001, used for rows that test proforma ownership from
        // several logins.
        const QString proformaOfFirst
            = value(QStringLiteral("select min(artis) from proforma where paket_cari_id = 1001"));
        // Without a proforma those rows would use an empty value, so the data function stops here.
        QVERIFY(!proformaOfFirst.isEmpty());
        QTest::newRow("own statement") << QStringLiteral("/cari.aspx?kod={1001@120.01.001}") << 200;
        QTest::newRow("another customer's statement")
            << QStringLiteral("/cari.aspx?kod={1001@120.01.002}") << 403;
        QTest::newRow("another customer's orders")
            << QStringLiteral("/onaylanmis_siparisler.aspx?kod={1@120.01.002}") << 403;
        // 120.01.004's login makes a key for 120.01.001's code; the key decodes but names someone
        // else.
        QTest::newRow("another customer's weekly list")
            << QStringLiteral("/haftalik_siparisler.aspx?kod={120.01.001@120.01.004}&terminal=999") << 403;
        QTest::newRow("another customer's contact page")
            << QStringLiteral("/iletisim.aspx?kod=&ms={120.01.001@120.01.002}") << 403;
        QTest::newRow("another customer's password form")
            << QStringLiteral("/sifremi_degistir.aspx?kod={120.01.001@120.01.002}&terminal={1@120.01.002}")
            << 403;
        QTest::newRow("another customer's proforma")
            << QStringLiteral("/proforma.aspx?k={%1@120.01.002}").arg(proformaOfFirst) << 403;
        QTest::newRow("own proforma")
            << QStringLiteral("/proforma.aspx?k={%1@120.01.001}").arg(proformaOfFirst) << 200;
        // Refused although the key was made by that customer's own login.
        QTest::newRow("passive customer's own statement")
            << QStringLiteral("/cari.aspx?kod={1003@120.01.003}") << 403;
        // PLS02 may see package 1002 but not 1001, as the rows below show.
        QTest::newRow("representative, his customer") << QStringLiteral("/cari.aspx?kod={1002@PLS02}") << 200;
        QTest::newRow("representative, his customer's orders")
            << QStringLiteral("/onaylanmis_siparisler.aspx?kod={4@PLS02}") << 200;
        QTest::newRow("representative, not his customer")
            << QStringLiteral("/cari.aspx?kod={1001@PLS02}") << 403;
        QTest::newRow("representative, not his customer's proforma")
            << QStringLiteral("/proforma.aspx?k={%1@PLS02}").arg(proformaOfFirst) << 403;
        // PLS01 opens another customer's page although it is not 1001's, unlike PLS02.
        QTest::newRow("representative who sees all customers")
            << QStringLiteral("/cari.aspx?kod={1002@PLS01}") << 200;
        QTest::newRow("representative whose rights are revoked")
            << QStringLiteral("/cari.aspx?kod={1001@PLS03}") << 403;
        QTest::newRow("representative not allowed to see customers")
            << QStringLiteral("/cari.aspx?kod={1001@ICP01}") << 403;
        QTest::newRow("another representative's customers")
            << QStringLiteral("/sevkedilemeyen.aspx?cari_kodu={@PLS02}&cari_id={0@PLS02}&plasiyermi={E@PLS02}"
                              "&plasiyer_kodu={PLS01@PLS02}&terminal_no={-1@PLS02}")
            << 403;
        // The root login is neither customer nor representative, so its keys open neither customer
        // pages nor item pages.
        QTest::newRow("a login that is neither") << QStringLiteral("/cari.aspx?kod={1001@root}") << 403;
        QTest::newRow("an item page for a login that is neither")
            << QStringLiteral("/teknik_bilgiler.aspx?kod={1@root}") << 403;
        // Both keys decode, but an address with keys of two logins is refused as a whole.
        QTest::newRow("keys of two logins in one address")
            << QStringLiteral("/stok_analiz_listesi.aspx?cari_kod={1001@120.01.001}&stok_kod={1@120.01.002}")
            << 403;
        QTest::newRow("representative's documents")
            << QStringLiteral("/plasiyer_download?kod={PLS02@PLS02}") << 200;
        QTest::newRow("representative's documents, customer's key")
            << QStringLiteral("/plasiyer_download?kod={120.01.001@120.01.001}") << 403;
        QTest::newRow("representative's documents, revoked")
            << QStringLiteral("/plasiyer_download?kod={PLS03@PLS03}") << 403;
        // No key at all is 400, not 403: it is named as missing, as missingKeysAreNamed checks.
        QTest::newRow("representative's documents without a key")
            << QStringLiteral("/plasiyer_download") << 400;
        QTest::newRow("a representative's document")
            << QStringLiteral("/dosyalar/plasiyer/Bayi_Ziyaret_Formu.txt?kod={PLS02@PLS02}") << 200;
        QTest::newRow("a representative's document, customer's key")
            << QStringLiteral("/dosyalar/plasiyer/Bayi_Ziyaret_Formu.txt?kod={120.01.001@120.01.001}") << 403;
        QTest::newRow("a representative's document without a key")
            << QStringLiteral("/dosyalar/plasiyer/Bayi_Ziyaret_Formu.txt") << 400;
        // The only address of this list that needs no key.
        QTest::newRow("customers' documents need no key") << QStringLiteral("/download") << 200;
    }

    // Each row's status must match, and every 403 must look exactly like a key that does not
    // decode: same text, none of the demo customer's data.
    void keysOpenOnlyWhatTheirOwnerMaySee()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        const Fetched f = fetch(withKeys(path));
        QCOMPARE(f.status, status);
        if (status == 403) {
            QVERIFY(f.body.contains(QStringLiteral("Geçersiz bağlantı anahtarı.")));
            QVERIFY(!f.body.contains(customer_title.toHtmlEscaped()));
        }
    }

    // The representatives' list hands its key on to the documents' links.
    void representativesDocumentsCarryTheKey()
    {
        // Key made by PLS02 for its own code, the one the list address needs.
        const QString listKey = key(QStringLiteral("PLS02"), QStringLiteral("PLS02"));
        const Fetched list = fetch(QStringLiteral("/plasiyer_download?kod=") + listKey);
        QCOMPARE(list.status, 200);
        // Each document link must carry the list's key text unchanged; the body is printed when it
        // does not.
        QVERIFY2(
            list.body.contains(QStringLiteral("/dosyalar/plasiyer/Bayi_Ziyaret_Formu.txt?kod=") + listKey),
            qPrintable(list.body));
    }

    // A key is honoured for a day from when it was made, and not before it was made (beyond a
    // few minutes of clock difference). The keys are made as the server makes them.
    void keysHaveAnAge_data()
    {
        QTest::addColumn<qint64>("age"); // seconds before now; negative: in the future
        QTest::addColumn<int>("status");
        QTest::newRow("just made") << qint64(0) << 200;
        // 120 seconds short of a day is still inside the allowed age.
        QTest::newRow("almost a day old") << qint64(24 * 3600 - 120) << 200;
        // 60 seconds past a day is already refused.
        QTest::newRow("older than a day") << qint64(24 * 3600 + 60) << 403;
        QTest::newRow("a week old") << qint64(7 * 24 * 3600) << 403;
        // A key one minute in the future falls within the allowed clock difference; one hour ahead
        // does not.
        QTest::newRow("a minute ahead") << qint64(-60) << 200;
        QTest::newRow("an hour ahead") << qint64(-3600) << 403;
    }

    // Makes its own keys with the server's formula and a made time shifted by age, since the
    // database function only makes keys of the present.
    void keysHaveAnAge()
    {
        QFETCH(qint64, age);
        QFETCH(int, status);
        // The secret is the web_anahtar of the first settings row;
        // aNewKeySettingIsTakenUpWithoutARestart, declared later, changes it.
        const WebKey secret = WebKey::fromText(
            value(QStringLiteral("select web_anahtar from ayarlar order by artis limit 1")));
        // The content holds the value, the login code that made it and the making time in seconds
        // since the epoch; age 3600 means one hour ago.
        const WebKeyContent content { customer_package, customer_code,
            QDateTime::currentSecsSinceEpoch() - age };
        // encode_web_key runs here in the test, so the key needs no database login.
        const QString made = encode_web_key(content, secret);
        if (age == 0) // the formula is the server's
            QCOMPARE(decode_web_key(key(customer_package), secret)->value, customer_package);
        // The same address as the other tests; only the key's age differs.
        const Fetched f = fetch(QStringLiteral("/cari.aspx?kod=") + made);
        QCOMPARE(f.status, status);
        // The customer's title appears exactly when the page opened, never with a refusal.
        QCOMPARE(f.body.contains(customer_title.toHtmlEscaped()), status == 200);
    }

    void missingKeysAreNamed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("missing");
        // A missing key and an empty one are both named as missing.
        QTest::newRow("no key") << QStringLiteral("/cari.aspx") << QStringLiteral("kod");
        QTest::newRow("empty key") << QStringLiteral("/cek_senet.aspx?kod=") << QStringLiteral("kod");
        // A key under kod does not stand in for the v this page expects.
        QTest::newRow("other key name")
            << QStringLiteral("/bekleyen_siparisler.aspx?kod={1}") << QStringLiteral("v");
        // The first key is present; the page names the second it lacks.
        QTest::newRow("second key") << QStringLiteral("/iletisim.aspx?kod={P01}") << QStringLiteral("ms");
        // Two keys where one is missing: the missing one is named, not the one given.
        QTest::newRow("one of two") << QStringLiteral("/stok_analiz_listesi.aspx?cari_kod={1001}")
                                    << QStringLiteral("stok_kod");
        QTest::newRow("proforma") << QStringLiteral("/proforma.aspx") << QStringLiteral("k");
    }

    void missingKeysAreNamed()
    {
        QFETCH(QString, path);
        QFETCH(QString, missing);
        const Fetched f = fetch(withKeys(path));
        QCOMPARE(f.status, 400);
        // The name appears between escaped quotes, "&quot;kod&quot;", because the page escapes the
        // quotes around it.
        QVERIFY(f.body.contains(QStringLiteral("&quot;") + missing + QStringLiteral("&quot; değeri eksik")));
    }

    void valuesOfTheWrongFormOrOfNobody_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // The key decodes, but a customer code is not a number where a package id is expected:
        // 400, not 403.
        QTest::newRow("package id not a number") << QStringLiteral("/cari.aspx?kod={120.01.001}") << 400;
        // An id that names nobody is refused like a bad key, with 403.
        QTest::newRow("unknown package id") << QStringLiteral("/cari.aspx?kod={999999}") << 403;
        QTest::newRow("package id 0") << QStringLiteral("/satis_faturalari.aspx?kod={0}") << 403;
        QTest::newRow("unknown row key") << QStringLiteral("/onaylanmis_siparisler.aspx?kod={999999}") << 403;
        // "%20" makes the plain value "1 or 1", which is not a whole number and is refused with
        // 400 before any query.
        QTest::newRow("plain invoice key not a number")
            << QStringLiteral("/satis_faturalari.aspx?kod={1001}&fatura=1%20or%201") << 400;
        const QString invoiceOfFirst
            = value(QStringLiteral("select min(artis) from fatura where paket_cari_id = 1001"));
        const QString approvedOfFirst = value(
            QStringLiteral("select min(artis) from siparis where cari_artis = 1 and onay_durumu = 'O'"));
        // The invoice key is valid in form, but the invoice belongs to package 1001 while the key
        // names 1002, so it is simply not found.
        QTest::newRow("another customer's invoice")
            << QStringLiteral("/satis_faturalari.aspx?kod={1002@120.01.002}&fatura=") + invoiceOfFirst << 404;
        // A sales invoice's row key asked for on the returns page is not found there.
        QTest::newRow("a sales invoice among the returns")
            << QStringLiteral("/iade_faturalari.aspx?kod={1001}&fatura=") + invoiceOfFirst << 404;
        QTest::newRow("another customer's order")
            << QStringLiteral("/onaylanmis_siparisler.aspx?kod={2@120.01.002}&siparis=") + approvedOfFirst
            << 404;
        // The pending page does not show an order that is approved.
        QTest::newRow("pending list does not show approved")
            << QStringLiteral("/bekleyen_siparisler.aspx?v={1}&siparis=") + approvedOfFirst << 404;
        QTest::newRow("stock key not a number")
            << QStringLiteral("/Stok_analiz.aspx?cari_kod={1001}&stok_kod=ABC") << 400;
        // A well-formed stock key that names no stock gives 404, not 403.
        QTest::newRow("unknown stock")
            << QStringLiteral("/Stok_analiz.aspx?cari_kod={1001}&stok_kod=42") << 404;
        QTest::newRow("unknown proforma") << QStringLiteral("/proforma.aspx?k={999999}") << 403;
        // An unknown item row gives 404, while an unknown customer id gives 403.
        QTest::newRow("unknown item") << QStringLiteral("/teknik_bilgiler.aspx?kod={999999}") << 404;
        // The password form is for customers only; a representative's own key is refused.
        QTest::newRow("sales representative's password")
            << QStringLiteral("/sifremi_degistir.aspx?kod={PLS01@PLS01}&terminal={999@PLS01}") << 403;
        QTest::newRow("password of terminal -1")
            << QStringLiteral("/sifremi_degistir.aspx?kod={120.01.001}&terminal={-1}") << 403;
        // Terminal 5 has no password column of its own, so it is refused with 400 instead of 403.
        QTest::newRow("password of a terminal without a column")
            << QStringLiteral("/sifremi_degistir.aspx?kod={120.01.001}&terminal={5}") << 400;
    }

    // Whatever the status, the answer is still UTF-8 HTML and shows none of the demo customer's
    // data.
    void valuesOfTheWrongFormOrOfNobody()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        const Fetched f = fetch(withKeys(path));
        QCOMPARE(f.status, status);
        QCOMPARE(f.contentType, QByteArray("text/html; charset=utf-8"));
        QVERIFY(!f.body.contains(customer_title.toHtmlEscaped()));
    }

    // Group 0 names no group: each of these pages answers 200 with the empty marker and no list
    // table.
    void groupZeroHasNothingToShow()
    {
        for (const QString& path : { QStringLiteral("/stok_oem.aspx"), QStringLiteral("/stok_araclar.aspx"),
                 QStringLiteral("/stok_oem_lite.aspx"), QStringLiteral("/stok_esdeger_urunler_lite.aspx") }) {
            // The key of "0" made by the demo customer, so the refusal checks play no part.
            const Fetched f = fetch(path + QStringLiteral("?kod=") + key(QStringLiteral("0")));
            QCOMPARE(f.status, 200);
            QVERIFY2(f.body.contains(QStringLiteral("class=\"bos\"")), qPrintable(path));
            QVERIFY2(!f.body.contains(QStringLiteral("<table class=\"liste\"")), qPrintable(path));
        }
    }

    void integerKeyForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // A plain number, a leading minus and a leading plus are all accepted.
        QTest::newRow("plain") << QStringLiteral("1001") << true;
        QTest::newRow("negative") << QStringLiteral("-1") << true;
        QTest::newRow("plus sign") << QStringLiteral("+7") << true;
        QTest::newRow("empty") << QString() << false;
        // A blank inside, a decimal point or text after the number makes the whole key refused.
        QTest::newRow("blank inside") << QStringLiteral("10 01") << false;
        QTest::newRow("decimal") << QStringLiteral("1.5") << false;
        QTest::newRow("SQL") << QStringLiteral("1 or 1=1") << false;
        // 19 digits are refused.
        QTest::newRow("too long") << QStringLiteral("1234567890123456789") << false;
    }

    void integerKeyForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // Only whether parse_integer gives a value is checked, not which value.
        QCOMPARE(ReportKeys::parse_integer(text).has_value(), accepted);
    }

    // --- Turkish numbers and dates, running balance ----------------------------------------

    void invoiceListInTurkishForms()
    {
        // the expected texts are made by the database's own Turkish formatting
        const QStringList expected
            = value(QStringLiteral(
                        "select concat(format(yekun, 2, 'tr_TR'), '|', date_format(tarih, '%d.%m.%Y'), '|', "
                        "date_format(vade_tarihi, '%d.%m.%Y'), '|', format(kdv, 2, 'tr_TR')) from fatura "
                        "where paket_cari_id = 1001 and fatura_tipi = 'S' and yekun >= 1000 order by tarih "
                        "desc limit 1"))
                  .split(u'|');
        // Four parts, or no sales invoice of at least 1000 was found and the split left a single
        // empty text.
        QCOMPARE(expected.size(), 4);
        // The amount is at least 1000, so its Turkish form has both a dot for thousands and a
        // comma for decimals, as "1.234,56".
        QVERIFY(expected.at(0).contains(u'.') && expected.at(0).contains(u','));
        // The newest such invoice is on the demo customer's list because that list shows every
        // sales invoice.
        const Fetched f = fetch(withKeys(QStringLiteral("/satis_faturalari.aspx?kod={1001}")));
        QCOMPARE(f.status, 200);
        // Amounts must stand in "sayi" cells and dates as dd.mm.yyyy in "tarih" cells, exactly as
        // the database formats them.
        QVERIFY2(
            f.body.contains(QStringLiteral("<td class=\"sayi\">") + expected.at(0) + QStringLiteral("</td>")),
            qPrintable(expected.at(0)));
        QVERIFY(f.body.contains(
            QStringLiteral("<td class=\"tarih\">") + expected.at(1) + QStringLiteral("</td>")));
        QVERIFY(f.body.contains(
            QStringLiteral("<td class=\"tarih\">") + expected.at(2) + QStringLiteral("</td>")));
        QVERIFY(f.body.contains(
            QStringLiteral("<td class=\"sayi\">") + expected.at(3) + QStringLiteral("</td>")));
    }

    // Notes are shown newest published first, a page's worth: a note dated in the future does
    // not come first, and many notes do not make the page endless.
    void notesShowTheNewestPublishedFirst()
    {
        // Forty notes: note n recorded n days ago and published n hours ago, so note 1 is the
        // newest published; one more recorded far in the future but published 60 days ago, and one
        // inactive with no publish time.
        m_db.adminSql(QStringLiteral(
            "insert into tb_kart_stok_bilgi_paylasimi(aciklama, bayi_kodu, stok_kodu, aktif, kayit_zamani, "
            "yayin_zamani) "
            "select concat('yayin ', seq), '120.01.001', 'NOT-SIRA', 'E', now() - interval seq day, now() - "
            "interval seq hour "
            "from seq_1_to_40;"
            "insert into tb_kart_stok_bilgi_paylasimi(aciklama, bayi_kodu, stok_kodu, aktif, kayit_zamani, "
            "yayin_zamani) values "
            "('ileri tarihli', '120.01.001', 'NOT-SIRA', 'E', '2099-01-01', now() - interval 60 day),"
            "('incelenmemis', '120.01.001', 'NOT-SIRA', 'H', now(), null)"));
        // The key of the test stock code, made by the demo customer.
        const Fetched f
            = fetch(QStringLiteral("/stok_bilgi_paylasimi.aspx?kod=") + key(QStringLiteral("NOT-SIRA")));
        // The rows go before any check, since a failing check returns at once and would leave them
        // for later tests.
        m_db.adminSql(
            QStringLiteral("delete from tb_kart_stok_bilgi_paylasimi where stok_kodu = 'NOT-SIRA'"));
        QCOMPARE(f.status, 200);
        // A page's worth is 30 boxes, though 42 rows carry this code.
        QCOMPARE(f.body.count(QStringLiteral("<div class=\"kutu\">")), 30);
        // Newest published first: note 1, published an hour ago, comes before note 2.
        QVERIFY(f.body.indexOf(QStringLiteral(">yayin 1<")) < f.body.indexOf(QStringLiteral(">yayin 2<")));
        // Notes 1 to 30 are shown and note 31 is the first left out.
        QVERIFY(f.body.contains(QStringLiteral(">yayin 30<")));
        QVERIFY(!f.body.contains(QStringLiteral(">yayin 31<")));
        // Ordered by publish time, the note published 60 days ago comes after all forty, so it is
        // beyond the 30 shown.
        QVERIFY(!f.body.contains(QStringLiteral("ileri tarihli")));
        // The inactive note with no publish time is never shown.
        QVERIFY(!f.body.contains(QStringLiteral("incelenmemis")));
    }

    // The statement's total and every row's balance must agree with the customer's movements.
    void statementRunsTheBalance()
    {
        const Fetched f = fetch(withKeys(QStringLiteral("/cari.aspx?kod={1001}")));
        QCOMPARE(f.status, 200);
        // The database's own Turkish form of the net total, marked B when debit exceeds credit and
        // A otherwise; a net of -1234.5 gives "1.234,50 (A)".
        const QString balance = value(QStringLiteral("select concat(format(abs(sum(borc - alacak)), 2, "
                                                     "'tr_TR'), if(sum(borc - alacak) > 0, ' (B)', ' (A)')) "
                                                     "from cari_hareket where paket_cari_id = 1001"));
        // The total stands in bold on the page.
        QVERIFY2(
            f.body.contains(QStringLiteral("<b>") + balance + QStringLiteral("</b>")), qPrintable(balance));

        // the balance column of each row is the sum of the rows up to it; the last one is the total
        static const QRegularExpression rowPattern(QStringLiteral(
            "<tr><td class=\"tarih\">[^<]*</td><td>[^<]*</td><td>[^<]*</td><td>[^<]*</td><td[^>]*>[^<]*</td>"
            "<td class=\"sayi\">([^<]*)</td><td class=\"sayi\">([^<]*)</td><td "
            "class=\"sayi\">([^<]*)</td><td>([AB]?)</td></tr>"));
        // Turkish number to double: dots dropped, the comma made a decimal point, so "1.234,50"
        // gives 1234.5.
        const auto number = [](QString text) { return text.remove(u'.').replace(u',', u'.').toDouble(); };
        // The balance the rows should show, built up row by row.
        double running = 0;
        int rows = 0;
        // rows is counted in the loop's increment, once per matched row.
        for (auto it = rowPattern.globalMatch(f.body); it.hasNext(); ++rows) {
            const QRegularExpressionMatch m = it.next();
            // Each row adds its debit and subtracts its credit.
            running += number(m.captured(1)) - number(m.captured(2));
            // A balance marked A is credit, counted as negative; example: debit 100 then credit
            // 150 give a running -50, shown as "50,00" with A.
            const double shown = m.captured(4) == u"A" ? -number(m.captured(3)) : number(m.captured(3));
            // Half a cent absorbs the rounding of two-decimal texts.
            QVERIFY2(qAbs(running - shown) < 0.005, qPrintable(m.captured(0)));
        }
        // Every movement row must have matched the pattern, so no row escaped the balance check.
        QCOMPARE(QString::number(rows),
            value(QStringLiteral("select count(*) from cari_hareket where paket_cari_id = 1001")));
        // The last running balance, in Turkish form, must begin the total's text.
        QVERIFY(balance.startsWith(turkish_amount(qAbs(running))));
    }

    // --- password form ---------------------------------------------------------------------

    void passwordChange_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The only row with the wrong old password and the only 403; every other row gives the
        // right old password 2222 and fails with 400.
        QTest::newRow("wrong old password")
            << QStringLiteral("4321") << QStringLiteral("yeni45") << QStringLiteral("yeni45") << 403
            << QStringLiteral("Mevcut şifreniz hatalı.");
        QTest::newRow("repeat differs")
            << QStringLiteral("2222") << QStringLiteral("yeni45") << QStringLiteral("yeni46") << 400
            << QStringLiteral("tekrarı aynı değil");
        QTest::newRow("too short") << QStringLiteral("2222") << QStringLiteral("abc") << QStringLiteral("abc")
                                   << 400 << QStringLiteral("en az 4");
        QTest::newRow("same as before")
            << QStringLiteral("2222") << QStringLiteral("2222") << QStringLiteral("2222") << 400
            << QStringLiteral("farklı olmalıdır");
        // The accented letter is refused and named in its upper-case form.
        QTest::newRow("letter the login window refuses")
            << QStringLiteral("2222") << QStringLiteral("café1") << QStringLiteral("café1") << 400
            << QStringLiteral("\"É\" kullanılamaz");
        // An empty old password is refused with 400 and the first message, not counted as a wrong
        // one.
        QTest::newRow("empty old password")
            << QString() << QStringLiteral("yeni45") << QStringLiteral("yeni45") << 400
            << QStringLiteral("Mevcut ve yeni şifrenizi yazınız.");
    }

    // Each failed post must leave the stored password of 120.01.002 on terminal 1 as it was.
    void passwordChange()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(int, status);
        QFETCH(QString, message);
        // customer 120.01.002 has the password 2222 on terminal 1
        const QString before = passwordDigest(QStringLiteral("120.01.002"), 1);
        // Also checks that PasswordPage::digest of 2222 matches what the demo data stores.
        QCOMPARE(before, PasswordPage::digest(QStringLiteral("2222")));
        // Both keys are made by 120.01.002's own login, so the form is its own.
        const Fetched f = post(
            withKeys(
                QStringLiteral("/sifremi_degistir.aspx?kod={120.01.002@120.01.002}&terminal={1@120.01.002}")),
            form({ { QStringLiteral("eski_sifre"), oldPassword },
                { QStringLiteral("yeni_sifre"), newPassword },
                { QStringLiteral("yeni_sifre_tekrar"), repeated } }));
        QCOMPARE(f.status, status);
        // The message is escaped as the page escapes it.
        QVERIFY2(f.body.contains(message.toHtmlEscaped()), qPrintable(message));
        // A failed post shows the form again.
        QVERIFY(f.body.contains(QStringLiteral("name=\"yeni_sifre\""))); // the form again
        // No failure of this test changes the stored digest.
        QCOMPARE(passwordDigest(QStringLiteral("120.01.002"), 1), before);
    }

    // The portal's own database account reads what its pages show and changes a password only
    // through the password form's routine.
    void portalAccountRights_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        // The only statement allowed: reading a field the pages show.
        QTest::newRow("read a customer") << QStringLiteral("select unvani from cari where artis=1") << true;
        // Password digests, representatives' digests and the accounts table cannot be read.
        QTest::newRow("read a password digest")
            << QStringLiteral("select sifre999 from cari where artis=1") << false;
        QTest::newRow("change a password column")
            << QStringLiteral("update cari set sifre1=sifre1 where artis=1") << false;
        QTest::newRow("read a representative's digest")
            << QStringLiteral("select sifre from plasiyer") << false;
        QTest::newRow("read the secrets' key") << QStringLiteral("select * from hesap_anahtari") << false;
        QTest::newRow("make the accounts") << QStringLiteral("call pr_hesaplari_uzlastir(null)") << false;
        QTest::newRow("read the accounts") << QStringLiteral("select * from mysql.global_priv") << false;
        // Even a change of a name or a settings flag is refused, as are deletes, inserts and new
        // tables.
        QTest::newRow("change a name")
            << QStringLiteral("update cari set unvani=unvani where artis=1") << false;
        QTest::newRow("stop every client")
            << QStringLiteral("update ayarlar set sistem_girisi_durduruldumu='E'") << false;
        QTest::newRow("delete a customer") << QStringLiteral("delete from cari where artis=1") << false;
        QTest::newRow("write history") << QStringLiteral("insert into gecmis(kodu) values ('x')") << false;
        QTest::newRow("new table") << QStringLiteral("create table portal_deneme (a int)") << false;
    }

    // Each statement runs on a fresh connection with the portal's own account, not as root.
    void portalAccountRights()
    {
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        Connection c;
        c.setSettings(m_db.portalSettings());
        c.open();
        try {
            // Success is right only for allowed rows.
            c.run(sql);
            QVERIFY2(allowed, "the portal's account must not be able to do this");
        } catch (const DatabaseError& e) {
            // A refusal must be expected, and its message must say "denied"; any other error, such
            // as bad SQL, fails the row too.
            QVERIFY2(!allowed, qPrintable(e.message()));
            QVERIFY2(e.message().contains(QLatin1String("denied")), qPrintable(e.message()));
        }
    }

    // Guessing the old password: after five wrong ones the form refuses even the right one
    // for a while and says so; the stored password stays as it was.
    void passwordFormLocksAfterWrongGuesses()
    {
        // customer 120.01.001 has the password 1111 on terminal 1
        const QString path = withKeys(QStringLiteral("/sifremi_degistir.aspx?kod={120.01.001}&terminal={1}"));
        // Digest kept to show that neither the wrong guesses nor the locked right one change it.
        const QString before = passwordDigest(QStringLiteral("120.01.001"), 1);
        // Each attempt posts the same new password and repeat; only the old one varies.
        auto attempt = [&](const QString& old) {
            return post(path,
                form({ { QStringLiteral("eski_sifre"), old },
                    { QStringLiteral("yeni_sifre"), QStringLiteral("yeni77") },
                    { QStringLiteral("yeni_sifre_tekrar"), QStringLiteral("yeni77") } }));
        };
        // Five wrong old passwords, each answered 403.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(attempt(QStringLiteral("gues%1").arg(i)).status, 403);
        // The right password after five wrong ones is refused with 429 rather than accepted.
        const Fetched locked = attempt(QStringLiteral("1111"));
        QCOMPARE(locked.status, 429);
        // The answer names the count of wrong attempts and the wait, and the body is printed when
        // it does not.
        QVERIFY2(locked.body.contains(QStringLiteral("art arda 5 kez hatalı")), qPrintable(locked.body));
        QVERIFY(locked.body.contains(QStringLiteral("15 dakika")));
        QCOMPARE(passwordDigest(QStringLiteral("120.01.001"), 1), before);
        // another terminal's form of the same customer is its own account
        const Fetched other
            = post(withKeys(QStringLiteral("/sifremi_degistir.aspx?kod={120.01.001}&terminal={999}")),
                form({ { QStringLiteral("eski_sifre"), QStringLiteral("wrong") },
                    { QStringLiteral("yeni_sifre"), QStringLiteral("yeni77") },
                    { QStringLiteral("yeni_sifre_tekrar"), QStringLiteral("yeni77") } }));
        // A wrong guess on terminal 999 still gets 403 rather than 429, so the five failures on
        // terminal 1 did not lock terminal 999.
        QCOMPARE(other.status, 403);
    }

    void passwordChangeWritesTheLoginForm()
    {
        // Both keys made by 120.09.004's own login, the customer initTestCase added for this test.
        const QString path = withKeys(
            QStringLiteral("/sifremi_degistir.aspx?kod={120.09.004@120.09.004}&terminal={999@120.09.004}"));
        // Terminal 1's digest, which changing terminal 999's password must leave alone.
        const QString otherTerminal = passwordDigest(QStringLiteral("120.09.004"), 1);
        // typed as the user types it: the login window sends "SIFRE+9" for this
        const Fetched f = post(path,
            form({ { QStringLiteral("eski_sifre"), QStringLiteral(" 1234 ") },
                { QStringLiteral("yeni_sifre"), QStringLiteral("şifre+9") },
                { QStringLiteral("yeni_sifre_tekrar"), QStringLiteral("ŞİFRE+9") } }));
        // The old password with blanks around it is accepted, and the new one and its repeat match
        // though they differ in case.
        QCOMPARE(f.status, 200);
        QVERIFY(f.body.contains(QStringLiteral("Şifreniz değiştirildi.")));
        // The login form upper-cases the typed text, turning "ş" into "S".
        QCOMPARE(PasswordPage::login_form(QStringLiteral("şifre+9")), QStringLiteral("SIFRE+9"));
        // The stored digest is the md5 of the login form, computed by the database for comparison.
        QCOMPARE(passwordDigest(QStringLiteral("120.09.004"), 999),
            value(QStringLiteral("select md5('SIFRE+9')")));
        // Terminal 1's password is unchanged.
        QCOMPARE(passwordDigest(QStringLiteral("120.09.004"), 1), otherTerminal);
        // the customer's database account opens with the new password at once, no longer with
        // the old one, and the other workstation's password is kept
        QCOMPARE(opensWith(QStringLiteral("120.09.004"), QStringLiteral("SIFRE+9"), 999), true);
        // The old password no longer opens terminal 999's account.
        QCOMPARE(opensWith(QStringLiteral("120.09.004"), QStringLiteral("1234"), 999), false);
        // Terminal 1 still opens with its own password.
        QCOMPARE(opensWith(QStringLiteral("120.09.004"), QStringLiteral("4444"), 1), true);

        // the old password no longer changes it; the new one does
        const QByteArray again = form({ { QStringLiteral("eski_sifre"), QStringLiteral("1234") },
            { QStringLiteral("yeni_sifre"), QStringLiteral("ucuncu3") },
            { QStringLiteral("yeni_sifre_tekrar"), QStringLiteral("ucuncu3") } });
        // The old password is now a wrong guess, answered 403.
        QCOMPARE(post(path, again).status, 403);
        // The new password typed in lower case is accepted, since it is compared in its login
        // form.
        const Fetched back = post(path,
            form({ { QStringLiteral("eski_sifre"), QStringLiteral("sifre+9") },
                { QStringLiteral("yeni_sifre"), QStringLiteral("1234") },
                { QStringLiteral("yeni_sifre_tekrar"), QStringLiteral("1234") } }));
        // Back to the first password, so the customer ends as initTestCase made it.
        QCOMPARE(back.status, 200);
        // The stored digest is again that of 1234.
        QCOMPARE(
            passwordDigest(QStringLiteral("120.09.004"), 999), PasswordPage::digest(QStringLiteral("1234")));
        // The account opens with 1234 again and no longer with the changed password.
        QCOMPARE(opensWith(QStringLiteral("120.09.004"), QStringLiteral("1234"), 999), true);
        QCOMPARE(opensWith(QStringLiteral("120.09.004"), QStringLiteral("SIFRE+9"), 999), false);
    }

    void passwordPostIsRefusedWithoutValidKeysOrForm()
    {
        // Digest of terminal 999, which none of the three refused posts may change.
        const QString before = passwordDigest(QStringLiteral("120.01.001"), 999);
        const QByteArray body = form({ { QStringLiteral("eski_sifre"), QStringLiteral("1234") },
            { QStringLiteral("yeni_sifre"), QStringLiteral("BASKA1") },
            { QStringLiteral("yeni_sifre_tekrar"), QStringLiteral("BASKA1") } });
        // A tampered customer key with a valid terminal key refuses the whole post.
        const QString tamperedPath = QStringLiteral("/sifremi_degistir.aspx?kod=")
            + tampered(key(customer_code)) + QStringLiteral("&terminal=") + key(QStringLiteral("999"));
        QCOMPARE(post(tamperedPath, body).status, 403);
        const QString path
            = withKeys(QStringLiteral("/sifremi_degistir.aspx?kod={120.01.001}&terminal={999}"));
        // Valid keys, but a body that is not a form, gets 400.
        QCOMPARE(post(path, body, QByteArrayLiteral("text/plain")).status, 400);
        // A body one byte over max_form_size gets 413.
        QCOMPARE(post(path, QByteArray(PortalServer::max_form_size + 1, 'a')).status, 413);
        // None of the three posts changed the password.
        QCOMPARE(passwordDigest(QStringLiteral("120.01.001"), 999), before);
    }

    void onlyFormRoutesTakePost()
    {
        // A POST to a page that only reads is refused with 405 and an Allow header listing GET and
        // HEAD.
        const Fetched f = post(withKeys(QStringLiteral("/cari.aspx?kod={1001}")), QByteArrayLiteral("a=1"));
        QCOMPARE(f.status, 405);
        QCOMPARE(f.allow, QByteArray("GET, HEAD"));
        // An unknown page gets 404 for a POST too.
        QCOMPARE(post(QStringLiteral("/yok.aspx"), QByteArrayLiteral("a=1")).status, 404);

        QNetworkRequest request(
            url(withKeys(QStringLiteral("/sifremi_degistir.aspx?kod={120.01.001}&terminal={999}"))));
        // PUT to the form page gets 405 with POST among the allowed methods.
        const Fetched put = finish(m_nam.put(request, QByteArrayLiteral("x")));
        QCOMPARE(put.status, 405);
        QCOMPARE(put.allow, QByteArray("GET, HEAD, POST"));
    }

    void formBodies()
    {
        // parse_form turns '+' into a blank, while an encoded %2B stays a plus sign and %C5%9F
        // decodes as UTF-8.
        const QUrlQuery parsed = PortalServer::parse_form(QByteArrayLiteral("a=b+c&d=%2B%C5%9F&e="));
        QCOMPARE(parsed.queryItemValue(QStringLiteral("a"), QUrl::FullyDecoded), QStringLiteral("b c"));
        QCOMPARE(parsed.queryItemValue(QStringLiteral("d"), QUrl::FullyDecoded), QStringLiteral("+ş"));
        // A field with an empty value is still present.
        QVERIFY(parsed.hasQueryItem(QStringLiteral("e")));
    }

    // --- what the server does with the client's rows --------------------------------------

    void ordersAndProformasLeaveTheirKeys()
    {
        // the order header as the basket sends it, then the special order of a message
        Query q(m_sql);
        // An order header inserted as the basket writes it, without a package id.
        q.setSql(QStringLiteral(
            "insert into "
            "siparis(plasiyermi_gonderdi,sevkiyat_turu,sevkiyat_onemi,paket_cari_id,giris_plasiyer_kodu,"
            "cari_ozel_kod5,cari_artis,cari_kodu,unvani,aciklama,tarih,tutar,iskonto,kdv,ara_toplam,yekun,"
            "dis_plasiyer_kodu,"
            "dis_plasiyer_adi,dis_plasiyer_artis,ic_plasiyer_kodu,ic_plasiyer_adi,ic_plasiyer_artis)values("
            "\"H\",1,0,1004,"
            "\"\",\"\",4,\"120.01.004\",\"Doğan Rulman Oto Yedek "
            "Parça\",\"iki\r\nsatır\",now(),100,10,18,90,108,\"P02\","
            "\"Elif Korkmaz\",2,\"I01\",\"Zeynep Aydın\",4)"));
        q.execSql();
        // trigger_artislar holds the row key the insert got, by source and customer row; it must
        // equal the newest order.
        const QString orderKey = value(QStringLiteral(
            "select artis_no from trigger_artislar where kaynak=\"Siparis\" and cari_artis=4"));
        QCOMPARE(orderKey, value(QStringLiteral("select max(artis) from siparis")));
        // A new order starts as 'B', the state the pending orders page lists.
        QCOMPARE(value(QStringLiteral("select onay_durumu from siparis where artis = ") + orderKey),
            QStringLiteral("B"));

        // the offer the special order answers (the server accepts special orders of valid offers only)
        q.setSql(QStringLiteral(
            "insert into "
            "tb_kart_mesaj(kodu,baslangic_tarihi,bitis_tarihi,baslangic_saati,bitis_saati,islem_tipi,"
            "stok_kodu,urun_adi,ozel_fiyat,kdv)values(\"M7\",current_date - interval 1 day,current_date + "
            "interval 1 day,"
            "\"00:00:00\",\"23:59:59\",1,\"BSC-0000001\",\"DENEME\",100,18)"));
        // The offer the special order answers, valid from yesterday to tomorrow so it counts as
        // current now.
        q.execSql();
        // The special order names message M7 and gives no package id either.
        q.setSql(QStringLiteral(
            "insert into "
            "siparis(plasiyermi_gonderdi,giris_plasiyer_kodu,cari_ozel_kod5,odeme_tipi,cari_artis,cari_kodu,"
            "unvani,aciklama,tarih,tutar,iskonto,kdv,ara_toplam,yekun,dis_plasiyer_kodu,dis_plasiyer_adi,dis_"
            "plasiyer_artis,"
            "ic_plasiyer_kodu,ic_plasiyer_adi,ic_plasiyer_artis,ozel_siparismi,ozel_siparis_kodu,ozel_"
            "siparis_stok_kodu,"
            "ozel_siparis_fiyati,ozel_siparis_miktari,ozel_siparis_urun_adi)values(\"H\",\"\",\"\",\"A\",4,"
            "\"120.01.004\","
            "\"Doğan Rulman Oto Yedek Parça\",\"Özel Sipariş>Mesaj "
            "Kodu:M7\",now(),300,0,54,300,354,\"P02\",\"Elif Korkmaz\",2,"
            "\"I01\",\"Zeynep Aydın\",4,\"E\",\"M7\",\"BSC-0000001\",100,3,\"DENEME\")"));
        q.execSql();
        // The same trigger_artislar row now holds the newer order's key.
        const QString specialKey = value(QStringLiteral(
            "select artis_no from trigger_artislar where kaynak=\"Siparis\" and cari_artis=4"));
        QVERIFY(specialKey.toInt() > orderKey.toInt());
        // The package id was filled in from customer row 4 though the insert left it out.
        QCOMPARE(value(QStringLiteral("select paket_cari_id from siparis where artis = ") + specialKey),
            QStringLiteral("1004"));
        // The special order is pending, opened with keys made by 120.01.004's own login.
        const Fetched pending = fetch(
            withKeys(QStringLiteral("/bekleyen_siparisler.aspx?v={4@120.01.004}&siparis=")) + specialKey);
        QCOMPARE(pending.status, 200);
        // The page shows the special order's note with its message code.
        QVERIFY(pending.body.contains(QStringLiteral("Özel sipariş (mesaj kodu M7).")));

        // a proforma as the page saves it: its number by package customer; deleting the
        // header takes its lines
        q.setSql(QStringLiteral("insert into "
                                "proforma(tarih,adres,cari_kodu,aciklama,vergi_dairesi,vergi_no,plaka_no,"
                                "tutar,iskonto,kdv,ara_toplam,"
                                "yekun,musteri_unvani,paket_cari_id)values(\"2026.01.31\",\"ADRES\",\"K1\","
                                "\"NOT\",\"Kadıköy\",\"123\",\"34 XY 1\","
                                "10,1,1.8,9,10.8,\"DENEME ÜNVAN\",1004)"));
        // A proforma as the page saves it, with a dotted date text.
        q.execSql();
        // Its row key is found in trigger_artislar by source and package id.
        const QString proforma = value(QStringLiteral(
            "select artis_no from trigger_artislar where kaynak=\"Proforma\" and cari_artis=1004"));
        // The dotted date text is stored as a proper date.
        QCOMPARE(value(QStringLiteral("select tarih from proforma where artis = ") + proforma),
            QStringLiteral("2026-01-31"));
        // One line for the new proforma, removed later with its header.
        q.setSql(QStringLiteral(
                     "insert into proforma_detay(proforma_artis,stok_artis,stok_kodu,urun_adi,miktar)values(")
            + proforma + QStringLiteral(",1,\"A\",\"B\",2)"));
        q.execSql();
        // The printout is keyed by the proforma's row key, made by 120.01.004's own login.
        const Fetched print
            = fetch(QStringLiteral("/proforma.aspx?k=") + key(proforma, QStringLiteral("120.01.004")));
        QCOMPARE(print.status, 200);
        QVERIFY(print.body.contains(QStringLiteral("DENEME ÜNVAN")));
        // The printout shows the date day first with dots.
        QVERIFY(print.body.contains(QStringLiteral("31.01.2026")));
        // Deleting the header must take its lines with it.
        q.setSql(QStringLiteral("delete from proforma where artis=") + proforma);
        q.execSql();
        QCOMPARE(
            value(QStringLiteral("select count(*) from proforma_detay where proforma_artis = ") + proforma),
            QStringLiteral("0"));
    }

    void orderingAFollowedItemClosesTheFollowUp()
    {
        // Stock row key and code of customer row 2's first follow-up.
        const QString followed
            = value(QStringLiteral("select concat(stok_artis, '|', stok_kodu) from stok_bekleme_listesi "
                                   "where cari_artis = 2 order by artis limit 1"));
        const QStringList parts = followed.split(u'|');
        QCOMPARE(parts.size(), 2);
        const QString open
            = QStringLiteral(
                  "select count(*) from stok_bekleme_listesi where cari_artis = 2 and stok_artis = ")
            + parts.at(0);
        // Exactly one open follow-up of that stock for customer 2 before the order.
        QCOMPARE(value(open), QStringLiteral("1"));

        // the follow-up row as the client writes it (the date as "yyyy.mm.dd")
        Query q(m_sql);
        // A follow-up row of customer 1 for the same stock, with a padded title and a dotted date
        // as the client writes it.
        q.setSql(
            QStringLiteral(
                "insert into beklemedekiler(cari_artis,unvani,stok_artis,stok_adi,tarih,stok_kodu,miktar)"
                "values(1,\"Güneş Oto Yedek Parça Ltd. Şti.  \",")
            + parts.at(0) + QStringLiteral(",\"X\",\"2026.02.03\",") + sql_quote(parts.at(1))
            + QStringLiteral(",2.5)"));
        q.execSql();
        // The dotted date text is stored as a proper date.
        QCOMPARE(value(QStringLiteral("select tarih from beklemedekiler order by artis desc limit 1")),
            QStringLiteral("2026-02-03"));

        // customer 2 orders the item: its follow-up closes, customer 1's stays
        q.setSql(QStringLiteral("insert into siparis(cari_artis, cari_kodu) values (2, \"120.01.002\")"));
        // An order header with only the customer set.
        q.execSql();
        // Its row key comes from trigger_artislar, as for the other orders.
        const QString order = value(
            QStringLiteral("select artis_no from trigger_artislar where kaynak='Siparis' and cari_artis=2"));
        // A line of that order for the followed stock.
        q.setSql(QStringLiteral("insert into siparis_detay(siparis_artis, stok_artis, stok_kodu, miktar, "
                                "onaylanan_miktar) values (")
            + order + u',' + parts.at(0) + u',' + sql_quote(parts.at(1)) + QStringLiteral(", 1, 1)"));
        q.execSql();
        // Customer 2's follow-up is now closed.
        QCOMPARE(value(open), QStringLiteral("0"));
        // Customer 1's follow-up of the same stock stays open.
        QCOMPARE(value(QStringLiteral(
                           "select count(*) from stok_bekleme_listesi where cari_artis = 1 and stok_artis = ")
                     + parts.at(0)),
            QStringLiteral("1"));
        // Customer 2's page, keyed by its own login, lists the item under the closed follow-ups
        // heading.
        const Fetched f
            = fetch(withKeys(QStringLiteral("/musteri_stok_takibi.aspx?cari_kod={2@120.01.002}")));
        QCOMPARE(f.status, 200);
        QVERIFY(f.body.contains(QStringLiteral("Sipariş Edilerek Kapanan Takipler")));
        QVERIFY(f.body.contains(parts.at(1).toHtmlEscaped()));
    }

    void weeklyRowsAndLookUps()
    {
        Query q(m_sql);
        // A weekly row with only codes and a quantity; the stock code is read from stock row 7.
        q.setSql(QStringLiteral(
                     "insert into haftalik(cari_kodu,stok_kodu,miktar,dis_plasiyer_no)values(\"120.01.002\",")
            + sql_quote(value(QStringLiteral("select stok_kodu from tb_kart_stok where artis = 7")))
            + QStringLiteral(",3,\"P02\")"));
        q.execSql();
        // The customer's title is filled in from its code.
        QCOMPARE(value(QStringLiteral("select unvani from haftalik order by artis desc limit 1")),
            QStringLiteral("Çelik Otomotiv San. ve Tic. A.Ş."));
        // fn_stok_adi gives the product name of a known stock code.
        QCOMPARE(value(QStringLiteral(
                     "select fn_stok_adi(stok_kodu) = urun_adi from tb_kart_stok where artis = 7")),
            QStringLiteral("1"));
        // An unknown code gives an empty text.
        QCOMPARE(value(QStringLiteral("select fn_stok_adi(\"YOK-KOD\")")), QString());
        // The function gives the outside representative's row of customer 1's order.
        QCOMPARE(
            value(QStringLiteral(
                "select fn_siparis_dis_plasiyer_artis(artis) from siparis where cari_artis = 1 limit 1")),
            QStringLiteral("1"));
        // A row key that names no order gives 0.
        QCOMPARE(value(QStringLiteral("select fn_siparis_dis_plasiyer_artis(-5)")), QStringLiteral("0"));
    }

    // A database loaded again has a new key setting: the running portal takes it up at the
    // first key that does not decode under the one it read, and refuses keys of the old one.
    // (Last: it leaves the new setting in place.)
    void aNewKeySettingIsTakenUpWithoutARestart()
    {
        // A key made under the loaded secret, which opens before the change.
        const QString before = key(customer_package);
        QCOMPARE(fetch(QStringLiteral("/cari.aspx?kod=") + before).status, 200);
        // A new secret written directly, as loading the database again would.
        m_db.adminSql(QStringLiteral("update ayarlar set web_anahtar = 'Yeni-Anahtar-123'"));
        // The database function makes keys with the new secret at once, so the key text changes.
        const QString after = key(customer_package);
        QVERIFY(after != before);
        // This key does not decode under the secret the server read at start, so the server reads
        // the setting again and then opens the page.
        const Fetched f = fetch(QStringLiteral("/cari.aspx?kod=") + after);
        QCOMPARE(f.status, 200);
        QVERIFY(f.body.contains(customer_title.toHtmlEscaped()));
        // A key of the old secret is refused now.
        QCOMPARE(fetch(QStringLiteral("/cari.aspx?kod=") + before).status, 403);
    }

    // The server stops here while the database, the front and the connections still exist.
    void cleanupTestCase() { m_server.reset(); }
};

// QTEST_GUILESS_MAIN gives the program a core application, so the event loops in finish can run
// without a GUI.
QTEST_GUILESS_MAIN(TestReportPages)
#include "test_report_pages.moc"
