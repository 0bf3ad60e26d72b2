#include "cut_proxy.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/transaction.h"
#include "kill_session.h"
#include "test_database.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// Transactions on the one connection against the real server: all or nothing, and a lost
// link is never healed behind an open transaction's back.
class TestTransaction final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;

    int rowCount() { return m_db.clientSql(QStringLiteral("select count(*) from deneme_islem")).toInt(); }

    void insert(Connection& c, int v)
    {
        Query q(c);
        q.setSql(QStringLiteral("insert into deneme_islem(v) values(%1)").arg(v));
        q.execSql();
    }

    void open(Connection& c)
    {
        c.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        c.open();
    }

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_transaction")))
            QSKIP("no test database server (run through scripts/test)");
        // a table of the test's own in the client schema, written by the customer login
        m_db.clientSql(
            QStringLiteral("create table deneme_islem (artis int auto_increment primary key, v int not null);"
                           "grant select, insert on deneme_islem to ")
            + m_db.customerRole());
    }

    void init() { m_db.clientSql(QStringLiteral("delete from deneme_islem")); }

    void commitKeepsEveryStatement()
    {
        Connection c;
        open(c);
        {
            Transaction t(c);
            QVERIFY(c.inTransaction());
            insert(c, 1);
            insert(c, 2);
            // not visible outside before the commit
            QCOMPARE(rowCount(), 0);
            t.commit();
        }
        QVERIFY(!c.inTransaction());
        QCOMPARE(rowCount(), 2);
    }

    // A server error between the statements: the ones before it are rolled back as the
    // transaction leaves scope, and the connection goes on as usual.
    void failureRollsBackWhatCameBefore()
    {
        Connection c;
        open(c);
        try {
            Transaction t(c);
            insert(c, 1);
            Query q(c);
            q.setSql(QStringLiteral("insert into deneme_islem(yok) values(2)"));
            q.execSql();
            t.commit();
            QFAIL("the bad insert went through");
        } catch (const DatabaseError& e) {
            QVERIFY(!e.isConnectionLoss());
        }
        QVERIFY(!c.inTransaction());
        QCOMPARE(rowCount(), 0);
        insert(c, 3);
        QCOMPARE(rowCount(), 1);
    }

    void nestedTransactionIsRefused()
    {
        Connection c;
        open(c);
        Transaction t(c);
        QVERIFY_THROWS_EXCEPTION(Failure, Transaction { c });
        QVERIFY(c.inTransaction());
    }

    // The link dies inside a transaction: the next statement, read or write, fails with the
    // loss instead of running on a new link outside the transaction; the insert before it is
    // gone with the session. Outside the transaction the link heals as usual.
    void lossInsideTransactionIsNotHealed_data()
    {
        QTest::addColumn<QString>("next");
        QTest::newRow("read") << QStringLiteral("select count(*) n from deneme_islem");
        QTest::newRow("write") << QStringLiteral("insert into deneme_islem(v) values(2)");
    }

    void lossInsideTransactionIsNotHealed()
    {
        QFETCH(QString, next);
        Connection c;
        open(c);
        QSignalSpy lost(&c, &Connection::connectionLost);
        {
            Transaction t(c);
            insert(c, 1);
            killAndWait(m_db, c);
            Query q(c);
            q.setSql(next);
            try {
                if (next.startsWith(QLatin1String("select")))
                    q.open();
                else
                    q.execSql();
                QFAIL("the statement ran after the transaction's link was lost");
            } catch (const DatabaseError& e) {
                QVERIFY(e.isConnectionLoss());
            }
            QVERIFY(!c.inTransaction());
            QCOMPARE(lost.count(), 0);
        }
        QCOMPARE(rowCount(), 0);

        insert(c, 3);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(rowCount(), 1);
    }

    // A commit cut on its way to the server, or after the server ran it: the client sees a
    // loss in both cases, and only the server knows which it was.
    void commitLostOnTheWay_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("before the server ran it") << int(CutProxy::Cut::BeforeExecution) << 0;
        QTest::newRow("after the server ran it") << int(CutProxy::Cut::AfterExecution) << 2;
    }

    void commitLostOnTheWay()
    {
        QFETCH(int, cut);
        QFETCH(int, rowsAfter);
        CutProxy proxy(TestDatabase::port());
        Connection c;
        ConnectionSettings s = m_db.userSettings(QStringLiteral("120.01.001"));
        s.port = proxy.port();
        s.ssl_ca.clear(); // the proxy follows plain links only
        c.setSettings(s);
        c.open();
        {
            Transaction t(c);
            insert(c, 1);
            insert(c, 2);
            proxy.arm(1, static_cast<CutProxy::Cut>(cut));
            try {
                t.commit();
                QFAIL("the commit reported success");
            } catch (const DatabaseError& e) {
                QVERIFY(e.isConnectionLoss());
            }
            QVERIFY(proxy.fired());
            QCOMPARE(proxy.commandsSeen(), 1);
        }
        QVERIFY(!c.inTransaction());
        QElapsedTimer waited;
        waited.start();
        while (rowCount() != rowsAfter && waited.elapsed() < 5000)
            QTest::qWait(20);
        QCOMPARE(rowCount(), rowsAfter);

        // the next statement goes through a new link of the proxy
        proxy.disarm();
        Query q(c);
        q.setSql(QStringLiteral("select count(*) n from deneme_islem"));
        q.open();
        QCOMPARE(q.integer(QStringLiteral("n")), qint64(rowsAfter));
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "test_transaction.moc"
