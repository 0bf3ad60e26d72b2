#include "program.h"

#include "app/application.h"
#include "app/startup.h"
#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "app/tsifre_girisi.h"
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "data/connection.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/deployment_settings.h"
#include "data/failure.h"
#include "data/text_utils.h"
#include "platform/program_identity.h"
#include "platform/single_instance.h"
#include "session/session_state.h"
#include "update/update_installer.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QTranslator>

namespace {

bool defaultLogin(Connection& connection, SessionState& session)
{
    Tsifre_girisi login(connection, session);
    login.execute();
    return login.login_succeeded() && !login.program_ended();
}

int defaultMainWindow(Connection& connection, SessionState& session)
{
    return run_main_window(new Tfiyat_ogrenme(connection, session, program_window_parts()));
}

// The platform's plain error box (through DialogHook, kind "ErrorBox").
void showErrorBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Dervani"), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    DialogHook::run(box, text);
}

// The toolkit's own texts (dialog buttons, context menus...) in Turkish.
void loadToolkitTranslation(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

int run_main_window(QMainWindow* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    // closing the main window ends the program, even while a window without a parent (a
    // message popup, say) is still open
    QObject::connect(window, &QObject::destroyed, qApp, [] { QCoreApplication::quit(); });
    window->showMaximized();
    return QApplication::exec();
}

int run_program(Application& app, const ProgramSteps& steps)
{
    // The program's connection and session: named here, and handed to whatever needs them.
    Connection& connection = MyConnection1();
    SessionState& s = session_state();

    // 1. the program folder
    s.program_folder = steps.program_folder.isEmpty()
        ? QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/')
        : steps.program_folder;

    // 2. one copy per user
    SingleInstanceLock lock(QStringLiteral("Dervani"), steps.lock_folder);
    switch (lock.acquire()) {
    case SingleInstanceLock::Result::AlreadyRunning:
        return 0;
    case SingleInstanceLock::Result::Failed:
        showErrorBox(
            QStringLiteral("Program tanım oluşturmasında hata : ") + QString::number(lock.errorNumber()));
        return 1;
    case SingleInstanceLock::Result::Acquired:
        break;
    }

    // a program that an update has just installed lets the old folder go
    complete_update_at_start(s.program_folder, program_identity().version);

    // 3-5. the application, the data module, the toolkit's Turkish texts
    QApplication::setApplicationDisplayName(QStringLiteral("Dervani"));
    loadToolkitTranslation(app);

    // 6-8. the server's address and host
    try {
        const DeploymentSettings settings = read_deployment_settings(s.program_folder);
        if (settings.invalid_terminal_no) {
            showErrorBox(invalid_terminal_no_message(*settings.invalid_terminal_no));
            return 1;
        }
        s.terminal_no = settings.terminal_no;
        s.server_address_cipher = ensure_server_address(s.program_folder, settings.config_server);
        s.server_host = decipher_server_host(s);
    } catch (const Failure& f) {
        showErrorBox(f.className() + QStringLiteral(": ") + f.message());
        return 1;
    }

    // 9. the login
    const bool loggedIn = steps.login ? steps.login() : defaultLogin(connection, s);
    if (!loggedIn)
        return 0;
    // the version an update installed has passed a login: the old folder may go
    complete_update_after_login(s.program_folder, program_identity().version);

    // 10. the server's opening checks
    // a server failure here goes to the failure handler; the program then goes on
    bool stop = false;
    guarded([&stop, &connection] {
        const OpeningChecks checks = run_opening_checks(connection);
        if (!trim_text(checks.program_acilis_mesaji).isEmpty())
            show_message(checks.program_acilis_mesaji);
        if (checks.stopped) {
            show_message(checks.sistem_durdurma_mesaji);
            connection.close();
            stop = true;
        }
    });
    if (stop)
        return 0;

    // 11-12. the main window and the message loop
    return steps.main_window ? steps.main_window() : defaultMainWindow(connection, s);
}
