/*
 * Runs the main window's "Arama" page against a test database through real key clicks sent to the
 * window. initTestCase logs a customer in, builds one window on the shared connection and session,
 * and keeps a pointer to its search page. Every case after it uses that same window and page, so
 * texts and results left by one case are still there in the next. Each case selects a page first,
 * because which page is current decides what F1, F3 and Ctrl+F do.
 */
#include "app/tfiyat_ogrenme.h"
#include "catalogue/catalogue_query_builder.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/criteria_grid.h"
#include "catalogue/quick_search.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/text_utils.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

// The "Arama" page inside the main window: the window's keys reach the page, a search runs
// only while "Arama" is the current page, and the page reads the window's passive-supplier
// filter and pick lists.
class TestSearchPageWindow final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;
    // Owned here and destroyed in cleanupTestCase; m_page points into it and is only valid while
    // it lives.
    std::unique_ptr<Tfiyat_ogrenme> m_window;
    CatalogueSearchPage* m_page = nullptr;

    // Object name of the search page, as selectPage and currentPageName use it.
    static QString searchPage() { return QStringLiteral("sayfa_klasik_arama"); }

private slots:
    void initTestCase()
    {
        // Set before the window is built, so panes created with the window run without a real web
        // view.
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_search_page_window")))
            QSKIP("no test database server (run through scripts/test)");
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.004")));
        DialogHook::reset();
        DialogHook::setStrict(true);
        m_window = std::make_unique<Tfiyat_ogrenme>(MyConnection1(), session_state());
        m_page = m_window->searchPage();
        m_window->show();
        m_window->activateWindow();
        // Key clicks go to the window, so it has to be the active window before any case starts.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanupTestCase()
    {
        // The window goes first, before the hook is reset, so m_page dangles from here on.
        m_window.reset();
        DialogHook::reset();
    }

    void pickListsOfTheWindow()
    {
        m_window->selectPage(searchPage());
        QCOMPARE(m_page->bilgiler()->completionList(CriteriaRow::tdrk), m_window->tdrk());
        QCOMPARE(m_page->bilgiler()->completionList(CriteriaRow::ana_urun_grubu), m_window->ana_urun_grubu());
        // The equality checks above would also pass on two empty lists; this shows the pick list
        // really has entries.
        QVERIFY(!m_window->tdrk().isEmpty());
    }

    // F1 on another page does nothing; on "Arama" it searches with the window's filter.
    void f1OnlyOnTheSearchPage()
    {
        m_window->selectPage(QStringLiteral("sayfa_sepet_liste"));
        m_page->hizli_arama()->setText(QStringLiteral("FREN"));
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        // No search has run yet in this window, so an empty statement proves F1 did nothing on the
        // basket page.
        QVERIFY(m_page->lastStatement().isEmpty());
        QCOMPARE(m_window->currentPageName(), QStringLiteral("sayfa_sepet_liste"));

        // The "FREN" typed while the basket page was current is still in the box when "Arama"
        // comes back.
        m_window->selectPage(searchPage());
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        // Builds the expected statement from the same parts the page should use: the box text as
        // both search and quick text, the window's passive-supplier filter and the session's
        // customer.
        CatalogueSearchInput in;
        in.searchText = QStringLiteral("FREN");
        in.quickSearchText = QStringLiteral("FREN");
        in.passiveSupplierFilter = m_window->passive_supplier_filter;
        in.customer = stock_query_customer(session_state());
        // A blank filter would make the comparison below prove nothing about the filter reaching
        // the page.
        QVERIFY(!trim_text(in.passiveSupplierFilter).isEmpty());
        QCOMPARE(m_page->lastStatement(), criteria_search_statement(in));
        QVERIFY(m_page->klasik_arama()->rowCount() > 0);
    }

    // F3 clears and shows "Arama"; Ctrl+F from another page goes to the box.
    void f3AndCtrlF()
    {
        m_window->selectPage(searchPage());
        m_page->bilgiler()->setValue(CriteriaRow::stok_kodu, QStringLiteral("ABC"));
        m_page->hizli_arama()->setText(QStringLiteral("FREN"));
        QTest::keyClick(m_window.get(), Qt::Key_F3);
        // F3 resets the criteria to a default-constructed value, so the "ABC" set in the
        // stock-code row is gone.
        QCOMPARE(m_page->criteria(), CatalogueCriteria());
        QCOMPARE(m_page->hizli_arama()->text(), QString());
        QVERIFY(!m_page->klasik_arama()->isOpen());

        m_window->selectPage(QStringLiteral("sayfa_sepet_liste"));
        // Sent while the basket page is current, to show Ctrl+F changes the page as well as moving
        // the focus.
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(m_window->currentPageName(), searchPage());
        QVERIFY(m_page->hizli_arama()->hasFocus());
    }
};

QTEST_MAIN(TestSearchPageWindow)
#include "test_search_page_window.moc"
