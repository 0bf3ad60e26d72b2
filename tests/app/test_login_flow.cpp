/*
 * Checks the login look-ups against a test database: the password digest and the statements built
 * from it, the version check, customer and sales-representative logins with the outcome each
 * returns, the start-up's opening checks and the server-list XML parser. initTestCase creates the
 * database, adds customer rows that each get a database login, connects the test's own TestSession
 * and opens the program's MyConnection1 for the opening checks. init clears both the program's
 * session and the test's own before every test function, so each login test can assert that only
 * the session it passed was filled. Tests that change the ayarlar table write the starting value
 * back at their end, so later functions see the same state.
 */
#include "app/server_list.h"
#include "app/startup.h"
#include "common/login_flow.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/failure.h"
#include "session/session_state.h"
#include "test_database.h"
#include "test_session.h"

#include <QTest>

// QTest runs the private slots in declaration order, with initTestCase once first and init before
// each test, and each data-driven test takes its rows from the slot of the same name ending in
// _data.
class TestLoginFlow final : public QObject
{
    Q_OBJECT

private:
    // Owns the test database; its admin statements change rows and settings that every later test
    // function in this class sees, and it opens connections for the database logins it knows by
    // code.
    TestDatabase m_db;
    // the look-ups run on a connection and a session of the test's own; the program's session
    // stays empty
    TestSession m_own;

    // The program connects with the typed code as the database user; a code that is no
    // database user cannot connect at all, so its look-up runs on another login's link. The
    // account of a stopped customer or representative is locked, so the program never gets
    // to its look-up (test_credentials); here it is opened for the moment, as if it had been
    // stopped while logged in, to judge the look-up alone.
    void connectAs(const QString& code)
    {
        m_own.connection.close();
        // hasLogin picks the account: a code with its own login, such as KUCUK.P, connects as
        // itself, while "YOK" or the code full of quotes connects as 120.01.001, so their look-up
        // still runs and can be refused.
        m_db.openEvenIfLocked(m_own.connection, m_db.hasLogin(code) ? code : QStringLiteral("120.01.001"));
    }

private slots:
    void initTestCase()
    {
        // create returns false when no database server is reachable; the whole class is then
        // skipped instead of failed.
        if (!m_db.create(QStringLiteral("test_login_flow")))
            QSKIP("no test database server (run through scripts/test)");
        // Adds rows whose letters are lower case or padded with blanks, and one whose stored
        // digest is of lower-case 'abc'; customer_data expects these rows' outcomes.
        m_db.adminSql(QStringLiteral(
            "insert into cari(cari_kodu,unvani,sifre999,plasiyermi,aktif_pasif) values"
            "('KUCUK.P','Küçük p',md5('1234'),'H','p'),('KUCUK.E','Küçük e',md5('1234'),'e','A'),"
            "('BOSLUKLU.P','Boşluklu P',md5('1234'),'H',' P '),('KUCUK.SIFRE','x',md5('abc'),'H','A')"));
        // Each added code also needs a database login, or connectAs would run its look-up on
        // 120.01.001's link.
        for (const char* code : { "KUCUK.P", "KUCUK.E", "BOSLUKLU.P", "KUCUK.SIFRE" })
            m_db.addLogin(QString::fromLatin1(code));
        connectAs(QStringLiteral("120.01.001"));
        // the start-up's opening checks run on the program's connection
        MyConnection1().setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        MyConnection1().open();
    }

    void init()
    {
        // Both sessions are cleared so customer and salesRep can check that the program's fields
        // stay empty after every row.
        reset_session_state();
        m_own.session = SessionState {};
    }

    void digestIsLowerCaseHex()
    {
        // The rows were stored with the database's md5(), so the digest must match it exactly as
        // 32 lower-case hex characters; here it is the digest of "1234".
        QCOMPARE(password_digest(QStringLiteral("1234")), QStringLiteral("81aaec388138a8a2b5d0e79943c660c6"));
    }

    void statementsCarryNoPassword()
    {
        // The code goes into the statement inside double quotes and the password only as its
        // digest; terminal 999 picks the column sifre999.
        const QString sql = customer_login_sql(QStringLiteral("120.01.001"), QStringLiteral("GIZLI"), 999);
        QCOMPARE(sql,
            QStringLiteral("select * from cari where(cari_kodu=\"120.01.001\") and (sifre999=\"%1\")")
                .arg(password_digest(QStringLiteral("GIZLI"))));
        QVERIFY(!sales_rep_login_sql(QStringLiteral("PLS01"), QStringLiteral("GIZLI"))
                     .contains(QLatin1String("GIZLI")));
        // 0 and 9999 are the ends of the range and give sifre0 and sifre9999 with no padding.
        QVERIFY(customer_login_sql(QStringLiteral("X"), QStringLiteral("Y"), 0)
                    .contains(QLatin1String("(sifre0=")));
        QVERIFY(customer_login_sql(QStringLiteral("X"), QStringLiteral("Y"), 9999)
                    .contains(QLatin1String("(sifre9999=")));
        // a number outside 0-9999 would name another column ("sifre-1" is sifre minus one)
        for (const int terminal : { -1, 10000 })
            QVERIFY_THROWS_EXCEPTION(
                Failure, customer_login_sql(QStringLiteral("X"), QStringLiteral("Y"), terminal));
    }

    void versionCheck()
    {
        // The test database starts at versiyon 1.0, which matches; 1.1 must not, and 1.0 is
        // written back so later functions find a matching version.
        QVERIFY(database_version_matches(m_own.connection));
        m_db.adminSql(QStringLiteral("update ayarlar set versiyon='1.1'"));
        QVERIFY(!database_version_matches(m_own.connection));
        m_db.adminSql(QStringLiteral("update ayarlar set versiyon='1.0'"));
    }

    // The terminal number picks which password column is compared: for 120.01.001, "1234" succeeds
    // at 999 but is refused at 1, where the row holds the digest of "1111".
    void customer_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<LoginOutcome>("outcome");
        QTest::newRow("success") << "120.01.001"
                                 << "1234" << 999 << LoginOutcome::Succeeded;
        QTest::newRow("terminal 1 column") << "120.01.001"
                                           << "1111" << 1 << LoginOutcome::Succeeded;
        QTest::newRow("terminal 1, other password") << "120.01.001"
                                                    << "1234" << 1 << LoginOutcome::Refused;
        QTest::newRow("wrong password") << "120.01.001"
                                        << "9999" << 999 << LoginOutcome::Refused;
        QTest::newRow("unknown code") << "YOK"
                                      << "1234" << 999 << LoginOutcome::Refused;
        // 120.01.003 and BOSLUKLU.P, stored as ' P ' with blanks around it, are passive, while
        // KUCUK.P's lower-case 'p' and KUCUK.E's lower-case 'e' let the customer in, so the status
        // letters are compared after trimming and with case kept.
        QTest::newRow("passive") << "120.01.003"
                                 << "1234" << 999 << LoginOutcome::CustomerPassive;
        QTest::newRow("passive with blanks") << "BOSLUKLU.P"
                                             << "1234" << 999 << LoginOutcome::CustomerPassive;
        QTest::newRow("lower-case p lets in") << "KUCUK.P"
                                              << "1234" << 999 << LoginOutcome::Succeeded;
        QTest::newRow("sales rep row") << "PLS01"
                                       << "1234" << 999 << LoginOutcome::CustomerIsSalesRep;
        QTest::newRow("lower-case e lets in") << "KUCUK.E"
                                              << "1234" << 999 << LoginOutcome::Succeeded;
        // The stored digest is of lower-case 'abc', so typed "ABC" gives another digest and is
        // refused; the password is hashed as typed.
        QTest::newRow("typed upper never matches lower") << "KUCUK.SIFRE"
                                                         << "ABC" << 999 << LoginOutcome::Refused;
        // The double quotes stay part of the code that is looked up, so no row matches and the
        // outcome is Refused rather than a match on every row.
        QTest::newRow("quotes in the code") << "\" or \"1\"=\"1"
                                            << "1234" << 999 << LoginOutcome::Refused;
    }

    void customer()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, terminal);
        QFETCH(LoginOutcome, outcome);
        // The link must be chosen before the look-up: the row's own login, or 120.01.001's for
        // codes that have none.
        connectAs(code);
        QCOMPARE(customer_login(m_own.connection, m_own.session, code, password, terminal), outcome);
        const SessionState& s = m_own.session;
        if (outcome == LoginOutcome::Succeeded) {
            QCOMPARE(s.cari_kodu, code);
            // A successful customer login must leave a positive cari_artis and must not mark the
            // session as a sales representative.
            QVERIFY(s.cari_artis > 0);
            QVERIFY(!s.is_sales_rep);
        } else {
            QCOMPARE(s.cari_kodu, QString());
        }
        // only the session given is filled
        QCOMPARE(session_state().cari_kodu, QString());
        QCOMPARE(session_state().cari_artis, qint64(0));
    }

    // PLS01 and PLS02 differ in what they may see (checked in salesRep), PLS03's rights are
    // revoked, and a customer code finds no representative and is Refused.
    void salesRep_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<LoginOutcome>("outcome");
        QTest::newRow("sees all") << "PLS01"
                                  << "1234" << LoginOutcome::Succeeded;
        QTest::newRow("own customers") << "PLS02"
                                       << "1234" << LoginOutcome::Succeeded;
        QTest::newRow("revoked") << "PLS03"
                                 << "1234" << LoginOutcome::RightsRevoked;
        QTest::newRow("wrong password") << "PLS01"
                                        << "1" << LoginOutcome::Refused;
        QTest::newRow("customer code") << "120.01.001"
                                       << "1234" << LoginOutcome::Refused;
    }

    void salesRep()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(LoginOutcome, outcome);
        connectAs(code);
        // The last argument is the code with a trailing blank; on success it is kept unchanged in
        // plasiyer_giris_kodu, while dis_plasiyer_kodu and the visibility flags come out as P01
        // and E for PLS01 and as P02 and H for PLS02.
        QCOMPARE(sales_rep_login(m_own.connection, m_own.session, code, password, code + QStringLiteral(" ")),
            outcome);
        const SessionState& s = m_own.session;
        if (outcome == LoginOutcome::Succeeded) {
            QVERIFY(s.is_sales_rep);
            QCOMPARE(s.plasiyer_giris_kodu, code + QStringLiteral(" "));
            QCOMPARE(s.dis_plasiyer_kodu,
                code == QLatin1String("PLS01") ? QStringLiteral("P01") : QStringLiteral("P02"));
            QCOMPARE(s.tum_carileri_gorebilsinmi,
                code == QLatin1String("PLS01") ? QStringLiteral("E") : QStringLiteral("H"));
            QCOMPARE(s.carilerini_gorebilsinmi, QStringLiteral("E"));
            // A representative's login leaves the customer code empty.
            QCOMPARE(s.cari_kodu, QString());
        } else {
            QVERIFY(!s.is_sales_rep);
        }
        QVERIFY(!session_state().is_sales_rep);
        QCOMPARE(session_state().plasiyer_giris_kodu, QString());
    }

    void openingChecks()
    {
        // With the starting ayarlar row the checks do not stop the start-up.
        OpeningChecks c = run_opening_checks(MyConnection1());
        QVERIFY(!c.stopped);
        m_db.adminSql(QStringLiteral(
            "update ayarlar set program_acilis_mesaji='Hoş geldiniz', sistem_girisi_durduruldumu='E'"));
        c = run_opening_checks(MyConnection1());
        QVERIFY(c.stopped);
        QCOMPARE(c.program_acilis_mesaji, QStringLiteral("Hoş geldiniz"));
        QVERIFY(!c.sistem_durdurma_mesaji.isEmpty());
        // Only an upper-case 'E' stops entry; a lower-case 'e' lets the start-up go on.
        m_db.adminSql(QStringLiteral("update ayarlar set sistem_girisi_durduruldumu='e'"));
        QVERIFY(!run_opening_checks(MyConnection1()).stopped);
        // Both settings are written back so later functions start with no message and entry
        // allowed.
        m_db.adminSql(
            QStringLiteral("update ayarlar set program_acilis_mesaji='', sistem_girisi_durduruldumu='H'"));
    }

    // Only the first item under the document element's first child is read, whatever those
    // elements are named: in the second row the item under c is ignored, so ic_ip stays empty
    // instead of "Z", and missing children give empty strings.
    void serverList_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("full") << QByteArray(
            "<?xml version=\"1.0\"?><liste><sunucular><item><islem_tipi>1</islem_tipi>"
            "<ip_yenilensinmi>E</ip_yenilensinmi><dis_ip>AB</dis_ip><ic_ip>CD</ic_ip></item>"
            "<item><islem_tipi>0</islem_tipi></item></sunucular></liste>")
                              << QStringList { "1", "E", "AB", "CD" };
        QTest::newRow("other names, missing children, whitespace") << QByteArray(
            "<a>\n  <b>\n <x/><item>\n<dis_ip>AB</dis_ip></item></b><c><item><ic_ip>Z</ic_ip></item></c></a>")
                                                                   << QStringList { "", "", "AB", "" };
    }

    void serverList()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, fields);
        const ServerListItem item = parse_server_list(xml);
        QCOMPARE(QStringList({ item.islem_tipi, item.ip_yenilensinmi, item.dis_ip, item.ic_ip }), fields);
    }

    void serverListFailures()
    {
        // Text that is not XML and a document with no item both throw Failure.
        QVERIFY_THROWS_EXCEPTION(Failure, parse_server_list("bu xml değil"));
        QVERIFY_THROWS_EXCEPTION(Failure, parse_server_list("<a><b><x/></b></a>"));
        // the item must be a child of the document element's first child
        QVERIFY_THROWS_EXCEPTION(Failure, parse_server_list("<a><b/><c><item/></c></a>"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so nothing here needs a window.
QTEST_GUILESS_MAIN(TestLoginFlow)
#include "test_login_flow.moc"
