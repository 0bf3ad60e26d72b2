/*
 * A tab widget whose first two pages hold result grids over information panels and whose other
 * pages hold browser panes. The pages are built in detail_tab_infos order, so m_pages, m_panes and
 * m_strips are all indexed by DetailTab. A focus change in the catalogue grid refreshes the
 * strips, the catalogue panel and which tabs are visible, based on the row's flags. A tab change
 * runs load_detail_tab, which either opens the equivalents query into detay or encodes the item
 * and navigates the tab's pane. Context hooks, when set, take precedence over the session's
 * values.
 */
#include "detail_tabs.h"

#include "catalogue/catalogue_result_model.h"
#include "catalogue/product_info_panels.h"
#include "catalogue/result_grid_view.h"
#include "catalogue/server_portal_encoder.h"
#include "common/browser_pane.h"
#include "common/failure_funnel.h"
#include "common/scoped_wait_frame.h"
#include "data/query.h"
#include "session/session_state.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A grid tab's content: the grid, taking the height, over its information panel.
QWidget* gridOverPanel(QWidget* grid, QWidget* panel)
{
    // The grid gets stretch 1, so it takes all spare height and the panel keeps its own height.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid, 1);
    layout->addWidget(panel);
    return content;
}

} // namespace

DetailTabs::DetailTabs(CatalogueResultModel* klasikArama, CatalogueResultModel* detay, QWidget* parent,
    DetailTabsContext context)
    : QTabWidget(parent)
    , m_klasikArama(klasikArama)
    , m_detay(detay)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("cxPageControl1"));
    // The hook's value wins; without one, only a sales representative's login shows the balance
    // columns.
    const bool balance = m_context.show_stock_balance.value_or(m_context.page.session.is_sales_rep);

    m_catalogueGrid = new ResultGridView(m_context.page, m_klasikArama, balance);
    m_catalogueInfoPanel = new ProductInfoPanel(ResultGrid::Catalogue);
    m_equivalentsGrid = new ResultGridView(m_context.page, m_detay, balance);
    m_equivalentsInfoPanel = new ProductInfoPanel(ResultGrid::Equivalents);

    // Each tab appends exactly one entry to m_panes, and through addDetailPage one each to m_pages
    // and m_strips, keeping every list index equal to the enum value; the grid tabs append a null
    // pane.
    for (const DetailTabInfo& info : detail_tab_infos()) {
        QWidget* content = nullptr;
        BrowserPane* pane = nullptr;
        if (info.tab == DetailTab::StokListesi) {
            content = gridOverPanel(m_catalogueGrid, m_catalogueInfoPanel);
        } else if (info.tab == DetailTab::EsdegerUrunKarsiliklari) {
            content = gridOverPanel(m_equivalentsGrid, m_equivalentsInfoPanel);
        } else {
            pane = new BrowserPane;
            pane->setObjectName(info.paneName);
            content = pane;
        }
        m_panes << pane;
        m_pages << addDetailPage(info, content);
    }
    // The catalogue panel is made hidden and stays so; the equivalents panel shows while it is
    // open. Both start shut.
    m_catalogueInfoPanel->setPanelHeight(0);
    m_catalogueInfoPanel->hide();
    m_equivalentsInfoPanel->setPanelHeight(0);
    m_equivalentsInfoPanel->hide();

    connect_guarded(m_catalogueGrid, &ResultGridView::focusedRowChanged, this,
        [this](int row) { cxGridDBTableView17FocusedRecordChanged(row); });
    connect_guarded(m_equivalentsGrid, &ResultGridView::focusedRowChanged, this,
        [this](int row) { cxGridDBTableView18FocusedRecordChanged(row); });
    connect(m_catalogueGrid, &ResultGridView::quickSearchRequested, this, &DetailTabs::quickSearchRequested);
    connect(m_catalogueGrid, &ResultGridView::rowActivated, this, &DetailTabs::catalogueRowActivated);
    connect(m_equivalentsGrid, &ResultGridView::rowActivated, this, &DetailTabs::equivalentsRowActivated);
    // Gated by m_building, because adding the first tab and setCurrentIndex(0) can emit
    // currentChanged before any result exists.
    connect_guarded(this, &QTabWidget::currentChanged, this, [this] {
        if (!m_building)
            cxPageControl1Change();
    });
    setCurrentIndex(0);
    // Cleared only after the first tab is selected, so only later tab changes load content.
    m_building = false;
}

DetailTabs::~DetailTabs() = default;

QWidget* DetailTabs::addDetailPage(const DetailTabInfo& info, QWidget* content)
{
    auto* page = new QWidget;
    page->setObjectName(info.name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel* strip = nullptr;
    // "Stok Listesi" gets no strip; a null entry is still appended below.
    if (info.tab != DetailTab::StokListesi) {
        strip = new QLabel(page);
        strip->setObjectName(QStringLiteral("strip_") + info.name);
        strip->setMinimumHeight(24);
        strip->setContentsMargins(8, 2, 8, 2);
        QFont font = strip->font();
        font.setBold(true);
        font.setPixelSize(13);
        strip->setFont(font);
        strip->setAutoFillBackground(true);
        QPalette palette = strip->palette();
        palette.setColor(QPalette::Window, QColor(0, 64, 128));
        palette.setColor(QPalette::WindowText, Qt::white);
        strip->setPalette(palette);
        strip->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(strip);
    }
    // The null entry for "Stok Listesi" keeps m_strips indexed by DetailTab; stripText and
    // updateStrips skip nulls.
    m_strips << strip;
    layout->addWidget(content, 1);
    addTab(page, info.caption);
    return page;
}

QTableView* DetailTabs::resultGrid() const
{
    return m_catalogueGrid->table();
}

QWidget* DetailTabs::page(DetailTab tab) const
{
    // value() gives null for an index outside the list instead of failing.
    return m_pages.value(static_cast<int>(tab));
}

BrowserPane* DetailTabs::pane(DetailTab tab) const
{
    return m_panes.value(static_cast<int>(tab));
}

int DetailTabs::tabIndex(DetailTab tab) const
{
    return indexOf(page(tab));
}

bool DetailTabs::isTabShown(DetailTab tab) const
{
    return isTabVisible(tabIndex(tab));
}

DetailTab DetailTabs::activeTab() const
{
    // Maps the current page back to the enum by its position in m_pages, falling back to "Stok
    // Listesi" when the page is not found.
    const int index = m_pages.indexOf(currentWidget());
    return index < 0 ? DetailTab::StokListesi : static_cast<DetailTab>(index);
}

void DetailTabs::selectTab(DetailTab tab)
{
    setCurrentWidget(page(tab));
}

QString DetailTabs::stripText(DetailTab tab) const
{
    const QLabel* strip = m_strips.value(static_cast<int>(tab));
    return strip ? strip->text() : QString();
}

void DetailTabs::setStockBalanceVisible(bool visible)
{
    m_catalogueGrid->setStockBalanceVisible(visible);
    m_equivalentsGrid->setStockBalanceVisible(visible);
}

void DetailTabs::setWrappedCells(bool on)
{
    m_catalogueGrid->setWrappedCells(on);
    m_equivalentsGrid->setWrappedCells(on);
}

void DetailTabs::clearResultFilter()
{
    m_catalogueGrid->clearFilters();
}

void DetailTabs::ac_kapaExecute()
{
    // Each panel toggles from its own current height.
    m_catalogueInfoPanel->setPanelHeight(toggled_info_panel_height(m_catalogueInfoPanel->panelHeight()));
    m_equivalentsInfoPanel->setPanelHeight(toggled_info_panel_height(m_equivalentsInfoPanel->panelHeight()));
    m_equivalentsInfoPanel->setVisible(m_equivalentsInfoPanel->panelHeight() != 0);
}

void DetailTabs::updateStrips(int row)
{
    QString text;
    // For example, urun_adi "FILTRE" and stok_kodu "A1" give "FILTRE    A1" (four spaces); an
    // empty result or row -1 blanks every strip.
    if (!m_klasikArama->isEmpty() && row >= 0)
        text = m_klasikArama->text(row, QStringLiteral("urun_adi")) + QStringLiteral("    ")
            + m_klasikArama->text(row, QStringLiteral("stok_kodu"));
    for (QLabel* strip : m_strips)
        if (strip)
            strip->setText(text);
}

void DetailTabs::cxGridDBTableView17FocusedRecordChanged(int row)
{
    // The panel is reset before the check, so an empty result or row -1 still leaves it reset.
    m_catalogueInfoPanel->reset();
    updateStrips(row);
    if (m_klasikArama->isEmpty() || row < 0)
        return; // the tabs keep their visibility
    // Flags naming no known tab are skipped; a tab is shown only when the row's flag column is
    // exactly "E".
    const auto& flags = detail_tab_flags();
    QList<QPair<int, bool>> visibility;
    for (const DetailTabFlag& flag : flags) {
        const auto tab = detail_tab_by_name(flag.tabName);
        if (!tab)
            continue;
        visibility << qMakePair(tabIndex(*tab), m_klasikArama->text(row, flag.flag) == QLatin1String("E"));
    }
    // a tab about to disappear is not left active: "Stok Listesi" is selected first
    for (const auto& [index, shown] : visibility)
        if (!shown && index == currentIndex())
            selectStockListTab();
    for (const auto& [index, shown] : visibility)
        setTabVisible(index, shown);
    // "Stok Listesi" is always shown, even if a flag named it.
    setTabVisible(tabIndex(DetailTab::StokListesi), true);
    m_catalogueInfoPanel->fill(*m_klasikArama, row);
}

void DetailTabs::cxGridDBTableView18FocusedRecordChanged(int row)
{
    // While another tab is active, the equivalents panel keeps its previous content.
    if (activeTab() != DetailTab::EsdegerUrunKarsiliklari)
        return;
    m_equivalentsInfoPanel->reset();
    if (m_detay->isEmpty() || row < 0)
        return;
    m_equivalentsInfoPanel->fill(*m_detay, row);
}

void DetailTabs::cxPageControl1Change()
{
    load_detail_tab();
}

DetailItemValues DetailTabs::focusedItem() const
{
    // Callers must check first that the result is not empty and the focused row is not negative,
    // as load_detail_tab does.
    const int row = m_catalogueGrid->focusedRow();
    DetailItemValues item;
    item.stok_kodu = m_klasikArama->text(row, QStringLiteral("stok_kodu"));
    item.grup_id = m_klasikArama->integer(row, QStringLiteral("grup_id"));
    item.artis = m_klasikArama->integer(row, QStringLiteral("artis"));
    return item;
}

void DetailTabs::load_detail_tab()
{
    // detay is emptied on every load, including portal tabs, so the equivalents are queried again
    // each time their tab is selected.
    m_detay->clear();
    if (m_klasikArama->isEmpty() || m_catalogueGrid->focusedRow() < 0)
        return;
    const DetailTab tab = activeTab();
    const DetailItemValues item = focusedItem();
    if (tab == DetailTab::EsdegerUrunKarsiliklari) {
        // The statement is stored before the query opens.
        m_lastEquivalentsStatement
            = equivalents_statement(item.grup_id, item.artis, passiveSupplierFilter(), customer());
        Query query(m_context.page.connection);
        query.setSql(m_lastEquivalentsStatement);
        {
            const ScopedWaitFrame wait(m_context.page.connection);
            query.open();
        }
        m_detay->setResult(query.takeResult());
        return;
    }
    BrowserPane* browser = pane(tab);
    // "Stok Listesi" reaches this point and has no pane, so it loads nothing.
    if (!browser)
        return;
    // Shown before encoding; when no address comes back, the placeholder stays.
    browser->showLoadingPlaceholder();
    // The encoder's query is created once, on the first portal load, and reused for later loads.
    if (!m_encoderQuery)
        m_encoderQuery = std::make_unique<Query>(m_context.page.connection);
    ServerPortalEncoder encoder(m_context.page.connection, *m_encoderQuery);
    if (const auto address = detail_page_address(tab, item, ulkeKodu(), portalBase(), encoder))
        browser->navigate(*address);
}

QString DetailTabs::passiveSupplierFilter() const
{
    return m_context.passive_supplier_filter ? m_context.passive_supplier_filter() : QString();
}

StockQueryCustomer DetailTabs::customer() const
{
    return m_context.customer ? m_context.customer() : stock_query_customer(m_context.page.session);
}

QString DetailTabs::ulkeKodu() const
{
    return m_context.ulke_kodu ? m_context.ulke_kodu() : m_context.page.session.ulke_kodu;
}

QString DetailTabs::portalBase() const
{
    return m_context.portal_base ? m_context.portal_base() : m_context.page.session.server_host;
}
