#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A count-up clock with an end time (`dxfTimer1`): it counts the wall-clock time while it
// runs; when the elapsed time reaches the end time it stops and emits endOfTime(). It can be
// started (counting on from the elapsed time), stopped, and reset to 0. An end time of 0
// never ends.
class CountUpClock final : public QObject
{
    Q_OBJECT

public:
    explicit CountUpClock(QObject* parent = nullptr);

    void setEndTime(qint64 milliseconds);
    qint64 endTime() const { return m_endTime; }
    // Moves the end by `milliseconds` (an extension).
    void extend(qint64 milliseconds);

    void start();
    void stop();
    void reset();
    bool isRunning() const { return m_running; }
    qint64 elapsed() const;
    qint64 remaining() const;
    // The remaining time as "hh:mm:ss".
    QString remainingText() const;

signals:
    void endOfTime();

private:
    void schedule();
    void check();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_before = 0; // elapsed time of earlier runs
    qint64 m_endTime = 0;
    bool m_running = false;
};
