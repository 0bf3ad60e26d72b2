#pragma once

#include "catalogue/catalogue_query_builder.h"
#include "catalogue/detail_statements.h"
#include "common/page_context.h"

#include <QTabWidget>
#include <functional>
#include <memory>
#include <optional>

class BrowserPane;
class CatalogueResultModel;
class ProductInfoPanel;
class QLabel;
class QTableView;
class Query;
class ResultGridView;

// What the detail tabs take from the main window: the connection and session they work with,
// and hooks that may be left empty; an empty hook reads the session (customer values, country
// code, portal base, sales representative) or is empty (passive-supplier filter).
struct DetailTabsContext
{
    explicit DetailTabsContext(PageContext page)
        : page(page)
    { }

    PageContext page;
    // The main window's `passive_supplier_filter`, read whenever the equivalents are loaded.
    std::function<QString()> passive_supplier_filter;
    // The customer arguments of pr_stok_sorgulama (stock_query_customer of the session).
    std::function<StockQueryCustomer()> customer;
    // `ulke_kodu` of the session ("Parça Kriterleri").
    std::function<QString()> ulke_kodu;
    // The portal base of the addresses (`server_host`).
    std::function<QString()> portal_base;
    // Whether the "Bky" columns are shown (a sales representative's login); read when the
    // tabs are created.
    std::optional<bool> show_stock_balance;
};

// The detail page control `cxPageControl1` of the "Arama" page: "Stok Listesi" with the
// catalogue grid on `klasik_arama` and its (hidden) information panel, "Eşdeger Ürün
// Karşılıkları" with the equivalents grid on `detay` and its information panel, and the six
// portal tabs with their browser panes. Every tab but "Stok Listesi" starts with a strip
// showing the focused catalogue item's name and code.
//
// The tabs other than "Stok Listesi" are shown or hidden by the focused catalogue item's
// flags; a tab's content is loaded when the user selects it (load_detail_tab).
//
// The main window's F12 runs ac_kapaExecute. The datasets belong to the search page, which
// gives them here: `klasikArama` with the catalogue grid's columns (ResultGrid::Catalogue),
// `detay` with the equivalents grid's (ResultGrid::Equivalents).
class DetailTabs final : public QTabWidget
{
    Q_OBJECT

public:
    DetailTabs(CatalogueResultModel* klasikArama, CatalogueResultModel* detay, QWidget* parent,
        DetailTabsContext context);
    ~DetailTabs() override;

    CatalogueResultModel* klasik_arama() const { return m_klasikArama; }
    CatalogueResultModel* detay() const { return m_detay; }
    // The two grids (`cxGrid26`, `cxGrid36`) and their information panels (`cxGroupBox31`,
    // `cxGroupBox32`).
    ResultGridView* catalogueGrid() const { return m_catalogueGrid; }
    ResultGridView* equivalentsGrid() const { return m_equivalentsGrid; }
    ProductInfoPanel* catalogueInfoPanel() const { return m_catalogueInfoPanel; }
    ProductInfoPanel* equivalentsInfoPanel() const { return m_equivalentsInfoPanel; }
    // The catalogue grid's table (`cxGridDBTableView17`): the search puts the focus there.
    QTableView* resultGrid() const;

    // Tabs
    QWidget* page(DetailTab tab) const;
    BrowserPane* pane(DetailTab tab) const; // null for the two grid tabs
    bool isTabShown(DetailTab tab) const;
    DetailTab activeTab() const;
    void selectTab(DetailTab tab);
    void selectStockListTab() { selectTab(DetailTab::StokListesi); }
    bool stockListTabSelected() const { return activeTab() == DetailTab::StokListesi; }
    // The strip of a tab: the focused catalogue item's `urun_adi` and `stok_kodu`.
    QString stripText(DetailTab tab) const;

    // The "Bky" columns of both grids.
    void setStockBalanceVisible(bool visible);
    // "Açılımlı Mod": wrapped cells in both grids.
    void setWrappedCells(bool on);
    // Switches off and empties the catalogue grid's header filters (before a search).
    void clearResultFilter();

    // F12: each information panel 0 <-> 65 pixels high, both together.
    void ac_kapaExecute();

    // The focused catalogue row changed (also when a result opens on its first row, and with
    // -1 when it closes or has no rows).
    void cxGridDBTableView17FocusedRecordChanged(int row);
    // The focused equivalent changed.
    void cxGridDBTableView18FocusedRecordChanged(int row);
    // The user selected another tab: load_detail_tab.
    void cxPageControl1Change();
    // Loads the active tab's content for the focused catalogue item.
    void load_detail_tab();

    // The last statement the equivalents were opened with (empty before the first).
    const QString& lastEquivalentsStatement() const { return m_lastEquivalentsStatement; }

signals:
    // Page Up in the catalogue grid: the quick-search box takes the focus.
    void quickSearchRequested();
    // Enter or double click in a grid (adding to the basket).
    void catalogueRowActivated(int row);
    void equivalentsRowActivated(int row);

private:
    QWidget* addDetailPage(const DetailTabInfo& info, QWidget* content);
    int tabIndex(DetailTab tab) const;
    void updateStrips(int row);
    QString passiveSupplierFilter() const;
    StockQueryCustomer customer() const;
    QString ulkeKodu() const;
    QString portalBase() const;
    DetailItemValues focusedItem() const;

    CatalogueResultModel* m_klasikArama;
    CatalogueResultModel* m_detay;
    DetailTabsContext m_context;
    ResultGridView* m_catalogueGrid = nullptr;
    ResultGridView* m_equivalentsGrid = nullptr;
    ProductInfoPanel* m_catalogueInfoPanel = nullptr;
    ProductInfoPanel* m_equivalentsInfoPanel = nullptr;
    QList<QWidget*> m_pages; // by DetailTab
    QList<BrowserPane*> m_panes; // by DetailTab
    QList<QLabel*> m_strips; // by DetailTab
    std::unique_ptr<Query> m_encoderQuery;
    QString m_lastEquivalentsStatement;
    bool m_building = true;
};
