/*
 * Takes screenshots of the Tcari_bilgiler form and of a Tbilgilendirme offer popup, with the web
 * engine on. initTestCase logs in once, so both cases share that session, and resets DialogHook
 * into strict mode. It also sets the popup's shake rounds to 1 before any popup exists. offerPopup
 * relies on poll_server_messages to open popups as top-level windows. It picks the one whose kodu
 * is "FIRSAT-FREN", waits for its page to load, grabs it, and then checks that Escape closes it
 * while the focus is inside the web view.
 */
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "followups/message_popups.h"
#include "followups/tbilgilendirme.h"
#include "followups/tcari_bilgiler.h"
#include "screenshots.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QWebEngineView>

// The customer details form and an offer popup with its portal page, on a real (virtual)
// display, as the demo customer 120.01.002 sees them. The pictures go to <build>/screenshots.
class TestFollowupsScreenshots final : public QObject
{
    Q_OBJECT

private:
    // The test database and the login shared by both cases.
    TestSite m_site;

private slots:
    void initTestCase()
    {
        // On here, unlike the other follow-up tests, because the offer popup shows a portal page.
        BrowserPane::setWebEngineEnabled(true);
        Tbilgilendirme::setShakeRounds(1);
        if (!m_site.create(QStringLiteral("test_followups_screenshots"), 200))
            QSKIP("no test database server (run through scripts/test)");
        // One login for the whole program; both cases read the same session.
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.002")));
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void detailsForm()
    {
        auto* form = new Tcari_bilgiler(PageContext { MyConnection1(), session_state() });
        // Rows 0 to 2 of the first column get a fixed title, address and e-mail, so the picture
        // does not depend on the loaded customer. The current cell then moves to row 3.
        form->detailsGrid()->item(0, 0)->setText(QStringLiteral("Yıldız Oto Yedek Parça Ltd. Şti."));
        form->detailsGrid()->item(1, 0)->setText(QStringLiteral("OSTIM SANAYI SITESI 1234. CADDE NO: 8"));
        form->detailsGrid()->item(2, 0)->setText(QStringLiteral("info@yildizoto.com.tr"));
        form->detailsGrid()->setCurrentCell(3, 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Gives the grid time to paint before the grab.
        QTest::qWait(300);
        QVERIFY(form->grab().save(screenshots_path(QStringLiteral("cari_bilgiler.png"))));
        form->close();
    }

    void offerPopup()
    {
        // Polling opens any server messages as top-level popups; the loop below keeps the last one
        // whose kodu matches.
        poll_server_messages(PageContext { MyConnection1(), session_state() });
        Tbilgilendirme* offer = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<Tbilgilendirme*>(w); p && p->kodu == QLatin1String("FIRSAT-FREN"))
                offer = p;
        }
        QVERIFY(offer);
        // This offer must show its order panel in the picture.
        QVERIFY(offer->orderPanel()->isVisible());
        // The spy only sees loads that finish after it exists; a load that finished earlier is
        // caught by checking whether the spy is empty first.
        QSignalSpy loads(offer->pane(), &BrowserPane::loadFinished);
        QVERIFY(QTest::qWaitForWindowExposed(offer));
        // The result is only kept here. It is checked at the end, so the popups are still closed
        // when the page never loaded.
        const bool loaded = !loads.isEmpty() || loads.wait(20000);
        // Gives the web page time to paint after loading.
        QTest::qWait(800);
        QVERIFY(offer->grab().save(screenshots_path(QStringLiteral("mesaj_teklif.png"))));
        // Esc closes it while the web page has the focus, too
        QPointer<Tbilgilendirme> shown(offer);
        offer->activateWindow();
        offer->pane()->view()->setFocus();
        // Activation and focus arrive asynchronously, so this waits until the focused widget
        // really lies inside the pane.
        QTRY_VERIFY_WITH_TIMEOUT(
            QApplication::focusWidget() && offer->pane()->isAncestorOf(QApplication::focusWidget()), 5000);
        // The key goes to the widget that has the focus, that is, into the web view itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->isVisible(), 5000);
        // Every popup still open is closed, so none outlives the case.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<Tbilgilendirme*>(w))
                w->close();
        }
        QVERIFY2(loaded, "the offer page did not load");
    }
};

QTEST_MAIN(TestFollowupsScreenshots)
#include "test_followups_screenshots.moc"
