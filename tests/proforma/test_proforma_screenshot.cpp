/*
 * Shows the Proforma page on a virtual display, fills in a new proforma and adds three
 * server-priced lines. It then saves a picture of the page and checks that the line grid cuts no
 * caption and no figure. initTestCase creates the fixture database or skips the run. editState
 * drives the page through its own actions, feeding each step's dialog answers in advance through
 * DialogHook and the stock code through the context's callback.
 */
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "cut_texts.h"
#include "proforma/kalem_bilgileri_model.h"
#include "proforma/proforma_footer_grid.h"
#include "proforma/proforma_header_grid.h"
#include "proforma/proforma_invoice_page.h"
#include "proforma/proforma_line_grid.h"
#include "proforma_fixture.h"
#include "screenshots.h"

#include <QDir>
#include <QImage>
#include <QTableView>
#include <QTest>

// The Proforma page as a person sees it on a (virtual) display: a proforma being drawn up in
// the edit state, three lines priced by the server, the footer sums and the totals. The
// picture goes to <build>/screenshots/proforma_page.png.
class TestProformaScreenshot final : public QObject
{
    Q_OBJECT

private:
    ProformaFixture m_fx;

private slots:
    void initTestCase()
    {
        // Set in initTestCase, so it already holds when editState builds the page.
        BrowserPane::setWebEngineEnabled(false);
        if (!m_fx.create(QStringLiteral("test_proforma_screenshot")))
            QSKIP("no test database server (run through scripts/test)");
    }

    void editState()
    {
        QString code;
        ProformaInvoiceContext context { .page = PageContext { MyConnection1(), session_state() },
            .focused_search_stock_code = [&code] { return std::optional<QString>(code); } };
        ProformaInvoicePage page(std::move(context));
        // A fixed size gives the picture the same dimensions on each run.
        page.resize(1280, 640);
        page.show();
        // The page must be on screen before its actions run and before it is grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        DialogHook::reset();
        DialogHook::setStrict(true);
        page.a_proforma_yeni_kayitExecute();
        ProformaHeaderGrid* h = page.ust_bilgi();
        h->setFaturaTarihi(QDate(2026, 2, 3));
        h->setText(ProformaHeaderGrid::MusteriKodu, QStringLiteral("MS-0458"));
        h->setText(ProformaHeaderGrid::Unvani, QStringLiteral("YILDIZ FİLO KİRALAMA LTD. ŞTİ."));
        h->setText(ProformaHeaderGrid::VergiDairesi, QStringLiteral("Esenyurt"));
        h->setText(ProformaHeaderGrid::VergiNo, QStringLiteral("5120044871"));
        h->setText(ProformaHeaderGrid::Adres, QStringLiteral("ATATÜRK CAD. NO: 45 ESENYURT / İSTANBUL"));
        h->setText(ProformaHeaderGrid::Plaka, QStringLiteral("34 ABC 458"));
        page.alt_bilgiler()->setNote(QStringLiteral("FİYATLARIMIZ 7 GÜN GEÇERLİDİR."));
        const QList<QVariant> quantities = { QVariantList { 2, 0, 0, 0, 0 }, QVariantList { 4, 15, 5, 0, 0 },
            QVariantList { 1, 0, 0, 0, 0 } };
        for (int i = 0; i < quantities.size(); ++i) {
            // Stocks 20, 27 and 34 of the fixture are used, and element 0 is the code the page
            // reads through the callback.
            code = m_fx.stock(20 + i * 7).at(0);
            // Two answers are queued per click and consumed in order: the first carries that
            // line's list of five values, the second a plain Ok.
            DialogHook::queueAnswer(DialogAnswer::Ok, quantities.at(i));
            DialogHook::queueAnswer(DialogAnswer::Ok);
            page.ProformaFaturayaEkle1Click();
        }
        QCOMPARE(page.kalem_bilgileri()->lineCount(), 3);
        QVERIFY(page.isEditState());
        // A non-zero total shows that the three lines were priced and summed into the footer.
        QVERIFY(page.alt_bilgiler()->totalText(ProformaFooterGrid::Yekun) != QStringLiteral("0,0000"));
        page.lineGrid()->table()->setFocus();
        page.lineGrid()->setFocusedRow(1);
        // Gives the focus change time to be painted before the grab.
        QTest::qWait(200);

        const QImage shot = page.grab().toImage();
        const QString file = screenshots_path(QStringLiteral("proforma_page.png"));
        QVERIFY(shot.save(file));
        // the file holds the picture taken
        QCOMPARE(QImage(file).convertToFormat(shot.format()), shot);
        // what the picture shows: every caption of the line grid whole, and the figures of
        // the lines whole in their columns
        QTableView* lines = page.lineGrid()->table();
        VERIFY_NOTHING_CUT(cut_headers(lines));
        QList<int> figures;
        // Every column after UrunAdi counts as a figure column checked for truncation.
        for (int c = KalemBilgileriModel::UrunAdi + 1; c < lines->model()->columnCount(); ++c)
            figures << c;
        VERIFY_NOTHING_CUT(cut_cells(lines, figures));
        DialogHook::reset();
    }
};

// QTEST_MAIN builds a full application object, which the page's widgets need.
QTEST_MAIN(TestProformaScreenshot)
#include "test_proforma_screenshot.moc"
