#pragma once

#include <QString>
#include <QStringList>

// What the application-wide failure handler needs from the rest of the program. The program
// supplies the real dialogs, probe and connection; tests supply recording fakes.
class FailureHandlerPorts
{
public:
    virtual ~FailureHandlerPorts() = default;
    virtual void showMessage(const QString& text) = 0;
    // The yes/no dialog; true for yes.
    virtual bool askConfirmation(const QString& text) = 0;
    virtual void showErrorReport(const QStringList& lines) = 0;
    // The text of the connection probe "/aktif_baglanti.txt" on the server host; throws on a
    // failed fetch.
    virtual QString fetchProbe() = 0;
    // Disconnects and connects again with the settings the connection holds; throws on failure.
    virtual void reconnect() = 0;
    // Whether the main window exists (its creation has begun).
    virtual bool mainWindowCreated() = 0;
    // The main window's message timer stopped and its wait frame hidden, before the reconnect
    // question (asked only once the main window exists).
    virtual void quietMainWindow() = 0;
    // The system's fatal-application exit; does not return.
    virtual void fatalExit(const QString& message) = 0;
};

// The two lines of the error report for a failure, prefixes padded to the same width.
QStringList error_report_lines(const QString& className, const QString& message);

// `ApplicationEvents1Exception`: every failure that no code handled ends here, on the GUI
// thread. Lost links lead to the reconnect question (timers off first when the main window
// exists); a 404 answer and a refused user get their messages; everything else is shown in
// the error report.
void ApplicationEvents1Exception(
    const QString& className, const QString& message, FailureHandlerPorts& ports);

// The text of the probe's "1" answer.
QString probe_exit_message();
