/*
 * Runs a real Connection against the test database made in initTestCase and reads session values
 * back through Query to see what the link set up. A killed session (killAndWait) makes the next
 * statement renew the link, so the same checks can be repeated on the new session. A TcpProxy
 * between client and server lets one test stall the link already open while new links still pass
 * through. The TLS tests skip when no CA file is configured for the test server.
 */
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "kill_session.h"
#include "tcp_proxy.h"
#include "test_database.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// How the link itself is set up: the pinned sql_mode (also after a reconnect), TLS checked
// against the server's CA, and the read timeout that turns a half-open link into a lost one.
class TestConnectionLink final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;

    // Builds "select <expression> as v" and returns column v of the first row, so expression is
    // any SQL expression, pasted in as written.
    static QString sessionValue(Connection& c, const QString& expression)
    {
        Query q(c);
        q.setSql(QStringLiteral("select ") + expression + QStringLiteral(" as v"));
        q.open();
        return q.text(QStringLiteral("v"));
    }

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips every test of the class, so without a server nothing below
        // runs.
        if (!m_db.create(QStringLiteral("test_connection_link"), 200))
            QSKIP("no test database server (run through scripts/test)");
    }

    void sqlModeIsPinnedOnEveryConnect()
    {
        Connection c;
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        QCOMPARE(sessionValue(c, QStringLiteral("@@session.sql_mode")), QString::fromLatin1(kSessionSqlMode));
        // double-quoted literals with backslash escapes, as every statement writes them
        QCOMPARE(sessionValue(c, QStringLiteral("\"a\\\"b\\\\c\"")), QStringLiteral("a\"b\\c"));

        // a session that drifted (or a server whose default differs) is pinned again when
        // the link is renewed
        c.run(QStringLiteral("set session sql_mode='ANSI_QUOTES,NO_BACKSLASH_ESCAPES'"));
        // The id of the killed session; the inequality below shows the query after it ran on a
        // renewed link, not on the old session.
        const unsigned long before = c.sessionId();
        killAndWait(m_db, c);
        // This query is the first statement after the kill, so it is the one that renews the link;
        // the pinned mode must replace the drifted value set above.
        QCOMPARE(sessionValue(c, QStringLiteral("@@session.sql_mode")), QString::fromLatin1(kSessionSqlMode));
        QVERIFY(c.sessionId() != before);
    }

    void encryptedWhenACaIsNamed()
    {
        if (TestDatabase::caFile().isEmpty())
            QSKIP("the test server runs without TLS (DERVANI_TEST_DB_CA not set)");
        Connection c;
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        Query q(c);
        q.setSql(QStringLiteral("show session status like 'Ssl_version'"));
        q.open();
        QVERIFY2(q.text(QStringLiteral("Value")).startsWith(QLatin1String("TLS")),
            qPrintable(q.text(QStringLiteral("Value"))));
    }

    // A fresh self-signed certificate under another subject acts as an unrelated CA: the server's
    // certificate cannot chain to it, so open must throw and leave the connection closed.
    void aServerCertificateFromAnotherCaIsRefused()
    {
        if (TestDatabase::caFile().isEmpty())
            QSKIP("the test server runs without TLS (DERVANI_TEST_DB_CA not set)");
        QTemporaryDir dir;
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-subj"), QStringLiteral("/CN=someone else"), QStringLiteral("-keyout"),
                QStringLiteral("key.pem"), QStringLiteral("-out"), QStringLiteral("ca.pem") });
        // openssl must be on the path; a failed or slow run fails the test instead of skipping it.
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);

        ConnectionSettings settings = m_db.userSettings(QStringLiteral("120.01.001"));
        settings.ssl_ca = dir.filePath(QStringLiteral("ca.pem"));
        Connection c;
        c.setSettings(settings);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, c.open());
        QVERIFY(!c.isOpen());
    }

    // A link whose peer stops answering without closing: the statement ends at the read
    // timeout in the lost-link handling, instead of waiting for ever.
    void halfOpenLinkEndsAtTheTimeout_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("read");
        QTest::newRow("read: renewed and run again")
            << QStringLiteral("select cari_kodu from cari where artis=1") << true;
        QTest::newRow("write: reported lost, not repeated")
            << QStringLiteral("update cari set unvani=unvani where artis=1") << false;
    }

    void halfOpenLinkEndsAtTheTimeout()
    {
        QFETCH(QString, sql);
        QFETCH(bool, read);
        // Forwards to the test database's port; a zero port is taken as the proxy failing to
        // listen.
        TcpProxy proxy(static_cast<quint16>(TestDatabase::port()));
        QVERIFY(proxy.port() != 0);
        ConnectionSettings settings = m_db.userSettings(QStringLiteral("120.01.001"));
        settings.port = proxy.port();
        // Both timeouts are 2 seconds, which the elapsed bounds below are set around.
        settings.read_timeout = 2;
        settings.write_timeout = 2;
        Connection c;
        c.setSettings(settings);
        c.open();
        // Proves the link works through the proxy before it is frozen.
        c.run(QStringLiteral("select 1"));
        // Made after open, so only losses after the freeze are counted.
        QSignalSpy lost(&c, &Connection::connectionLost);

        proxy.freeze(); // the open link only: a new link goes through
        QElapsedTimer t;
        t.start();
        if (read) {
            Query q(c);
            q.setSql(sql);
            q.open();
            QCOMPARE(q.text(QStringLiteral("cari_kodu")), QStringLiteral("120.01.001"));
            // The row came back after exactly one lost-link signal: the read was renewed and run
            // again.
            QCOMPARE(lost.count(), 1);
        } else {
            try {
                c.run(sql);
                QFAIL("a write on a dead link must not report success");
            } catch (const DatabaseError& e) {
                QCOMPARE(
                    e.message(), QStringLiteral("SQL Error: Lost connection to MySQL server during query"));
            }
        }
        const qint64 elapsed = t.elapsed();
        // At least 1500 ms shows the statement waited for the read timeout rather than failing at
        // once; under 20000 shows it did not hang.
        QVERIFY2(elapsed >= 1500, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < 20000, qPrintable(QString::number(elapsed)));
        // A read opens a second link through the proxy for its renewal; a write opens none.
        QCOMPARE(proxy.acceptedLinks(), read ? 2 : 1);
    }
};

QTEST_GUILESS_MAIN(TestConnectionLink)
#include "test_connection_link.moc"
