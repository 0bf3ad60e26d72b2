#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_entry.h"
#include "basket/basket_page.h"
#include "basket/basket_table.h"
#include "basket/note_memo.h"
#include "basket/quantity_field.h"
#include "basket/subtotal_grid.h"
#include "basket/tsiparis_ekle.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/result_grid_view.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/credentials.h"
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

// The "Sepet" page and the add dialog as a dealer sees them, on a virtual display with real
// web views: the demo customer's basket from the last session (one line unticked) with its
// sub-totals, and the add dialog with its portal panes. The pictures go to <build>/screenshots.
class TestBasketScreenshot final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(true);
        if (!m_site.create(QStringLiteral("test_basket_screenshot")))
            QSKIP("no test database server (run through scripts/test)");
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.001")));
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void cleanupTestCase() { DialogHook::reset(); }

    void basketPageAndAddDialog()
    {
        DialogHook::queueAnswer(DialogAnswer::Ok); // the customer's opening message
        Tfiyat_ogrenme window(MyConnection1(), session_state(), program_window_parts());
        window.resize(1500, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.quickButton(QStringLiteral("cxButton4"))->click();
        BasketTable* sepet = window.basket()->sepet();
        QVERIFY(sepet->lineCount() >= 4);
        window.basketPage()->orderNote()->setPlainText(QStringLiteral("CUMA GUNU TESLIM EDILSIN"));
        QTest::qWait(800);
        const QImage page = window.grab().toImage();
        QVERIFY(page.save(screenshots_path(QStringLiteral("basket_page.png"))));
        QVERIFY(window.basketPage()->subtotalGrid()->totals().yekun.units() > 0);

        // the add dialog for a row of a search, its first pane loaded from the portal
        window.selectPage(QStringLiteral("sayfa_klasik_arama"));
        window.searchPage()->hizli_arama()->setText(QStringLiteral("FREN"));
        window.action(QStringLiteral("a_sorgula"))->trigger();
        CatalogueResultModel* rows = window.searchPage()->klasik_arama();
        QVERIFY(rows->rowCount() > 0);
        auto* dialog = new Tsiparis_ekle(PageContext { MyConnection1(), session_state() }, *window.basket(),
            basket_add_item(*rows, 0), &window);
        QSignalSpy loads(dialog->stockBalancesPane(), &BrowserPane::loadFinished);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const bool loaded = !loads.isEmpty() || loads.wait(20000);
        QTest::keyClicks(dialog->miktar(), QStringLiteral("4"));
        QTest::qWait(500);
        QVERIFY(dialog->grab().save(screenshots_path(QStringLiteral("add_dialog.png"))));
        dialog->close();
        QVERIFY2(loaded, "the stock balance pane did not load");
    }
};

QTEST_MAIN(TestBasketScreenshot)
#include "test_basket_screenshot.moc"
