/*
 * Drives the technical catalogue tab of the main window against a local test web server, with real
 * web engine views, to check when the sign-in page and the catalogue page are requested.
 * openWindow writes both addresses into the settings table, logs a customer in, shows the window
 * and clicks the tab's quick button. Each test then calls teknikKatalogGirisYap and reads the
 * server's ordered log of requests and answers. closeWindow queues a Yes before closing and then
 * closes the shared connection, and m_site is created once in initTestCase and shared by both
 * tests.
 */
#include "app/tfiyat_ogrenme.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/connection.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "session/session_state.h"
#include "test_site.h"
#include "test_web_server.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

// "Giriş Yap" on the Teknik Katalog tab with real web views: the first page signs the user in,
// and the catalogue is asked for only once that page has loaded.
class TestTechnicalCatalogue final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;

    std::unique_ptr<Tfiyat_ogrenme> openWindow(const QString& signIn, const QString& catalogue)
    {
        // Both addresses are written before the window exists, so whatever the window reads from
        // the settings row already holds them; arg with two strings fills %1 and %2 in one pass.
        m_site.db().adminSql(
            QStringLiteral("update ayarlar set anasayfa2='%1', anasayfa3='%2'").arg(signIn, catalogue));
        // qFatal ends the whole test program rather than one test, since nothing after this can
        // run without a logged-in customer.
        if (!m_site.logInCustomer(QStringLiteral("120.01.004")))
            qFatal("the customer login failed");
        auto w = std::make_unique<Tfiyat_ogrenme>(MyConnection1(), session_state());
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("main window not exposed");
        // The click on this quick button is what brings the catalogue page forward; the first test
        // checks that through currentPageName right after openWindow returns.
        QTest::mouseClick(w->quickButton(QStringLiteral("cxButton20")), Qt::LeftButton);
        return w;
    }

    void closeWindow(std::unique_ptr<Tfiyat_ogrenme> w)
    {
        // The queued Yes answers a question box the window may raise while closing, so close does
        // not wait on a dialog.
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w->close();
        w.reset();
        // The window is destroyed before the shared connection is closed, so each test starts from
        // a closed connection.
        MyConnection1().close();
    }

private slots:
    void initTestCase()
    {
        // Web engine views are switched on before any window is built, which is why view() can be
        // required to be non-null below.
        BrowserPane::setWebEngineEnabled(true);
        if (!m_site.create(QStringLiteral("test_technical_catalogue")))
            QSKIP("no test database server (run through scripts/test)");
        DialogHook::reset();
    }

    // A slow sign-in page, while the pane is still busy with an earlier page: the catalogue is
    // asked for only after the sign-in page was answered and shown.
    void signInPageLoadsBeforeTheCatalogue()
    {
        TestWebServer site;
        QVERIFY(site.listen());
        site.setPage(QStringLiteral("/yavas"),
            TestWebServer::Page::html("<html><body>Yavas <img src=\"/resim\"></body></html>"));
        // The picture of /yavas is the slow part, as the comment below says, and it keeps the pane
        // busy with that earlier page.
        site.setPage(QStringLiteral("/resim"), TestWebServer::Page::notFound(5000));
        site.setPage(QStringLiteral("/giris"),
            TestWebServer::Page::html("<html><body>Giris yapildi</body></html>", 700));
        site.setPage(
            QStringLiteral("/katalog"), TestWebServer::Page::html("<html><body>Katalog</body></html>"));
        auto w = openWindow(site.address(QStringLiteral("/giris")), site.address(QStringLiteral("/katalog")));
        QCOMPARE(w->currentPageName(), QStringLiteral("sayfa_teknik_katalog"));

        // an earlier page of the pane is still loading (its picture is slow)
        QWebEngineView* view = w->technicalCataloguePane()->view();
        QVERIFY(view);
        QSignalSpy started(view, &QWebEngineView::loadStarted);
        w->technicalCataloguePane()->navigate(site.address(QStringLiteral("/yavas")));
        // loadStarted proves the earlier navigation is under way before the sign-in is asked for.
        QVERIFY(started.wait(15000));
        // The request for /resim means the /yavas body has arrived and its picture is pending, so
        // the pane is still busy when teknikKatalogGirisYap runs.
        QTRY_VERIFY_WITH_TIMEOUT(site.events().contains(QStringLiteral("request /resim")), 15000);

        QStringList loaded;
        // Only successful loads are recorded, by URL path, so the /yavas load that never completes
        // leaves no entry.
        connect(view->page(), &QWebEnginePage::loadingChanged, this,
            [&loaded](const QWebEngineLoadingInfo& info) {
                if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                    loaded << info.url().path();
            });
        // The checks right after this call read the state at its return, with no waiting, so they
        // hold only if the call itself waits for the sign-in page.
        w->teknikKatalogGirisYap();
        const QStringList atReturn = site.events();
        // Slicing from "request /giris" drops the /yavas and /resim events; by return the sign-in
        // page must be requested and answered, and the catalogue not yet requested.
        QCOMPARE(atReturn.mid(atReturn.indexOf(QStringLiteral("request /giris"))),
            QStringList({ QStringLiteral("request /giris"), QStringLiteral("answered /giris") }));
        // At return exactly one load has succeeded: /yavas never finished and /katalog has not
        // loaded yet.
        QCOMPARE(loaded, QStringList { QStringLiteral("/giris") });
        // The catalogue follows asynchronously after the return, so this waits up to 15 s for the
        // view's address.
        QTRY_COMPARE_WITH_TIMEOUT(view->url().toString(), site.address(QStringLiteral("/katalog")), 15000);
        // Every event after the return point is the catalogue's request and answer, so the
        // catalogue was asked for only after the sign-in page.
        QCOMPARE(site.events().mid(atReturn.size()),
            QStringList({ QStringLiteral("request /katalog"), QStringLiteral("answered /katalog") }));
        closeWindow(std::move(w));
    }

    // A sign-in page that cannot be reached ends the wait at once; the catalogue follows.
    void unreachableSignInPageDoesNotHoldTheCatalogue()
    {
        TestWebServer site;
        QVERIFY(site.listen());
        site.setPage(
            QStringLiteral("/katalog"), TestWebServer::Page::html("<html><body>Katalog</body></html>"));
        // The sign-in address is on a loopback port this test treats as unreachable, while the
        // catalogue is on the test server.
        auto w = openWindow(
            QStringLiteral("http://127.0.0.1:1/giris"), site.address(QStringLiteral("/katalog")));
        QElapsedTimer clock;
        clock.start();
        w->teknikKatalogGirisYap();
        // The elapsed time is printed on failure; the call must give up on the unreachable page
        // within 10 s.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        // The server sees nothing of the sign-in page, so its whole log must be the catalogue's
        // request and answer.
        QTRY_COMPARE_WITH_TIMEOUT(site.events(),
            QStringList({ QStringLiteral("request /katalog"), QStringLiteral("answered /katalog") }), 15000);
        closeWindow(std::move(w));
    }
};

// QTEST_MAIN builds a QApplication here because the tests show widgets.
QTEST_MAIN(TestTechnicalCatalogue)
#include "test_technical_catalogue.moc"
