/*
 * Decides how the program reacts to a failure that no code handled. classify_failure picks a
 * reaction from the message text, and ApplicationEvents1Exception carries it out through the
 * FailureHandlerPorts interface, so every dialog, probe and reconnect is done by the ports. The
 * reconnect path first asks the user, then reads a server probe whose answer selects reconnecting,
 * a fatal exit or the error report.
 */
#include "failure_handler.h"

#include "data/failure.h"
#include "data/failure_reaction.h"

QString probe_exit_message()
{
    return QStringLiteral(
        "Internet Bağlantınız Koptu. Program Kapatılacaktır. Lütfen Tekrar Giriş Yapınız !");
}

QStringList error_report_lines(const QString& className, const QString& message)
{
    return { QStringLiteral("Hata     : ") + className, QStringLiteral("Açıklama : ") + message };
}

namespace {

void reconnectQuestion(const QString& className, const QString& message, FailureHandlerPorts& ports)
{
    // The main window is quietened before the question is asked, and only once its creation has
    // begun.
    if (ports.mainWindowCreated())
        ports.quietMainWindow();
    const bool yes = ports.askConfirmation(failure_reaction_message(FailureReaction::ReconnectQuestion));
    if (!yes) {
        ports.showErrorReport(error_report_lines(className, message));
        return;
    }

    QString probe;
    try {
        probe = ports.fetchProbe();
    } catch (const Failure& f) {
        // the probe could not be asked: the user sees why, and may try again later
        ports.showErrorReport(error_report_lines(f.className(), f.message()));
        return;
    }
    // Only the exact texts 0 and 1 count; any other probe text falls back to the report of the
    // original failure.
    if (probe == QLatin1String("0")) {
        // A failing reconnect is fed back into the handler, which classifies the new message and
        // may ask again, so the handler recurses once for each attempt the user accepts.
        try {
            ports.reconnect();
        } catch (const Failure& f) {
            // the new attempt failed in its turn: it goes through the same handling
            ApplicationEvents1Exception(f.className(), f.message(), ports);
        }
    } else if (probe == QLatin1String("1")) {
        ports.fatalExit(probe_exit_message());
    } else {
        ports.showErrorReport(error_report_lines(className, message));
    }
}

} // namespace

void ApplicationEvents1Exception(const QString& className, const QString& message, FailureHandlerPorts& ports)
{
    const FailureReaction reaction = classify_failure(message);
    switch (reaction) {
    // These two reactions share one path: a plain message with no error report.
    case FailureReaction::ConnectionFileMissing:
    case FailureReaction::InvalidUser:
        ports.showMessage(failure_reaction_message(reaction));
        return;
    case FailureReaction::ReconnectQuestion:
        reconnectQuestion(className, message, ports);
        return;
    case FailureReaction::ErrorReport:
        ports.showErrorReport(error_report_lines(className, message));
        return;
    }
}
