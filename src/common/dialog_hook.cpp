/*
 * Keeps one process-wide state that decides how modal dialogs run. A queued answer is taken
 * instead of showing the dialog. A queued driver is handed the shown dialog. In strict mode, a
 * dialog with neither ends the program. Answers and drivers are used first in, first out, one per
 * dialog, and every dialog and recorded hint goes into a log capped at 500 entries.
 */
#include "dialog_hook.h"

#include <QDialog>
#include <QPointer>
#include <QQueue>
#include <QTimer>

namespace {

constexpr int kLogLimit = 500;
// How long a driver waits for its dialog to become the active window (10 ms steps).
constexpr int kActivationTries = 100;

struct HookState
{
    QQueue<QueuedAnswer> answers;
    QQueue<DialogHook::Driver> drivers;
    QList<DialogRecord> log;
    bool strict = false;
};

HookState& state()
{
    static HookState s;
    return s;
}

void append(DialogRecord record)
{
    auto& log = state().log;
    log.append(std::move(record));
    // Drops the oldest entries: at 501 entries, the first one is removed.
    if (log.size() > kLogLimit)
        log.remove(0, log.size() - kLogLimit);
}

// Hands the dialog to its driver once it is visible and active (or after about a second, so
// that a platform without window activation still gets driven).
void deliver(QPointer<QDialog> dialog, DialogHook::Driver driver, int triesLeft)
{
    // A dialog that is destroyed before activation is never driven.
    if (!dialog)
        return;
    // At triesLeft 0 the driver runs even if the dialog is not yet active.
    if (triesLeft > 0 && !(dialog->isVisible() && dialog->isActiveWindow())) {
        // The timer is tied to the dialog, so it is dropped if the dialog is destroyed.
        QTimer::singleShot(10, dialog, [dialog, driver = std::move(driver), triesLeft]() mutable {
            deliver(dialog, std::move(driver), triesLeft - 1);
        });
        return;
    }
    driver(dialog.data());
}

} // namespace

void DialogHook::queueAnswer(DialogAnswer answer, const QVariant& value)
{
    state().answers.enqueue(QueuedAnswer { answer, value });
}

void DialogHook::queueFileName(const QString& path)
{
    queueAnswer(DialogAnswer::Ok, path);
}

void DialogHook::driveNext(Driver driver)
{
    state().drivers.enqueue(std::move(driver));
}

int DialogHook::pendingAnswers()
{
    return static_cast<int>(state().answers.size());
}

int DialogHook::pendingDrivers()
{
    return static_cast<int>(state().drivers.size());
}

void DialogHook::setStrict(bool strict)
{
    state().strict = strict;
}

const QList<DialogRecord>& DialogHook::log()
{
    return state().log;
}

QList<DialogRecord> DialogHook::takeLog()
{
    // Hands the whole log over and leaves it empty.
    return std::exchange(state().log, {});
}

void DialogHook::clearLog()
{
    state().log.clear();
}

void DialogHook::reset()
{
    state() = HookState();
}

std::optional<QueuedAnswer> DialogHook::run(QDialog& dialog, const QString& text)
{
    auto& s = state();
    DialogRecord record { dialog.objectName(), dialog.windowTitle(), text, std::nullopt };
    // With a queued answer the dialog is never executed; the answer is logged with the record and
    // returned.
    if (!s.answers.isEmpty()) {
        record.answer = s.answers.dequeue();
        append(record);
        return record.answer;
    }
    append(record);
    if (!s.drivers.isEmpty()) {
        // The timer fires inside exec()'s event loop, after the dialog has been shown.
        QTimer::singleShot(
            0, &dialog, [dialog = QPointer<QDialog>(&dialog), driver = s.drivers.dequeue()]() mutable {
                deliver(dialog, std::move(driver), kActivationTries);
            });
    } else if (s.strict) {
        qFatal("DialogHook: modal dialog %s (\"%s\") has neither a queued answer nor a driver: %s",
            qPrintable(record.kind), qPrintable(record.title), qPrintable(text));
    }
    dialog.exec();
    // The result of exec() is not passed on; only queued answers are returned.
    return std::nullopt;
}

void DialogHook::record(const QString& kind, const QString& title, const QString& text)
{
    append(DialogRecord { kind, title, text, std::nullopt });
}
