/*
 * Drives the proforma flow end to end inside the main window of a customer's session on a local
 * test site. The page is reached through the extra-operations menu, a row of a catalogue search
 * result is added through the grid's popup, the proforma is saved, and the print button opens a
 * viewer whose address is then fetched over HTTP. The fetched page must repeat the header, the
 * line's code, the HTML-escaped note and the total, so the desktop save and the portal's page are
 * checked against each other. DialogHook answers the dialogs in the order the answers are queued.
 */
#include "app/tfiyat_ogrenme.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/result_grid_view.h"
#include "catalogue/tstok_analizi.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/query.h"
#include "data/result_set.h"
#include "proforma/kalem_bilgileri_model.h"
#include "proforma/proforma_footer_grid.h"
#include "proforma/proforma_header_grid.h"
#include "proforma/proforma_invoice_page.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

// The Proforma page inside the main window of a customer's session on a local site: offered
// in "Ek İşlemler", fed by the catalogue grid's popup, and printed through the portal's page,
// which shows the stored proforma in full.
class TestProformaMainWindow final : public QObject
{
    Q_OBJECT

private:
    // Test site created once in initTestCase; it provides the database, the customer login and the
    // server address the viewer points to.
    TestSite m_site;

    // Fetches a page over plain HTTP and blocks in a local event loop until the reply finishes or
    // 20 seconds pass. On timeout it returns whatever arrived so far, possibly nothing.
    QString fetch(const QString& address)
    {
        QNetworkAccessManager nam;
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(QStringLiteral("http://") + address)));
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // A reply that has already finished would not emit finished again, so the loop is entered
        // only while the reply is still running.
        if (!reply->isFinished())
            loop.exec();
        const QString body = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        return body;
    }

private slots:
    void initTestCase()
    {
        // Web content is switched off so panes only record the address they are given; the test
        // fetches that address itself.
        BrowserPane::setWebEngineEnabled(false);
        // Without a reachable test database server the case is skipped rather than failed.
        if (!m_site.create(QStringLiteral("test_proforma_main_window")))
            QSKIP("no test database server (run through scripts/test)");
    }

    // Clears queued answers after the case so that leftovers cannot answer later dialogs.
    void cleanup() { DialogHook::reset(); }

    void offeredFedAndPrinted()
    {
        // The session is opened for customer code 120.01.001, the same code the proforma fixture
        // logs in with.
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.001")));
        DialogHook::reset();
        DialogHook::setStrict(true);
        // The answer is queued before the window is built and shown, because the customer's
        // message comes up during that stretch.
        DialogHook::queueAnswer(DialogAnswer::Ok); // the customer's opening message
        auto w = std::make_unique<Tfiyat_ogrenme>(MyConnection1(), session_state());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        ProformaInvoicePage* page = w->proformaPage();
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("sayfa_teklif_faturasi"));
        QVERIFY(!page->isEditState());
        QCOMPARE(w->proformaPage()->editMode(), ProformaEditMode::Browsing);

        // offered in "Ek İşlemler" to a session with a customer
        QAction* entry = w->action(QStringLiteral("ProformaFatura1"));
        QMenu* menu = w->menu(QStringLiteral("menu_eks_islemler"));
        // The menu's aboutToShow is invoked directly, without opening the menu, so that whatever
        // updates its entries on showing runs and the entry's visibility can be read.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QVERIFY(entry->isVisible());
        entry->trigger();
        QCOMPARE(w->currentPageName(), QStringLiteral("sayfa_teklif_faturasi"));
        page->button(QStringLiteral("button_yeni_kayit"))->click();
        QVERIFY(page->isEditState());

        // a catalogue result, its second row focused, added through the popup
        Query q(MyConnection1());
        // A real server-side catalogue query fills the search page with up to five active items.
        q.setSql(QStringLiteral(
            "call pr_stok_sorgulama('select  artis',' from vw_memory_stok  where (aktif_pasif=\"A\") "
            "limit 5','A','BAYI','120.01.001','1')"));
        q.open();
        w->searchPage()->showResult(q.takeResult());
        ResultGridView* grid = w->searchPage()->detailTabs()->catalogueGrid();
        // The popup works on the focused row, so the code of row 1 read below is the code the line
        // must carry.
        grid->setFocusedRow(1);
        const QString code = w->searchPage()->klasik_arama()->text(1, QStringLiteral("stok_kodu"));
        QAction* add = grid->popupAction(QStringLiteral("ProformaFaturayaEkle1"));
        QVERIFY(add->isEnabled());
        // The first answer goes to the quantity dialog with quantity 2, the second to the
        // confirmation message.
        DialogHook::queueAnswer(DialogAnswer::Ok, 2);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        add->trigger();
        QCOMPARE(page->kalem_bilgileri()->lineCount(), 1);
        QCOMPARE(page->kalem_bilgileri()->line(0).stok_kodu, code);

        // saved, then printed: the portal's page shows header, lines and totals
        ProformaHeaderGrid* h = page->ust_bilgi();
        h->setText(ProformaHeaderGrid::MusteriKodu, QStringLiteral("MW-1"));
        h->setText(ProformaHeaderGrid::Unvani, QStringLiteral("PENCERE TESTİ A.Ş."));
        h->setText(ProformaHeaderGrid::Plaka, QStringLiteral("35 MW 35"));
        page->alt_bilgiler()->setNote(QStringLiteral("TESLİM <HEMEN> & PEŞİN"));
        DialogHook::queueAnswer(DialogAnswer::Ok);
        page->a_proforma_kaydetExecute();
        // A number above zero shows that the header row was stored; a new record holds -1 until it
        // is saved.
        const qint64 number = h->kartNo();
        QVERIFY(number > 0);
        // Viewers opened earlier would inflate the count, so the list is emptied just before
        // printing.
        Tstok_analizi::forgetOpenedViewers();
        page->button(QStringLiteral("cxButton35"))->click();
        QCOMPARE(Tstok_analizi::openedViewers().size(), 1);
        const QString address = Tstok_analizi::openedViewers().first()->pagePane()->lastAddress();
        // The viewer was pointed at the site's proforma page with a key argument.
        QVERIFY(address.startsWith(m_site.serverAddress() + QStringLiteral("/proforma.aspx?k=")));
        const QString html = fetch(address);
        QVERIFY2(html.contains(QStringLiteral("PROFORMA FATURA")), qPrintable(html.left(300)));
        QVERIFY(html.contains(QStringLiteral("PENCERE TESTİ A.Ş.")));
        QVERIFY(html.contains(QStringLiteral("35 MW 35")));
        QVERIFY(html.contains(code));
        // The note arrives HTML-escaped, with <, > and & as entities.
        QVERIFY(html.contains(QStringLiteral("TESLİM &lt;HEMEN&gt; &amp; PEŞİN")));
        // the dealer heads its proforma
        QVERIFY(html.contains(QStringLiteral("Güneş Oto Yedek Parça Ltd. Şti.")));
        const QString yekun = page->alt_bilgiler()->totalText(ProformaFooterGrid::Yekun);
        // The page shows four decimals and the portal two followed by TL, so the last two digits
        // are dropped before comparing: "141,6000" would be looked for as "141,60 TL".
        QVERIFY2(html.contains(yekun.left(yekun.size() - 2) + QStringLiteral(" TL")), qPrintable(yekun));
        // The viewer is deleted here by hand, once its address has been used.
        delete Tstok_analizi::openedViewers().first();

        DialogHook::reset();
        // Delete-on-close is switched off so that the unique_ptr stays the window's only owner
        // when it is reset.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w.reset();
    }
};

// QTEST_MAIN builds a full GUI application, which the window and the viewer need.
QTEST_MAIN(TestProformaMainWindow)
#include "test_proforma_main_window.moc"
