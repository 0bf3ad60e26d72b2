#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QDialog;

// The answers a test can give in place of the user.
enum class DialogAnswer
{
    Yes, // "Evet", Space/Enter of a yes/no dialog
    No, // "Vazgeç", Esc
    Ok, // "Tamam"; for a file dialog: the file in `value` was chosen
    Cancel, // a file dialog cancelled
    Close, // the window closed (Esc, "Çıkış", the window's close button)
};

struct QueuedAnswer
{
    DialogAnswer answer = DialogAnswer::Close;
    // What the answer carries, if anything: the chosen file name, a typed quantity...
    QVariant value;
};

// One dialog (or balloon) the program put in front of the user.
struct DialogRecord
{
    QString kind; // the form's name: "Tmesaj_var", "Tdiyalog", "Thata", "SaveDialog1", ...
    QString title; // its caption (the balloon's heading)
    QString text; // what the user reads in it
    // The queued answer that closed it; empty when the dialog really ran (or for a balloon).
    std::optional<QueuedAnswer> answer;
};

// The one place every modal dialog of the program goes through, so that tests can answer
// dialogs without a user and see what was shown.
//
// Dialogs: instead of calling exec(), a dialog calls
//     if (const auto queued = DialogHook::run(*this, text)) { ...act on queued->answer... }
// `run` records {objectName(), windowTitle(), text} in the log. If a test queued an answer,
// the dialog is never shown: `run` returns the answer at once and the dialog acts on it as if
// the user had given it. Otherwise the dialog runs modally (exec) and `run` returns nullopt;
// its own result and state tell what the user did. Without tests nothing is ever queued.
//
// Tests, answering without showing anything:
//     DialogHook::reset();                                  // init(): empty queues and log
//     DialogHook::queueAnswer(DialogAnswer::Yes);           // for the next dialog
//     DialogHook::queueFileName(dir.filePath("a.HTA"));      // for the next file dialog
//     ask_confirmation(QStringLiteral("Silinsinmi ?"));
//     QCOMPARE(DialogHook::log().last().text, ...);
// Answers are consumed first in, first out, by whatever dialog comes next (nested dialogs
// included); a test that queues more than one gives them in the order the dialogs appear.
//
// Tests, driving the real dialog with keys and clicks:
//     DialogHook::driveNext([](QDialog* d) {
//         QCOMPARE(d->objectName(), QStringLiteral("Tdiyalog"));
//         QTest::keyClick(d, Qt::Key_Space);
//     });
//     ask_confirmation(...);
// A driver is used by the next dialog that has no queued answer. The hook calls it from the
// dialog's own event loop, after the dialog is shown and has become the active window, so key
// shortcuts work. A driver that does not close the dialog leaves it open (it then blocks until
// something closes it); a driver may queue answers or further drivers for dialogs opened from
// the driven one.
//
// Balloons and other non-modal notices call DialogHook::record() so that they appear in the log.
//
// Strict mode (setStrict(true)) turns a modal dialog that finds neither an answer nor a driver
// into a fatal error naming the dialog, instead of a test that hangs until its time runs out.
class DialogHook final
{
public:
    using Driver = std::function<void(QDialog*)>;

    // Test side
    static void queueAnswer(DialogAnswer answer, const QVariant& value = {});
    // The next file dialog chooses this file (Ok with the name as value).
    static void queueFileName(const QString& path);
    static void driveNext(Driver driver);
    static int pendingAnswers();
    static int pendingDrivers();
    static void setStrict(bool strict);
    // Everything recorded since the last clearLog()/reset(), oldest first (the newest 500 at most).
    static const QList<DialogRecord>& log();
    static QList<DialogRecord> takeLog();
    static void clearLog();
    // Empties the queues and the log and leaves strict mode.
    static void reset();

    // Dialog side
    static std::optional<QueuedAnswer> run(QDialog& dialog, const QString& text);
    static void record(const QString& kind, const QString& title, const QString& text);
};
