/*
 * Checks CountUpClock and DeferredCall on a running event loop with real waits. Lower bounds on
 * time are set slightly below the waits, to allow for timer coarseness.
 */
#include "platform/count_up_clock.h"
#include "platform/deferred_call.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// The main window's count-up clock and the deferral that replaces the worker thread.
class TestCountUpClock final : public QObject
{
    Q_OBJECT

private slots:
    void endsAtItsEndTime()
    {
        CountUpClock clock;
        clock.setEndTime(200);
        QSignalSpy ended(&clock, &CountUpClock::endOfTime);
        QElapsedTimer t;
        t.start();
        clock.start();
        QVERIFY(ended.wait(5000));
        // 190 rather than 200 leaves room for timer coarseness.
        QVERIFY(t.elapsed() >= 190);
        QVERIFY(!clock.isRunning());
        QCOMPARE(clock.remaining(), 0);
    }

    // Stopping keeps the elapsed time; starting counts on from it; reset goes back to 0.
    void stopStartAndReset()
    {
        CountUpClock clock;
        // Ten hours, so the end is never reached during the test.
        clock.setEndTime(10 * 3600 * 1000);
        clock.start();
        QTest::qWait(120);
        clock.stop();
        const qint64 stopped = clock.elapsed();
        QVERIFY(stopped >= 100);
        QTest::qWait(100);
        QCOMPARE(clock.elapsed(), stopped);
        clock.start();
        QTest::qWait(50);
        // 40 rather than 50 for timer slack.
        QVERIFY(clock.elapsed() >= stopped + 40);
        clock.reset();
        QVERIFY(clock.elapsed() < 40);
        // Reset only moves the count back; the clock keeps running.
        QVERIFY(clock.isRunning());
    }

    void zeroNeverEnds()
    {
        CountUpClock clock;
        QSignalSpy ended(&clock, &CountUpClock::endOfTime);
        clock.start();
        // With no end time set, endOfTime must not fire within 200 ms.
        QVERIFY(!ended.wait(200));
    }

    void extensionMovesTheEnd()
    {
        CountUpClock clock;
        clock.setEndTime(2 * 3600 * 1000);
        QCOMPARE(clock.remainingText(), QStringLiteral("02:00:00"));
        // Extending adds to the end time, not to the elapsed time.
        clock.extend(20 * 1000);
        QCOMPARE(clock.remainingText(), QStringLiteral("02:00:20"));
    }

    // Requests before the work runs fold into one run, after the events already waiting.
    void deferredWorkRunsOnceAfterWaitingEvents()
    {
        QStringList order;
        DeferredCall call([&order] { order << QStringLiteral("work"); });
        // Queued before the requests, so it runs before the work.
        QMetaObject::invokeMethod(
            this, [&order] { order << QStringLiteral("key"); }, Qt::QueuedConnection);
        call.request();
        call.request();
        QVERIFY(call.isPending());
        // Two requests produce a single run of the work, after the queued key.
        QTRY_COMPARE(order, QStringList({ QStringLiteral("key"), QStringLiteral("work") }));
        QVERIFY(!call.isPending());
        // After it runs, a new request schedules again.
        call.request();
        QTRY_COMPARE(order.size(), 3);
    }

    void stoppedWorkDoesNotRun()
    {
        int runs = 0;
        DeferredCall call([&runs] { ++runs; });
        call.request();
        // stop cancels the pending run, and a later request still schedules normally.
        call.stop();
        QTest::qWait(50);
        QCOMPARE(runs, 0);
        call.request();
        QTRY_COMPARE(runs, 1);
    }
};

QTEST_GUILESS_MAIN(TestCountUpClock)
#include "test_count_up_clock.moc"
