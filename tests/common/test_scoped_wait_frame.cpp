#include "common/scoped_wait_frame.h"
#include "data/connection.h"
#include "data/outside_transaction.h"

#include <QTest>
#include <QTimer>
#include <optional>
#include <stdexcept>

// The wait frame over one blocking statement: shown before the work and hidden after it,
// whatever happens; while it is up, work that a timer starts and that reaches the server (the
// message poll, the arrival check) waits, and runs once from the event loop after the last
// frame is gone, never in front of the statement the frame was shown for.
class TestScopedWaitFrame final : public QObject
{
    Q_OBJECT

private:
    // What the main window's wait frame would do, from the connection's wait signals.
    void watch(Connection& connection)
    {
        connect(&connection, &Connection::waitStarted, this, [this] { m_calls << QStringLiteral("show"); });
        connect(&connection, &Connection::waitEnded, this, [this] { m_calls << QStringLiteral("hide"); });
    }

private slots:
    void init() { m_calls.clear(); }

    void hiddenWhateverHappens_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("work done") << false;
        QTest::newRow("work failed") << true;
    }
    void hiddenWhateverHappens()
    {
        QFETCH(bool, fails);
        Connection connection;
        watch(connection);
        try {
            const ScopedWaitFrame wait(connection);
            QCOMPARE(m_calls, QStringList({ QStringLiteral("show") }));
            QVERIFY(connection.timedWorkHeld());
            if (fails)
                throw std::runtime_error("lost");
        } catch (const std::runtime_error&) {
            QVERIFY(fails);
        }
        QCOMPARE(m_calls, QStringList({ QStringLiteral("show"), QStringLiteral("hide") }));
        QVERIFY(!connection.timedWorkHeld());
    }

    // A timer that is due fires while the frame lets the window paint; its work must wait.
    void timedWorkWaitsForTheLastFrame_data()
    {
        QTest::addColumn<int>("frames");
        QTest::newRow("one frame") << 1;
        QTest::newRow("frame inside a frame") << 2;
    }
    void timedWorkWaitsForTheLastFrame()
    {
        QFETCH(int, frames);
        Connection connection;
        watch(connection);
        QStringList order;
        OutsideTransaction poll(connection, [&order] { order << QStringLiteral("poll"); });
        QTimer timer;
        timer.setInterval(0);
        int fired = 0;
        connect(&timer, &QTimer::timeout, &poll, [&] {
            ++fired;
            poll.request();
        });
        {
            std::optional<ScopedWaitFrame> outer;
            outer.emplace(connection);
            timer.start();
            std::optional<ScopedWaitFrame> inner;
            if (frames == 2)
                inner.emplace(connection); // lets the event loop run: the timer fires here
            else
                QCoreApplication::processEvents();
            QVERIFY(fired > 0);
            timer.stop();
            order << QStringLiteral("statement");
            inner.reset();
            QCoreApplication::processEvents();
            QCOMPARE(order, QStringList({ QStringLiteral("statement") }));
        }
        QVERIFY(poll.isWaiting());
        QCoreApplication::processEvents();
        QCOMPARE(order, QStringList({ QStringLiteral("statement"), QStringLiteral("poll") }));
        QVERIFY(!poll.isWaiting());
        // nothing holds it any more: the next request runs at once
        poll.request();
        QCOMPARE(order.size(), 3);
    }

private:
    QStringList m_calls;
};

QTEST_MAIN(TestScopedWaitFrame)
#include "test_scoped_wait_frame.moc"
