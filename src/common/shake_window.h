#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class QWidget;

// What one shake did, for whoever wants to look (tests): filled when a trace is passed.
struct ShakeTrace
{
    QString soundFile; // the sound file started; empty when none was (no sound asked, no file)
    QList<QPoint> positions; // every position the window was put at, in order, as the window reports it
    QList<int> pauses; // the pauses taken after the moves, in milliseconds
};

// The nine moves of one round, each added to the window's current position.
QList<QPoint> shake_moves();

// The sound of a shake in the program folder: "{programFolder}media/user_online.velmora" (a WAV
// sound).
QString shake_sound_file(const QString& programFolder);

// Shakes a window to draw the user's eye: remembers its position; with a sound file (not
// empty), starts it and goes on at once, a missing or unplayable file being no failure; then
// |rounds| times puts the window back at the
// remembered position and applies the nine moves of `shake_moves`, repainting the window and
// pausing 25 ms after each (events are processed meanwhile, input excepted, so the window
// really moves); finally puts the window back. Blocks for about 225 ms per round; stops early
// if the window is destroyed during a pause. A call made while a shake runs (from a timer
// during a pause) does nothing for the window that shakes or one already waiting; another
// window waits its turn and is shaken (without a trace) when the running shake has ended,
// before the first call returns, so that several popups opened at once shake one after the
// other.
void shake_window(QWidget* window, int rounds, const QString& soundFile, ShakeTrace* trace = nullptr);
