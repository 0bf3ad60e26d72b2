#include "session/session_state.h"
#include "data/ciphers.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/deployment_defaults.h"
#include "data/failure.h"
#include "data/query.h"
#include "platform/ini_file.h"
#include "test_database.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QString aesKeyText()
{
    return decipher_aes_key_text(read_deployment_settings(QStringLiteral("/nonexistent/")));
}

QString encipher(const QString& plain)
{
    return aes_encrypt_hex(toCipherBytes(plain), aesKeyText(), deployment_defaults::aes_key_type);
}

} // namespace

class TestCredentials final : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_session_state(); }

    void splitServerAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host") << "db.ornek.com.tr" << "db.ornek.com.tr" << 0;
        QTest::newRow("host and port") << "127.0.0.1:8081" << "127.0.0.1" << 8081;
        QTest::newRow("bad port kept") << "host:abc" << "host:abc" << 0;
        QTest::newRow("ipv6 with port") << "[::1]:8081" << "::1" << 8081;
        QTest::newRow("ipv6 bare") << "::1" << "::1" << 0;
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

    void defaultsDecipherToTheDeployment()
    {
        const DeploymentSettings s = read_deployment_settings(QStringLiteral("/nonexistent/"));
        const ConnectionSettings c = connection_settings_for(QStringLiteral("120.01.001"), encipher(QStringLiteral("db.ornek:8081")), s);
        QCOMPARE(c.database, QStringLiteral("dervandb"));
        QCOMPARE(c.password, TestDatabase::appPassword());
        QCOMPARE(c.user, QStringLiteral("120.01.001"));
        QCOMPARE(c.host, QStringLiteral("db.ornek"));
        QCOMPARE(c.port, 3306u);
        QCOMPARE(s.terminal_no, 999);
    }

    void settingsFileOverrides()
    {
        QTemporaryDir dir;
        IniFile ini(settings_file_path(dir.path()));
        ini.writeString(QStringLiteral("kurulum"), QStringLiteral("veritabani"), encipher(QStringLiteral("baska_db")));
        ini.writeInteger(QStringLiteral("kurulum"), QStringLiteral("mysql_port"), 3307);
        ini.writeInteger(QStringLiteral("kurulum"), QStringLiteral("terminal_no"), 2);
        ini.writeString(QStringLiteral("kurulum"), QStringLiteral("ayar_sunucusu"), QStringLiteral("http://127.0.0.1:9000/"));
        const DeploymentSettings s = read_deployment_settings(dir.path());
        QCOMPARE(s.mysql_port, 3307u);
        QCOMPARE(s.terminal_no, 2);
        QCOMPARE(s.config_server, QStringLiteral("http://127.0.0.1:9000"));
        const ConnectionSettings c = connection_settings_for(QStringLiteral("X"), encipher(QStringLiteral("h")), s);
        QCOMPARE(c.database, QStringLiteral("baska_db"));
        QCOMPARE(c.port, 3307u);
    }

    void decipherServerHostReadsTheSession()
    {
        session_state().program_folder = QStringLiteral("/nonexistent/");
        session_state().server_address_cipher = encipher(QStringLiteral("  127.0.0.1:8081 "));
        QCOMPARE(decipher_server_host(), QStringLiteral("127.0.0.1:8081"));
        session_state().server_address_cipher = encipher(QStringLiteral("portal.ornek.com.tr"));
        QCOMPARE(decipher_server_host(), QStringLiteral("portal.ornek.com.tr"));
    }

    void emptyAddressFails()
    {
        session_state().program_folder = QStringLiteral("/nonexistent/");
        QVERIFY_THROWS_EXCEPTION(Failure, decipher_server_host());
    }

    // The login path: the settings file names the database and port, the session holds the
    // enciphered address (with a portal port that the database connection must not use).
    void connectToServerOpensMyConnection1()
    {
        TestDatabase db;
        if (!db.create(QStringLiteral("test_credentials")))
            QSKIP("no test database server (run through scripts/test)");
        QTemporaryDir dir;
        IniFile ini(settings_file_path(dir.path()));
        ini.writeString(QStringLiteral("kurulum"), QStringLiteral("veritabani"), encipher(db.name()));
        ini.writeInteger(QStringLiteral("kurulum"), QStringLiteral("mysql_port"), static_cast<int>(TestDatabase::port()));
        session_state().program_folder = dir.path() + QLatin1Char('/');
        session_state().server_address_cipher = encipher(QStringLiteral("127.0.0.1:1"));

        connect_to_server(QStringLiteral("120.01.002"));
        Query q(MyConnection1());
        q.setSql(QStringLiteral("select database() db, current_user() u"));
        q.open();
        QCOMPARE(q.text(QStringLiteral("db")), db.name());
        QVERIFY(q.text(QStringLiteral("u")).startsWith(QLatin1String("120.01.002@")));

        // a second connect replaces the first link
        const unsigned long first = MyConnection1().sessionId();
        connect_to_server(QStringLiteral("120.01.001"));
        QVERIFY(MyConnection1().sessionId() != first);
        MyConnection1().close();
    }
};

QTEST_GUILESS_MAIN(TestCredentials)
#include "test_credentials.moc"
