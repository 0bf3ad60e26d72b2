#include "shake_window.h"

#include "sound_player.h"

#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kPauseMs = 25;

void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QString shake_sound_file(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("media/user_online.velmora"));
}

QList<QPoint> shake_moves()
{
    // 7 is 5 times the square root of two, rounded: the diagonal moves are as long as the others.
    return { { 0, 5 }, { -7, -7 }, { 5, 0 }, { -7, 7 }, { 0, -5 }, { 7, 7 }, { -5, 0 }, { 7, -7 }, { 0, 5 } };
}

namespace {

// A shake asked for while another window shook, done when that one has ended.
struct WaitingShake
{
    QPointer<QWidget> window;
    int rounds = 0;
    QString soundFile;
};

void shakeOnce(QWidget* window, int rounds, const QString& soundFile, ShakeTrace* trace);

} // namespace

void shake_window(QWidget* window, int rounds, const QString& soundFile, ShakeTrace* trace)
{
    // The pauses run events: a timer may ask for a shake while one runs. One shake at a time:
    // a second one would move the window from a shaken position and leave it there. Another
    // window (the next message of the same poll) waits its turn and shakes after this one; the
    // window that shakes, or one already waiting, is not shaken twice.
    static bool busy = false;
    static QPointer<QWidget> current;
    static QList<WaitingShake> waiting;
    if (!window)
        return;
    if (busy) {
        const bool known = current == window
            || std::any_of(waiting.cbegin(), waiting.cend(),
                [window](const WaitingShake& w) { return w.window == window; });
        if (!known)
            waiting.append({ window, rounds, soundFile });
        return;
    }
    busy = true;
    const auto done = qScopeGuard([] {
        busy = false;
        current = nullptr;
    });
    current = window;
    shakeOnce(window, rounds, soundFile, trace);
    while (!waiting.isEmpty()) {
        const WaitingShake next = waiting.takeFirst();
        if (!next.window)
            continue; // closed while it waited
        current = next.window;
        shakeOnce(next.window, next.rounds, next.soundFile, nullptr);
    }
}

namespace {

void shakeOnce(QWidget* window, int rounds, const QString& soundFile, ShakeTrace* trace)
{
    QPointer<QWidget> guard(window);
    const QPoint start = window->pos();
    auto moveTo = [&](const QPoint& position) {
        window->move(position);
        if (trace)
            trace->positions.append(window->pos());
    };

    if (!soundFile.isEmpty()) {
        const QString sound = play_sound_file(soundFile);
        if (trace)
            trace->soundFile = sound;
    }
    const QList<QPoint> moves = shake_moves();
    for (long long round = 0; round < std::llabs(static_cast<long long>(rounds)); ++round) {
        moveTo(start);
        for (const QPoint& move : moves) {
            moveTo(window->pos() + move);
            window->repaint();
            if (trace)
                trace->pauses.append(kPauseMs);
            pause(kPauseMs);
            if (!guard)
                return;
        }
    }
    moveTo(start);
}

} // namespace
