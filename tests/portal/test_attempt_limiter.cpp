/*
 * Tests AttemptLimiter with a clock the test controls. limiter() builds one that locks after 3
 * failures within 600 seconds, for 900 seconds, and each test moves m_now to cross those limits.
 */
#include "attempt_limiter.h"

#include <QTest>

// The password form's guard against guessing, on a clock the test moves.
class TestAttemptLimiter final : public QObject
{
    Q_OBJECT

private:
    // A fixed UTC start, so results do not depend on the local time zone or the date of the run.
    QDateTime m_now = QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
    AttemptLimiter limiter()
    {
        // The lambda captures this and reads m_now on every call, so moving m_now moves the
        // limiter's clock.
        return AttemptLimiter(3, 600, 900, [this] { return m_now; });
    }

private slots:
    void locksAfterTheLimitAndOpensAfterTheLock()
    {
        AttemptLimiter l = limiter();
        l.failed(QStringLiteral("7/sifre1"));
        l.failed(QStringLiteral("7/sifre1"));
        QCOMPARE(l.lockedFor(QStringLiteral("7/sifre1")), 0);
        l.failed(QStringLiteral("7/sifre1"));
        QCOMPARE(l.lockedFor(QStringLiteral("7/sifre1")), 900);
        // Failures are counted per key text, so a different account keeps a count of zero.
        QCOMPARE(l.lockedFor(QStringLiteral("7/sifre999")), 0); // another account is not touched
        // 899 seconds into the 900-second lock, 1 second remains; one second later the lock is
        // over.
        m_now = m_now.addSecs(899);
        QCOMPARE(l.lockedFor(QStringLiteral("7/sifre1")), 1);
        m_now = m_now.addSecs(1);
        QCOMPARE(l.lockedFor(QStringLiteral("7/sifre1")), 0);
        // after the lock a fresh count starts: one more failure does not lock again
        l.failed(QStringLiteral("7/sifre1"));
        QCOMPARE(l.lockedFor(QStringLiteral("7/sifre1")), 0);
    }

    void failuresOutsideTheWindowDoNotAddUp()
    {
        AttemptLimiter l = limiter();
        l.failed(QStringLiteral("a"));
        l.failed(QStringLiteral("a"));
        // 601 seconds after the first two failures they fall outside the 600-second window, so the
        // third failure counts alone.
        m_now = m_now.addSecs(601);
        l.failed(QStringLiteral("a"));
        QCOMPARE(l.lockedFor(QStringLiteral("a")), 0);
    }

    void aRightGuessStartsAfresh()
    {
        AttemptLimiter l = limiter();
        l.failed(QStringLiteral("a"));
        l.failed(QStringLiteral("a"));
        // A success clears the count, so the two failures after it are below the limit of 3.
        l.succeeded(QStringLiteral("a"));
        l.failed(QStringLiteral("a"));
        l.failed(QStringLiteral("a"));
        QCOMPARE(l.lockedFor(QStringLiteral("a")), 0);
    }
};

QTEST_GUILESS_MAIN(TestAttemptLimiter)
#include "test_attempt_limiter.moc"
