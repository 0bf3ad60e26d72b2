#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <mutex>

// Counts wrong guesses per account and refuses further attempts for a while once an account
// has had too many within a window: the password form's answer to someone trying passwords
// one after another. Held in memory by the portal process (a restart forgets it). Safe to use
// from several threads.
class AttemptLimiter final
{
public:
    using Clock = std::function<QDateTime()>;

    AttemptLimiter(int maxFailures, qint64 windowSeconds, qint64 lockSeconds, Clock clock = {});

    // Seconds the account must still wait before it may try again; 0: it may try now.
    qint64 lockedFor(const QString& account) const;
    // A wrong guess: counts it, and locks the account when it reaches the limit.
    void failed(const QString& account);
    // A right guess: the account starts afresh.
    void succeeded(const QString& account);

    int maxFailures() const { return m_maxFailures; }

private:
    struct Entry
    {
        int failures = 0;
        QDateTime firstFailure;
        QDateTime lockedUntil;
    };
    QDateTime now() const;

    int m_maxFailures;
    qint64 m_windowSeconds;
    qint64 m_lockSeconds;
    Clock m_clock;
    mutable std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};
