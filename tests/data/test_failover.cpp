#include "data/connection.h"
#include "data/data_module.h"
#include "data/failure.h"
#include "data/query.h"
#include "kill_session.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QSignalSpy>
#include <QTest>
#include <thread>

// Local failover against the real server: the session is killed from a second connection
// and the next operations must heal it without repeating a write whose fate is unknown.
class TestFailover final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;

    int rowCount() { return m_db.clientSql(QStringLiteral("select count(*) from deneme_yaz")).toInt(); }

    // Kills the session from another thread while a statement runs on it.
    std::thread killLater(Connection& victim, int delayMs)
    {
        const ConnectionSettings admin = adminSettingsForNodeOf(m_db, victim);
        const unsigned long sessionId = victim.sessionId();
        return std::thread([admin, sessionId, delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            Connection c;
            c.setSettings(admin);
            c.open();
            c.run(QStringLiteral("kill %1").arg(sessionId));
        });
    }

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_failover")))
            QSKIP("no test database server (run through scripts/test)");
        // a table of the test's own in the client schema, written by the customer login
        m_db.clientSql(QStringLiteral("create table deneme_yaz (artis int auto_increment primary key, v int);"
                                      "grant select, insert on deneme_yaz to ")
            + m_db.customerRole());
    }

    void init() { m_db.clientSql(QStringLiteral("delete from deneme_yaz")); }

    void readIsRetriedAfterKill()
    {
        Connection c;
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        QSignalSpy lost(&c, &Connection::connectionLost);
        QSignalSpy connected(&c, &Connection::afterConnect);
        const unsigned long before = c.sessionId();
        killAndWait(m_db, c);

        Query q(c);
        q.setSql(QStringLiteral("select cari_kodu from cari where artis=1"));
        q.open();
        QCOMPARE(q.text(QStringLiteral("cari_kodu")), QStringLiteral("120.01.001"));
        QCOMPARE(lost.count(), 1);
        QCOMPARE(connected.count(), 1);
        QVERIFY(c.sessionId() != before);
    }

    void writeOnDeadLinkRunsExactlyOnce()
    {
        Connection c;
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        QSignalSpy lost(&c, &Connection::connectionLost);
        QSignalSpy connected(&c, &Connection::afterConnect);
        killAndWait(m_db, c);

        Query q(c);
        q.setSql(QStringLiteral("insert into deneme_yaz(v) values(1)"));
        QCOMPARE(q.execSql(), quint64(1));
        QCOMPARE(rowCount(), 1);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(connected.count(), 1);
    }

    void readLostDuringQueryIsRetried()
    {
        Connection c;
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        QSignalSpy lost(&c, &Connection::connectionLost);
        QSignalSpy connected(&c, &Connection::afterConnect);
        std::thread killer = killLater(c, 300);
        Query q(c);
        q.setSql(QStringLiteral("select sleep(1) s, 7 yedi"));
        q.open();
        killer.join();
        QCOMPARE(q.integer(QStringLiteral("yedi")), 7);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(connected.count(), 1);
    }

    // Reads sent together are reads: lost while they ran, they run again on a new link, on
    // which several statements per request are allowed again only for the batch.
    void batchLostDuringQueryIsRetried()
    {
        Connection c;
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        QSignalSpy lost(&c, &Connection::connectionLost);
        std::thread killer = killLater(c, 300);
        const auto results = c.runBatch({ QStringLiteral("select 1 bir"),
            QStringLiteral("select sleep(1) s, 7 yedi"), QStringLiteral("call pr_cari_ac(1)") });
        killer.join();
        QCOMPARE(lost.count(), 1);
        QCOMPARE(results.size(), size_t(3));
        QCOMPARE(results[1]->text(0, results[1]->columnIndex(QStringLiteral("yedi"))), QStringLiteral("7"));
        QCOMPARE(results[2]->rowCount(), 1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, c.run(QStringLiteral("select 1; select 2")));
    }

    // The insert may or may not have been applied when the link broke: it must not be run
    // again; the failure reaches the caller in the form the handler recognises.
    void writeLostDuringQueryIsNotRepeated()
    {
        Connection c;
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        QSignalSpy lost(&c, &Connection::connectionLost);
        std::thread killer = killLater(c, 300);
        Query q(c);
        q.setSql(QStringLiteral("insert into deneme_yaz(v) select 2 from (select sleep(1.5) s) x"));
        bool failed = false;
        try {
            q.execSql();
        } catch (const DatabaseError& e) {
            failed = true;
            QVERIFY(e.isConnectionLoss());
            QCOMPARE(e.message(), QStringLiteral("SQL Error: Lost connection to MySQL server during query"));
        }
        killer.join();
        QVERIFY(failed);
        QCOMPARE(lost.count(), 0);
        QVERIFY(rowCount() <= 1);
        const int afterFailure = rowCount();

        // the next statement heals the link and runs once
        q.setSql(QStringLiteral("insert into deneme_yaz(v) values(3)"));
        QCOMPARE(q.execSql(), quint64(1));
        QCOMPARE(lost.count(), 1);
        QCOMPARE(rowCount(), afterFailure + 1);
    }

    void serverErrorIsNotRetried()
    {
        Connection c;
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        QSignalSpy lost(&c, &Connection::connectionLost);
        Query q(c);
        q.setSql(QStringLiteral("insert into deneme_yaz(yok) values(1)"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.execSql());
        QCOMPARE(lost.count(), 0);
        QCOMPARE(rowCount(), 0);
    }

    // The data module's connection reports a lost link that it heals and the connect after
    // it, in that order: the main window's timers follow them.
    void healedLinkIsReported()
    {
        QStringList calls;
        Connection& c = MyConnection1();
        QObject watcher;
        connect(&c, &Connection::connectionLost, &watcher, [&calls] { calls << QStringLiteral("lost"); });
        connect(&c, &Connection::afterConnect, &watcher, [&calls] { calls << QStringLiteral("connected"); });
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        QCOMPARE(calls, QStringList({ QStringLiteral("connected") }));
        calls.clear();
        killAndWait(m_db, c);
        Query q(c);
        q.setSql(QStringLiteral("select 1 a"));
        q.open();
        QCOMPARE(calls, QStringList({ QStringLiteral("lost"), QStringLiteral("connected") }));
        c.close();
        reset_session_state();
    }

    void refusedConnectsCarryTheirForms()
    {
        Connection c;
        ConnectionSettings s = m_db.userSettings(QStringLiteral("120.01.001"));
        s.password = QStringLiteral("yanlis");
        c.setSettings(s);
        try {
            c.open();
            QFAIL("connected with a wrong password");
        } catch (const DatabaseError& e) {
            QVERIFY2(
                e.message().startsWith(QLatin1String("Access denied for user")), qPrintable(e.message()));
        }
        s = m_db.userSettings(QStringLiteral("120.01.001"));
        s.port = 1; // nothing listens there
        c.setSettings(s);
        try {
            c.open();
            QFAIL("connected to a closed port");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.message(), QStringLiteral("Can't connect to MySQL server on '127.0.0.1' (10061)"));
            QVERIFY(e.isConnectionLoss());
        }
    }
};

QTEST_GUILESS_MAIN(TestFailover)
#include "test_failover.moc"
