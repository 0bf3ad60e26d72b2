/*
 * Builds a DetailTabs widget over two result models and checks what it shows as the focused
 * catalogue row changes. The first model, klasik, feeds the catalogue grid; the second, detay,
 * feeds the equivalents grid. The checks cover which tabs are visible, the values in the
 * information panels, the F12 toggle, the statement and rows loaded for the equivalents tab, and
 * the addresses sent to the portal panes. Every test builds its own Page, so no widget state
 * carries from one test to the next. Database state does carry over: initTestCase picks two items
 * and rewrites one of them, and portalAddresses later changes the flags of the other. Tests that
 * open rows through the fixture build the page with context(), which adds the fixture's supplier
 * filter.
 */
#include "catalogue/catalogue_result_model.h"
#include "catalogue/detail_statements.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/product_info_panels.h"
#include "catalogue/result_grid_view.h"
#include "detail_fixture.h"
#include "result_fixture.h"

#include <QSet>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// Asks isTabShown for every entry of detail_tab_infos() and returns the shown ones as a set, so
// comparisons ignore tab order and also fail when an extra tab is shown.
QSet<DetailTab> shownTabs(const DetailTabs& tabs)
{
    QSet<DetailTab> out;
    for (const DetailTabInfo& info : detail_tab_infos())
        if (tabs.isTabShown(info.tab))
            out.insert(info.tab);
    return out;
}

} // namespace

// The detail tabs of the "Arama" page: visibility by the focused item's flags, the
// information panels, F12, the equivalents of an item from the server, and the addresses of
// the six portal tabs.
class TestDetailTabs final : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and shared by every test, so any database change a test makes
    // through adminSql stays for the tests that follow.
    DetailFixture m_fx;
    qint64 m_grouped = 0; // an active item whose group has several active items
    // Read in the same query as m_grouped, so it is always that item's own grup_id.
    qint64 m_group = 0;
    qint64 m_single = 0; // an active item without a group

    // The widget under test and the two models it reads. Members are destroyed in reverse order of
    // declaration, so tabs goes before the models it points to.
    struct Page
    {
        CatalogueResultModel klasik { ResultGrid::Catalogue };
        CatalogueResultModel detay { ResultGrid::Equivalents };
        std::unique_ptr<DetailTabs> tabs;

        // The fixture's connection and session, no hooks.
        static DetailTabsContext ownContext()
        {
            return DetailTabsContext(PageContext { MyConnection1(), session_state() });
        }

        // The page is sized and shown, and the constructor waits until the window is exposed,
        // because checks such as isHidden and the focused-row tests need a real window.
        explicit Page(DetailTabsContext context = ownContext())
        {
            tabs = std::make_unique<DetailTabs>(&klasik, &detay, nullptr, std::move(context));
            tabs->resize(1100, 500);
            tabs->show();
            QVERIFY(QTest::qWaitForWindowExposed(tabs.get()));
        }
    };

    // Same connection and session as ownContext, plus a passive_supplier_filter hook. The filter
    // string is captured by value, so the hook returns the filter the fixture had when context()
    // was called.
    DetailTabsContext context() const
    {
        DetailTabsContext c = Page::ownContext();
        const QString filter = m_fx.filter();
        c.passive_supplier_filter = [filter] { return filter; };
        return c;
    }

private slots:
    // Picks m_grouped, the lowest active artis whose group has at least three active members, and
    // m_single, the highest other active item with a group. It then takes m_single out of its
    // group in both tables and sets every detail flag of it to 'E'. The minimum of three leaves at
    // least two active members in m_grouped's group even if m_single came from that same group;
    // equivalentsOfGroup needs those two members.
    void initTestCase()
    {
        if (!m_fx.create(QStringLiteral("test_detail_tabs")))
            QSKIP("no test database server (run through scripts/test)");
        // adminSql separates columns with tabs, so a match splits into artis and grup_id. An empty
        // answer splits into a single empty string, so the size check also fails when no item
        // qualifies.
        const QStringList grouped
            = m_fx.adminSql(QStringLiteral("select m.artis, m.grup_id from tb_kart_memory_stok m where "
                                           "m.aktif_pasif = 'A' and m.grup_id > 0 "
                                           "and (select count(*) from tb_kart_memory_stok o where o.grup_id "
                                           "= m.grup_id and o.aktif_pasif = 'A') >= 3 "
                                           "order by m.artis limit 1"))
                  .split(QLatin1Char('\t'));
        QCOMPARE(grouped.size(), 2);
        m_grouped = grouped.at(0).toLongLong();
        m_group = grouped.at(1).toLongLong();
        // an item of its own: no group, and every detail of a product
        m_single = m_fx.adminSql(QStringLiteral("select artis from tb_kart_memory_stok where aktif_pasif = "
                                                "'A' and grup_id > 0 and artis <> %1 "
                                                "order by artis desc limit 1")
                                     .arg(m_grouped))
                       .toLongLong();
        // Both the stock table and the search table are updated, so the item has no group
        // whichever table a later statement reads.
        m_fx.adminSql(QStringLiteral("update tb_kart_stok set grup_id = 0 where artis = %1").arg(m_single));
        m_fx.adminSql(QStringLiteral(
            "update tb_kart_memory_stok set grup_id = 0, teknik_resim_varmi = 'E', eski_numara_varmi = 'E', "
            "esdeger_varmi = 'E', oem_kod_varmi = 'E', arac_varmi = 'E', stok_ozellik_varmi = 'E', "
            "stok_bilgi_paylasimi_varmi = 'E' where artis = %1")
                          .arg(m_single));
        m_fx.recordWaitFrame();
    }

    // Checks the object names and the eight captions in order, and that a fresh page starts on
    // "Stok Listesi".
    void namesAndTabs()
    {
        Page p;
        QCOMPARE(p.tabs->objectName(), QStringLiteral("cxPageControl1"));
        QStringList captions;
        for (int i = 0; i < p.tabs->count(); ++i)
            captions << p.tabs->tabText(i);
        QCOMPARE(captions,
            QStringList({ QStringLiteral("Stok Listesi"), QStringLiteral("Eşdeger Ürün Karşılıkları"),
                QStringLiteral("OEM Numaraları"), QStringLiteral("Kullanıldığı Araçlar"),
                QStringLiteral("Parça Kriterleri"), QStringLiteral("Teknik Bilgiler"),
                QStringLiteral("Stok Hakkında Bilgi Paylaşımı"), QStringLiteral("Eski Numaraları") }));
        QCOMPARE(p.tabs->page(DetailTab::StokListesi)->objectName(), QStringLiteral("stok_listesi"));
        QCOMPARE(p.tabs->pane(DetailTab::OemNumaralar)->objectName(), QStringLiteral("WebBrowser29"));
        QCOMPARE(p.tabs->pane(DetailTab::EskiNumaralari)->objectName(), QStringLiteral("WebBrowser37"));
        // pane() returns null for the equivalents tab; that tab shows the equivalents grid instead
        // of a browser pane.
        QVERIFY(!p.tabs->pane(DetailTab::EsdegerUrunKarsiliklari));
        QCOMPARE(p.tabs->resultGrid()->objectName(), QStringLiteral("cxGridDBTableView17"));
        QVERIFY(p.tabs->stockListTabSelected());
        // a customer's login: no "Bky"
        QVERIFY(!p.tabs->catalogueGrid()->stockBalanceVisible());
        QVERIFY(!p.tabs->equivalentsGrid()->stockBalanceVisible());
    }

    // The stock column of each grid is looked up by name in that grid's own column set, so the two
    // grids may place it at different indices.
    void stockBalanceForSalesRep()
    {
        DetailTabsContext c = context();
        c.show_stock_balance = true;
        Page p(c);
        QVERIFY(p.tabs->catalogueGrid()->isColumnShown(
            result_column_index(ResultGrid::Catalogue, QStringLiteral("klasik_arama_mevcut_stok"))));
        QVERIFY(p.tabs->equivalentsGrid()->isColumnShown(
            result_column_index(ResultGrid::Equivalents, QStringLiteral("esdeger_mevcut_stok"))));
    }

    // Without the hook the tabs ask the session they were given, not the program-wide one:
    // a sales representative's session shows "Bky" while the fixture's customer is logged in.
    void stockBalanceFromTheGivenSession()
    {
        // Without this precondition the test could also pass if the tabs read the program-wide
        // session instead of the given one.
        QVERIFY(!session_state().is_sales_rep);
        SessionState salesRep = session_state();
        salesRep.is_sales_rep = true;
        // The context holds only the connection and the altered copy of the session, with no
        // hooks; the copy differs from the program-wide session only in is_sales_rep.
        Page p(DetailTabsContext(PageContext { MyConnection1(), salesRep }));
        QVERIFY(p.tabs->catalogueGrid()->stockBalanceVisible());
        QVERIFY(p.tabs->equivalentsGrid()->stockBalanceVisible());
    }

    // The tabs follow the focused item's flags; "Stok Listesi" always shows.
    void visibilityByFlags_data()
    {
        // row is the focused row of result_fixture::result(). The expected tabs are stored as ints
        // and cast back in the test, and they are compared as a set, so "old numbers and vehicles"
        // may list EskiNumaralari before KullanildigiAraclar.
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("shown");
        using T = DetailTab;
        QTest::newRow("every flag") << 0
                                    << QList<int>({ int(T::StokListesi), int(T::EsdegerUrunKarsiliklari),
                                           int(T::OemNumaralar), int(T::KullanildigiAraclar),
                                           int(T::ParcaKriterleri), int(T::TeknikBilgiler),
                                           int(T::StokBilgiPaylasimi), int(T::EskiNumaralari) });
        QTest::newRow("OEM only") << 1 << QList<int>({ int(T::StokListesi), int(T::OemNumaralar) });
        QTest::newRow("equivalents only")
            << 2 << QList<int>({ int(T::StokListesi), int(T::EsdegerUrunKarsiliklari) });
        QTest::newRow("old numbers and vehicles")
            << 3 << QList<int>({ int(T::StokListesi), int(T::EskiNumaralari), int(T::KullanildigiAraclar) });
        QTest::newRow("none") << 4 << QList<int>({ int(T::StokListesi) });
    }

    // The result is set before the focus moves, so the tabs are worked out from the row that was
    // just focused.
    void visibilityByFlags()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, shown);
        Page p;
        p.klasik.setResult(result_fixture::result());
        p.tabs->catalogueGrid()->setFocusedRow(row);
        QSet<DetailTab> expected;
        for (int t : shown)
            expected.insert(static_cast<DetailTab>(t));
        QCOMPARE(shownTabs(*p.tabs), expected);
    }

    // An item without equivalents hides the tab, the next with them brings it back; an
    // empty or closed result keeps the last item's tabs and shows zeros.
    void visibilityKeptWhileEmpty()
    {
        // Row 1 has only the OEM flag and row 2 only the equivalents flag (see the table above),
        // so moving from one to the other hides the tab and then shows it again.
        Page p;
        p.klasik.setResult(result_fixture::result());
        p.tabs->catalogueGrid()->setFocusedRow(1);
        QVERIFY(!p.tabs->isTabShown(DetailTab::EsdegerUrunKarsiliklari));
        p.tabs->catalogueGrid()->setFocusedRow(2);
        QVERIFY(p.tabs->isTabShown(DetailTab::EsdegerUrunKarsiliklari));
        const QSet<DetailTab> before = shownTabs(*p.tabs);
        p.klasik.setResult(result_fixture::empty());
        QCOMPARE(shownTabs(*p.tabs), before);
        p.klasik.clear();
        QCOMPARE(shownTabs(*p.tabs), before);
        // After clear, every panel row except the currency shows "0,00", and the currency shows an
        // empty string.
        for (const QString& name : p.tabs->catalogueInfoPanel()->rowNames())
            if (name != QLatin1String("klasik_para_birimi"))
                QCOMPARE(p.tabs->catalogueInfoPanel()->displayText(name), QStringLiteral("0,00"));
        QCOMPARE(p.tabs->catalogueInfoPanel()->displayText(QStringLiteral("klasik_para_birimi")), QString());
        QCOMPARE(p.tabs->stripText(DetailTab::OemNumaralar), QString());
    }

    // The catalogue information rows from the focused row, reset at every change.
    void informationRows()
    {
        // No row is focused explicitly before the first checks, so they read the row the grid
        // focuses after setResult. value() keeps the full number, while displayText() rounds to
        // two decimals with a comma decimal and dot thousands: 33.8219 shows as "33,82", and
        // 1234.5 would show as "1.234,50".
        Page p;
        p.klasik.setResult(result_fixture::result());
        ProductInfoPanel* panel = p.tabs->catalogueInfoPanel();
        const auto shows = [&](const char* row) { return panel->displayText(QString::fromLatin1(row)); };
        QCOMPARE(shows("klasik_liste_fiyati"), QStringLiteral("33,82"));
        QCOMPARE(panel->value(QStringLiteral("klasik_liste_fiyati")), 33.8219);
        QCOMPARE(shows("klasik_para_birimi"), QStringLiteral("EUR"));
        QCOMPARE(shows("klasik_liste_fiyati_tl"), QStringLiteral("1.234,50"));
        QCOMPARE(shows("klasik_tl_liste_fiyati_kdv_dahil"), QStringLiteral("1.481,40"));
        QCOMPARE(shows("klasik_kdvli_net_tl_maliyet"), QStringLiteral("1.200,00"));
        QCOMPARE(shows("klasik_isk1"), QStringLiteral("10,00"));
        QCOMPARE(shows("klasik_isk3"), QStringLiteral("2,50"));
        QCOMPARE(shows("klasik_isk4"), QStringLiteral("0,00"));
        QCOMPARE(shows("klasik_kmp"), QStringLiteral("0,00"));
        p.tabs->catalogueGrid()->setFocusedRow(1);
        QCOMPARE(shows("klasik_kdvli_net_tl_maliyet"), QStringLiteral("-18,60"));
        QCOMPARE(shows("klasik_para_birimi"), QStringLiteral("USD"));
        QCOMPARE(shows("klasik_kmp"), QStringLiteral("5,00"));
        // The OEM tab's strip text comes from the focused row, here row 1, and it keeps the run of
        // spaces between the name and the code.
        QCOMPARE(p.tabs->stripText(DetailTab::OemNumaralar), QStringLiteral("DEBRIYAJ SETI    VAL-0000012"));
        QCOMPARE(panel->title(), QStringLiteral("Ürünün Bilgileri ( Açma Kapatma  F12 )"));
        QCOMPARE(p.tabs->equivalentsInfoPanel()->objectName(), QStringLiteral("cxGroupBox32"));
    }

    // F12: both panels 0 -> 65 -> 0; the catalogue panel stays hidden.
    void f12Twice()
    {
        // ac_kapaExecute switches the stored panelHeight of both panels between 0 and 65. Only the
        // visible equivalents panel is also required to have a widget height() of 65.
        Page p;
        QCOMPARE(p.tabs->catalogueInfoPanel()->panelHeight(), 0);
        QCOMPARE(p.tabs->equivalentsInfoPanel()->panelHeight(), 0);
        p.tabs->ac_kapaExecute();
        QCOMPARE(p.tabs->catalogueInfoPanel()->panelHeight(), 65);
        QCOMPARE(p.tabs->equivalentsInfoPanel()->panelHeight(), 65);
        QCOMPARE(p.tabs->equivalentsInfoPanel()->height(), 65);
        QVERIFY(p.tabs->catalogueInfoPanel()->isHidden());
        QVERIFY(!p.tabs->equivalentsInfoPanel()->isHidden());
        p.tabs->ac_kapaExecute();
        QCOMPARE(p.tabs->catalogueInfoPanel()->panelHeight(), 0);
        QCOMPARE(p.tabs->equivalentsInfoPanel()->panelHeight(), 0);
        QVERIFY(p.tabs->equivalentsInfoPanel()->isHidden());
    }

    // An item with a group lists every active item of the group, the best puan_orani first.
    void equivalentsOfGroup()
    {
        // The grouped item is opened alone and checked to carry m_group. Wait-frame recording then
        // restarts, so waitFrame() reports only what selecting the tab did: one show and one hide
        // around the equivalents query. The statement must equal equivalents_statement built from
        // the group, the item, the fixture's filter and the customer.
        Page p(context());
        m_fx.open(p.klasik, QStringLiteral("(artis=%1)").arg(m_grouped));
        QCOMPARE(p.klasik.rowCount(), 1);
        QCOMPARE(p.klasik.integer(0, QStringLiteral("grup_id")), m_group);
        m_fx.recordWaitFrame();
        p.tabs->selectTab(DetailTab::EsdegerUrunKarsiliklari);
        QCOMPARE(p.tabs->lastEquivalentsStatement(),
            equivalents_statement(m_group, m_grouped, m_fx.filter(), stock_query_customer(session_state())));
        QCOMPARE(m_fx.waitFrame(), QStringList({ QStringLiteral("show"), QStringLiteral("hide") }));
        QSet<qint64> got;
        // previous starts at 1e300, so the first row always passes. Each later puan_orani must not
        // exceed the one before it, which allows ties and requires descending order.
        double previous = 1e300;
        for (int r = 0; r < p.detay.rowCount(); ++r) {
            got.insert(p.detay.integer(r, QStringLiteral("artis")));
            const double puan = p.detay.number(r, QStringLiteral("puan_orani"));
            QVERIFY(puan <= previous);
            previous = puan;
        }
        QSet<qint64> expected;
        // The fixture's filter is added with " and " only when it is non-empty, so the expected
        // set is limited the same way as the statement. For a filter f and group 12 the query ends
        // with "grup_id = 12 and f".
        const QString where = m_fx.filter().isEmpty() ? QString() : QStringLiteral(" and ") + m_fx.filter();
        for (const QString& line : m_fx.adminSql(QStringLiteral("select artis from tb_kart_memory_stok where "
                                                                "aktif_pasif = 'A' and grup_id = %1%2")
                                                     .arg(m_group)
                                                     .arg(where))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            expected.insert(line.toLongLong());
        QVERIFY(expected.size() >= 2);
        QCOMPARE(got, expected);
        QVERIFY(got.contains(m_grouped));

        // moving through the equivalents changes their information rows
        ProductInfoPanel* panel = p.tabs->equivalentsInfoPanel();
        // Row 1 is visited before row 0 so that each check follows a real focus change. The group
        // check above guarantees at least two rows.
        for (int r : { 1, 0 }) {
            p.tabs->equivalentsGrid()->setFocusedRow(r);
            QCOMPARE(panel->value(QStringLiteral("esdeger_urun_liste_fiyati_tl")),
                p.detay.number(r, QStringLiteral("fiyat_tl")));
            QCOMPARE(panel->value(QStringLiteral("esdeger_urun_kdvli_net_tl_maliyet")),
                p.detay.number(r, QStringLiteral("grid_tl_fiyati_kdvli")));
            QCOMPARE(panel->value(QStringLiteral("esdeger_urun_isk1")),
                p.detay.number(r, QStringLiteral("musteri_iskontosu1")));
            QCOMPARE(panel->displayText(QStringLiteral("esdeger_urun_para_birimi")),
                p.detay.text(r, QStringLiteral("fiyat1_para_maske")));
        }
        // leaving the tab closes the equivalents
        p.tabs->selectStockListTab();
        QVERIFY(!p.detay.isOpen());
    }

    // An item without a group lists itself.
    void equivalentsWithoutGroup()
    {
        // initTestCase set m_single's grup_id to 0, so the statement selects the item by its own
        // artis and returns exactly one row.
        Page p(context());
        m_fx.open(p.klasik, QStringLiteral("(artis=%1)").arg(m_single));
        QCOMPARE(p.klasik.integer(0, QStringLiteral("grup_id")), qint64(0));
        p.tabs->selectTab(DetailTab::EsdegerUrunKarsiliklari);
        QVERIFY(p.tabs->lastEquivalentsStatement().contains(QStringLiteral(" and (artis=%1)").arg(m_single)));
        QCOMPARE(p.detay.rowCount(), 1);
        QCOMPARE(p.detay.integer(0, QStringLiteral("artis")), m_single);
    }

    // The portal tabs: the placeholder first, then the address with the server's encoding.
    void portalAddresses_data()
    {
        // value says what is encoded into the kod parameter: the item's stok_kodu, m_group, or
        // m_grouped's artis.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value"); // "code", "group" or "key"
        QTest::newRow("bilgi paylasimi")
            << int(DetailTab::StokBilgiPaylasimi) << QStringLiteral("/stok_bilgi_paylasimi.aspx?kod=")
            << QStringLiteral("code");
        QTest::newRow("oem") << int(DetailTab::OemNumaralar) << QStringLiteral("/stok_oem.aspx?kod=")
                             << QStringLiteral("group");
        QTest::newRow("araclar") << int(DetailTab::KullanildigiAraclar)
                                 << QStringLiteral("/stok_araclar.aspx?kod=") << QStringLiteral("group");
        QTest::newRow("parca kriterleri")
            << int(DetailTab::ParcaKriterleri) << QStringLiteral("/stok_parca_kriterleri.aspx?kod=")
            << QStringLiteral("group");
        QTest::newRow("teknik") << int(DetailTab::TeknikBilgiler)
                                << QStringLiteral("/teknik_bilgiler.aspx?kod=") << QStringLiteral("key");
        QTest::newRow("eski numaralar")
            << int(DetailTab::EskiNumaralari) << QStringLiteral("/stok_eski_numaralari.aspx?kod=")
            << QStringLiteral("key");
    }

    // The item is opened once to read its stok_kodu. Its flags are then set in the search table
    // and the item is opened again, so that the model carries the new flags before isTabShown is
    // checked. The flag update stays in place for the tests that follow.
    void portalAddresses()
    {
        QFETCH(int, tab);
        QFETCH(QString, path);
        QFETCH(QString, value);
        Page p(context());
        m_fx.open(p.klasik, QStringLiteral("(artis=%1)").arg(m_grouped));
        const QString code = p.klasik.text(0, QStringLiteral("stok_kodu"));
        m_fx.adminSql(QStringLiteral(
            "update tb_kart_memory_stok set teknik_resim_varmi = 'E', eski_numara_varmi = 'E', "
            "oem_kod_varmi = 'E', arac_varmi = 'E', stok_ozellik_varmi = 'E', "
            "stok_bilgi_paylasimi_varmi = 'E' where artis = %1")
                          .arg(m_grouped));
        m_fx.open(p.klasik, QStringLiteral("(artis=%1)").arg(m_grouped));
        const DetailTab detail = static_cast<DetailTab>(tab);
        QVERIFY(p.tabs->isTabShown(detail));
        p.tabs->selectTab(detail);
        // Address = server host + path + encoded value, e.g. host + "/stok_oem.aspx?kod=" +
        // code(m_group). Only "Parça Kriterleri" also appends the session's encoded ulke_kodu.
        QString expected = session_state().server_host + path;
        if (value == QLatin1String("code"))
            expected += m_fx.code(code);
        else if (value == QLatin1String("group"))
            expected += m_fx.code(QString::number(m_group));
        else
            expected += m_fx.code(QString::number(m_grouped));
        if (detail == DetailTab::ParcaKriterleri)
            expected += QStringLiteral("&ulke_kodu=") + m_fx.code(session_state().ulke_kodu);
        BrowserPane* pane = p.tabs->pane(detail);
        // Exactly two requests: first the inline html placeholder, then the address. Selecting a
        // portal tab must not open the equivalents model.
        QCOMPARE(pane->requests().size(), 2);
        QVERIFY(pane->requests().first().startsWith(QStringLiteral("html:<head><meta")));
        QCOMPARE(m_fx.opened(pane->lastAddress()), expected);
        QVERIFY(!p.detay.isOpen());
    }

    // Nothing to load without a result.
    void noResultLoadsNothing()
    {
        // The result is filled and then cleared, so the tabs have seen a row before the model
        // becomes empty. Neither a portal tab nor the equivalents tab loads anything afterwards.
        Page p(context());
        p.klasik.setResult(result_fixture::result());
        p.klasik.clear();
        p.tabs->selectTab(DetailTab::OemNumaralar);
        QVERIFY(p.tabs->pane(DetailTab::OemNumaralar)->requests().isEmpty());
        p.tabs->selectTab(DetailTab::EsdegerUrunKarsiliklari);
        QVERIFY(!p.detay.isOpen());
    }

    // A tab that disappears while it is active leaves "Stok Listesi" active.
    void hiddenActiveTab()
    {
        // Row 4 is the row with no flags (see the visibility table), so focusing it hides "Teknik
        // Bilgiler" while that tab is the active one.
        Page p(context());
        p.klasik.setResult(result_fixture::result());
        p.tabs->selectTab(DetailTab::TeknikBilgiler);
        QCOMPARE(p.tabs->activeTab(), DetailTab::TeknikBilgiler);
        p.tabs->catalogueGrid()->setFocusedRow(4);
        QVERIFY(!p.tabs->isTabShown(DetailTab::TeknikBilgiler));
        QCOMPARE(p.tabs->activeTab(), DetailTab::StokListesi);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs the private slots in
// declaration order, so initTestCase runs before every test.
QTEST_MAIN(TestDetailTabs)
#include "test_detail_tabs.moc"
