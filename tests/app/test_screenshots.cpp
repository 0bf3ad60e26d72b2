#include "app/tfiyat_ogrenme.h"
#include "app/tsifre_girisi.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/report_tab_page.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "data/data_module.h"
#include "screenshots.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// The program as a person sees it, on a real (virtual) display with real web views: the
// login window with its opening page, a demo customer's login, and the main window with the
// banner and the opportunity page from the local portal. The pictures go to
// <build>/screenshots.
class TestScreenshots final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;

    // Waits until the pane's page has loaded; returns whether it loaded.
    static bool waitLoaded(BrowserPane* pane, QSignalSpy& spy, int ms = 20000)
    {
        Q_UNUSED(pane);
        if (spy.isEmpty() && !spy.wait(ms))
            return false;
        return spy.first().at(0).toBool();
    }

    static QString plainText(BrowserPane* pane)
    {
        QString text;
        bool done = false;
        pane->view()->page()->toPlainText([&](const QString& t) {
            text = t;
            done = true;
        });
        for (int i = 0; i < 200 && !done; ++i)
            QTest::qWait(50);
        return text;
    }

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(true);
        if (!m_site.create(QStringLiteral("test_screenshots")))
            QSKIP("no test database server (run through scripts/test)");
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void loginThenMainWindow()
    {
        Tsifre_girisi login(MyConnection1(), session_state());
        QSignalSpy opening(login.openingPane(), &BrowserPane::loadFinished);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QVERIFY2(waitLoaded(login.openingPane(), opening), "the opening page did not load");
        QVERIFY(plainText(login.openingPane()).size() > 20);
        login.cari_kodu()->setText(QStringLiteral("120.01.001"));
        login.sifre()->setText(QStringLiteral("1234"));
        QTest::qWait(300);
        QVERIFY(login.grab().save(screenshots_path(QStringLiteral("login_window_xvfb.png"))));

        login.tamamExecute();
        QVERIFY(login.login_succeeded());

        DialogHook::queueAnswer(DialogAnswer::Ok); // the customer's opening message
        Tfiyat_ogrenme window(MyConnection1(), session_state());
        QSignalSpy banner(window.bannerPane(), &BrowserPane::loadFinished);
        QSignalSpy opportunity(window.reportTab(ReportTab::Firsat)->pane(), &BrowserPane::loadFinished);
        window.resize(1500, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.selectPage(QStringLiteral("sayfa_firsat"));
        QVERIFY2(waitLoaded(window.bannerPane(), banner), "the banner did not load");
        // the real page of the local portal, rendered
        QVERIFY(!plainText(window.bannerPane()).trimmed().isEmpty());
        waitLoaded(window.reportTab(ReportTab::Firsat)->pane(), opportunity);
        QTest::qWait(500);
        QVERIFY(window.grab().save(screenshots_path(QStringLiteral("main_window.png"))));

        // a search on the "Arama" page, as a dealer would run it
        window.selectPage(QStringLiteral("sayfa_klasik_arama"));
        window.searchPage()->hizli_arama()->setText(QStringLiteral("FREN"));
        window.action(QStringLiteral("a_sorgula"))->trigger();
        QVERIFY(window.searchPage()->klasik_arama()->rowCount() > 0);
        QTest::qWait(300);
        QVERIFY(window.grab().save(screenshots_path(QStringLiteral("search_results.png"))));
        window.selectPage(QStringLiteral("sayfa_firsat"));

        // find in the page opens the find bar over the page
        window.reportTab(ReportTab::Firsat)->findButton()->click();
        QVERIFY(window.reportTab(ReportTab::Firsat)->pane()->findBarVisible());

        // a page that opens a new window keeps it inside the program: the same pane loads it
        BrowserPane* pane = window.reportTab(ReportTab::Firsat)->pane();
        QSignalSpy loads(pane, &BrowserPane::loadFinished);
        const QString target = QStringLiteral("http://%1/banner").arg(m_site.serverAddress());
        pane->view()->page()->runJavaScript(QStringLiteral("window.open('%1', '_blank');").arg(target));
        QTRY_COMPARE_WITH_TIMEOUT(pane->view()->url().toString(), target, 15000);

        DialogHook::queueAnswer(DialogAnswer::Yes);
        window.close();
        MyConnection1().close();
    }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
