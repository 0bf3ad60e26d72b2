#include "data/conflict_retry.h"
#include "data/failure.h"

#include <QTest>
#include <optional>

// Which failures run a transaction again, and how often.
class TestConflictRetry final : public QObject
{
    Q_OBJECT

private slots:
    void rule_data()
    {
        QTest::addColumn<unsigned int>("code");
        QTest::addColumn<int>("failures"); // runs that fail before one succeeds
        QTest::addColumn<int>("runs"); // runs expected
        QTest::addColumn<bool>("succeeds");

        // refused at commit after a whole rollback: runs again, up to three more times
        QTest::newRow("conflict once") << 1213u << 1 << 2 << true;
        QTest::newRow("conflict three times") << 1213u << 3 << 4 << true;
        QTest::newRow("conflict every time") << 1213u << 100 << 1 + kConflictRetries << false;
        // a lost link: the statement's fate is unknown, never repeated here
        QTest::newRow("server gone") << 2006u << 1 << 1 << false;
        QTest::newRow("lost during query") << 2013u << 1 << 1 << false;
        QTest::newRow("connection killed") << 1927u << 1 << 1 << false;
        QTest::newRow("cannot connect") << 2003u << 1 << 1 << false;
        // refused statements that roll back only themselves, or that would fail again
        QTest::newRow("lock wait timeout") << 1205u << 1 << 1 << false;
        QTest::newRow("duplicate key") << 1062u << 1 << 1 << false;
        QTest::newRow("check option") << 1369u << 1 << 1 << false;
        QTest::newRow("signal from a routine") << 1644u << 1 << 1 << false;
    }

    void rule()
    {
        QFETCH(unsigned int, code);
        QFETCH(int, failures);
        QFETCH(int, runs);
        QFETCH(bool, succeeds);

        int ran = 0;
        int prepared = 0;
        const long long before = conflict_retries_so_far();
        std::optional<unsigned int> thrown;
        try {
            const int result = run_with_conflict_retry(
                [&] {
                    ++ran;
                    if (ran <= failures)
                        throw DatabaseError(code, QStringLiteral("refused"));
                    return 42;
                },
                [&] { ++prepared; });
            QCOMPARE(result, 42);
        } catch (const DatabaseError& e) {
            thrown = e.code();
        }
        QCOMPARE(ran, runs);
        // the program's state is made good before every new run, and only then
        QCOMPARE(prepared, runs - 1);
        QCOMPARE(conflict_retries_so_far() - before, static_cast<long long>(runs - 1));
        QCOMPARE(thrown.has_value(), !succeeds);
        if (thrown)
            QCOMPARE(*thrown, code); // the last failure goes on unchanged
    }

    // A failure that is not the server's (a missing key read back, a message) is never run again.
    void otherFailuresGoOn()
    {
        int ran = 0;
        QVERIFY_THROWS_EXCEPTION(Failure, run_with_conflict_retry([&] {
            ++ran;
            throw Failure(QStringLiteral("EDatabaseError"), QStringLiteral("no key"));
        }));
        QCOMPARE(ran, 1);
    }

    // Work that returns nothing runs the same way.
    void voidWork()
    {
        int ran = 0;
        run_with_conflict_retry([&] {
            if (++ran == 1)
                throw DatabaseError(1213, QStringLiteral("Deadlock found when trying to get lock"));
        });
        QCOMPARE(ran, 2);
    }
};

QTEST_GUILESS_MAIN(TestConflictRetry)
#include "test_conflict_retry.moc"
