// The doors of the reference server, tried the way an attacker with a copy of the program
// would: he has the deployment's database password and the way secrets are derived, knows
// login codes and perhaps his own password, and connects directly. Every account must open only
// with its owner's secret, follow the rows (password changes, new and stopped customers) by
// itself, and bound online guessing without keeping the owner out for long.

#include "data/connection.h"
#include "data/failure.h"
#include "data/login_secret.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "test_database.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// What a connect attempt ended with: 0 when it opened, else the server's error code.
unsigned int attempt(const ConnectionSettings& settings)
{
    Connection c;
    c.setSettings(settings);
    try {
        c.open();
        return 0;
    } catch (const DatabaseError& e) {
        return e.code();
    }
}

constexpr unsigned int kAccessDenied = 1045;
constexpr unsigned int kBlocked = 4150;
constexpr unsigned int kLocked = 4151;

// The reconciliation runs every ten seconds; a change must show within a minute.
constexpr int kReconcileLimitMs = 60000;

} // namespace

class TestServerAccounts final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;

    ConnectionSettings customer(const QString& code, const QString& password, int terminal = 999) const
    {
        return m_db.userSettings(code, password, terminal);
    }
    ConnectionSettings salesRep(const QString& code, const QString& password) const
    {
        return m_db.userSettings(code, password, kSalesRepTerminal);
    }

    // Waits until the attempt ends as expected, at most the reconciliation's limit; returns the
    // milliseconds it took, or -1.
    qint64 waitFor(const std::function<unsigned int()>& what, unsigned int expected) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < kReconcileLimitMs) {
            if (what() == expected)
                return t.elapsed();
            QThread::msleep(500);
        }
        return -1;
    }

    QString sql(const QString& text) const { return m_db.adminSql(text); }

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_server_accounts"), 200))
            QSKIP("no test database server (run through scripts/test)");
        // accounts outlive databases: those of an earlier run go first, so that the event is
        // seen making them
        for (const QString& user :
            sql(QStringLiteral(
                    "select hex(user) from mysql.global_priv where user like 'HSP.%' and host = '%'"))
                .split(u'\n', Qt::SkipEmptyParts))
            sql(QStringLiteral("execute immediate concat('drop user ', quote(unhex('%1')), '@''%''')")
                    .arg(user));
        m_db.enableAccountEvents();
        // rows of this test's own: accounts are shared by every database of the server
        sql(QStringLiteral(
            "insert into cari(cari_kodu,unvani,sifre1,sifre999,aktif_pasif,paket_cari_id) values"
            "('HSP.A','A Oto',md5('A1A1'),md5('AAAA'),'A',9101),('HSP.B','B Oto','',md5('BBBB'),'A',9102),"
            "('HSP.DEGIS','Değişen Oto','',md5('ESKI1'),'A',9103),('HSP.DUR','Duran "
            "Oto','',md5('DDDD'),'A',9104),"
            "('HSP.TAHMIN','Tahmin Oto','',md5('GGGG'),'A',9105),('HSP.SIL','Silinen "
            "Oto','',md5('SSSS'),'A',9106),"
            "('HSP.BOS','Şifresiz Oto','','','A',9107);"
            "insert into "
            "plasiyer(plasiyer_kodu,plasiyer_adi,plasiyer_giris_kodu,sifre,tum_carileri_gorebilsinmi,"
            "yetki_iptalmi) "
            "values('HP1','Bir','HSP.P1',md5('P1P1'),'E','H'),('HP2','İki','HSP.P2',md5('P2P2'),'E','H'),"
            "('HP3','Üç','HSP.P3',md5('P3P3'),'E','E')"));
        // the event makes the accounts of new rows by itself
        const qint64 made
            = waitFor([&] { return attempt(customer(QStringLiteral("HSP.A"), QStringLiteral("AAAA"))); }, 0);
        QVERIFY2(made >= 0, "no account for a customer added to the table");
        qInfo("a new customer's account was there after %lld ms", made);
        // every row's account, before any test tries one
        QVERIFY(waitFor(
                    [&] {
                        return sql(QStringLiteral(
                                   "select count(*) from hesap_durumu where kullanici like 'HSP.%'"))
                                == QLatin1String("10")
                            ? 0u
                            : 1u;
                    },
                    0)
            >= 0);
        QCOMPARE(attempt(salesRep(QStringLiteral("HSP.P1"), QStringLiteral("P1P1"))), 0u);
    }

    // The one password every copy of the program carries opens no account of a customer or a
    // representative, the demo's or this test's.
    void sharedPasswordOpensNothing()
    {
        const QStringList codes
            = sql(QStringLiteral("select cari_kodu from cari union select plasiyer_giris_kodu "
                                 "from plasiyer"))
                  .split(u'\n');
        QVERIFY(codes.size() > 20);
        for (const QString& code : codes) {
            QVERIFY(!code.isEmpty());
            QVERIFY2(attempt(m_db.sharedPasswordSettings(code)) != 0, qPrintable(code));
        }
    }

    void ownersOnly_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<uint>("result");
        // the owners themselves (the doors do open)
        QTest::newRow("customer A") << "HSP.A"
                                    << "AAAA" << 999 << 0u;
        QTest::newRow("customer A, terminal 1") << "HSP.A"
                                                << "A1A1" << 1 << 0u;
        QTest::newRow("representative 1") << "HSP.P1"
                                          << "P1P1" << kSalesRepTerminal << 0u;
        QTest::newRow("demo customer") << "120.01.002"
                                       << "1234" << 999 << 0u;
        // someone else's password
        QTest::newRow("A's password as B") << "HSP.B"
                                           << "AAAA" << 999 << kAccessDenied;
        QTest::newRow("A's terminal 1 password as B") << "HSP.B"
                                                      << "A1A1" << 1 << kAccessDenied;
        QTest::newRow("representative 1's password for 2") << "HSP.P2"
                                                           << "P1P1" << kSalesRepTerminal << kAccessDenied;
        QTest::newRow("customer's password as a representative")
            << "HSP.P1"
            << "AAAA" << kSalesRepTerminal << kAccessDenied;
        // the right password in the wrong form
        QTest::newRow("terminal 1's password on 999") << "HSP.A"
                                                      << "A1A1" << 999 << kAccessDenied;
        QTest::newRow("representative's secret in the customer form") << "HSP.P1"
                                                                      << "P1P1" << 999 << kAccessDenied;
        QTest::newRow("an empty password column") << "HSP.B"
                                                  << "" << 1 << kAccessDenied;
        QTest::newRow("no password at all") << "HSP.BOS"
                                            << "" << 999 << kAccessDenied;
        // stopped
        QTest::newRow("rights taken") << "HSP.P3"
                                      << "P3P3" << kSalesRepTerminal << kLocked;
        QTest::newRow("rights taken, wrong password") << "HSP.P3"
                                                      << "X" << kSalesRepTerminal << kAccessDenied;
        QTest::newRow("demo stopped customer") << "120.01.003"
                                               << "1234" << 999 << kLocked;
    }

    void ownersOnly()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, terminal);
        QFETCH(uint, result);
        QCOMPARE(attempt(m_db.userSettings(code, password, terminal)), result);
    }

    // Another owner's secret itself (read off a network or a log) is no key to this account.
    void anotherOwnersSecretIsNoPassword()
    {
        ConnectionSettings s = customer(QStringLiteral("HSP.B"), QStringLiteral("BBBB"));
        s.password = customer(QStringLiteral("HSP.A"), QStringLiteral("AAAA")).password;
        QCOMPARE(attempt(s), kAccessDenied);
        // nor is the digest the server stores
        s.password = password_digest(QStringLiteral("BBBB"));
        QCOMPARE(attempt(s), kAccessDenied);
    }

    // The portal's password form (its routine, under the portal's own account): the new
    // password opens at once, the old one no longer does.
    void passwordChangedThroughThePortal()
    {
        const QString artis = sql(QStringLiteral("select artis from cari where cari_kodu='HSP.B'"));
        Connection portal;
        portal.setSettings(m_db.portalSettings());
        portal.open();
        auto change = [&](const QString& oldPassword, const QString& newPassword) {
            Query q(portal);
            q.setSql(QStringLiteral("call pr_portal_sifre_degistir(%1, 999, %2, %3)")
                         .arg(artis, sql_quote(password_digest(oldPassword)),
                             sql_quote(password_digest(newPassword))));
            q.open();
            return q.text(QStringLiteral("sonuc"));
        };
        QCOMPARE(change(QStringLiteral("YANLIS"), QStringLiteral("YENI22")), QStringLiteral("H"));
        QCOMPARE(attempt(customer(QStringLiteral("HSP.B"), QStringLiteral("BBBB"))), 0u);
        QCOMPARE(change(QStringLiteral("BBBB"), QStringLiteral("YENI22")), QStringLiteral("E"));
        QCOMPARE(attempt(customer(QStringLiteral("HSP.B"), QStringLiteral("YENI22"))), 0u);
        QCOMPARE(attempt(customer(QStringLiteral("HSP.B"), QStringLiteral("BBBB"))), kAccessDenied);
    }

    // An administrator (or another system) writes a digest straight into the table.
    void digestChangedInTheTable()
    {
        sql(QStringLiteral("update cari set sifre999=md5('YENI1') where cari_kodu='HSP.DEGIS'"));
        const qint64 ms = waitFor(
            [&] { return attempt(customer(QStringLiteral("HSP.DEGIS"), QStringLiteral("YENI1"))); }, 0);
        QVERIFY2(ms >= 0, "the new password did not open within a minute");
        qInfo("the changed digest took effect after %lld ms", ms);
        QCOMPARE(attempt(customer(QStringLiteral("HSP.DEGIS"), QStringLiteral("ESKI1"))), kAccessDenied);

        sql(QStringLiteral("update plasiyer set sifre=md5('P2YENI') where plasiyer_giris_kodu='HSP.P2'"));
        QVERIFY(
            waitFor([&] { return attempt(salesRep(QStringLiteral("HSP.P2"), QStringLiteral("P2YENI"))); }, 0)
            >= 0);
        QCOMPARE(attempt(salesRep(QStringLiteral("HSP.P2"), QStringLiteral("P2P2"))), kAccessDenied);
    }

    // A scheduled run does not start while another one still runs on its node: it would make
    // the same accounts at the same time.
    void scheduledRunsDoNotOverlap()
    {
        sql(QStringLiteral("insert into cari(cari_kodu,unvani,sifre1,sifre999,aktif_pasif,paket_cari_id) "
                           "values('HSP.SIRA','Sıra Oto','',md5('SIRA1'),'A',9108)"));
        QVERIFY(
            waitFor([&] { return attempt(customer(QStringLiteral("HSP.SIRA"), QStringLiteral("SIRA1"))); }, 0)
            >= 0);
        // the running one, played by a link that holds the runs' lock on the node that runs them
        Connection running;
        running.setSettings(m_db.rootSettings());
        for (int tries = 0; tries < 10; ++tries) {
            running.open();
            Query node(running);
            node.setSql(QStringLiteral("select fn_hesap_dugumu() as ilk"));
            node.open();
            if (node.text(QStringLiteral("ilk")) == u"1")
                break;
        }
        Query lock(running);
        lock.setSql(QStringLiteral(
            "select get_lock(left(concat('dervani_hesaplar:', database()), 64), 0) as alindi"));
        lock.open();
        QCOMPARE(lock.text(QStringLiteral("alindi")), QStringLiteral("1"));

        sql(QStringLiteral("update cari set sifre999=md5('SIRA2') where cari_kodu='HSP.SIRA'"));
        // two periods of the event, and a run called by hand
        QTest::qWait(21000);
        sql(QStringLiteral("call pr_hesaplar_zamanli()"));
        QCOMPARE(attempt(customer(QStringLiteral("HSP.SIRA"), QStringLiteral("SIRA1"))), 0u);
        QCOMPARE(attempt(customer(QStringLiteral("HSP.SIRA"), QStringLiteral("SIRA2"))), kAccessDenied);

        running.close();
        const qint64 ms = waitFor(
            [&] { return attempt(customer(QStringLiteral("HSP.SIRA"), QStringLiteral("SIRA2"))); }, 0);
        QVERIFY2(ms >= 0, "the next run after the running one did not make the account");
        sql(QStringLiteral("delete from cari where cari_kodu='HSP.SIRA'"));
    }

    // The portal's password change makes its customer's account at once, while the
    // reconciliation may be making the same account on the same server. Each makes it under the
    // account's own lock: every change answers, no run fails, and the last password is the one
    // that opens.
    void passwordChangeMeetsReconciliation()
    {
        sql(QStringLiteral("insert into cari(cari_kodu,unvani,sifre1,sifre999,aktif_pasif,paket_cari_id) "
                           "values('HSP.YARIS','Yarış Oto','',md5('YRS0'),'A',9109)"));
        QVERIFY(
            waitFor([&] { return attempt(customer(QStringLiteral("HSP.YARIS"), QStringLiteral("YRS0"))); }, 0)
            >= 0);
        const QString artis = sql(QStringLiteral("select artis from cari where cari_kodu='HSP.YARIS'"));

        // both links on one server (against a cluster: one node, where the event may run too)
        ConnectionSettings node = m_db.rootSettings();
        node.port = TestDatabase::onePort();
        ConnectionSettings portalNode = m_db.portalSettings();
        portalNode.port = TestDatabase::onePort();

        std::atomic<bool> stop { false };
        std::atomic<int> runs { 0 };
        QString runFailure;
        std::thread reconciling([&] {
            try {
                Connection c;
                c.setSettings(node);
                c.open();
                while (!stop) {
                    Query q(c);
                    q.setSql(QStringLiteral("call pr_hesaplari_uzlastir(null)"));
                    q.execSql();
                    ++runs;
                }
            } catch (const Failure& e) {
                runFailure = e.message();
            }
        });

        Connection portal;
        portal.setSettings(portalNode);
        portal.open();
        QStringList answers;
        qint64 slowest = 0;
        for (int i = 1; i <= 6; ++i) {
            QElapsedTimer t;
            t.start();
            Query q(portal);
            q.setSql(QStringLiteral("call pr_portal_sifre_degistir(%1, 999, %2, %3)")
                         .arg(artis, sql_quote(password_digest(QStringLiteral("YRS%1").arg(i - 1))),
                             sql_quote(password_digest(QStringLiteral("YRS%1").arg(i)))));
            q.open();
            answers << q.text(QStringLiteral("sonuc"));
            slowest = std::max(slowest, t.elapsed());
            // the next change while a run is under way
            const int seen = runs;
            for (int waited = 0; runs == seen && waited < 200; ++waited)
                QThread::msleep(10);
        }
        stop = true;
        reconciling.join();

        QVERIFY2(runFailure.isEmpty(), qPrintable(runFailure));
        QVERIFY(runs > 0);
        QCOMPARE(answers, QStringList(6, QStringLiteral("E")));
        qInfo("%d reconciliation runs beside 6 changes; the slowest change took %lld ms", int(runs), slowest);
        // against a cluster the event may be making the account on another node just now
        QVERIFY(
            waitFor([&] { return attempt(customer(QStringLiteral("HSP.YARIS"), QStringLiteral("YRS6"))); }, 0)
            >= 0);
        QCOMPARE(attempt(customer(QStringLiteral("HSP.YARIS"), QStringLiteral("YRS5"))), kAccessDenied);
        QCOMPARE(attempt(customer(QStringLiteral("HSP.YARIS"), QStringLiteral("YRS0"))), kAccessDenied);
        QCOMPARE(sql(QStringLiteral("select count(*) from hesap_uyarilari where kullanici='HSP.YARIS'")),
            QStringLiteral("0"));
        sql(QStringLiteral("delete from cari where cari_kodu='HSP.YARIS'"));
    }

    void stoppedAndStartedAgain()
    {
        sql(QStringLiteral("update cari set aktif_pasif='P' where cari_kodu='HSP.DUR'"));
        QVERIFY(waitFor([&] { return attempt(customer(QStringLiteral("HSP.DUR"), QStringLiteral("DDDD"))); },
                    kLocked)
            >= 0);
        sql(QStringLiteral("update cari set aktif_pasif='A' where cari_kodu='HSP.DUR'"));
        QVERIFY(
            waitFor([&] { return attempt(customer(QStringLiteral("HSP.DUR"), QStringLiteral("DDDD"))); }, 0)
            >= 0);

        sql(QStringLiteral("update plasiyer set yetki_iptalmi='E' where plasiyer_giris_kodu='HSP.P1'"));
        QVERIFY(waitFor([&] { return attempt(salesRep(QStringLiteral("HSP.P1"), QStringLiteral("P1P1"))); },
                    kLocked)
            >= 0);
        sql(QStringLiteral("update plasiyer set yetki_iptalmi='H' where plasiyer_giris_kodu='HSP.P1'"));
        QVERIFY(
            waitFor([&] { return attempt(salesRep(QStringLiteral("HSP.P1"), QStringLiteral("P1P1"))); }, 0)
            >= 0);
    }

    void deletedRowLosesItsAccount()
    {
        QVERIFY(m_db.hasLogin(QStringLiteral("HSP.SIL")));
        sql(QStringLiteral("delete from cari where cari_kodu='HSP.SIL'"));
        QVERIFY(waitFor([&] { return m_db.hasLogin(QStringLiteral("HSP.SIL")) ? 1u : 0u; }, 0) >= 0);
    }

    // An account changed by hand (here: unlocked) is made again as its row says.
    void accountChangedByHandIsMadeAgain()
    {
        sql(QStringLiteral("alter user 'HSP.P3'@'%' account unlock"));
        QCOMPARE(attempt(salesRep(QStringLiteral("HSP.P3"), QStringLiteral("P3P3"))), 0u);
        QVERIFY(waitFor([&] { return attempt(salesRep(QStringLiteral("HSP.P3"), QStringLiteral("P3P3"))); },
                    kLocked)
            >= 0);
    }

    // Two makings of one account on two nodes of a cluster can end with the newer row's record
    // beside the older password's account (the other node's making came in between). The
    // record then matches the account, but the account lacks the row's password: the next run
    // makes it again.
    void olderAccountBesideNewerRecordIsMadeAgain()
    {
        sql(QStringLiteral("insert into cari(cari_kodu,unvani,sifre1,sifre999,aktif_pasif,paket_cari_id) "
                           "values('HSP.IKI','İki Düğüm Oto','',md5('IKI1'),'A',9110)"));
        QVERIFY(
            waitFor([&] { return attempt(customer(QStringLiteral("HSP.IKI"), QStringLiteral("IKI1"))); }, 0)
            >= 0);
        const QString older = sql(QStringLiteral("select fn_hesap_sifre_ozeti('HSP.IKI', 999, md5('IKI0'))"));
        QCOMPARE(older.size(), 41);
        sql(QStringLiteral(
            "alter user 'HSP.IKI'@'%' identified via mysql_native_password using '%1';"
            "update hesap_durumu set hesap_izi = (select sha2(g.Priv, 256) from mysql.global_priv g "
            "where g.User = 'HSP.IKI' and g.Host = '%') where kullanici = 'HSP.IKI'")
                .arg(older));
        QVERIFY(
            waitFor([&] { return attempt(customer(QStringLiteral("HSP.IKI"), QStringLiteral("IKI1"))); }, 0)
            >= 0);
        QCOMPARE(attempt(customer(QStringLiteral("HSP.IKI"), QStringLiteral("IKI0"))), kAccessDenied);
        sql(QStringLiteral("delete from cari where cari_kodu='HSP.IKI'"));
    }

    // A customer's account from a load before the roles were per deployment, whose role another
    // deployment's load has dropped since (it still names the role as its default), is taken
    // over and opens with its owner's secret.
    void accountOfAnEarlierLoadIsTakenOver()
    {
        sql(QStringLiteral("create role if not exists dervani_musteri;"
                           "create or replace user 'HSP.ESKI'@'%' identified by 'eski-ortak-sifre';"
                           "grant dervani_musteri to 'HSP.ESKI'@'%';"
                           "set default role dervani_musteri for 'HSP.ESKI'@'%';"
                           "drop role dervani_musteri;"
                           "insert into cari(cari_kodu,unvani,sifre999,aktif_pasif,paket_cari_id) values"
                           "('HSP.ESKI','Eski Oto',md5('EEEE'),'A',9110)"));
        QVERIFY(
            waitFor([&] { return attempt(customer(QStringLiteral("HSP.ESKI"), QStringLiteral("EEEE"))); }, 0)
            >= 0);
        sql(QStringLiteral("delete from cari where cari_kodu='HSP.ESKI'"));
        QVERIFY(waitFor([&] { return m_db.hasLogin(QStringLiteral("HSP.ESKI")) ? 1u : 0u; }, 0) >= 0);
    }

    // The reconciliation never takes over an account that is not a customer's or
    // representative's, whatever name a row gives.
    void foreignAccountsAreLeftAlone()
    {
        sql(QStringLiteral("create or replace user 'HSP.YABANCI'@'%' identified by 'kendi-sifresi';"
                           "insert into cari(cari_kodu,unvani,sifre999,paket_cari_id) values"
                           "('HSP.YABANCI','x',md5('1234'),9108),('dervani_portal','x',md5('1234'),9109)"));
        QVERIFY(waitFor(
                    [&] {
                        return sql(QStringLiteral("select count(*) from hesap_uyarilari where kullanici in "
                                                  "('HSP.YABANCI','dervani_portal')"))
                                == QLatin1String("2")
                            ? 0u
                            : 1u;
                    },
                    0)
            >= 0);
        ConnectionSettings own = customer(QStringLiteral("HSP.YABANCI"), QStringLiteral("1234"));
        QCOMPARE(attempt(own), kAccessDenied);
        // its own password still opens it (it has no right on the client schema)
        own.password = QStringLiteral("kendi-sifresi");
        own.database.clear();
        QCOMPARE(attempt(own), 0u);
        QCOMPARE(attempt(m_db.portalSettings()), 0u);
        sql(QStringLiteral("delete from cari where cari_kodu in ('HSP.YABANCI','dervani_portal');"
                           "drop user 'HSP.YABANCI'@'%'"));
    }

    // Wrong passwords one after another block the account (the right one too) after the
    // server's max_password_errors; the block ends by itself within the unblocking period.
    void guessingIsBounded()
    {
        const int limit = sql(QStringLiteral("select @@global.max_password_errors")).toInt();
        QVERIFY2(limit > 0 && limit <= 20, "the server must bound wrong passwords (server/db/server.cnf)");
        // a short period for the test; a deployment has a minute
        sql(QStringLiteral("update hesap_ayarlari set blok_suresi=5"));
        // Wrong-password counts are each server's own: against a cluster every attempt goes to
        // one node (the bound is per node there), not through the balancer.
        const auto onNode = [](ConnectionSettings s) {
            s.port = TestDatabase::onePort();
            return s;
        };
        const ConnectionSettings right
            = onNode(customer(QStringLiteral("HSP.TAHMIN"), QStringLiteral("GGGG")));
        // another test database's unblocking may fall between the guesses: try a few rounds
        bool blocked = false;
        for (int round = 0; round < 3 && !blocked; ++round) {
            for (int i = 0; i < limit && !blocked; ++i) {
                const unsigned int r
                    = attempt(onNode(customer(QStringLiteral("HSP.TAHMIN"), QStringLiteral("G%1").arg(i))));
                QVERIFY(r == kAccessDenied || r == kBlocked);
                blocked = r == kBlocked;
            }
            blocked = blocked || attempt(right) == kBlocked;
        }
        QVERIFY2(blocked, "the right password still opened after the limit of wrong ones");
        QCOMPARE(attempt(right), kBlocked);
        const qint64 ms = waitFor([&] { return attempt(right); }, 0);
        QVERIFY2(ms >= 0, "the block did not end within a minute");
        qInfo("the block ended after %lld ms (unblocking period 5 s, checked every 5 s)", ms);
        sql(QStringLiteral("update hesap_ayarlari set blok_suresi=60"));
    }

    void cleanupTestCase()
    {
        if (m_db.available())
            m_db.disableAccountEvents();
    }
};

QTEST_GUILESS_MAIN(TestServerAccounts)
#include "test_server_accounts.moc"
