/*
 * Runs BrowserPane with a real web view against a local TestWebServer. Some of its pages answer
 * after a delay, and one redirects to a delayed page. Whether panes get a web view is a static
 * switch; some cases turn it off and set it back before they end. Print preview goes through the
 * dialog hook when it works. When it fails, the failure goes to a failure sink that one case
 * installs, checked through guarded's return value.
 */
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "test_web_server.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// The browser pane with a real web view, against a small local web server.
class TestBrowserPane final : public QObject
{
    Q_OBJECT

private:
    TestWebServer m_site;

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(true);
        QVERIFY(m_site.listen());
        m_site.setPage(
            QStringLiteral("/sayfa"), TestWebServer::Page::html("<html><body>Sayfa</body></html>"));
        // "/yavas" takes 600 ms, longer than the placeholder load, and "/cok_yavas" takes 5000 ms,
        // longer than the 1000 ms timeout row.
        m_site.setPage(
            QStringLiteral("/yavas"), TestWebServer::Page::html("<html><body>Yavas</body></html>", 600));
        m_site.setPage(QStringLiteral("/cok_yavas"),
            TestWebServer::Page::html("<html><body>Cok yavas</body></html>", 5000));
        // "/giris" leads to "/hosgeldin", which itself waits 300 ms, so the wait has to last
        // through the second load.
        m_site.setPage(QStringLiteral("/giris"), TestWebServer::Page::redirect("/hosgeldin"));
        m_site.setPage(QStringLiteral("/hosgeldin"),
            TestWebServer::Page::html("<html><body>Hos geldin</body></html>", 300));
    }

    void init() { DialogHook::reset(); }

    void navigateAndWait_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("finalPath"); // the page shown when the wait ends
        QTest::newRow("slow page") << m_site.address(QStringLiteral("/yavas")) << true << 15000 << true
                                   << "/yavas";
        QTest::newRow("hidden pane loads too")
            << m_site.address(QStringLiteral("/yavas")) << false << 15000 << true << "/yavas";
        QTest::newRow("redirect: the page it leads to")
            << m_site.address(QStringLiteral("/giris")) << true << 15000 << true << "/hosgeldin";
        // Port 1 on the local host has no listener, so the load fails well inside its 15000 ms.
        QTest::newRow("nothing listening")
            << QStringLiteral("http://127.0.0.1:1/giris") << true << 15000 << false << "";
        QTest::newRow("timeout") << m_site.address(QStringLiteral("/cok_yavas")) << true << 1000 << false
                                 << "";
    }

    // The wait ends with the end of the address's own load, not with the loading placeholder
    // shown just before, and not later than the timeout.
    void navigateAndWait()
    {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        QFETCH(int, timeout);
        QFETCH(bool, loaded);
        QFETCH(QString, finalPath);
        BrowserPane pane;
        pane.resize(400, 300);
        if (shown) {
            pane.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pane));
        }
        // the placeholder has loaded and reported its end before the address is asked for
        pane.showLoadingPlaceholder();
        if (shown) {
            QSignalSpy placeholder(&pane, &BrowserPane::loadFinished);
            QVERIFY(placeholder.wait(15000));
        }
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(pane.navigateAndWait(address, timeout), loaded);
        // Allows one second beyond the timeout for setup and event handling; the elapsed time is
        // printed on failure.
        QVERIFY2(clock.elapsed() < timeout + 1000, qPrintable(QString::number(clock.elapsed())));
        if (loaded) {
            QCOMPARE(pane.view()->url().path(), finalPath);
            // lastAddress keeps the address that was asked for, "/giris", even though the view
            // ended on "/hosgeldin".
            QCOMPARE(pane.lastAddress(), address);
        } else if (finalPath.isEmpty() && timeout < 15000) {
            QVERIFY(clock.elapsed() >= timeout);
        }
    }

    void navigateAndWaitWithoutWebEngine()
    {
        BrowserPane::setWebEngineEnabled(false);
        BrowserPane pane;
        QVERIFY(!pane.navigateAndWait(m_site.address(QStringLiteral("/sayfa")), 15000));
        // Without a web view the load fails, yet the address is still recorded in requests.
        QCOMPARE(pane.requests(), QStringList { m_site.address(QStringLiteral("/sayfa")) });
        // Set back so the cases after this one get a web view again.
        BrowserPane::setWebEngineEnabled(true);
    }

    // "Yazdır": the page in the preview dialog, drawn from its print rendering.
    void printPreviewShowsThePage()
    {
        BrowserPane pane;
        pane.resize(400, 300);
        pane.show();
        QSignalSpy loaded(&pane, &BrowserPane::loadFinished);
        pane.navigate(m_site.address(QStringLiteral("/sayfa")));
        QVERIFY(loaded.wait(15000));
        int pages = -1;
        // Runs on the preview dialog: reads its page count, then rejects it so printPreview
        // returns.
        DialogHook::driveNext([&pages](QDialog* d) {
            if (auto* preview = d->findChild<QPrintPreviewWidget*>())
                pages = preview->pageCount();
            d->reject();
        });
        QVERIFY(guarded([&pane] { pane.printPreview(); }));
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().first().kind, QStringLiteral("PrintPreview"));
        // The logged text is the address of the page being previewed.
        QCOMPARE(DialogHook::log().first().text, m_site.address(QStringLiteral("/sayfa")));
        QCOMPARE(pages, 1);
    }

    void printPreviewFailureIsReported_data()
    {
        QTest::addColumn<bool>("webEngine");
        QTest::newRow("no web view") << false;
        QTest::newRow("the page is being printed already") << true;
    }

    // A page that cannot be previewed is a failure that reaches the failure handler, never a
    // silent nothing (nor a wait without end).
    void printPreviewFailureIsReported()
    {
        QFETCH(bool, webEngine);
        QStringList reported;
        set_failure_sink([&reported](const QString& className, const QString& message) {
            reported << className + QStringLiteral(": ") + message;
        });
        BrowserPane::setWebEngineEnabled(webEngine);
        {
            BrowserPane pane;
            pane.resize(400, 300);
            pane.show();
            if (webEngine) {
                QSignalSpy loaded(&pane, &BrowserPane::loadFinished);
                pane.navigate(m_site.address(QStringLiteral("/sayfa")));
                QVERIFY(loaded.wait(15000));
                // Starts a PDF print and leaves it running, so the preview below meets a page that
                // is already printing.
                pane.view()->page()->printToPdf([](const QByteArray&) {});
            }
            QElapsedTimer clock;
            clock.start();
            // The 1500 ms argument bounds the preview wait, and the clock shows the call gives up
            // well inside 10 s.
            QVERIFY(!guarded([&pane] { pane.printPreview(1500); }));
            QVERIFY(clock.elapsed() < 10000);
        }
        BrowserPane::setWebEngineEnabled(true);
        // Cleared before the checks, since the sink writes into this function's local list.
        set_failure_sink(nullptr);
        QCOMPARE(reported.size(), 1);
        QVERIFY2(
            reported.first().startsWith(QStringLiteral("PrintPreviewError: Baskı önizlemesi açılamadı: ")),
            qPrintable(reported.first()));
        // A failed preview opens no dialog at all.
        QVERIFY(DialogHook::log().isEmpty());
    }
};

QTEST_MAIN(TestBrowserPane)
#include "test_browser_pane.moc"
