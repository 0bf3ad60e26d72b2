/*
 * Keeps per-account failure records in a hash guarded by a mutex. failed starts a window at the
 * first failure and restarts the count when the window has passed or an expired lock is cleared;
 * reaching the limit sets lockedUntil. lockedFor returns the seconds left, never negative, and
 * succeeded erases the entry. A supplied clock replaces the current UTC time.
 */
#include "attempt_limiter.h"

AttemptLimiter::AttemptLimiter(int maxFailures, qint64 windowSeconds, qint64 lockSeconds, Clock clock)
    : m_maxFailures(maxFailures)
    , m_windowSeconds(windowSeconds)
    , m_lockSeconds(lockSeconds)
    , m_clock(std::move(clock))
{ }

QDateTime AttemptLimiter::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

qint64 AttemptLimiter::lockedFor(const QString& account) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_entries.constFind(account);
    if (it == m_entries.constEnd() || !it->lockedUntil.isValid())
        return 0;
    const qint64 left = now().secsTo(it->lockedUntil);
    return left > 0 ? left : 0;
}

void AttemptLimiter::failed(const QString& account)
{
    const QDateTime t = now();
    const std::lock_guard lock(m_mutex);
    Entry& e = m_entries[account];
    if (e.lockedUntil.isValid() && e.lockedUntil <= t)
        e = Entry(); // the lock has run out: a fresh count
    if (e.failures == 0 || e.firstFailure.secsTo(t) > m_windowSeconds) {
        e.failures = 0;
        e.firstFailure = t;
    }
    ++e.failures;
    if (e.failures >= m_maxFailures)
        e.lockedUntil = t.addSecs(m_lockSeconds);
}

void AttemptLimiter::succeeded(const QString& account)
{
    const std::lock_guard lock(m_mutex);
    m_entries.remove(account);
}
