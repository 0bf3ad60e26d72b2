/*
 * Checks how deployment settings and the enciphered session address become ConnectionSettings, how
 * login_secret binds its inputs, and what connect_to_server returns for each kind of account.
 * Values are enciphered here with the same AES key text the code under test deciphers with, so
 * round trips compare plain text. init resets the shared session state before each test, because
 * several tests set its program folder and address cipher. connectToServer writes a settings file
 * into a temporary folder, points the session at it, logs in through MyConnection1, then kills the
 * session to check that reconnects reuse the password that worked.
 */
#include "data/ciphers.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/deployment_defaults.h"
#include "data/failure.h"
#include "data/login_secret.h"
#include "data/query.h"
#include "kill_session.h"
#include "platform/ini_file.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A folder with no settings file yields the deployment defaults, so this is the key text used when
// nothing overrides it.
QString aesKeyText()
{
    return decipher_aes_key_text(read_deployment_settings(QStringLiteral("/nonexistent/")));
}

// Plain text to cipher bytes, AES-encrypted to hex with the default key type: the form the
// settings file and the session hold.
QString encipher(const QString& plain)
{
    return aes_encrypt_hex(toCipherBytes(plain), aesKeyText(), deployment_defaults::aes_key_type);
}

} // namespace

// Lets LoginConnection be a column type of QTest data tables.
Q_DECLARE_METATYPE(LoginConnection)

class TestCredentials final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Returns instead of skipping, so the tests that need no server still run; connectToServer
        // checks for a server itself.
        if (!m_db.create(QStringLiteral("test_credentials")))
            return;
        // sifre1 and sifre999 hold different digests; the connect rows show each password is
        // accepted only on the terminal whose column holds it.
        m_db.adminSql(QStringLiteral("insert into cari(cari_kodu,unvani,sifre1,sifre999) "
                                     "values('KIMLIK.T1','İki terminalli',md5('1111'),md5('5678'))"));
        m_db.addLogin(QStringLiteral("KIMLIK.T1"));
        // An old server: an account with the deployment's password, which nothing changes
        // (the reconciliation of test databases is off).
        m_db.adminSql(QStringLiteral(
            "insert into cari(cari_kodu,unvani,sifre999) values('ESKI.KIMLIK','Eski sunucu',md5('4321'));"
            "create or replace user 'ESKI.KIMLIK'@'%' identified by '%1';"
            "grant %2 to 'ESKI.KIMLIK'@'%'; set default role %2 for "
            "'ESKI.KIMLIK'@'%'")
                          .arg(TestDatabase::appPassword(), m_db.customerRole()));
    }

    // Clears program_folder and server_address_cipher left by an earlier test, so
    // emptyAddressFails really sees an empty address.
    void init() { reset_session_state(); }

    void splitServerAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host") << "db.ornek.com.tr"
                              << "db.ornek.com.tr" << 0;
        QTest::newRow("host and port") << "127.0.0.1:8081"
                                       << "127.0.0.1" << 8081;
        // A port that is not a number leaves the whole text as the host with port 0.
        QTest::newRow("bad port kept") << "host:abc"
                                       << "host:abc" << 0;
        // Brackets are removed when an IPv6 host carries a port; a bare IPv6 host is not split at
        // its colons.
        QTest::newRow("ipv6 with port") << "[::1]:8081"
                                        << "::1" << 8081;
        QTest::newRow("ipv6 bare") << "::1"
                                   << "::1" << 0;
    }

    void splitServerAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QFETCH(int, port);
        const ServerAddress a = split_server_address(address);
        QCOMPARE(a.host, host);
        QCOMPARE(a.portal_port, port);
    }

    // With no settings file: database dervandb, terminal 999, port 3306; the 8081 of the address
    // is dropped from the host and is not the database port.
    void defaultsDecipherToTheDeployment()
    {
        const DeploymentSettings s = read_deployment_settings(QStringLiteral("/nonexistent/"));
        const ConnectionSettings c = connection_settings_for(
            QStringLiteral("120.01.001"), encipher(QStringLiteral("db.ornek:8081")), s);
        QCOMPARE(c.database, QStringLiteral("dervandb"));
        QCOMPARE(c.password, TestDatabase::appPassword());
        QCOMPARE(c.user, QStringLiteral("120.01.001"));
        QCOMPARE(c.host, QStringLiteral("db.ornek"));
        QCOMPARE(c.port, 3306u);
        QCOMPARE(s.terminal_no, 999);
    }

    // Keys written under the kurulum section override the defaults; the trailing slash of the
    // config server address is removed when read.
    void settingsFileOverrides()
    {
        QTemporaryDir dir;
        IniFile ini(settings_file_path(dir.path()));
        ini.writeString(
            QStringLiteral("kurulum"), QStringLiteral("veritabani"), encipher(QStringLiteral("baska_db")));
        ini.writeInteger(QStringLiteral("kurulum"), QStringLiteral("mysql_port"), 3307);
        ini.writeInteger(QStringLiteral("kurulum"), QStringLiteral("terminal_no"), 2);
        ini.writeString(QStringLiteral("kurulum"), QStringLiteral("ayar_sunucusu"),
            QStringLiteral("http://127.0.0.1:9000/"));
        const DeploymentSettings s = read_deployment_settings(dir.path());
        QCOMPARE(s.mysql_port, 3307u);
        QCOMPARE(s.terminal_no, 2);
        QCOMPARE(s.config_server, QStringLiteral("http://127.0.0.1:9000"));
        const ConnectionSettings c
            = connection_settings_for(QStringLiteral("X"), encipher(QStringLiteral("h")), s);
        QCOMPARE(c.database, QStringLiteral("baska_db"));
        QCOMPARE(c.port, 3307u);
    }

    // The deciphered address is trimmed of surrounding spaces and keeps its port.
    void decipherServerHostReadsTheSession()
    {
        session_state().program_folder = QStringLiteral("/nonexistent/");
        session_state().server_address_cipher = encipher(QStringLiteral("  127.0.0.1:8081 "));
        QCOMPARE(decipher_server_host(session_state()), QStringLiteral("127.0.0.1:8081"));
        session_state().server_address_cipher = encipher(QStringLiteral("portal.ornek.com.tr"));
        QCOMPARE(decipher_server_host(session_state()), QStringLiteral("portal.ornek.com.tr"));
    }

    // After the reset no address cipher is set, so deciphering throws Failure.
    void emptyAddressFails()
    {
        session_state().program_folder = QStringLiteral("/nonexistent/");
        QVERIFY_THROWS_EXCEPTION(Failure, decipher_server_host(session_state()));
    }

    void ownerSecret_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("secret");
        // HMAC-SHA256 over "digest:terminal:code", computed apart (Python's hmac module)
        QTest::newRow("customer") << "Dv2026kS9qzT"
                                  << "120.01.001" << 999 << "1234"
                                  << "02000e92886edffa30439160e0428d70e806cc6764c85adf478fe2d3471db79c";
        QTest::newRow("representative") << "Dv2026kS9qzT"
                                        << "PLS01" << kSalesRepTerminal << "1234"
                                        << "1a87a287240855d3ac3f714339d2553b72faa343998a457c60ff8d41a3ab7754";
        QTest::newRow("Turkish letters")
            << "Dv2026kS9qzT"
            << "120.ÇŞ" << 1 << "ĞÜ12"
            << "b46529273fea84e616296cbbc1bf1454d8be5c2b3eab3df1f9ce19adca507bbe";
        // SHA-256 works on 64-byte blocks, so a 70-character key is first hashed, as HMAC requires
        // for long keys.
        QTest::newRow("key longer than a block")
            << QString(70, u'k') << "X" << 0 << "1"
            << "b16388775931333959f0c6f9cc52253c4df620effc7c7de1cdb7dc00fa86be84";
    }

    void ownerSecret()
    {
        QFETCH(QString, key);
        QFETCH(QString, code);
        QFETCH(int, terminal);
        QFETCH(QString, password);
        QFETCH(QString, secret);
        QCOMPARE(login_secret(key, code, terminal, password), secret);
        // The same secret must come from the password and from its upper-cased digest, so the
        // digest's letter case does not change the result.
        QCOMPARE(login_secret_from_digest(key, code, terminal, password_digest(password).toUpper()), secret);
    }

    // Changing any one of key, code, terminal or password changes the secret.
    void ownerSecretBindsEveryPart()
    {
        const QString base = login_secret(QStringLiteral("K"), QStringLiteral("A"), 1, QStringLiteral("P"));
        QVERIFY(login_secret(QStringLiteral("K2"), QStringLiteral("A"), 1, QStringLiteral("P")) != base);
        QVERIFY(login_secret(QStringLiteral("K"), QStringLiteral("B"), 1, QStringLiteral("P")) != base);
        QVERIFY(login_secret(QStringLiteral("K"), QStringLiteral("A"), 2, QStringLiteral("P")) != base);
        QVERIFY(login_secret(QStringLiteral("K"), QStringLiteral("A"), 1, QStringLiteral("Q")) != base);
        // "1:A" and "11:" cannot be told apart only if the parts could run into each other
        QVERIFY(login_secret(QStringLiteral("K"), QStringLiteral("1:A"), 1, QStringLiteral("P"))
            != login_secret(QStringLiteral("K"), QStringLiteral("A"), 11, QStringLiteral("P")));
    }

    // The login path: the settings file names the database and port, the session holds the
    // enciphered address (with a portal port that the database connection must not use).
    void connectToServer_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("salesRep");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<LoginConnection>("outcome");
        QTest::addColumn<bool>("sharedPassword"); // opened with the deployment's password
        QTest::newRow("customer") << "120.01.002"
                                  << "1234" << false << 999 << LoginConnection::Opened << false;
        QTest::newRow("customer, terminal 1") << "KIMLIK.T1"
                                              << "1111" << false << 1 << LoginConnection::Opened << false;
        QTest::newRow("terminal 1's password on 999")
            << "KIMLIK.T1"
            << "1111" << false << 999 << LoginConnection::Refused << false;
        QTest::newRow("terminal 999's password on 1")
            << "KIMLIK.T1"
            << "5678" << false << 1 << LoginConnection::Refused << false;
        QTest::newRow("wrong password") << "120.01.002"
                                        << "9999" << false << 999 << LoginConnection::Refused << false;
        QTest::newRow("unknown code") << "YOK.YOK"
                                      << "1234" << false << 999 << LoginConnection::Refused << false;
        QTest::newRow("representative") << "PLS02"
                                        << "1234" << true << 999 << LoginConnection::Opened << false;
        QTest::newRow("representative as a customer")
            << "PLS01"
            << "1234" << false << 999 << LoginConnection::Opened << false;
        QTest::newRow("customer as a representative")
            << "120.01.002"
            << "1234" << true << 999 << LoginConnection::Refused << false;
        QTest::newRow("stopped customer") << "120.01.003"
                                          << "1234" << false << 999 << LoginConnection::Locked << false;
        QTest::newRow("stopped customer, wrong password")
            << "120.01.003"
            << "1" << false << 999 << LoginConnection::Refused << false;
        QTest::newRow("rights taken") << "PLS03"
                                      << "1234" << true << 999 << LoginConnection::Locked << false;
        // a server that still gives every account the deployment's password: the look-up of the
        // login statement judges the password there
        QTest::newRow("old server") << "ESKI.KIMLIK"
                                    << "4321" << false << 999 << LoginConnection::Opened << true;
        QTest::newRow("old server, wrong password") << "ESKI.KIMLIK"
                                                    << "1" << false << 999 << LoginConnection::Opened << true;
    }

    void connectToServer()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, salesRep);
        QFETCH(int, terminal);
        QFETCH(LoginConnection, outcome);
        QFETCH(bool, sharedPassword);
        // Checked per row rather than in initTestCase, so the tests above run without a server.
        if (!TestDatabase::available())
            QSKIP("no test database server (run through scripts/test)");
        // Rewrites the settings file and session for this row's terminal before connecting.
        useTestDatabase(terminal);

        QCOMPARE(connect_to_server(MyConnection1(), session_state(), { code, password, salesRep, terminal }),
            outcome);
        // Only Opened leaves the link open; Refused and Locked leave it closed.
        QCOMPARE(MyConnection1().isOpen(), outcome == LoginConnection::Opened);
        if (outcome != LoginConnection::Opened)
            return;
        Query q(MyConnection1());
        q.setSql(QStringLiteral("select database() db, current_user() u"));
        q.open();
        QCOMPARE(q.text(QStringLiteral("db")), m_db.name());
        // The server account is the login code itself, at any host.
        QCOMPARE(q.text(QStringLiteral("u")), code + QStringLiteral("@%"));
        // the connection keeps what worked: its reconnects log in the same way
        const QString secret = login_secret(
            TestDatabase::appPassword(), code, salesRep ? kSalesRepTerminal : terminal, password);
        QCOMPARE(MyConnection1().settings().password, sharedPassword ? TestDatabase::appPassword() : secret);
        const unsigned long first = MyConnection1().sessionId();
        // Kills the session so the next query reconnects with the stored settings.
        killAndWait(m_db, MyConnection1());
        q.setSql(QStringLiteral("select current_user() u"));
        q.open();
        QCOMPARE(q.text(QStringLiteral("u")), code + QStringLiteral("@%"));
        QVERIFY(MyConnection1().sessionId() != first);

        // a second connect replaces the first link
        const unsigned long second = MyConnection1().sessionId();
        // Connecting again gives the same outcome on a new session.
        QCOMPARE(connect_to_server(MyConnection1(), session_state(), { code, password, salesRep, terminal }),
            outcome);
        QVERIFY(MyConnection1().sessionId() != second);
        MyConnection1().close();
    }

private:
    // The session address's port 1 would not reach the database, so an Opened outcome shows the
    // port comes from mysql_port in the file. The CA is written only when the test server uses
    // TLS.
    void useTestDatabase(int terminal)
    {
        IniFile ini(settings_file_path(m_dir.path()));
        ini.writeString(QStringLiteral("kurulum"), QStringLiteral("veritabani"), encipher(m_db.name()));
        ini.writeInteger(
            QStringLiteral("kurulum"), QStringLiteral("mysql_port"), static_cast<int>(TestDatabase::port()));
        ini.writeInteger(QStringLiteral("kurulum"), QStringLiteral("terminal_no"), terminal);
        if (!TestDatabase::caFile().isEmpty())
            ini.writeString(
                QStringLiteral("kurulum"), QStringLiteral("mysql_ssl_ca"), TestDatabase::caFile());
        session_state().program_folder = m_dir.path() + QLatin1Char('/');
        session_state().server_address_cipher = encipher(QStringLiteral("127.0.0.1:1"));
    }

    TestDatabase m_db;
    // Lives for the whole test case; each row overwrites the same settings file.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestCredentials)
#include "test_credentials.moc"
