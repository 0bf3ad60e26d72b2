/*
 * Checks the application's failure handling against a test site's real database. Key handlers that
 * throw are caught by Application's event handling and shown as a "Thata" report. handle_failure
 * is fed failure texts to see which dialog, reconnect or exit each one produces. Each test starts
 * from a reset session, an empty portal state, a cleared strict DialogHook and a fresh demo login.
 * The fatal-exit handler throws FatalExitCalled instead, so a fatal path returns to the test with
 * its message.
 */
#include "app/application.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/connection.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/failure.h"
#include "platform/fatal_exit.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace {

// A widget whose key handler fails, as a form's handler may.
class FailingWidget final : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent*) override
    {
        // Only the class name and this text reach the report line; the number 1146 does not appear
        // in the expected log.
        throw DatabaseError(1146, QStringLiteral("Table 'x.yok' doesn't exist"));
    }
};

} // namespace

// The application's failure funnel and the failure handler with the program's real dialogs,
// probe and connection.
class TestApplication final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;

    QStringList log()
    {
        QStringList out;
        for (const auto& r : DialogHook::log())
            out << r.kind + QStringLiteral(": ") + r.text;
        return out;
    }

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_application")))
            QSKIP("no test database server (run through scripts/test)");
        // Turning the fatal exit into an exception lets probeOneEndsTheProgram catch it and
        // compare the message, and the test run continues.
        set_fatal_exit_handler([](const QString& message) { throw FatalExitCalled { message }; });
    }

    void init()
    {
        m_site.resetSession();
        // lostLinkReconnectsOnProbeZero sets no portal state of its own, so it runs on this empty
        // one.
        m_site.setPortalState(QString());
        DialogHook::reset();
        // With strict mode on, each test queues exactly the answers for the dialogs it expects, in
        // the order they appear.
        DialogHook::setStrict(true);
        connect_demo_login(QStringLiteral("120.01.001"));
    }

    // A failure in an event handler reaches the error report, in the main loop and inside a
    // modal dialog alike; the program goes on.
    void eventHandlerFailuresReachTheReport()
    {
        FailingWidget w;
        w.show();
        // Answers the report that the key click raises, so keyClick returns.
        DialogHook::queueAnswer(DialogAnswer::Close);
        QTest::keyClick(&w, Qt::Key_A);
        QCOMPARE(log(),
            QStringList {
                QStringLiteral("Thata: Hata     : DatabaseError\nAçıklama : Table 'x.yok' doesn't exist") });

        DialogHook::clearLog();
        QDialog modal;
        modal.setObjectName(QStringLiteral("Deneme"));
        // The failing child gets its key press inside the next modal dialog's own loop, so the
        // failure is raised while that modal loop, not the main loop, is running.
        DialogHook::driveNext([](QDialog* d) {
            FailingWidget* inner = new FailingWidget;
            inner->setParent(d);
            inner->show();
            DialogHook::queueAnswer(DialogAnswer::Close);
            QTest::keyClick(inner, Qt::Key_B);
            d->accept();
        });
        DialogHook::run(modal, QString());
        // The second of the two entries is the report raised inside the modal.
        QCOMPARE(log().size(), 2);
        QCOMPARE(DialogHook::log().at(1).kind, QStringLiteral("Thata"));
    }

    void lostLinkReconnectsOnProbeZero()
    {
        // A different session id afterwards shows that a new server session was opened.
        const unsigned long before = MyConnection1().sessionId();
        // Yes to the lost-link question leads to the probe and, with the probe at zero, to the
        // reconnect.
        DialogHook::queueAnswer(DialogAnswer::Yes);
        handle_failure(MyConnection1(), session_state(), QStringLiteral("DatabaseError"),
            QStringLiteral("SQL Error: MySQL server has gone away"));
        QCOMPARE(log(),
            QStringList {
                QStringLiteral("Tdiyalog: Server Bağlantısı Koptu.Yeniden Bağlantı Yapılsınmı ?") });
        QVERIFY(MyConnection1().isOpen());
        QVERIFY(MyConnection1().sessionId() != before);
    }

    void probeOneEndsTheProgram()
    {
        // This portal state makes the probe reply 1, which takes the fatal-exit path.
        m_site.setPortalState(QStringLiteral("probe=1"));
        DialogHook::queueAnswer(DialogAnswer::Yes);
        try {
            handle_failure(MyConnection1(), session_state(), QStringLiteral("DatabaseError"),
                QStringLiteral("SQL Error: Lost connection to MySQL server during query"));
            // Reached only if handle_failure returned without calling the fatal-exit handler.
            QFAIL("no fatal exit");
        } catch (const FatalExitCalled& e) {
            QCOMPARE(e.message,
                QStringLiteral(
                    "Internet Bağlantınız Koptu. Program Kapatılacaktır. Lütfen Tekrar Giriş Yapınız !"));
        }
    }

    void probeWithLineEndShowsTheReport()
    {
        // A zero followed by a line end is not taken as zero. After the Yes, the report comes
        // instead of a reconnect, and the second answer closes it.
        m_site.setPortalState(QStringLiteral("probe=0\\r\\n"));
        DialogHook::queueAnswer(DialogAnswer::Yes);
        DialogHook::queueAnswer(DialogAnswer::Close);
        handle_failure(MyConnection1(), session_state(), QStringLiteral("DatabaseError"),
            QStringLiteral("SQL Error: MySQL server has gone away"));
        QCOMPARE(log().last(),
            QStringLiteral(
                "Thata: Hata     : DatabaseError\nAçıklama : SQL Error: MySQL server has gone away"));
    }

    void unreachableProbeShowsTheReport()
    {
        // Port 1 on the loopback host leaves the probe unreachable. The probe's own HttpError then
        // takes the original failure's place in the report.
        session_state().server_host = QStringLiteral("127.0.0.1:1");
        DialogHook::queueAnswer(DialogAnswer::Yes);
        DialogHook::queueAnswer(DialogAnswer::Close);
        handle_failure(MyConnection1(), session_state(), QStringLiteral("DatabaseError"),
            QStringLiteral("SQL Error: MySQL server has gone away"));
        QCOMPARE(DialogHook::log().last().kind, QStringLiteral("Thata"));
        QVERIFY(DialogHook::log().last().text.startsWith(QLatin1String("Hata     : HttpError")));
    }

    void missingFileAndRefusedUserMessages()
    {
        // One Ok for each message below; neither failure asks about reconnecting.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        handle_failure(MyConnection1(), session_state(), QStringLiteral("HttpError"),
            QStringLiteral("HTTP/1.1 404 Not Found"));
        handle_failure(MyConnection1(), session_state(), QStringLiteral("DatabaseError"),
            QStringLiteral("Access denied for user 'x'@'127.0.0.1' (using password: YES)"));
        QCOMPARE(log(),
            QStringList(
                { QStringLiteral("Tmesaj_var: Bağlantı Dosyası Bulunamadı.Lütfen Dervani İle Görüşünüz !"),
                    QStringLiteral("Tmesaj_var: Geçersiz Kullanıcı !") }));
    }
};

int main(int argc, char** argv)
{
    // Application must exist before the tests run, because the event-handler test relies on it
    // catching the thrown failure.
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_application.moc"
