/*
 * Drives the login window Tsifre_girisi end to end against a test site with its own database,
 * settings file and local portal: customer and representative logins, each refusal with the dialog
 * it shows, maintenance, empty fields, a version mismatch that opens the update wizard, a failed
 * connection, keyboard handling, remembered settings, address refreshes and the help link. Dialogs
 * go through DialogHook in strict mode, so every test queues one answer for each message box it
 * expects and reads the log afterwards. init resets the settings file, session, portal state,
 * refresh marker and hook and closes MyConnection1, so every test starts logged out. Fatal exits
 * are turned into exceptions, so a test can catch them instead of the process ending.
 */
#include "app/tsifre_girisi.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/warning_balloon.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/deployment_settings.h"
#include "data/login_secret.h"
#include "platform/fatal_exit.h"
#include "platform/ini_file.h"
#include "screenshots.h"
#include "session/session_state.h"
#include "test_session.h"
#include "test_site.h"
#include "test_web_server.h"
#include "update/update_wizard.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The login window against the real database and the local portal.
class TestLoginWindow final : public QObject
{
    Q_OBJECT

private:
    // Holds the test database, settings file and portal; db() gives the database for admin
    // statements.
    TestSite m_site;

    // Reads a key from the ayarlar section of the settings file; "<yok>" comes back when the key
    // is absent, so a missing key differs from an empty value.
    QString setting(const QString& key)
    {
        return IniFile(m_site.settingsFile())
            .readString(QStringLiteral("ayarlar"), key, QStringLiteral("<yok>"));
    }

    // Fills the fields and presses F2 on a shown window; returns the dialog log.
    QList<DialogRecord> attempt(Tsifre_girisi& w, const QString& code, const QString& password, bool salesRep)
    {
        w.cari_kodu()->setText(code);
        w.sifre()->setText(password);
        w.plasiyer_bayi()->setChecked(salesRep);
        // Cleared just before the attempt, so the returned log holds only the dialogs this attempt
        // raised.
        DialogHook::clearLog();
        w.show();
        w.tamamExecute();
        return DialogHook::log();
    }

    QStringList texts(const QList<DialogRecord>& log)
    {
        // Joins each record as "kind: text", the form every expected list in this class uses.
        QStringList out;
        for (const auto& r : log)
            out << r.kind + QStringLiteral(": ") + r.text;
        return out;
    }

private slots:
    void initTestCase()
    {
        // The web engine is turned off before any window is built, so the opening pane only
        // records the address it would load.
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_login_window")))
            QSKIP("no test database server (run through scripts/test)");
        // Any fatal exit throws FatalExitCalled instead of ending the test process;
        // connectFailureEndsTheProcess catches it.
        set_fatal_exit_handler([](const QString& message) { throw FatalExitCalled { message }; });
    }

    void init()
    {
        m_site.resetSettingsFile();
        m_site.resetSession();
        m_site.setPortalState(QString());
        reset_address_refresh_marker();
        DialogHook::reset();
        DialogHook::setStrict(true);
        // Each test starts with the program's connection closed, so a test can check that a
        // refused login left it closed.
        MyConnection1().close();
    }

    void openingPageAddress()
    {
        // opening_page_number turns 0 into page 1 and keeps 7 as it is.
        QCOMPARE(Tsifre_girisi::opening_page_number(0), 1);
        QCOMPARE(Tsifre_girisi::opening_page_number(7), 7);
        Tsifre_girisi w(MyConnection1(), session_state());
        const QString address = w.openingPane()->lastAddress();
        QVERIFY2(address.startsWith(QStringLiteral("http://%1/acilis/").arg(m_site.serverAddress())),
            qPrintable(address));
        // The page number is the text of the last path segment before its first dot; it must be
        // between 1 and 9.
        const int n = address.section(u'/', -1).section(u'.', 0, 0).toInt();
        QVERIFY(n >= 1 && n <= 9);
        QCOMPARE(w.windowTitle(), QStringLiteral("Dervani"));
        QCOMPARE(w.size(), QSize(700, 306));
    }

    void customerSucceeds()
    {
        Tsifre_girisi w(MyConnection1(), session_state());
        // A customer login shows no dialog, hides the window, opens MyConnection1 as the customer
        // and fills the program's session from the cari row.
        const auto log = attempt(w, QStringLiteral("120.01.001"), QStringLiteral("1234"), false);
        QVERIFY(texts(log).isEmpty());
        QVERIFY(w.login_succeeded());
        QVERIFY(!w.isVisible());
        const SessionState& s = session_state();
        QVERIFY(!s.is_sales_rep);
        QCOMPARE(s.cari_kodu, QStringLiteral("120.01.001"));
        QCOMPARE(s.unvani, QStringLiteral("Güneş Oto Yedek Parça Ltd. Şti."));
        QCOMPARE(s.paket_cari_id, 1001);
        QVERIFY(MyConnection1().isOpen());
        QCOMPARE(MyConnection1().settings().user, QStringLiteral("120.01.001"));
        // the account opened with its owner's secret, not the password every program carries
        QCOMPARE(MyConnection1().settings().password,
            login_secret(
                TestDatabase::appPassword(), QStringLiteral("120.01.001"), 999, QStringLiteral("1234")));
        // The typed code and the unticked box are written to the settings; with remembering off,
        // sifremi_hatirla is H and sifre is saved empty.
        QCOMPARE(setting(QStringLiteral("bayi_kodu")), QStringLiteral("120.01.001"));
        QCOMPARE(setting(QStringLiteral("plasiyer_bayi")), QStringLiteral("0"));
        QCOMPARE(setting(QStringLiteral("sifremi_hatirla")), QStringLiteral("H"));
        QCOMPARE(setting(QStringLiteral("sifre")), QString());
    }

    void salesRepSucceeds()
    {
        Tsifre_girisi w(MyConnection1(), session_state());
        // The code is typed with a trailing blank, and the session must keep it unchanged in
        // plasiyer_giris_kodu.
        const auto log = attempt(w, QStringLiteral("PLS02 "), QStringLiteral("1234"), true);
        QVERIFY(texts(log).isEmpty());
        QVERIFY(w.login_succeeded());
        const SessionState& s = session_state();
        QVERIFY(s.is_sales_rep);
        QCOMPARE(s.plasiyer_giris_kodu, QStringLiteral("PLS02 "));
        QCOMPARE(s.dis_plasiyer_kodu, QStringLiteral("P02"));
        QCOMPARE(s.tum_carileri_gorebilsinmi, QStringLiteral("H"));
        QCOMPARE(s.cari_kodu, QString());
        QCOMPARE(setting(QStringLiteral("plasiyer_bayi")), QStringLiteral("1"));
    }

    // The window connects the connection and fills the session it is given; the program's stay
    // closed and empty.
    void loginFillsTheConnectionAndSessionGiven()
    {
        TestSession own;
        own.session = session_state(); // the start-up's folder, address and host
        Tsifre_girisi w(own.connection, own.session);
        const auto log = attempt(w, QStringLiteral("120.01.001"), QStringLiteral("1234"), false);
        QVERIFY(texts(log).isEmpty());
        QVERIFY(w.login_succeeded());
        QCOMPARE(own.session.cari_kodu, QStringLiteral("120.01.001"));
        QCOMPARE(own.session.paket_cari_id, 1001);
        QVERIFY(own.connection.isOpen());
        QCOMPARE(own.connection.settings().user, QStringLiteral("120.01.001"));
        // The program's own connection stays closed and its session empty.
        QVERIFY(!MyConnection1().isOpen());
        QCOMPARE(session_state().cari_kodu, QString());
        QCOMPARE(session_state().cari_artis, qint64(0));
    }

    // Each row lists the dialogs shown, as kind: text, and whether the program ends. A passive
    // customer and a revoked representative end the program, the representative without any
    // dialog; wrong passwords, unknown codes, a customer ticked as representative and another
    // customer's password all show the same message and do not end it.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("salesRep");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("ended");
        QTest::newRow("wrong password")
            << "120.01.001"
            << "9999" << false << QStringList { "Tmesaj_var: Geçersiz Şifre !" } << false;
        QTest::newRow("passive customer") << "120.01.003"
                                          << "1234" << false
                                          << QStringList { "Tmesaj_var: Sisteme Girişiniz Durdurulumuş. "
                                                           "Lütfen Yetkili Müşteri Temsilcinizle Görüşünüz." }
                                          << true;
        QTest::newRow("revoked representative") << "PLS03"
                                                << "1234" << true << QStringList() << true;
        QTest::newRow("representative, wrong password")
            << "PLS01"
            << "1" << true << QStringList { "Tmesaj_var: Geçersiz Şifre !" } << false;
        QTest::newRow("unknown code")
            << "YOK.BOYLE"
            << "1234" << false << QStringList { "Tmesaj_var: Geçersiz Şifre !" } << false;
        QTest::newRow("customer ticked as representative")
            << "120.01.001"
            << "1234" << true << QStringList { "Tmesaj_var: Geçersiz Şifre !" } << false;
        QTest::newRow("another customer's password")
            << "120.01.002"
            << "1111" << false << QStringList { "Tmesaj_var: Geçersiz Şifre !" } << false;
    }

    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, salesRep);
        QFETCH(QStringList, shown);
        QFETCH(bool, ended);
        // One Ok is queued for each expected dialog, since in strict mode a dialog without a
        // queued answer fails the test.
        for (int i = 0; i < shown.size(); ++i)
            DialogHook::queueAnswer(DialogAnswer::Ok);
        Tsifre_girisi w(MyConnection1(), session_state());
        QCOMPARE(texts(attempt(w, code, password, salesRep)), shown);
        QVERIFY(!w.login_succeeded());
        QCOMPARE(w.program_ended(), ended);
        QVERIFY(!w.isVisible());
        QCOMPARE(session_state().cari_kodu, QString());
        QVERIFY(!session_state().is_sales_rep);
        // Once the program has ended the connection is not checked; otherwise a refused login must
        // leave it closed.
        if (!ended)
            QVERIFY(!MyConnection1().isOpen());
        // The typed code is written to the settings even when the login is refused.
        QCOMPARE(setting(QStringLiteral("bayi_kodu")), code);
    }

    // A server that has not moved to the owners' secrets: every account has the deployment's
    // password, and the login statement judges the typed password.
    void serverWithTheSharedPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("right password") << "4321" << true;
        QTest::newRow("wrong password") << "1234" << false;
    }

    void serverWithTheSharedPassword()
    {
        QFETCH(QString, password);
        QFETCH(bool, succeeds);
        TestDatabase& db = m_site.db();
        // Creates a customer whose database login has the deployment's shared password and whose
        // stored digest is of 4321; insert ignore and create or replace let both data rows run the
        // same statements without failing on the second run.
        db.adminSql(QStringLiteral("insert ignore into cari(cari_kodu,unvani,sifre999) "
                                   "values('ESKI.PENCERE','Eski Sunucu Oto',md5('4321'));"
                                   "create or replace user 'ESKI.PENCERE'@'%' identified by '%1';"
                                   "grant %2 to 'ESKI.PENCERE'@'%'; set default role "
                                   "%2 for 'ESKI.PENCERE'@'%'")
                        .arg(TestDatabase::appPassword(), db.customerRole()));
        if (!succeeds)
            DialogHook::queueAnswer(DialogAnswer::Ok);
        Tsifre_girisi w(MyConnection1(), session_state());
        const QStringList shown = texts(attempt(w, QStringLiteral("ESKI.PENCERE"), password, false));
        QCOMPARE(w.login_succeeded(), succeeds);
        if (succeeds) {
            QCOMPARE(shown, QStringList());
            QCOMPARE(session_state().cari_kodu, QStringLiteral("ESKI.PENCERE"));
            // reconnects use the password that worked
            QCOMPARE(MyConnection1().settings().password, TestDatabase::appPassword());
        } else {
            QCOMPARE(shown, QStringList { QStringLiteral("Tmesaj_var: Geçersiz Şifre !") });
            QVERIFY(!MyConnection1().isOpen());
        }
    }

    void maintenanceKeepsTheWindowOpen()
    {
        // The portal reports maintenance; the login shows one message, keeps the window shown and
        // leaves the connection closed.
        m_site.setPortalState(QStringLiteral("maintenance=1"));
        DialogHook::queueAnswer(DialogAnswer::Ok);
        Tsifre_girisi w(MyConnection1(), session_state());
        QCOMPARE(texts(attempt(w, QStringLiteral("120.01.001"), QStringLiteral("1234"), false)),
            QStringList { QStringLiteral("Tmesaj_var: Serverda Bakım Yapılıyor. Program Kapatılacaktır. "
                                         "Lütfen Daha Sonra Deneyiniz!") });
        QVERIFY(w.isVisible());
        QVERIFY(!w.login_succeeded());
        QVERIFY(!MyConnection1().isOpen());
    }

    void emptyFields()
    {
        Tsifre_girisi w(MyConnection1(), session_state());
        // blanks only count as empty: the balloon at the password
        auto log = attempt(w, QStringLiteral("120.01.001"), QStringLiteral("   "), false);
        QCOMPARE(texts(log), QStringList { QStringLiteral("JvBalloonHint1: Şifrenizi Belirtiniz !") });
        // The empty password gets a balloon, which needs no queued answer, pointed at the password
        // field.
        QCOMPARE(log.first().title, QStringLiteral("Eksik Bilgi"));
        QVERIFY(WarningBalloon::current());
        QCOMPARE(WarningBalloon::current()->control(), w.sifre());
        QVERIFY(w.isVisible());

        // The empty code, by contrast, gets a message box that needs an answer.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        log = attempt(w, QStringLiteral("  "), QStringLiteral("1234"), false);
        QCOMPARE(texts(log), QStringList { QStringLiteral("Tmesaj_var: Giriş Kodunu Belirtmediniz !") });
        QVERIFY(w.isVisible());
        QVERIFY(!MyConnection1().isOpen());
    }

    void versionMismatchRunsTheWizardAndEnds()
    {
        m_site.db().adminSql(QStringLiteral("update ayarlar set versiyon='1.1'"));
        // Close answers the update wizard's window, the only dialog this attempt logs.
        DialogHook::queueAnswer(DialogAnswer::Close);
        Tsifre_girisi w(MyConnection1(), session_state());
        const auto log = attempt(w, QStringLiteral("120.01.001"), QStringLiteral("1234"), false);
        // The version is put back right after the attempt, before any QCOMPARE can end the
        // function and leave it changed for later tests.
        m_site.db().adminSql(QStringLiteral("update ayarlar set versiyon='1.0'"));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().kind, QStringLiteral("WebUpdateWizard1"));
        QCOMPARE(log.first().title, QStringLiteral("Program Güncelleme"));
        QVERIFY(w.program_ended());
        QVERIFY(!w.login_succeeded());
    }

    // The wizard asks the configuration server by itself: without a published release it
    // says so, and an unreachable server is a connection failure; nothing is installed.
    void updateWizardReadsTheManifest()
    {
        const QString folder = session_state().program_folder;
        UpdateRunSettings settings = update_run_settings(folder, read_deployment_settings(folder));
        QCOMPARE(settings.config_server, QStringLiteral("http://") + m_site.serverAddress());
        QCOMPARE(settings.own_version, QStringLiteral("2.2.4.1"));
        UpdateWizard wizard(settings);
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Program Güncelleme"));
        wizard.start();
        // The run goes on in the event loop; QTRY_VERIFY keeps spinning it until the stage is
        // Finished or the timeout ends the test.
        QTRY_VERIFY(wizard.run()->stage() == UpdateRun::Stage::Finished);
        QCOMPARE(wizard.titleText(), QStringLiteral("Sunucu da hiç bir güncelleme bulunamadı.."));
        // Port 1 on the local host is unreachable, so this run ends with a connection failure and
        // leaves the start button shown and the restart button hidden.
        settings.config_server = QStringLiteral("http://127.0.0.1:1");
        UpdateWizard offline(settings);
        offline.start();
        QTRY_VERIFY(offline.run()->stage() == UpdateRun::Stage::Finished);
        QCOMPARE(offline.titleText(), QStringLiteral("Sunucu veya güncelleme bağlantısı kurulamadı"));
        QVERIFY(!offline.startButton()->isHidden());
        QVERIFY(!offline.restartButton()->isVisible());
    }

    void connectFailureEndsTheProcess()
    {
        // Port 1 in the kurulum section makes the database connection fail, so tamamExecute
        // reaches the fatal exit handler set in initTestCase, which throws.
        IniFile(m_site.settingsFile())
            .writeInteger(QStringLiteral("kurulum"), QStringLiteral("mysql_port"), 1);
        Tsifre_girisi w(MyConnection1(), session_state());
        w.cari_kodu()->setText(QStringLiteral("120.01.001"));
        w.sifre()->setText(QStringLiteral("1234"));
        try {
            w.tamamExecute();
            // Reached only if tamamExecute returns without a fatal exit.
            QFAIL("no fatal exit");
        } catch (const FatalExitCalled& e) {
            QCOMPARE(e.message, QStringLiteral("Bağlantı Kurulamadı!"));
        }
    }

    void escClosesAndWritesTheSettings()
    {
        Tsifre_girisi w(MyConnection1(), session_state());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cari_kodu()->setText(QStringLiteral("ABC"));
        w.plasiyer_bayi()->setChecked(true);
        w.sifremi_hatirla()->setChecked(true);
        w.sifre()->setText(QStringLiteral("GIZLI 1"));
        // Escape closes the window without logging in but still writes the fields to the settings;
        // the password is not stored as typed.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.login_succeeded());
        QCOMPARE(setting(QStringLiteral("bayi_kodu")), QStringLiteral("ABC"));
        QCOMPARE(setting(QStringLiteral("plasiyer_bayi")), QStringLiteral("1"));
        QCOMPARE(setting(QStringLiteral("sifremi_hatirla")), QStringLiteral("E"));
        QVERIFY(setting(QStringLiteral("sifre")) != QStringLiteral("GIZLI 1"));

        // the next opening fills the remembered password in
        Tsifre_girisi again(MyConnection1(), session_state());
        QCOMPARE(again.cari_kodu()->text(), QStringLiteral("ABC"));
        QVERIFY(again.plasiyer_bayi()->isChecked());
        QVERIFY(again.sifremi_hatirla()->isChecked());
        // Reading the settings back gives the exact typed text, including the blank.
        QCOMPARE(again.sifre()->text(), QStringLiteral("GIZLI 1"));
    }

    void altF4IsSwallowed()
    {
        Tsifre_girisi w(MyConnection1(), session_state());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Alt+F4 must leave the window shown.
        QTest::keyClick(&w, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(w.isVisible());
        w.close();
    }

    void fieldsForceUpperCase()
    {
        Tsifre_girisi w(MyConnection1(), session_state());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cari_kodu()->clear();
        // The code field drops double quotes, per cent signs and apostrophes and turns letters to
        // upper case, so "ab\"c%1'" becomes "ABC1".
        QTest::keyClicks(w.cari_kodu(), QStringLiteral("ab\"c%1'"));
        QCOMPARE(w.cari_kodu()->text(), QStringLiteral("ABC1"));
        w.sifre()->clear();
        QTest::keyClicks(w.sifre(), QStringLiteral("xy"));
        // ş is sent as a raw key event carrying only its text; the password field turns it into S,
        // so "xy" followed by ş reads "XYS".
        QTest::sendKeyEvent(QTest::Click, w.sifre(), Qt::Key_unknown, QStringLiteral("ş"), Qt::NoModifier);
        QCOMPARE(w.sifre()->text(), QStringLiteral("XYS"));
        QCOMPARE(w.sifre()->echoMode(), QLineEdit::Password);
        // The code field takes at most 30 characters.
        QCOMPARE(w.cari_kodu()->maxLength(), 30);
        w.close();
    }

    // A letter the remembered password cannot carry (é would scramble to a control character
    // and be lost at the next opening) is refused as it is typed, with a balloon; what is left
    // is remembered exactly.
    void passwordRefusesWhatCannotBeRemembered()
    {
        Tsifre_girisi w(MyConnection1(), session_state());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.sifre()->clear();
        w.sifre()->setFocus();
        DialogHook::clearLog();
        QTest::keyClicks(w.sifre(), QStringLiteral("ab"));
        // é is refused: the text stays "AB", one balloon titled Geçersiz Karakter names the
        // letter, and typing goes on, so "1" lands at cursor position 3.
        QTest::sendKeyEvent(QTest::Click, w.sifre(), Qt::Key_unknown, QStringLiteral("é"), Qt::NoModifier);
        QTest::keyClicks(w.sifre(), QStringLiteral("1"));
        QCOMPARE(w.sifre()->text(), QStringLiteral("AB1"));
        QCOMPARE(w.sifre()->cursorPosition(), 3);
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().first().kind, QStringLiteral("JvBalloonHint1"));
        QCOMPARE(DialogHook::log().first().title, QStringLiteral("Geçersiz Karakter"));
        QVERIFY(DialogHook::log().first().text.contains(QStringLiteral("\"é\"")));
        QVERIFY(WarningBalloon::current() && WarningBalloon::current()->control() == w.sifre());

        // Remembering is ticked before Escape, so the next window must fill in exactly "AB1".
        w.sifremi_hatirla()->setChecked(true);
        QTest::keyClick(&w, Qt::Key_Escape);
        Tsifre_girisi again(MyConnection1(), session_state());
        QCOMPARE(again.sifre()->text(), QStringLiteral("AB1"));
    }

    void addressRefreshes()
    {
        const QString outside = TestSite::encipher(QStringLiteral("dis.ornek"));
        const QString inside = TestSite::encipher(QStringLiteral("ic.ornek"));
        // The portal gives enciphered outside and inside addresses; F10 takes the outside one and
        // F11 the inside one, each with its own message.
        m_site.setPortalState(
            QStringLiteral("address-cipher=%1\ninside-address-cipher=%2").arg(outside, inside));
        Tsifre_girisi w(MyConnection1(), session_state());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DialogHook::queueAnswer(DialogAnswer::Ok);
        QTest::keyClick(&w, Qt::Key_F10);
        QCOMPARE(texts(DialogHook::takeLog()),
            QStringList { QStringLiteral("Tmesaj_var: Dış Bağlantı Adresi Güncellendi.") });
        // F10 changes the session and the iw key of the connect section alike.
        QCOMPARE(session_state().server_address_cipher, outside);
        QCOMPARE(IniFile(m_site.settingsFile())
                     .readString(QStringLiteral("connect"), QStringLiteral("iw"), QString()),
            outside);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        QTest::keyClick(&w, Qt::Key_F11);
        QCOMPARE(texts(DialogHook::takeLog()),
            QStringList { QStringLiteral("Tmesaj_var: İç Bağlantı Adresi Güncellendi.") });
        QCOMPARE(session_state().server_address_cipher, inside);
        // the host of the portal pages keeps the start-up's address
        QCOMPARE(session_state().server_host, m_site.serverAddress());
        w.close();
    }

    // "ip_yenilensinmi" = "E": the address is replaced silently at the login, and later
    // refreshes show no message either.
    void silentRefreshAtLogin()
    {
        // With refresh-address=E the login replaces the address by itself; the settings start with
        // "00" so the change can be seen.
        m_site.setPortalState(
            QStringLiteral("refresh-address=E\ninside-address-cipher=%1").arg(m_site.addressCipher()));
        IniFile(m_site.settingsFile())
            .writeString(QStringLiteral("connect"), QStringLiteral("iw"), QStringLiteral("00"));
        Tsifre_girisi w(MyConnection1(), session_state());
        // The window reads iw from the settings as it is built, so the session holds "00" before
        // any login.
        QCOMPARE(session_state().server_address_cipher, QStringLiteral("00"));
        QVERIFY(texts(attempt(w, QStringLiteral("120.01.001"), QStringLiteral("1234"), false)).isEmpty());
        QVERIFY(w.login_succeeded());
        QCOMPARE(IniFile(m_site.settingsFile())
                     .readString(QStringLiteral("connect"), QStringLiteral("iw"), QString()),
            m_site.addressCipher());
        // After the silent refresh the marker stays set, which silences every later refresh.
        QVERIFY(address_refresh_silenced());
        // a later refresh changes the address but says nothing (strict: a message would fail)
        const QString inside = TestSite::encipher(QStringLiteral("ic.ornek"));
        m_site.setPortalState(QStringLiteral("inside-address-cipher=%1").arg(inside));
        Tsifre_girisi later(MyConnection1(), session_state());
        DialogHook::clearLog();
        // Action1Execute runs the refresh directly; with strict mode on and nothing queued, any
        // message would fail, and the log must stay empty.
        later.Action1Execute();
        QCOMPARE(session_state().server_address_cipher, inside);
        QVERIFY(DialogHook::log().isEmpty());
    }

    // The automatic refresh at the login takes the address from the server list the login has
    // just read: the list is fetched once per attempt.
    void loginReadsTheServerListOnce()
    {
        // A separate web server serves the server list and records each request and answer.
        TestWebServer config;
        QVERIFY(config.listen());
        // The dis_ip value has a newline and blanks around the cipher, yet the settings must end
        // up with the cipher alone, so the value is trimmed before use.
        const QByteArray list = "<?xml version=\"1.0\"?><liste><sunucular><item><islem_tipi>0</islem_tipi>"
                                "<ip_yenilensinmi>E</ip_yenilensinmi><dis_ip>\n  "
            + m_site.addressCipher().toLatin1() + "\n</dis_ip><ic_ip>00</ic_ip></item></sunucular></liste>";
        config.setPage(QStringLiteral("/sirketler/dervani/veri.xml"), TestWebServer::Page::html(list));
        IniFile ini(m_site.settingsFile());
        ini.writeString(
            QStringLiteral("kurulum"), QStringLiteral("ayar_sunucusu"), config.address(QString()));
        ini.writeString(QStringLiteral("connect"), QStringLiteral("iw"), QStringLiteral("00"));
        Tsifre_girisi w(MyConnection1(), session_state());
        QVERIFY(texts(attempt(w, QStringLiteral("120.01.001"), QStringLiteral("1234"), false)).isEmpty());
        QVERIFY(w.login_succeeded());
        // Exactly one request and one answer: the refresh uses the list the login just read
        // instead of fetching it again.
        QCOMPARE(config.events(),
            QStringList({ QStringLiteral("request /sirketler/dervani/veri.xml"),
                QStringLiteral("answered /sirketler/dervani/veri.xml") }));
        QCOMPARE(ini.readString(QStringLiteral("connect"), QStringLiteral("iw"), QString()),
            m_site.addressCipher());
        QVERIFY(address_refresh_silenced());
    }

    void unreadableServerListIsIgnored()
    {
        // An unreachable configuration server must not stop the login: no dialog is shown and the
        // login succeeds.
        IniFile(m_site.settingsFile())
            .writeString(QStringLiteral("kurulum"), QStringLiteral("ayar_sunucusu"),
                QStringLiteral("http://127.0.0.1:1"));
        Tsifre_girisi w(MyConnection1(), session_state());
        QVERIFY(texts(attempt(w, QStringLiteral("120.01.001"), QStringLiteral("1234"), false)).isEmpty());
        QVERIFY(w.login_succeeded());
    }

    void helpLinkWithoutProgramNorGuideSaysSo()
    {
        // no help program and no guide beside the program: the user is told, nothing fails
        Tsifre_girisi w(MyConnection1(), session_state());
        // One Ok answers the message that the guide is missing, and no exception may escape
        // Label2Click.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        QVERIFY_THROWS_NO_EXCEPTION(w.Label2Click());
        QCOMPARE(DialogHook::log().size(), 1);
        QVERIFY(DialogHook::log().first().text.startsWith(QStringLiteral("Kullanım Kılavuzu Bulunamadı !")));
    }

    void screenshot()
    {
        Tsifre_girisi w(MyConnection1(), session_state());
        w.cari_kodu()->setText(QStringLiteral("120.01.001"));
        w.sifre()->setText(QStringLiteral("1234"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // save returns false when the image cannot be written, which fails the test.
        QVERIFY(w.grab().save(screenshots_path(QStringLiteral("login_window.png"))));
        w.close();
    }
};

// QTEST_MAIN builds a full application because the window and the wizard are widgets.
QTEST_MAIN(TestLoginWindow)
#include "test_login_window.moc"
