/*
 * Draws screenshots of the screens the other screenshot tests leave out, and finally opens the
 * built guide over the basket page. The web engine is on here. Each test logs in to the test site
 * as a customer or a sales representative and builds the real window. It then waits for the window
 * to be exposed and for any page to finish loading, and saves a grab under screenshots_path.
 * DialogHook runs strict, so each dialog a window opens is met by a queued answer or a driver: the
 * opening message, the close question, the lost-link question and its report. The guide test runs
 * last because it is built from the saved pictures.
 */
#include "app/application.h"
#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "app/user_guide_window.h"
#include "basket/basket.h"
#include "basket/basket_page.h"
#include "basket/tplasiyer_sepeti.h"
#include "catalogue/portal_pages.h"
#include "catalogue/tstok_analizi.h"
#include "catalogue/vehicle_picker_page.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/login_flow.h"
#include "common/user_guide.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "followups/followup_actions.h"
#include "followups/thaftalik_siparisi_olan_musteri_listesi.h"
#include "screenshots.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// The screens the other screenshot tests leave out (the vehicle search page, the weekly lists,
// the sales representative's baskets, the lost-link question), and the user's guide itself in
// the program at its basket page, built from the pictures the screenshot tests drew. All on a
// real (virtual) display; the pictures go to <build>/screenshots.
class TestGuideScreenshots final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;

    // The part of the screen the windows cover: a dialog over the main window as a person sees it.
    static bool grabScreen(const QList<QWidget*>& windows, const QString& name)
    {
        // Grabs the whole screen and crops it to the union of the window frames, so a dialog shows
        // as it overlaps the window behind it. Returns false if there is no primary screen or the
        // save fails.
        QRect area;
        for (QWidget* w : windows)
            area = area.united(w->frameGeometry());
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen && screen->grabWindow(0).copy(area).save(screenshots_path(name));
    }

    static QVariant evaluate(QWebEngineView* view, const QString& script)
    {
        // runJavaScript answers asynchronously. The loop waits up to 200 × 50 ms = 10 s for the
        // callback, and on timeout returns an invalid QVariant.
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        for (int i = 0; i < 200 && !done; ++i)
            QTest::qWait(50);
        return result;
    }

    void customerLogin(const QString& code = QStringLiteral("120.01.001"))
    {
        QVERIFY(m_site.logInCustomer(code));
    }

    void salesRepLogin() { QVERIFY(m_site.logInSalesRep(QStringLiteral("PLS01"))); }

private slots:
    void initTestCase()
    {
        // Two tests read pages in a QWebEngineView, so the web engine must be on.
        BrowserPane::setWebEngineEnabled(true);
        if (!m_site.create(QStringLiteral("test_guide_screenshots")))
            QSKIP("no test database server (run through scripts/test)");
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    // Each test logs in again, so the shared connection is closed after every test.
    void cleanup() { MyConnection1().close(); }

    void vehicleSearchPage()
    {
        customerLogin();
        // Answers the message the window shows when it is created.
        DialogHook::queueAnswer(DialogAnswer::Ok); // the opening message
        Tfiyat_ogrenme w(MyConnection1(), session_state(), program_window_parts());
        w.resize(1400, 860);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The page-name check makes sure the grab shows the vehicle page.
        w.action(QStringLiteral("KlasikAracArama1"))->trigger();
        QCOMPARE(w.currentPageName(), QStringLiteral("sayfa_arac"));
        VehiclePickerPage* page = w.vehiclePage();
        QVERIFY(page->araba_marka()->count() > 0);
        // a brand with models, and a model with engines
        bool chosen = false;
        // Tries each brand and each of its models in order until a model lists engines. The
        // double-click handlers fill the next list.
        for (int b = 0; b < page->araba_marka()->count() && !chosen; ++b) {
            page->araba_marka()->setCurrentRow(b);
            page->araba_markaDblClick();
            for (int m = 0; m < page->araba_model()->count() && !chosen; ++m) {
                page->araba_model()->setCurrentRow(m);
                page->araba_modelDblClick();
                chosen = page->araba_motor_tipleri()->count() > 0;
            }
        }
        QVERIFY2(chosen, "no brand of the demo data has a model with engines");
        page->araba_motor_tipleri()->setCurrentRow(0);
        QVERIFY(!page->marka_caption()->text().trimmed().isEmpty());
        QTest::qWait(300);
        QVERIFY(w.grab().save(screenshots_path(QStringLiteral("arac_arama.png"))));
        // Closing asks a question; Yes lets the window close.
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w.close();
    }

    void weeklyListPage()
    {
        customerLogin(); // a customer with a weekly list in the demo data
        auto* viewer = new Tstok_analizi(PageContext { MyConnection1(), session_state() });
        auto* basket = new Basket(MyConnection1(), session_state(), viewer);
        // Connects the list's to-basket request to a basket owned by the viewer.
        connect_guarded(viewer, &Tstok_analizi::weeklyListToBasketRequested, viewer,
            [viewer, basket] { weekly_list_to_basket(*viewer, *basket); });
        viewer->page_kind = page_kinds::haftalik_siparisler;
        viewer->setWindowTitle(page_kinds::haftalik_siparisler);
        viewer->showModelessViewer();
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QWebEngineView* view = viewer->pagePane()->view();
        QVERIFY(view);
        // Waits up to 20 s each for the page's address and for its document to finish loading,
        // before rows are counted.
        QTRY_VERIFY_WITH_TIMEOUT(view->url().path().contains(QLatin1String("haftalik_siparisler")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(view, QStringLiteral("document.readyState")).toString() == QLatin1String("complete"),
            20000);
        // the page lists the customer's rows
        QVERIFY(evaluate(view, QStringLiteral("document.querySelectorAll('tr').length")).toInt() > 2);
        QVERIFY(viewer->weeklyToBasketButton()->isVisible());
        QTest::qWait(300);
        QVERIFY(viewer->grab().save(screenshots_path(QStringLiteral("haftalik_siparisler.png"))));
        viewer->close();
    }

    void weeklyListCustomersOfARepresentative()
    {
        salesRepLogin();
        Thaftalik_siparisi_olan_musteri_listesi dialog(PageContext { MyConnection1(), session_state() });
        // The dialog lives on the stack, so it must not delete itself on close.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.list();
        QVERIFY(dialog.rowCount() > 0);
        dialog.resize(720, 420);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(200);
        QVERIFY(dialog.grab().save(screenshots_path(QStringLiteral("haftalik_musteriler.png"))));
        dialog.close();
    }

    void basketsOfARepresentative()
    {
        salesRepLogin();
        Tplasiyer_sepeti* list
            = Tplasiyer_sepeti::open_window(PageContext { MyConnection1(), session_state() });
        QVERIFY(list);
        QVERIFY(QTest::qWaitForWindowExposed(list));
        list->a_listeleExecute();
        QVERIFY(list->rowCount() > 0);
        QTest::qWait(200);
        QVERIFY(list->grab().save(screenshots_path(QStringLiteral("plasiyer_sepeti.png"))));
        list->close();
    }

    void lostLinkQuestion()
    {
        customerLogin();
        DialogHook::queueAnswer(DialogAnswer::Ok); // the opening message
        Tfiyat_ogrenme w(MyConnection1(), session_state(), program_window_parts());
        w.resize(1400, 860);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DialogHook::clearLog();
        // Set inside the driver and checked after report_failure returns.
        bool shot = false;
        // The drivers take the next dialogs in order. This one photographs the lost-link question
        // over the window and escapes it, which, as a no does, leads to the report. The second
        // driver escapes that report.
        DialogHook::driveNext([&](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("Tdiyalog"));
            QTest::qWait(300);
            shot = grabScreen({ &w, dialog }, QStringLiteral("baglanti_koptu.png"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        DialogHook::driveNext([](QDialog* report) { QTest::keyClick(report, Qt::Key_Escape); });
        // the failure the connection raises when the server went away, through the program's
        // own handler
        set_failure_sink([](const QString& className, const QString& message) {
            handle_failure(MyConnection1(), session_state(), className, message);
        });
        report_failure(
            QStringLiteral("EMySQLError"), QStringLiteral("SQL Error: MySQL server has gone away"));
        set_failure_sink({});
        QVERIFY(shot);
        QVERIFY(DialogHook::log().first().text.contains(
            QStringLiteral("Server Bağlantısı Koptu.Yeniden Bağlantı Yapılsınmı ?")));
        // Only the close question follows, answered Yes.
        DialogHook::clearLog();
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w.close();
    }

    // Last: the guide is built from the pictures of every screenshot test, these included.
    void guideAtTheBasketPage()
    {
        // Builds the guide from docs/guide, the build's screenshots and the tests into the guide
        // folder beside the program. Any build error fails the test with the joined messages.
        const UserGuideBuild built = build_user_guide(
            TestDatabase::sourceDir() + QStringLiteral("/docs/guide"),
            TestDatabase::buildDir() + QStringLiteral("/screenshots"),
            TestDatabase::sourceDir() + QStringLiteral("/tests"), user_guide_folder(m_site.programFolder()));
        QVERIFY2(built.errors.isEmpty(), qPrintable(built.errors.join(u'\n')));

        customerLogin();
        DialogHook::queueAnswer(DialogAnswer::Ok); // the opening message
        Tfiyat_ogrenme w(MyConnection1(), session_state(), program_window_parts());
        w.resize(1400, 860);
        w.move(0, 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The quick button opens the basket page, which is expected to make the guide open at
        // sepet.html.
        w.quickButton(QStringLiteral("cxButton4"))->click();
        QCOMPARE(w.currentPageName(), QStringLiteral("sayfa_sepet_liste"));
        // Shift+F1 (its key is tried in test_user_guide)
        w.action(QStringLiteral("a_kullanim_kilavuzu"))->trigger();
        UserGuideWindow* guide = UserGuideWindow::current();
        QVERIFY(guide);
        guide->move(420, 90);
        QVERIFY(QTest::qWaitForWindowExposed(guide));
        QWebEngineView* view = guide->pane()->view();
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(view->url().fileName(), QStringLiteral("sepet.html"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(view, QStringLiteral("document.readyState")).toString() == QLatin1String("complete"),
            20000);
        // offline from the folder beside the program, with its pictures
        QCOMPARE(evaluate(view, QStringLiteral("document.querySelector('h1').textContent")).toString(),
            QStringLiteral("Sepet ve sipariş gönderme"));
        // Waits up to 10 s until every picture has loaded with a non-zero width, then requires at
        // least three pictures.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(view,
                QStringLiteral("Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)"))
                .toBool(),
            10000);
        QVERIFY(evaluate(view, QStringLiteral("document.images.length")).toInt() >= 3);
        // the section of the basket page with its picture
        evaluate(view, QStringLiteral("document.querySelectorAll('h2')[1].scrollIntoView()"));
        QTest::qWait(500);
        QVERIFY(grabScreen({ &w, guide }, QStringLiteral("kilavuz_sepet.png")));

        guide->close();
        // The guide is closed first; Yes answers the main window's close question.
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w.close();
    }
};

QTEST_MAIN(TestGuideScreenshots)
#include "test_guide_screenshots.moc"
