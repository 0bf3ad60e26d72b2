#include "data/conflict_retry.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/transaction.h"
#include "test_database.h"

#include <QElapsedTimer>
#include <QTest>
#include <thread>

// A real conflict on the server, and the transaction run again by run_with_conflict_retry:
// its writes land once. On one server the conflict is a deadlock whose victim is the
// transaction under test; against a Galera cluster (DERVANI_TEST_CLUSTER_NODES, two nodes'
// client ports, set by scripts/test) it is a certification conflict with a transaction
// committed on another node.
class TestConflictRetryServer final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;

    void open(Connection& c, unsigned int port = 0)
    {
        ConnectionSettings s = m_db.userSettings(QStringLiteral("120.01.001"));
        if (port)
            s.port = port;
        c.setSettings(s);
        c.open();
    }

    QString value(int id)
    {
        return m_db.clientSql(QStringLiteral("select v from deneme_cakisma where id=%1").arg(id));
    }

    // The transaction under test: both rows one up, and one row of its own in the log.
    // `between` runs in the first run only, after the first row was written.
    void work(Connection& c, int& runs, const std::function<void()>& between)
    {
        ++runs;
        Transaction t(c);
        c.run(QStringLiteral("update deneme_cakisma set v=v+1 where id=1"));
        if (runs == 1)
            between();
        c.run(QStringLiteral("update deneme_cakisma set v=v+1 where id=2"));
        c.run(QStringLiteral("insert into deneme_cakisma_kayit(v) values(1)"));
        t.commit();
    }

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_conflict_retry_server")))
            QSKIP("no test database server (run through scripts/test)");
        m_db.clientSql(QStringLiteral(
            "create table deneme_cakisma (id int primary key, v int not null);"
            "create table deneme_cakisma_kayit (artis int auto_increment primary key, v int not null);"
            "grant select, update on deneme_cakisma to %1;"
            "grant select, insert on deneme_cakisma_kayit to %1")
                           .arg(m_db.customerRole()));
    }

    void init()
    {
        m_db.clientSql(QStringLiteral("delete from deneme_cakisma_kayit; delete from deneme_cakisma;"
                                      "insert into deneme_cakisma(id, v) select seq, 0 from seq_1_to_101"));
    }

    // One server: another transaction that changed many rows waits for row 1, held by the
    // transaction under test, which then waits for row 2, held by the other: InnoDB ends the
    // smaller one, the one under test, with 1213 and rolls it back whole.
    void deadlockVictimRunsAgain()
    {
        if (!qEnvironmentVariableIsEmpty("DERVANI_TEST_CLUSTER_NODES"))
            QSKIP("a deadlock across nodes is a certification conflict: clusterConflictRunsAgain");
        Connection a;
        open(a);
        Connection b;
        open(b);
        std::thread other;
        int runs = 0;
        run_with_conflict_retry([&] {
            work(a, runs, [&] {
                other = std::thread([&b] {
                    Transaction t(b);
                    b.run(QStringLiteral("update deneme_cakisma set v=v+10 where id between 2 and 101"));
                    b.run(QStringLiteral("update deneme_cakisma set v=v+10 where id=1"));
                    t.commit();
                });
                // until the other transaction holds row 2 and waits for row 1
                QElapsedTimer waited;
                waited.start();
                while (
                    m_db.adminSql(QStringLiteral("select count(*) from information_schema.innodb_lock_waits"))
                        == "0"
                    && waited.elapsed() < 10000)
                    QTest::qWait(20);
            });
        });
        other.join();
        QCOMPARE(runs, 2);
        QCOMPARE(value(1), QStringLiteral("11"));
        QCOMPARE(value(2), QStringLiteral("11"));
        QCOMPARE(
            m_db.clientSql(QStringLiteral("select count(*) from deneme_cakisma_kayit")), QStringLiteral("1"));
    }

    // A cluster: a transaction on another node changes row 1 and commits first; the node of the
    // transaction under test refuses it (1213) and it runs again.
    void clusterConflictRunsAgain()
    {
        const QStringList nodes
            = qEnvironmentVariable("DERVANI_TEST_CLUSTER_NODES").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (nodes.size() < 2)
            QSKIP("not against a cluster (DERVANI_TEST_CLUSTER=1 scripts/test)");
        Connection a;
        open(a, nodes.at(0).toUInt());
        Connection b;
        open(b, nodes.at(1).toUInt());
        int runs = 0;
        run_with_conflict_retry([&] {
            work(a, runs, [&] {
                Transaction t(b);
                b.run(QStringLiteral("update deneme_cakisma set v=v+10 where id=1"));
                t.commit();
            });
        });
        QCOMPARE(runs, 2);
        QCOMPARE(value(1), QStringLiteral("11"));
        QCOMPARE(value(2), QStringLiteral("1"));
        QCOMPARE(
            m_db.clientSql(QStringLiteral("select count(*) from deneme_cakisma_kayit")), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestConflictRetryServer)
#include "test_conflict_retry_server.moc"
