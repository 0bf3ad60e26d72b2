/*
 * Tests the user's guide on three paths: build_user_guide, which copies pages and used pictures
 * into an output folder and refuses a guide with untraced pictures or dead links;
 * user_guide_address, which turns a page name into a file URL inside the installed guide folder;
 * and the help entry points that open a UserGuideWindow. init copies the source tree's guide pages
 * beside the program before each test, and cleanup closes any guide window and the shared
 * connection, so each test starts with a fresh guide and no open window. shownPage reads the open
 * guide window's last address, so checks compare a file name plus anchor.
 */
#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "app/tsifre_girisi.h"
#include "app/user_guide_window.h"
#include "basket/tbayi_listesi.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "common/user_guide.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "platform/ini_file.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates the parent folders first, so paths under folders that do not exist yet work; true only
// when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The file (and anchor) of the page the guide's window shows.
QString shownPage()
{
    // A marker text is returned instead of an empty string when no guide window is open, so a
    // failing QCOMPARE shows why.
    UserGuideWindow* w = UserGuideWindow::current();
    if (!w)
        return QStringLiteral("<no guide window>");
    const QUrl url(w->pane()->lastAddress());
    // A last address ending in plasiyer.html#sepetler gives "plasiyer.html#sepetler"; one without
    // a fragment gives just the file name.
    return url.fileName() + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString());
}

void closeGuide()
{
    if (UserGuideWindow* w = UserGuideWindow::current()) {
        w->close();
        // qWait(0) lets pending events run, so the close is processed before the next check of
        // UserGuideWindow::current().
        QTest::qWait(0);
    }
}

} // namespace

// The user's guide: its build and check, the main window's help entry and key at the page of
// the screen in front, and the login window's "Yardım Al".
class TestUserGuide final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;

    QString guideFolder() const { return user_guide_folder(m_site.programFolder()); }

    // The pages of the source tree, installed beside the program as the release carries them.
    bool installGuide()
    {
        // The folder is emptied first because QFile::copy does not overwrite, and so a test that
        // deleted the guide gets it back whole.
        QDir(guideFolder()).removeRecursively();
        const QDir pages(TestDatabase::sourceDir() + QStringLiteral("/docs/guide"));
        const QStringList files
            = pages.entryList({ QStringLiteral("*.html"), QStringLiteral("*.css") }, QDir::Files);
        // Without index.html the source tree is taken to have no guide, and init fails through
        // QVERIFY.
        if (!files.contains(QStringLiteral("index.html")))
            return false;
        QDir().mkpath(guideFolder());
        // Only top-level .html and .css files are copied, since entryList with QDir::Files lists
        // no folders; any failed copy fails the install.
        for (const QString& f : files)
            if (!QFile::copy(pages.filePath(f), QDir(guideFolder()).filePath(f)))
                return false;
        return true;
    }

    void customerLogin() { QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.001"))); }

private slots:
    void initTestCase()
    {
        // The guide window is checked only through its pane's last address, so no web rendering is
        // needed here.
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_user_guide")))
            QSKIP("no test database server (run through scripts/test)");
    }

    void init()
    {
        DialogHook::reset();
        DialogHook::setStrict(true);
        QVERIFY(installGuide());
    }

    void cleanup()
    {
        closeGuide();
        MyConnection1().close();
    }

    void buildChecksPicturesAndLinks_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("error"); // empty: the guide is built

        // sepet.png is saved by test_a and present among the screenshots, and b.html exists, so
        // this page builds.
        QTest::newRow("drawn and present") << R"(<img src="resim/sepet.png"><a href="b.html#x">b</a>)"
                                           << "";
        // eski.png is among the screenshots, but no test file saves it.
        QTest::newRow("drawn by no test") << R"(<img src="resim/eski.png">)"
                                          << "eski.png is drawn by no test";
        // test_a names cizilmedi.png in shot(), but the screenshots folder has no such file.
        QTest::newRow("not drawn yet") << R"(<p><img alt="x" src="resim/cizilmedi.png"></p>)"
                                       << "cizilmedi.png is not in";
        // okunan.png exists and is named in test_b, but only inside QImage(...), which does not
        // count as drawing it.
        QTest::newRow("read but never saved") << R"(<img src="resim/okunan.png">)"
                                              << "okunan.png is drawn by no test";
        QTest::newRow("link to no page") << R"(<a href="yok.html">yok</a>)"
                                         << "the link to yok.html leads to no page";
        // An absolute http link is not looked for among the pages, so the build succeeds.
        QTest::newRow("outside link is no page") << R"(<a href="http://ornek.com/a.html">dış</a>)"
                                                 << "";
    }

    void buildChecksPicturesAndLinks()
    {
        QFETCH(QString, page);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString pages = dir.filePath(QStringLiteral("pages"));
        const QString shots = dir.filePath(QStringLiteral("screenshots"));
        const QString tests = dir.filePath(QStringLiteral("tests"));
        // out is given a stale eski.html before the build, so the test can tell whether the build
        // replaced the folder.
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(writeFile(pages + QStringLiteral("/index.html"), page.toUtf8()));
        QVERIFY(writeFile(pages + QStringLiteral("/b.html"), "<h1>b</h1>"));
        QVERIFY(writeFile(pages + QStringLiteral("/kilavuz.css"), "body{}"));
        // The build scans these sources: grab().save names sepet.png and shot() names
        // cizilmedi.png as drawn pictures.
        QVERIFY(writeFile(tests + QStringLiteral("/x/test_a.cpp"),
            "QString dir = buildDir() + \"/screenshots\";\n"
            "grab().save(dir + \"/sepet.png\"); shot(\"cizilmedi.png\");\n"));
        // a test that only reads a picture does not draw it
        QVERIFY(writeFile(tests + QStringLiteral("/x/test_b.cpp"), "QImage(\"okunan.png\");\n"));
        QVERIFY(writeFile(shots + QStringLiteral("/sepet.png"), "png"));
        QVERIFY(writeFile(shots + QStringLiteral("/okunan.png"), "png"));
        QVERIFY(writeFile(shots + QStringLiteral("/eski.png"), "png")); // left from an old run
        QVERIFY(writeFile(out + QStringLiteral("/eski.html"), "old"));

        const UserGuideBuild built = build_user_guide(pages, shots, tests, out);
        if (error.isEmpty()) {
            QVERIFY2(built.errors.isEmpty(), qPrintable(built.errors.join(u'\n')));
            // Two pages are counted, index.html and b.html; the stylesheet is copied but not
            // counted.
            QCOMPARE(built.pages, 2);
            QVERIFY(QFileInfo(out + QStringLiteral("/index.html")).isFile());
            QVERIFY(QFileInfo(out + QStringLiteral("/kilavuz.css")).isFile());
            // A successful build leaves nothing of the stale output behind.
            QVERIFY(!QFileInfo::exists(out + QStringLiteral("/eski.html")));
            // A picture lands under resim only when the page uses it: true for the first row,
            // false for the outside-link row.
            QCOMPARE(QFileInfo(out + QStringLiteral("/resim/sepet.png")).exists(),
                page.contains(QLatin1String("sepet")));
        } else {
            // Each faulty row must give exactly one error; on failure the output folder is left as
            // it was.
            QCOMPARE(built.errors.size(), 1);
            QVERIFY2(built.errors.first().contains(error), qPrintable(built.errors.first()));
            // nothing is built from a faulty guide
            QVERIFY(QFileInfo(out + QStringLiteral("/eski.html")).exists());
        }
    }

    void addressesStayInTheGuide_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("page") << "sepet.html"
                              << "sepet.html";
        QTest::newRow("anchor") << "plasiyer.html#sepetler"
                                << "plasiyer.html#sepetler";
        // A page that does not exist falls back to index.html, and so does a path that climbs out
        // of the folder.
        QTest::newRow("missing page") << "yok.html"
                                      << "index.html";
        QTest::newRow("outside the folder") << "../ayarlar.ini"
                                            << "index.html";
    }

    void addressesStayInTheGuide()
    {
        QFETCH(QString, page);
        QFETCH(QString, shown);
        const QUrl url(user_guide_address(m_site.programFolder(), page));
        QVERIFY(url.isLocalFile());
        // The file's folder must be the guide folder itself, so "../ayarlar.ini" cannot lead
        // outside it.
        QCOMPARE(QFileInfo(url.toLocalFile()).absolutePath(), QFileInfo(guideFolder()).absoluteFilePath());
        QCOMPARE(url.fileName() + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString()), shown);
    }

    void helpKeyOpensThePageOfTheScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("page");
        QTest::newRow("search") << "sayfa_klasik_arama"
                                << "arama.html";
        QTest::newRow("vehicles") << "sayfa_arac"
                                  << "arama.html#arac";
        QTest::newRow("basket") << "sayfa_sepet_liste"
                                << "sepet.html";
        QTest::newRow("proforma") << "sayfa_teklif_faturasi"
                                  << "proforma.html";
        // The account screen has no page of its own and gets index.html.
        QTest::newRow("account page") << "sayfa_cari_hesabim"
                                      << "index.html";
    }

    void helpKeyOpensThePageOfTheScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QString, page);
        customerLogin();
        DialogHook::queueAnswer(DialogAnswer::Ok); // the opening message
        Tfiyat_ogrenme w(MyConnection1(), session_state(), program_window_parts());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The log is cleared after opening, so the check at the end sees only dialogs raised by
        // the help entries.
        DialogHook::clearLog();
        w.selectPage(screen);
        // Shift+F1 opens the guide at the selected screen's page, parented to the main window.
        QTest::keyClick(&w, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(shownPage(), page);
        QCOMPARE(UserGuideWindow::current()->parentWidget(), &w);
        // F1 alone stays the search key: it opens nothing else
        closeGuide();
        QTest::keyClick(&w, Qt::Key_F1);
        QVERIFY(!UserGuideWindow::current());

        // the same through the menu entry, which shows the key
        QAction* entry = w.action(QStringLiteral("a_kullanim_kilavuzu"));
        QVERIFY(w.menu(QStringLiteral("menu_eks_islemler"))->actions().contains(entry));
        // The menu entry carries the same Shift+F1 sequence that the key test used.
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
        entry->trigger();
        QCOMPARE(shownPage(), page);
        QVERIFY(DialogHook::log().isEmpty());

        // This Yes answers the question raised while the main window closes.
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w.close();
    }

    void helpKeyInTheDealerList()
    {
        QVERIFY(m_site.logInSalesRep(QStringLiteral("PLS01")));
        QString shown;
        bool usable = false;
        // QCOMPARE inside a lambda returns only from the lambda, so the results are copied out to
        // shown and usable and checked after the window is built.
        DialogHook::driveNext([&](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("Tbayi_listesi"));
            QTest::keyClick(dialog, Qt::Key_F1, Qt::ShiftModifier);
            shown = shownPage();
            // over the modal list, not behind it
            usable = UserGuideWindow::current() && UserGuideWindow::current()->parentWidget() == dialog;
            closeGuide();
            // back to the list, whose keys work while it is the active window
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* list = qobject_cast<Tbayi_listesi*>(dialog);
            list->unvani()->setText(QStringLiteral("OTO"));
            QTest::keyClick(list, Qt::Key_F1);
            list->focusCustomer(QStringLiteral("120.01.001"));
            DialogHook::queueAnswer(DialogAnswer::Ok); // the customer's opening message
            // F2 is the last key driven; the Ok queued just before it answers the opening message
            // named there.
            QTest::keyClick(list, Qt::Key_F2);
        });
        // the main window of a sales representative opens with the dealer list
        Tfiyat_ogrenme w(MyConnection1(), session_state(), program_window_parts());
        // The constructor returns only after the callback has driven the list, so shown and usable
        // are already filled here.
        QCOMPARE(shown, QStringLiteral("plasiyer.html"));
        QVERIFY(usable);
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w.close();
    }

    void withoutTheGuideTheUserIsTold()
    {
        // The guide installed by init is removed, so the entry must find no guide.
        QDir(guideFolder()).removeRecursively();
        customerLogin();
        DialogHook::queueAnswer(DialogAnswer::Ok); // the opening message
        Tfiyat_ogrenme w(MyConnection1(), session_state(), program_window_parts());
        DialogHook::clearLog();
        // This Ok answers the not-found message, which must be the only dialog in the log.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        w.action(QStringLiteral("a_kullanim_kilavuzu"))->trigger();
        QVERIFY(!UserGuideWindow::current());
        QCOMPARE(DialogHook::log().size(), 1);
        QVERIFY2(DialogHook::log().first().text.contains(QStringLiteral("Kullanım Kılavuzu Bulunamadı")),
            qPrintable(DialogHook::log().first().text));
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w.close();
    }

    void helpLinkOpensTheGuideUnlessAHelpProgramIsThere()
    {
        // Settings and session are reset, so no help program is named for the first login window.
        m_site.resetSettingsFile();
        m_site.resetSession();
        {
            // Scoped, so this login window is destroyed before the second one is made.
            Tsifre_girisi login(MyConnection1(), session_state());
            login.Label2Click();
            QCOMPARE(shownPage(), QStringLiteral("giris.html"));
            QCOMPARE(UserGuideWindow::current()->parentWidget(), &login);
            closeGuide();
        }

        // a help program named in the settings file is started instead
        const QString marker = m_site.programFolder() + QStringLiteral("yardim-calisti");
        QFile::remove(marker);
        const QString program = m_site.programFolder() + QStringLiteral("kendi yardimimiz.sh");
        QVERIFY(writeFile(program, "#!/bin/sh\ntouch yardim-calisti\n"));
        // The owner's execute bit is needed for the script to be started at all.
        QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The program's name contains a space, so the run also covers a name with a space.
        IniFile(m_site.settingsFile())
            .writeString(QStringLiteral("kurulum"), QStringLiteral("yardim_programi"),
                QStringLiteral("kendi yardimimiz.sh"));
        Tsifre_girisi login(MyConnection1(), session_state());
        login.Label2Click();
        QVERIFY(!UserGuideWindow::current());
        // The help program runs on its own, so this waits up to 10 s for its marker.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), 10000);
        QVERIFY(DialogHook::log().isEmpty());
        // Resetting the settings file again keeps later tests from starting the help program.
        m_site.resetSettingsFile();
    }
};

// QTEST_MAIN builds a QApplication here because the tests open windows.
QTEST_MAIN(TestUserGuide)
#include "test_user_guide.moc"
