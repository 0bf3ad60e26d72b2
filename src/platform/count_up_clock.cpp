/*
 * Keeps an elapsed time made of earlier runs (m_before) plus the current run's QElapsedTimer, and
 * a single-shot timer that wakes check() near the end time. Changing the end time, starting and
 * resetting each call schedule(), which rearms the timer; check() stops and emits endOfTime() once
 * the elapsed time reaches the end, and otherwise schedules again.
 */
#include "count_up_clock.h"

#include <QTime>

CountUpClock::CountUpClock(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CountUpClock::check);
}

void CountUpClock::setEndTime(qint64 milliseconds)
{
    m_endTime = milliseconds;
    schedule();
}

void CountUpClock::extend(qint64 milliseconds)
{
    setEndTime(m_endTime + milliseconds);
}

void CountUpClock::start()
{
    if (m_running)
        return;
    m_running = true;
    m_clock.start();
    schedule();
}

void CountUpClock::stop()
{
    if (!m_running)
        return;
    // The current run is folded into m_before, so a later start() counts on from here.
    m_before += m_clock.elapsed();
    m_running = false;
    m_timer.stop();
}

void CountUpClock::reset()
{
    m_before = 0;
    if (m_running)
        m_clock.restart();
    schedule();
}

qint64 CountUpClock::elapsed() const
{
    return m_before + (m_running ? m_clock.elapsed() : 0);
}

qint64 CountUpClock::remaining() const
{
    // An end time of 0 or below reports 0 remaining.
    return m_endTime <= 0 ? 0 : qMax<qint64>(0, m_endTime - elapsed());
}

QString CountUpClock::remainingText() const
{
    // Rounds up to whole seconds: 1500 ms gives 2, shown as "00:00:02"; the hours are not wrapped
    // at 24.
    const qint64 seconds = (remaining() + 999) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void CountUpClock::schedule()
{
    m_timer.stop();
    if (!m_running || m_endTime <= 0)
        return;
    // wake at the end; the check measures again, so a late wake-up still ends on time
    m_timer.start(static_cast<int>(qMin<qint64>(remaining(), 60 * 1000)));
}

void CountUpClock::check()
{
    if (!m_running || m_endTime <= 0)
        return;
    if (elapsed() >= m_endTime) {
        stop();
        emit endOfTime();
    } else {
        schedule();
    }
}
