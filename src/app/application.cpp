/*
 * Connects the program's failure handling to the application object. The constructor registers a
 * sink with the failure funnel that routes each reported failure to ApplicationEvents1Exception
 * through ProgramPorts. ProgramPorts adapts the real dialogs, the HTTP probe, the connection and
 * the main window to the handler's interface. notify runs every event delivery inside guarded. The
 * destructor unregisters the sink and the fatal-exit message box, so neither is called after the
 * application object is gone.
 */
#include "application.h"

#include "app/failure_handler.h"
#include "app/tfiyat_ogrenme.h"
#include "common/dialog_helpers.h"
#include "common/failure_funnel.h"
#include "common/tbekle.h"
#include "common/thata.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/http_client.h"
#include "platform/fatal_exit.h"
#include "session/session_state.h"

#include <QMessageBox>
#include <QTimer>

namespace {

// Ports are built for each failure and hold references, so the connection and the session must
// outlive the handling call.
class ProgramPorts final : public FailureHandlerPorts
{
public:
    ProgramPorts(Connection& connection, const SessionState& session)
        : m_connection(connection)
        , m_session(session)
    { }

    void showMessage(const QString& text) override { show_message(text); }
    bool askConfirmation(const QString& text) override { return ask_confirmation(text); }
    void showErrorReport(const QStringList& lines) override
    {
        // The report is built for the given session, and its lines are added in order before it
        // runs.
        Thata report(m_session);
        for (const QString& line : lines)
            report.addLine(line);
        report.execute();
    }
    QString fetchProbe() override
    {
        // Failures from the fetch are not caught here; the handler catches them and shows the
        // report.
        return http_get_text(http_url(m_session.server_host, QStringLiteral("/aktif_baglanti.txt")));
    }
    void reconnect() override
    {
        // Closing before opening restarts the connection with its stored settings. A failure from
        // open propagates to the handler, which runs itself again for it.
        m_connection.close();
        m_connection.open();
    }
    bool mainWindowCreated() override { return createdMainWindow() != nullptr; }
    void quietMainWindow() override
    {
        // Does nothing when no main window has begun its creation.
        if (Tfiyat_ogrenme* window = createdMainWindow()) {
            window->messageTimer()->stop();
            window->waitFrame()->hideNow();
        }
    }

private:
    // The program's one main window once its creation has begun; none before.
    static Tfiyat_ogrenme* createdMainWindow()
    {
        // Top-level widgets are scanned on each call instead of keeping a pointer, so a destroyed
        // window is not returned; windows not yet marked created are skipped.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Tfiyat_ogrenme*>(w); window && window->isCreated())
                return window;
        return nullptr;
    }
    void fatalExit(const QString& message) override { fatal_exit(message); }

    Connection& m_connection;
    const SessionState& m_session;
};

void showFatalBox(const QString& message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Dervani"), message);
}

} // namespace

void handle_failure(
    Connection& connection, const SessionState& session, const QString& className, const QString& message)
{
    ProgramPorts ports(connection, session);
    ApplicationEvents1Exception(className, message, ports);
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // the failures of the program's own run, on its connection and for its session
    set_failure_sink([](const QString& className, const QString& message) {
        // The connection and the session are fetched when each failure arrives, not when the
        // application is constructed.
        handle_failure(MyConnection1(), session_state(), className, message);
    });
    set_fatal_exit_message_box(&showFatalBox);
}

Application::~Application()
{
    set_failure_sink({});
    set_fatal_exit_message_box(nullptr);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    // handled stays false when QApplication::notify does not return normally inside guarded.
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
