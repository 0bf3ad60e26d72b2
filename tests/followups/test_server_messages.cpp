/*
 * Drives the timed-message poll and the special-order send against a real test database, reached
 * through a CutProxy so the program's link can be broken at a chosen statement. Before each test,
 * init empties the message, received-mark and special-order tables, restores the session's clock
 * and logs the default customer in again. Tests then fix the server's timestamp instead of
 * waiting. Setup and checks go through the database's admin SQL, while the code under test runs on
 * MyConnection1 with the session state, so everything the poll and the order see comes from the
 * server.
 */
#include "basket/order_statements.h"
#include "common/failure_funnel.h"
#include "common/server_helpers.h"
#include "cut_proxy.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "followups/message_poll.h"
#include "followups/server_message.h"
#include "followups/special_order.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QTest>

// The timed messages against the real server: which messages the poll offers at a given
// server time (the clock is set on the session, not waited for), once per customer code,
// nothing without a customer; the special order's row, the server's refusal of a forged
// price, and a lost link during the send that never gives two orders.
class TestServerMessages final : public QObject
{
    Q_OBJECT

private:
    // Gives admin SQL outside the program's link, for writing rows and reading results that the
    // code under test never sees.
    TestDatabase m_db;
    // Created once in initTestCase to forward to the database's port; linkCut arms it, and init
    // disarms it before every test.
    std::unique_ptr<CutProxy> m_proxy;
    // Texts the SpecialOrder reports to the user through its callback, in order; cleared in init.
    QStringList m_messages;
    const QString kCustomer = QStringLiteral("120.01.002");
    // The first active stock code by artis, read once in initTestCase; every message row and every
    // offer carry it, so they match each other.
    QString m_stock;

    // open_customer takes the customer's artis key, not the code, so this helper reads the key by
    // code through admin SQL.
    qint64 cariArtis(const QString& code) const
    {
        return m_db.adminSql(QStringLiteral("select artis from cari where cari_kodu=%1").arg(sql_quote(code)))
            .toLongLong();
    }

    // Runs on the program's own link, so session variables such as timestamp reach the same
    // session the poll uses; a DatabaseError thrown here reaches the caller, which
    // forgedOrderRefused relies on.
    void exec(const QString& sql)
    {
        Query q(MyConnection1());
        q.setSql(sql);
        q.execSql();
    }

    // The server's clock for this session.
    void setServerTime(const QString& when)
    {
        // Fixes what the server reports as the current time for this session only, until init sets
        // timestamp back to default or the link is reopened.
        exec(QStringLiteral("set timestamp=unix_timestamp(%1)").arg(sql_quote(when)));
    }

    // The list price is written as 1.25 times the special price: 1234.5 gives 1543.125, which
    // messageRow shows as 1.543,13. kind 1 is the default, and forgedOrderRefused passes 2 for its
    // information-only row; the duration is 30 seconds.
    void addMessage(const QString& code, const QString& fromDay, const QString& toDay,
        const QString& fromTime, const QString& toTime, int kind = 1, double price = 100, double vat = 18)
    {
        m_db.adminSql(
            QStringLiteral("insert into tb_kart_mesaj(kodu,baslangic_tarihi,bitis_tarihi,baslangic_saati,"
                           "bitis_saati,islem_tipi,web_url,stok_kodu,urun_adi,tedarikci,liste_fiyati,"
                           "ozel_fiyat,kdv,sure_saniye) values(%1,%2,%3,%4,%5,%6,'kampanya.svg',%7,"
                           "'Fren Balatası','Velmora',%8,%9,%10,30)")
                .arg(sql_quote(code), sql_quote(fromDay), sql_quote(toDay), sql_quote(fromTime),
                    sql_quote(toTime))
                .arg(kind)
                .arg(sql_quote(m_stock))
                .arg(price * 1.25)
                .arg(price)
                .arg(vat));
    }

    // Builds a new MessagePoll on every call, so any memory of what was already offered must come
    // from the server's received marks, not from the object; codes are returned in the order the
    // callback receives them.
    QStringList poll()
    {
        MessagePoll poll(PageContext { MyConnection1(), session_state() });
        QStringList codes;
        poll.Timer1Timer([&codes](const ServerMessage& m) { codes << m.kodu; });
        return codes;
    }

    // The program's link is logged in as whom it works for (a customer's own code, a
    // representative's login code), through the proxy; a new link forgets the session's
    // server time.
    void connectAs(const QString& login)
    {
        // Reconnecting only when the user changes keeps the session, and with it any timestamp set
        // earlier; init resets the timestamp itself for that reason.
        if (MyConnection1().isOpen() && MyConnection1().settings().user == login)
            return;
        ConnectionSettings s = m_db.userSettings(login);
        s.port = m_proxy->port();
        s.ssl_ca.clear(); // the proxy follows plain links only
        MyConnection1().setSettings(s);
        MyConnection1().open();
    }

    void loginCustomer(const QString& code)
    {
        connectAs(code);
        // Cleared first so nothing from a previous test, such as the sales-rep flag, leaks into
        // the new login.
        reset_session_state();
        session_state().terminal_no = 999;
        open_customer(MyConnection1(), session_state(), cariArtis(code));
    }

    // Counts only rows marked as special orders, the same rows init deletes, so each test starts
    // from 0.
    qint64 specialOrders()
    {
        return m_db.adminSql(QStringLiteral("select count(*) from siparis where ozel_siparismi='E'"))
            .toLongLong();
    }

    // Matches what addMessage writes for TEKLIF (price 100, VAT 18, same stock and name), so only
    // a deliberately changed field makes it differ from the offer.
    SpecialOrderRequest offer(int quantity = 3)
    {
        SpecialOrderRequest r;
        r.kodu = QStringLiteral("TEKLIF");
        r.stok_kodu = m_stock;
        r.urun_adi = QStringLiteral("Fren Balatası");
        r.ozel_fiyat = 100;
        r.kdv = 18;
        r.miktar = quantity;
        return r;
    }

    // outcome starts as Unresolved and stays so if order.send does not return inside guarded.
    SpecialOrder::Outcome send(SpecialOrder& order, const SpecialOrderRequest& r)
    {
        SpecialOrder::Outcome outcome = SpecialOrder::Outcome::Unresolved;
        guarded([&] { outcome = order.send(r); });
        return outcome;
    }

private slots:
    void initTestCase()
    {
        // Without a reachable test server every test is skipped, not failed.
        if (!m_db.create(QStringLiteral("test_server_messages"), 200))
            QSKIP("no test database server (run through scripts/test)");
        m_stock = m_db.adminSql(QStringLiteral(
            "select stok_kodu from tb_kart_stok where aktif_pasif='A' order by artis limit 1"));
        // Everything the program sends passes through this proxy.
        m_proxy = std::make_unique<CutProxy>(TestDatabase::port());
        // The first link is opened directly as the default customer, through the proxy, before
        // init's loginCustomer runs.
        ConnectionSettings s = m_db.userSettings(kCustomer);
        s.port = m_proxy->port();
        s.ssl_ca.clear(); // the proxy follows plain links only
        MyConnection1().setSettings(s);
        MyConnection1().open();
        // Reported failures are discarded during the run; the tests read outcomes and messages
        // instead.
        set_failure_sink([](const QString&, const QString&) {});
    }

    void init()
    {
        // Disarming first keeps a cut armed by a failed linkCut row from hitting the next test's
        // statements.
        m_proxy->disarm();
        m_messages.clear();
        m_db.adminSql(QStringLiteral("delete from tb_kart_mesaj; delete from tb_kart_mesaj_alindimi; "
                                     "delete from siparis where ozel_siparismi='E';"));
        // Restored before loginCustomer, because connectAs keeps an open link as the same user and
        // its fixed time would otherwise remain.
        exec(QStringLiteral("set timestamp=default"));
        loginCustomer(kCustomer);
    }

    // Only a relative path that stays inside the picture folder gives an address. Absolute,
    // scheme-only, file, protocol-relative and leading-slash forms give none, as do parent steps
    // (plain, inner or escaped), backslashes and an empty value.
    void pictureAddress_data()
    {
        QTest::addColumn<QString>("webUrl");
        QTest::addColumn<QString>("address");
        const QString base = QStringLiteral("http://127.0.0.1:8080/anlik_mesaj_resimler/");
        QTest::newRow("picture") << "kampanya.svg" << base + "kampanya.svg";
        QTest::newRow("sub folder and query") << "2026/fren.html?x=1" << base + "2026/fren.html?x=1";
        QTest::newRow("other host") << "http://example.com/a.png" << QString();
        QTest::newRow("scheme only") << "javascript:alert(1)" << QString();
        QTest::newRow("file") << "file:///etc/passwd" << QString();
        QTest::newRow("protocol relative") << "//example.com/a.png" << QString();
        QTest::newRow("leading slash") << "/banner" << QString();
        QTest::newRow("parent step") << "../cari.aspx" << QString();
        QTest::newRow("inner parent step") << "a/../../cari.aspx" << QString();
        QTest::newRow("escaped parent step") << "%2e%2e/cari.aspx" << QString();
        QTest::newRow("backslash") << "a\\..\\b" << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void pictureAddress()
    {
        QFETCH(QString, webUrl);
        QFETCH(QString, address);
        // value_or turns a refused address into an empty string, so the refused rows compare equal
        // to QString().
        const auto result = message_picture_address(QStringLiteral("http://127.0.0.1:8080/"), webUrl);
        QCOMPARE(result.value_or(QString()), address);
    }

    // A message valid from 09:00 to 12:00 on each of its days is offered only inside that
    // window, on those days, by the server's clock.
    void dailyWindow_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("offered");
        // The ends are inclusive: 09:00:00 and 12:00:00 are offered, while 08:59:59 and 12:00:01
        // are not; the days bound it the same way.
        QTest::newRow("before the window") << "2026-03-02 08:59:59" << false;
        QTest::newRow("window opens") << "2026-03-02 09:00:00" << true;
        QTest::newRow("inside") << "2026-03-03 10:30:00" << true;
        QTest::newRow("window closes") << "2026-03-04 12:00:00" << true;
        QTest::newRow("after the window") << "2026-03-02 12:00:01" << false;
        QTest::newRow("last day") << "2026-03-05 11:00:00" << true;
        QTest::newRow("day before the first") << "2026-02-28 10:00:00" << false;
        QTest::newRow("day after the last") << "2026-03-06 10:00:00" << false;
    }

    void dailyWindow()
    {
        QFETCH(QString, now);
        QFETCH(bool, offered);
        // Added fresh in every row, because init emptied the table.
        addMessage(QStringLiteral("SABAH"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-05"),
            QStringLiteral("09:00:00"), QStringLiteral("12:00:00"));
        setServerTime(now);
        QCOMPARE(poll(), offered ? QStringList { QStringLiteral("SABAH") } : QStringList());
    }

    // Two new messages give two presentations; each comes once per customer code, whether
    // read or not, and another customer gets them again.
    void oncePerCustomer()
    {
        // A runs all day and B is kind 2 between 09:00 and 12:00; at 10:00 both are valid, and
        // kind 2 is still offered.
        addMessage(QStringLiteral("A"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-05"),
            QStringLiteral("00:00:00"), QStringLiteral("23:59:59"));
        addMessage(QStringLiteral("B"), QStringLiteral("2026-03-01"), QStringLiteral("2026-03-05"),
            QStringLiteral("09:00:00"), QStringLiteral("12:00:00"), 2);
        setServerTime(QStringLiteral("2026-03-02 10:00:00"));
        QCOMPARE(poll(), (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
        // The first poll wrote received marks on the server, so a second poll with a new
        // MessagePoll offers nothing.
        QCOMPARE(poll(), QStringList());
        // Each mark stores the message code, the customer code and the time set on the session,
        // showing that zaman comes from the server's clock.
        QCOMPARE(m_db.adminSql(
                     QStringLiteral("select group_concat(concat(kodu,'/',cari_kodu,'/',zaman) order by kodu) "
                                    "from tb_kart_mesaj_alindimi")),
            QStringLiteral("A/120.01.002/2026-03-02 10:00:00,B/120.01.002/2026-03-02 10:00:00"));

        // loginCustomer reconnects as another user, which forgets the fixed time, hence the next
        // line sets it again.
        loginCustomer(QStringLiteral("120.01.001"));
        setServerTime(QStringLiteral("2026-03-02 10:00:00"));
        QCOMPARE(poll(), (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    }

    // A sales representative before choosing a customer receives nothing and marks nothing;
    // after the choice the poll runs for that customer's code.
    void salesRepNeedsCustomer()
    {
        addMessage(QStringLiteral("A"), QStringLiteral("2020-01-01"), QStringLiteral("2099-12-31"),
            QStringLiteral("00:00:00"), QStringLiteral("23:59:59"));
        connectAs(QStringLiteral("PLS02")); // the representative of 120.01.004
        reset_session_state();
        session_state().is_sales_rep = true;
        // A code of blanks counts as no customer chosen: the poll offers nothing and writes no
        // mark.
        session_state().cari_kodu = QStringLiteral("   ");
        setServerTime(QStringLiteral("2026-03-02 10:00:00"));
        QCOMPARE(poll(), QStringList());
        QCOMPARE(m_db.adminSql(QStringLiteral("select count(*) from tb_kart_mesaj_alindimi")),
            QStringLiteral("0"));
        // Once the customer is opened, the poll runs for that customer, and the mark carries
        // 120.01.004, not the representative's login.
        open_customer(MyConnection1(), session_state(), cariArtis(QStringLiteral("120.01.004")));
        QCOMPARE(poll(), QStringList { QStringLiteral("A") });
        QCOMPARE(m_db.adminSql(QStringLiteral("select cari_kodu from tb_kart_mesaj_alindimi")),
            QStringLiteral("120.01.004"));
    }

    void messageRow()
    {
        addMessage(QStringLiteral("A"), QStringLiteral("2020-01-01"), QStringLiteral("2099-12-31"),
            QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), 1, 1234.5, 20);
        // Hours, minutes and seconds combine: 1 h, 2 min and 3 s give 3600000 + 120000 + 3000 =
        // 3723000 ms.
        m_db.adminSql(QStringLiteral("update tb_kart_mesaj set sure_saat=1, sure_dakika=2, sure_saniye=3"));
        setServerTime(QStringLiteral("2026-03-02 10:00:00"));
        MessagePoll poll(PageContext { MyConnection1(), session_state() });
        ServerMessage got;
        poll.Timer1Timer([&got](const ServerMessage& m) { got = m; });
        QCOMPARE(got.kodu, QStringLiteral("A"));
        QCOMPARE(got.stok_kodu, m_stock);
        QCOMPARE(got.ozel_fiyat, 1234.5);
        QCOMPARE(got.kdv, 20.0);
        QCOMPARE(got.durationMs(), qint64(3723000));
        // Money text uses a dot for thousands and a comma with two decimals: 1234.5 gives
        // 1.234,50, and the list price 1543.125 rounds to 1.543,13.
        QCOMPARE(message_money_text(got.ozel_fiyat), QStringLiteral("1.234,50"));
        QCOMPARE(message_money_text(got.liste_fiyati), QStringLiteral("1.543,13"));
    }

    // 3 at 100 with 18 % VAT: tutar 300, iskonto 0, kdv 54, ara_toplam 300, yekun 354; the
    // order's number is told, the row carries the offer.
    void specialOrderRow()
    {
        addMessage(QStringLiteral("TEKLIF"), QStringLiteral("2020-01-01"), QStringLiteral("2099-12-31"),
            QStringLiteral("00:00:00"), QStringLiteral("23:59:59"));
        // The callback collects the texts the order tells the user.
        SpecialOrder order(PageContext { MyConnection1(), session_state() },
            { [this](const QString& t) { m_messages << t; } });
        QCOMPARE(send(order, offer()), SpecialOrder::Outcome::Sent);
        // Only this send added a special order, so the largest artis is its number.
        const QString id = m_db.adminSql(QStringLiteral("select max(artis) from siparis"));
        QCOMPARE(m_messages, QStringList { QStringLiteral("%1 Nolu Sipariş Gönderildi !").arg(id) });
        // The header carries the offer's code, stock, price, quantity and name, amounts with four
        // decimals, and H in plasiyermi_gonderdi because the customer sent it.
        QCOMPARE(m_db.adminSql(QStringLiteral(
                     "select concat_ws('|', plasiyermi_gonderdi, cari_kodu, aciklama, tutar, iskonto, kdv, "
                     "ara_toplam, yekun, ozel_siparismi, ozel_siparis_kodu, ozel_siparis_stok_kodu, "
                     "ozel_siparis_fiyati, ozel_siparis_miktari, ozel_siparis_urun_adi) from siparis where "
                     "artis=%1")
                                   .arg(id)),
            QStringLiteral("H|120.01.002|Özel Sipariş>Mesaj "
                           "Kodu:TEKLIF|300.0000|0.0000|54.0000|300.0000|354.0000|E|TEKLIF|%1|"
                           "100.0000|3.0000|"
                           "Fren Balatası")
                .arg(m_stock));
        // A special order is written as a header only, with no detail rows.
        QCOMPARE(m_db.adminSql(
                     QStringLiteral("select count(*) from siparis_detay where siparis_artis=%1").arg(id)),
            QStringLiteral("0"));
    }

    // The server refuses a special order that does not match a valid offer; nothing is written.
    void forgedOrderRefused_data()
    {
        // forge names either the request field that is altered or the setup that leaves no valid
        // offer.
        QTest::addColumn<QString>("forge");
        QTest::newRow("lower price") << "ozel_fiyat=1";
        QTest::newRow("lower vat") << "kdv=0";
        QTest::newRow("other item") << "stok_kodu";
        QTest::newRow("unknown message") << "kodu";
        QTest::newRow("information only") << "kind2";
        QTest::newRow("outside the window") << "window";
    }

    void forgedOrderRefused()
    {
        QFETCH(QString, forge);
        // For kind2 the message exists but is information only.
        addMessage(QStringLiteral("TEKLIF"), QStringLiteral("2020-01-01"), QStringLiteral("2099-12-31"),
            QStringLiteral("09:00:00"), QStringLiteral("12:00:00"), forge == QLatin1String("kind2") ? 2 : 1);
        // 13:00 falls outside the 09:00 to 12:00 window.
        setServerTime(forge == QLatin1String("window") ? QStringLiteral("2026-03-02 13:00:00")
                                                       : QStringLiteral("2026-03-02 10:00:00"));
        SpecialOrderRequest r = offer();
        if (forge == QLatin1String("ozel_fiyat=1"))
            r.ozel_fiyat = 1;
        else if (forge == QLatin1String("kdv=0"))
            r.kdv = 0;
        else if (forge == QLatin1String("stok_kodu"))
            r.stok_kodu = QStringLiteral("BASKA-URUN");
        else if (forge == QLatin1String("kodu"))
            r.kodu = QStringLiteral("YOK");
        bool refused = false;
        try {
            // The statement is run directly, without SpecialOrder, so any refusal must come from
            // the server itself.
            exec(special_order_statement(session_state(), r));
        } catch (const DatabaseError& e) {
            // The refusal text counts whether it appears in what() or in message().
            refused = QString::fromUtf8(e.what()).contains(QStringLiteral("Özel sipariş reddedildi"))
                || e.message().contains(QStringLiteral("Özel sipariş reddedildi"));
        }
        QVERIFY(refused);
        QCOMPARE(specialOrders(), 0);

        // the same offer with its true values goes through (inside the window)
        if (forge != QLatin1String("kind2") && forge != QLatin1String("window")
            && forge != QLatin1String("kodu")) {
            exec(special_order_statement(session_state(), offer()));
            QCOMPARE(specialOrders(), 1);
        }
    }

    // The link cut at each statement of the send, before or after the server ran it: at most
    // one order, the user told which it was; sending again after "not sent" gives exactly one.
    void linkCut_data()
    {
        QTest::addColumn<int>("statement");
        QTest::addColumn<int>("cut");
        // Statements 1 to 4, each cut either before or after the server runs it, give eight rows.
        for (int n = 1; n <= 4; ++n) {
            QTest::addRow("statement %d, not run", n) << n << int(CutProxy::Cut::BeforeExecution);
            QTest::addRow("statement %d, run", n) << n << int(CutProxy::Cut::AfterExecution);
        }
    }

    void linkCut()
    {
        QFETCH(int, statement);
        QFETCH(int, cut);
        addMessage(QStringLiteral("TEKLIF"), QStringLiteral("2020-01-01"), QStringLiteral("2099-12-31"),
            QStringLiteral("00:00:00"), QStringLiteral("23:59:59"));
        SpecialOrder order(PageContext { MyConnection1(), session_state() },
            { [this](const QString& t) { m_messages << t; } });
        m_proxy->arm(statement, static_cast<CutProxy::Cut>(cut));
        const SpecialOrder::Outcome outcome = send(order, offer());
        // If the proxy never fired, the send did not reach that statement, and the row fails with
        // the order's log as its message.
        QVERIFY2(m_proxy->fired(), qPrintable(order.log().join(QStringLiteral(" | "))));
        m_proxy->disarm();
        QVERIFY(!order.hasPendingOrder());
        const qint64 orders = specialOrders();
        QVERIFY(orders <= 1);
        // One order means the user must have been told Sent with its number. No order means the
        // outcome must not be Sent, and a second send must then give exactly one order, so no
        // hidden order was left behind.
        if (orders == 1) {
            QCOMPARE(outcome, SpecialOrder::Outcome::Sent);
            const QString id = m_db.adminSql(QStringLiteral("select max(artis) from siparis"));
            QCOMPARE(m_messages, QStringList { special_order_messages::sent(id.toLongLong()) });
        } else {
            QVERIFY(outcome != SpecialOrder::Outcome::Sent);
            // Texts from the failed send are cleared so only the retry's texts remain.
            m_messages.clear();
            QCOMPARE(send(order, offer()), SpecialOrder::Outcome::Sent);
            QCOMPARE(specialOrders(), 1);
        }
    }
};

QTEST_MAIN(TestServerMessages)
#include "test_server_messages.moc"
