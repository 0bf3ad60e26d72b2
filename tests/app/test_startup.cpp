/*
 * Runs run_program through its start-up with ProgramSteps whose login and main_window callbacks
 * only record their names in m_steps, so each test checks which steps ran, the exit code, the
 * settings file's "iw" value, the session state and the dialogs DialogHook logged. init resets the
 * settings file, session, portal state and dialog hook and closes the shared connection before
 * every test, so no test sees another's leftovers. main builds the Application itself because
 * app() casts QCoreApplication::instance() to it.
 */
#include "app/application.h"
#include "app/program.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/connection.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "platform/ini_file.h"
#include "platform/program_identity.h"
#include "platform/single_instance.h"
#include "session/session_state.h"
#include "test_site.h"
#include "update/update_installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The start-up in its order, with the login and the main window replaced by recorders.
class TestStartup final : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase; without a test database server the whole test case is skipped.
    TestSite m_site;
    // Passed as lock_folder in every ProgramSteps; secondStartEndsSilently takes a lock in this
    // same folder so run_program finds it already held.
    QTemporaryDir m_lockDir;
    // Names of the callbacks in the order they ran, compared as whole lists.
    QStringList m_steps;

    // The static_cast holds only because main constructs an Application before the tests run.
    Application& app() { return *static_cast<Application*>(QCoreApplication::instance()); }

    // The login callback records itself, then either refuses at once or logs in the demo customer
    // 120.01.001 with password 1234 and terminal 999, and succeeds only on
    // LoginOutcome::Succeeded. The main_window callback records itself and returns 0.
    ProgramSteps steps(bool loginSucceeds)
    {
        ProgramSteps s;
        s.program_folder = m_site.programFolder();
        s.lock_folder = m_lockDir.path();
        s.login = [this, loginSucceeds] {
            m_steps << QStringLiteral("login");
            if (!loginSucceeds)
                return false;
            connect_demo_login(QStringLiteral("120.01.001"));
            return customer_login(MyConnection1(), session_state(), QStringLiteral("120.01.001"),
                       QStringLiteral("1234"), 999)
                == LoginOutcome::Succeeded;
        };
        s.main_window = [this] {
            m_steps << QStringLiteral("main window");
            return 0;
        };
        return s;
    }

    // An absent key reads as a null QString, so tests compare against QString() to mean "nothing
    // stored".
    QString iw() const
    {
        return IniFile(m_site.settingsFile())
            .readString(QStringLiteral("connect"), QStringLiteral("iw"), QString());
    }

private slots:
    void initTestCase()
    {
        // The start-up tests open no windows, so no web views are needed.
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_startup")))
            QSKIP("no test database server (run through scripts/test)");
    }

    void init()
    {
        m_steps.clear();
        m_site.resetSettingsFile();
        m_site.resetSession();
        m_site.setPortalState(QString());
        DialogHook::reset();
        DialogHook::setStrict(true);
        MyConnection1().close();
    }

    void secondStartEndsSilently()
    {
        // Same name and folder as run_program uses, so acquiring it here must make the program's
        // own attempt find the lock held.
        SingleInstanceLock running(QStringLiteral("Dervani"), m_lockDir.path());
        QCOMPARE(running.acquire(), SingleInstanceLock::Result::Acquired);
        // Removed first so that any write to the settings file by the second start would show up.
        QFile::remove(m_site.settingsFile());
        // A second start returns 0 and does nothing: no steps, no settings file, no open
        // connection, no dialog.
        QCOMPARE(run_program(app(), steps(true)), 0);
        QVERIFY(m_steps.isEmpty());
        QVERIFY(!QFile::exists(m_site.settingsFile()));
        QVERIFY(!MyConnection1().isOpen());
        QVERIFY(DialogHook::log().isEmpty());
    }

    // After an update the old program folder stays beside the new one until the new version
    // has passed a login: a start that ends at the login keeps it, the first login removes it.
    void oldFolderGoesAfterTheFirstLogin_data()
    {
        QTest::addColumn<bool>("loginSucceeds");
        QTest::newRow("login refused") << false;
        QTest::newRow("login passed") << true;
    }
    void oldFolderGoesAfterTheFirstLogin()
    {
        QFETCH(bool, loginSucceeds);
        const QFileInfo folder(QDir::cleanPath(m_site.programFolder()));
        const QString kept
            = folder.absolutePath() + QLatin1Char('/') + folder.fileName() + QStringLiteral(".eski-2.2.4.1");
        const QString notePath
            = folder.absoluteFilePath() + QLatin1Char('/') + QLatin1String(kUpdateNoteFile);
        // QVERIFY returns early on failure, so the guard removes the kept folder and the note
        // either way.
        const auto cleanup = qScopeGuard([&] {
            QDir(kept).removeRecursively();
            QFile::remove(notePath);
        });
        QVERIFY(QDir().mkpath(kept));
        QFile old(kept + QStringLiteral("/dervani"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski program");
        old.close();
        // The note names the previous version, the running version as the new one, and the old
        // folder by its bare name, not its path.
        IniFile note(notePath);
        QVERIFY(note.writeString(
            QStringLiteral("guncelleme"), QStringLiteral("onceki_surum"), QStringLiteral("2.2.4.1")));
        QVERIFY(note.writeString(
            QStringLiteral("guncelleme"), QStringLiteral("yeni_surum"), program_identity().version));
        QVERIFY(note.writeString(
            QStringLiteral("guncelleme"), QStringLiteral("eski_klasor"), QFileInfo(kept).fileName()));

        QCOMPARE(run_program(app(), steps(loginSucceeds)), 0);
        // The kept folder and the note both survive exactly when the login was refused.
        QCOMPARE(QFileInfo::exists(kept), !loginSucceeds);
        QCOMPARE(QFileInfo::exists(notePath), !loginSucceeds);
        QFile log(folder.absoluteFilePath() + QStringLiteral("/dervani.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // Both rows must log that the folder is kept; only a passed login logs its removal.
        QVERIFY2(text.contains(QStringLiteral("eski klasör ilk başarılı girişe kadar saklanıyor: ") + kept),
            qPrintable(text));
        QCOMPARE(
            text.contains(QStringLiteral("ilk başarılı giriş; eski klasör silindi: ") + kept), loginSucceeds);
    }

    // Without "iw" the address file is fetched and stored exactly as received; the next start
    // does not fetch again, even when the file on the server has changed.
    void missingAddressIsFetchedOnce()
    {
        // false leaves no "iw" in the settings file, as the next check confirms.
        m_site.resetSettingsFile(false);
        QCOMPARE(iw(), QString());
        QCOMPARE(run_program(app(), steps(false)), 0);
        QCOMPARE(m_steps, QStringList { QStringLiteral("login") });
        // The deciphered host must equal the site's own server address.
        QCOMPARE(iw(), m_site.addressCipher());
        QCOMPARE(session_state().server_host, m_site.serverAddress());

        // The portal now serves a cipher for another host; the second start must still use the
        // stored one.
        m_site.setPortalState(
            QStringLiteral("address-cipher=") + TestSite::encipher(QStringLiteral("baska.sunucu")));
        QCOMPARE(run_program(app(), steps(false)), 0);
        QCOMPARE(iw(), m_site.addressCipher());
        QCOMPARE(session_state().server_host, m_site.serverAddress());
    }

    void addressFileWithWhiteSpace_data()
    {
        // the portal's state file writes line breaks and tabs as \r, \n and \t
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("CR LF at the end") << ""
                                          << "\\r\\n";
        QTest::newRow("LF at the end") << ""
                                       << "\\n";
        QTest::newRow("blanks and tabs around") << "\\t "
                                                << " \\t\\n";
    }

    // An address file that ends in a line break: the cipher is stored without the white space,
    // and this start and every later one decipher it.
    void addressFileWithWhiteSpace()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        m_site.resetSettingsFile(false);
        // With the third row the body is "\t " + cipher + " \t\n", written as escapes in the
        // portal's state file.
        m_site.setPortalState(QStringLiteral("address-cipher=") + before + m_site.addressCipher() + after);
        // The first start fetches and stores the trimmed cipher; the second reads only the stored
        // value.
        for (int start = 0; start < 2; ++start) {
            m_steps.clear();
            QCOMPARE(run_program(app(), steps(false)), 0);
            QCOMPARE(m_steps, QStringList { QStringLiteral("login") });
            QCOMPARE(iw(), m_site.addressCipher());
            QCOMPARE(session_state().server_host, m_site.serverAddress());
        }
    }

    // Settings files written before held the line break of the address file as a blank.
    void storedAddressWithABlankStillDeciphers()
    {
        // The stored value is the cipher plus one trailing blank.
        IniFile(m_site.settingsFile())
            .writeString(
                QStringLiteral("connect"), QStringLiteral("iw"), m_site.addressCipher() + QLatin1Char(' '));
        QCOMPARE(run_program(app(), steps(false)), 0);
        QCOMPARE(m_steps, QStringList { QStringLiteral("login") });
        QCOMPARE(session_state().server_host, m_site.serverAddress());
    }

    // A body that is no enciphered address ends the start and is not stored: the next start
    // fetches the address file again.
    void brokenAddressFileIsNotStored()
    {
        m_site.resetSettingsFile(false);
        // An HTML error page in place of the cipher.
        m_site.setPortalState(QStringLiteral("address-cipher=<html>Hata</html>"));
        // One Ok answers the single error box; the start returns 1 before the login and stores
        // nothing.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        QCOMPARE(run_program(app(), steps(false)), 1);
        QVERIFY(m_steps.isEmpty());
        QCOMPARE(iw(), QString());
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().first().kind, QStringLiteral("ErrorBox"));

        // With the portal reset, the next start fetches and stores the proper cipher.
        m_site.setPortalState(QString());
        QCOMPARE(run_program(app(), steps(false)), 0);
        QCOMPARE(iw(), m_site.addressCipher());
    }

    void terminalNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number"); // -1: refused
        // A null text means the key is not written at all, and the default 999 is used.
        QTest::newRow("missing: 999") << QString() << 999;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("largest") << "9999" << 9999;
        QTest::newRow("leading zeros") << "0042" << 42;
        QTest::newRow("minus one") << "-1" << -1;
        // The rows take only plain digit strings up to 9999: "0042" gives 42, while "+5", "-1",
        // "12a", "1 2" and "10000" are refused.
        QTest::newRow("plus sign") << "+5" << -1;
        QTest::newRow("too large") << "10000" << -1;
        QTest::newRow("beyond int") << "99999999999" << -1;
        QTest::newRow("not a number") << "abc" << -1;
        QTest::newRow("digits and a letter") << "12a" << -1;
        QTest::newRow("blank inside") << "1 2" << -1;
    }

    // The workstation number names the customer's password column: only 0 to 9999 are taken,
    // anything else ends the start with a message before the address or the login.
    void terminalNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        m_site.resetSettingsFile(false);
        // isNull, not isEmpty, tells the "missing" row from a written value.
        if (!text.isNull())
            IniFile(m_site.settingsFile())
                .writeString(QStringLiteral("kurulum"), QStringLiteral("terminal_no"), text);
        // A refused number gives exit code 1, no login, no fetched address and one ErrorBox
        // quoting the raw text.
        if (number < 0) {
            DialogHook::queueAnswer(DialogAnswer::Ok);
            QCOMPARE(run_program(app(), steps(false)), 1);
            QVERIFY(m_steps.isEmpty());
            QCOMPARE(iw(), QString());
            QCOMPARE(DialogHook::log().size(), 1);
            QCOMPARE(DialogHook::log().first().kind, QStringLiteral("ErrorBox"));
            QVERIFY2(DialogHook::log().first().text.contains(
                         QStringLiteral("terminal numarası geçersiz: \"%1\"").arg(text)),
                qPrintable(DialogHook::log().first().text));
        } else {
            QCOMPARE(run_program(app(), steps(false)), 0);
            QCOMPARE(m_steps, QStringList { QStringLiteral("login") });
            // An accepted number ends up in the session state.
            QCOMPARE(session_state().terminal_no, number);
        }
    }

    void fullRunReachesTheMainWindow()
    {
        QCOMPARE(run_program(app(), steps(true)), 0);
        // Both callbacks ran, in order, and no dialog was shown.
        QCOMPARE(m_steps, QStringList({ QStringLiteral("login"), QStringLiteral("main window") }));
        QVERIFY(DialogHook::log().isEmpty());
        // the toolkit's own texts are Turkish
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    }

    void openingChecks_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stopFlag");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("mainWindow");
        // A blank-only message shows nothing; only the upper-case flag "E" stops entry, showing
        // the stop text after any message.
        QTest::newRow("blanks only, no stop") << "   "
                                              << "H" << QStringList() << true;
        QTest::newRow("message, no stop") << "Hoş geldiniz"
                                          << "H" << QStringList { "Hoş geldiniz" } << true;
        QTest::newRow("message and stop") << "Duyuru"
                                          << "E" << QStringList { "Duyuru", "Sistem kapalı" } << false;
        QTest::newRow("stop without message") << ""
                                              << "E" << QStringList { "Sistem kapalı" } << false;
        QTest::newRow("lower-case e does not stop") << ""
                                                    << "e" << QStringList() << true;
    }

    void openingChecks()
    {
        QFETCH(QString, message);
        QFETCH(QString, stopFlag);
        QFETCH(QStringList, shown);
        QFETCH(bool, mainWindow);
        // arg(message, stopFlag) fills %1 and %2 in one pass; none of the rows' texts contains a
        // quote.
        m_site.db().adminSql(
            QStringLiteral("update ayarlar set program_acilis_mesaji='%1', sistem_girisi_durduruldumu='%2', "
                           "sistem_durdurma_mesaji='Sistem kapalı'")
                .arg(message, stopFlag));
        // One Ok is queued for each dialog the row expects.
        for (int i = 0; i < shown.size(); ++i)
            DialogHook::queueAnswer(DialogAnswer::Ok);
        // The start returns 0 even when entry is stopped; the difference shows only in the steps
        // and the connection.
        QCOMPARE(run_program(app(), steps(true)), 0);
        // The settings row is restored before the comparisons, since a failing QCOMPARE returns
        // early and would leave entry stopped for later tests.
        m_site.db().adminSql(
            QStringLiteral("update ayarlar set program_acilis_mesaji='', sistem_girisi_durduruldumu='H'"));
        QStringList texts;
        for (const auto& r : DialogHook::log())
            texts << r.text;
        QCOMPARE(texts, shown);
        QCOMPARE(m_steps.contains(QStringLiteral("main window")), mainWindow);
        // The connection stays open exactly when the main window was reached.
        QCOMPARE(MyConnection1().isOpen(), mainWindow);
    }

    void unreachableConfigurationServerEndsTheStart()
    {
        m_site.resetSettingsFile(false);
        // Port 1 on the local host stands as the configuration server, so the fetch fails.
        IniFile(m_site.settingsFile())
            .writeString(QStringLiteral("kurulum"), QStringLiteral("ayar_sunucusu"),
                QStringLiteral("http://127.0.0.1:1"));
        DialogHook::queueAnswer(DialogAnswer::Ok);
        QCOMPARE(run_program(app(), steps(true)), 1);
        QVERIFY(m_steps.isEmpty());
        QCOMPARE(iw(), QString());
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().first().kind, QStringLiteral("ErrorBox"));
        // The error box text begins with "HttpError: ", the kind of failure.
        QVERIFY(DialogHook::log().first().text.startsWith(QLatin1String("HttpError: ")));
    }
};

// An Application is built by hand, not through QTEST_MAIN, so that app() can cast the instance to
// it.
int main(int argc, char** argv)
{
    Application app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup.moc"
