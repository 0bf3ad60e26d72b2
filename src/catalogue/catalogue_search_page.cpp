/*
 * Builds the search page and wires its buttons, tick boxes, criteria grid and quick search to the
 * handlers, each through connect_guarded. A search goes from a_sorgulaExecute or a chosen
 * suggestion into run_catalogue_search. That method checks the page and the criteria, empties both
 * result models, and picks the criteria path or the suggestion path. Both paths end in openResult,
 * which runs the statement under the wait frame, hands the rows to `klasik_arama` and returns the
 * count for the search log. Every criteria edit follows the same round trip: criteria() reads the
 * grid and the ticks, a rule function changes that copy, setCriteria writes it back, and the grid
 * then empties any completion lists the rule names. The completion lists themselves are filled
 * when the page is first shown.
 */
#include "catalogue_search_page.h"

#include "catalogue/catalogue_query_builder.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_route_groups.h"
#include "catalogue/criteria_grid.h"
#include "catalogue/picker_popup.h"
#include "catalogue/picker_statements.h"
#include "catalogue/quick_search.h"
#include "common/dialog_helpers.h"
#include "common/failure_funnel.h"
#include "common/scoped_wait_frame.h"
#include "common/server_helpers.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "session/session_state.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A tick box on a panel of its own colour (the legend of the result grid's row colours).
QCheckBox* colouredTickBox(
    const QString& name, const QString& caption, const QString& colour, QWidget* parent, QHBoxLayout* bar)
{
    // The stylesheet selects the frame by its object name, so the colour paints only this panel
    // and not the tick box inside it.
    auto* panel = new QFrame(parent);
    panel->setObjectName(name + QStringLiteral("_panel"));
    panel->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; }").arg(panel->objectName(), colour));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 2, 6, 2);
    auto* box = new QCheckBox(caption, panel);
    box->setObjectName(name);
    layout->addWidget(box);
    bar->addWidget(panel);
    return box;
}

// Only the rows with a picker map to a tag; for any other row criteriaEllipsisClicked returns
// without opening anything.
std::optional<PickerTag> pickerTagOf(CriteriaRow row)
{
    switch (row) {
    case CriteriaRow::tdrk:
        return PickerTag::tdrk;
    case CriteriaRow::arac_marka:
        return PickerTag::arac_marka;
    case CriteriaRow::arac_model:
        return PickerTag::arac_model;
    case CriteriaRow::ana_urun_grubu:
        return PickerTag::ana_urun_grubu;
    case CriteriaRow::alt_urun_grubu1:
        return PickerTag::alt_urun_grubu1;
    case CriteriaRow::alt_urun_grubu2:
        return PickerTag::alt_urun_grubu2;
    default:
        return std::nullopt;
    }
}

} // namespace

CatalogueSearchPage::CatalogueSearchPage(CatalogueSearchContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("sayfa_klasik_arama"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // the search bar
    auto* bar = new QHBoxLayout;
    m_quickSearch = new QuickSearch(m_context.page.connection, this, this);
    bar->addWidget(m_quickSearch, 1);
    m_kampanyalar = colouredTickBox(QStringLiteral("kampanyalar"), QStringLiteral("Kampanyalar"),
        QStringLiteral("rgb(255,255,128)"), this, bar);
    m_yeniUrunler = colouredTickBox(QStringLiteral("yeni_urunler"), QStringLiteral("Yeni Ürünler"),
        QStringLiteral("rgb(190,245,120)"), this, bar);
    m_acilimliMod = new QCheckBox(QStringLiteral("Açılımlı Mod"), this);
    m_acilimliMod->setObjectName(QStringLiteral("acilimli_mod"));
    bar->addWidget(m_acilimliMod);
    m_listele = new QPushButton(QStringLiteral("Listele (F1)"), this);
    m_listele->setObjectName(QStringLiteral("listele"));
    bar->addWidget(m_listele);
    m_temizle = new QPushButton(QStringLiteral("Temizle (F3)"), this);
    m_temizle->setObjectName(QStringLiteral("temizle"));
    bar->addWidget(m_temizle);
    // "Sepete Ekle" (`a_Sepet`): enabled by the basket when it takes the page's rows
    m_sepeteEkle = new QPushButton(QStringLiteral("Sepete Ekle"), this);
    m_sepeteEkle->setObjectName(QStringLiteral("a_Sepet"));
    m_sepeteEkle->setEnabled(false);
    bar->addWidget(m_sepeteEkle);
    layout->addLayout(bar);

    // the criteria
    auto* criteriaRow = new QHBoxLayout;
    m_bilgiler = new CriteriaGrid(this);
    m_bilgiler->setFixedWidth(520);
    criteriaRow->addWidget(m_bilgiler);
    criteriaRow->addStretch(1);
    layout->addLayout(criteriaRow);

    // the results
    m_klasikArama = new CatalogueResultModel(ResultGrid::Catalogue, this);
    m_klasikArama->setObjectName(QStringLiteral("klasik_arama"));
    m_detay = new CatalogueResultModel(ResultGrid::Equivalents, this);
    m_detay->setObjectName(QStringLiteral("detay"));
    // The detail tabs get the page's own filter only when the context gave them none, and the
    // lambda reads the main window's filter again at each call.
    DetailTabsContext tabsContext = m_context.detail_tabs;
    if (!tabsContext.passive_supplier_filter)
        tabsContext.passive_supplier_filter = [this] { return passiveSupplierFilter(); };
    m_detailTabs = new DetailTabs(m_klasikArama, m_detay, this, std::move(tabsContext));
    layout->addWidget(m_detailTabs, 1);

    // connect_guarded is used for every handler, so a server failure raised inside a button or key
    // handler is funnelled to the failure handler instead of being caught here.
    connect_guarded(m_listele, &QPushButton::clicked, this, [this] { a_sorgulaExecute(); });
    connect_guarded(m_temizle, &QPushButton::clicked, this, [this] { a_temizleExecute(); });
    connect_guarded(m_acilimliMod, &QCheckBox::toggled, this, [this] { acilimli_modPropertiesChange(); });
    connect_guarded(m_bilgiler, &CriteriaGrid::searchRequested, this, [this] { a_sorgulaExecute(); });
    // rowEdited comes from QLineEdit::textEdited, which fires on user edits only, so the
    // setCriteria calls made by these handlers do not trigger them again.
    connect_guarded(m_bilgiler, &CriteriaGrid::rowEdited, this, [this](CriteriaRow row) {
        switch (row) {
        case CriteriaRow::oem_no:
            oem_noEditPropertiesEditValueChanged();
            break;
        case CriteriaRow::stok_kodu:
            stok_koduEditPropertiesEditValueChanged();
            break;
        case CriteriaRow::urun_adi:
            urun_adiEditPropertiesEditValueChanged();
            break;
        default:
            break;
        }
    });
    connect_guarded(m_bilgiler, &CriteriaGrid::ellipsisClicked, this,
        [this](CriteriaRow row, QWidget* anchor) { criteriaEllipsisClicked(row, anchor); });
    // A search request first brings up the stock list and focuses the grid, then searches;
    // resultsRequested does only the first two.
    connect_guarded(m_quickSearch, &QuickSearch::searchRequested, this, [this] {
        showStockList();
        focusResultGrid();
        a_sorgulaExecute();
    });
    connect_guarded(m_quickSearch, &QuickSearch::resultsRequested, this, [this] {
        showStockList();
        focusResultGrid();
    });
    connect_guarded(m_quickSearch, &QuickSearch::criteriaRequested, this,
        [this] { m_bilgiler->focusRow(CriteriaRow::stok_kodu, true); });
    // Page Up in the result grid
    connect_guarded(m_detailTabs, &DetailTabs::quickSearchRequested, this,
        [this] { hizli_arama()->setFocus(Qt::OtherFocusReason); });
    connect_guarded(m_quickSearch, &QuickSearch::suggestionChosen, this,
        [this](const QString& name, qint64 group) { run_catalogue_search(name, group, true); });

    // toggled fires only on a change, so the tabs are given the tick box's starting state here.
    acilimli_modPropertiesChange();
}

CatalogueSearchPage::~CatalogueSearchPage() = default;

QLineEdit* CatalogueSearchPage::hizli_arama() const
{
    return m_quickSearch->hizli_arama();
}

void CatalogueSearchPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The hooks are read on the first show rather than in the constructor; later shows skip this,
    // and only an explicit loadCompletionLists call reloads.
    if (!m_listsLoaded)
        loadCompletionLists();
}

void CatalogueSearchPage::loadCompletionLists()
{
    // The flag is set here, so an explicit reload made before the first show also stops the
    // automatic load.
    m_listsLoaded = true;
    m_bilgiler->setCompletionList(
        CriteriaRow::tdrk, m_context.tdrk_items ? m_context.tdrk_items() : QStringList());
    m_bilgiler->setCompletionList(CriteriaRow::ana_urun_grubu,
        m_context.ana_urun_grubu_items ? m_context.ana_urun_grubu_items() : QStringList());
}

CatalogueCriteria CatalogueSearchPage::criteria() const
{
    CatalogueCriteria c = m_bilgiler->rows();
    c.kampanyalar = m_kampanyalar->isChecked();
    c.yeni_urunler = m_yeniUrunler->isChecked();
    return c;
}

void CatalogueSearchPage::setCriteria(const CatalogueCriteria& criteria)
{
    m_bilgiler->setRows(criteria);
    m_kampanyalar->setChecked(criteria.kampanyalar);
    m_yeniUrunler->setChecked(criteria.yeni_urunler);
}

QString CatalogueSearchPage::passiveSupplierFilter() const
{
    // Without a hook the filter is the empty text.
    return m_context.passive_supplier_filter ? m_context.passive_supplier_filter() : QString();
}

bool CatalogueSearchPage::isCurrentPage() const
{
    // Without a hook the page always counts as current.
    return !m_context.is_current_page || m_context.is_current_page();
}

void CatalogueSearchPage::a_sorgulaExecute()
{
    // The search text is the box text with its search symbols stripped; the group is not read on
    // the criteria path.
    run_catalogue_search(strip_search_symbols(hizli_arama()->text()), -1, false);
}

void CatalogueSearchPage::run_catalogue_search(const QString& text, qint64 group, bool chosen)
{
    // The result filter is cleared even when the search stops on one of the checks below.
    m_detailTabs->clearResultFilter();
    if (!isCurrentPage())
        return;
    hizli_arama()->setFocus(Qt::OtherFocusReason);
    // Emptiness is judged on the raw box text, not on the stripped text.
    if (catalogue_search_is_empty(criteria(), hizli_arama()->text()))
        return; // the previous result stays
    // Both models are emptied before the statement runs, so a failed or refused search leaves
    // empty grids rather than the old rows.
    m_detay->clear();
    m_klasikArama->clear();
    if (chosen)
        runSuggestionSearch(text, group);
    else
        runCriteriaSearch(text);
}

void CatalogueSearchPage::runSuggestionSearch(const QString& text, qint64 group)
{
    const auto statement
        = suggestion_search_statement(text, group, stock_query_customer(m_context.page.session));
    // When no statement is built, nothing runs and nothing is logged, and the models stay empty.
    if (!statement)
        return;
    const int count = openResult(*statement);
    log_search_result(m_context.page.connection, m_context.page.session, text, count);
}

void CatalogueSearchPage::runCriteriaSearch(const QString& text)
{
    const CatalogueCriteria c = criteria();
    const QString boxText = hizli_arama()->text();
    // Too short: the message shows, the focus goes back to the box and nothing runs; the caller
    // has already emptied the grids.
    if (catalogue_search_too_short(c, boxText)) {
        show_message(catalogue_search_too_short_message());
        hizli_arama()->setFocus(Qt::OtherFocusReason);
        return;
    }
    CatalogueSearchInput input;
    input.criteria = c;
    input.searchText = text;
    input.quickSearchText = boxText;
    // The group look-up runs on the connection before the statement is built; on the text route it
    // gives the empty text and runs nothing.
    input.groups = look_up_route_groups(m_context.page.connection, route_group_lookup(c));
    input.passiveSupplierFilter = passiveSupplierFilter();
    input.customer = stock_query_customer(m_context.page.session);
    const int count = openResult(criteria_search_statement(input));
    // The search is logged only when the criteria give a log text.
    if (const auto logText = criteria_search_log_text(c, text))
        log_search_result(m_context.page.connection, m_context.page.session, *logText, count);
}

int CatalogueSearchPage::openResult(const QString& statement)
{
    // The statement is stored before it runs, so lastStatement holds it even when the open fails.
    m_lastStatement = statement;
    Query query(m_context.page.connection);
    query.setSql(statement);
    {
        // The wait frame lives only in this block, so it closes as soon as open returns and before
        // the rows reach the model.
        const ScopedWaitFrame wait(m_context.page.connection);
        // once, so that the wait frame is painted before the call blocks
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        query.open();
    }
    // The count is read before takeResult, because the query gives up its result to the model.
    const int count = query.rowCount();
    m_klasikArama->setResult(query.takeResult());
    showStockList();
    focusResultGrid();
    return count;
}

void CatalogueSearchPage::showResult(std::unique_ptr<ResultSet> rows)
{
    // Unlike a search, this neither checks that the page is current nor writes a log.
    m_detailTabs->clearResultFilter();
    m_detay->clear();
    m_klasikArama->setResult(std::move(rows));
    showStockList();
    focusResultGrid();
}

void CatalogueSearchPage::showStockList()
{
    m_detailTabs->selectStockListTab();
}

void CatalogueSearchPage::focusResultGrid()
{
    m_detailTabs->resultGrid()->setFocus(Qt::OtherFocusReason);
}

void CatalogueSearchPage::a_temizleExecute()
{
    showStockList();
    CatalogueCriteria c = criteria();
    // cleared_criteria empties the copy and names the completion lists that must be emptied with
    // it.
    const CompletionListsToEmpty lists = cleared_criteria(c);
    setCriteria(c);
    hizli_arama()->clear();
    m_klasikArama->clear();
    // Both models close, so the grids show no rows.
    m_detay->clear();
    if (m_context.select_search_page)
        m_context.select_search_page();
    // The lists are emptied only after the rows are written back.
    m_bilgiler->emptyCompletionLists(lists);
    hizli_arama()->setFocus(Qt::OtherFocusReason);
}

void CatalogueSearchPage::hizli_aramaya_gecis()
{
    if (m_context.select_search_page)
        m_context.select_search_page();
    hizli_arama()->setFocus(Qt::ShortcutFocusReason);
}

void CatalogueSearchPage::load_quick_suggestions()
{
    m_quickSearch->load_quick_suggestions();
}

void CatalogueSearchPage::oem_noEditPropertiesEditValueChanged()
{
    CatalogueCriteria c = criteria();
    // The OEM rule adjusts the other rows on the copy and names the lists to empty.
    const CompletionListsToEmpty lists = criteria_after_oem_change(c);
    setCriteria(c);
    m_bilgiler->emptyCompletionLists(lists);
}

void CatalogueSearchPage::stok_koduEditPropertiesEditValueChanged()
{
    CatalogueCriteria c = criteria();
    // The code and name rules name no lists to empty.
    criteria_after_code_or_name_change(c);
    setCriteria(c);
}

void CatalogueSearchPage::urun_adiEditPropertiesEditValueChanged()
{
    CatalogueCriteria c = criteria();
    criteria_after_code_or_name_change(c);
    setCriteria(c);
}

void CatalogueSearchPage::acilimli_modPropertiesChange()
{
    m_detailTabs->setWrappedCells(m_acilimliMod->isChecked());
}

void CatalogueSearchPage::criteriaEllipsisClicked(CriteriaRow row, QWidget* anchor)
{
    const auto tag = pickerTagOf(row);
    if (!tag)
        return;
    CatalogueCriteria c = criteria();
    // The picker works on the copy `c`.
    const auto picked = PickerPopup::choose(m_context.page.connection, *tag, c, anchor);
    // the brand button empties the model even when nothing is picked
    setCriteria(c);
    // The focus goes back to the row only when something was picked.
    if (picked)
        m_bilgiler->focusRow(row);
}
