/*
 * Builds the basket page: the basket grid on top and a bottom panel 150 pixels high holding the
 * action buttons, the notes memo, the shipping choices and the subtotals. Buttons, the grid's
 * Ctrl+Delete and double click, and the catalogue's activations each call a handler that reads the
 * basket table's current row and hands the work to the Basket or a dialog. The subtotals are
 * refreshed from Basket::totalsChanged. The catalogue is wired in only by attachCatalogue, and
 * until then its handlers return at once. Page activation and cxButton4Click rebuild a basket in
 * doubt before its marks are checked.
 */
#include "basket_page.h"

#include "basket/basket.h"
#include "basket/basket_entry.h"
#include "basket/basket_grid.h"
#include "basket/basket_table.h"
#include "basket/note_memo.h"
#include "basket/parts_list_dialog.h"
#include "basket/subtotal_grid.h"
#include "basket/tmiktar_degistirme.h"
#include "basket/tsiparis_ekle.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/result_grid_view.h"
#include "common/dialog_helpers.h"
#include "common/failure_funnel.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

BasketPage::BasketPage(PageContext page, Basket& basket, BasketPageContext context, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_context(std::move(context))
    , m_basket(&basket)
{
    setObjectName(QStringLiteral("sayfa_sepet_liste"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // The grid shows the basket's sepet table, and its exports use the page's connection.
    m_grid = new BasketGrid(m_basket->sepet(), m_page.connection, this);
    layout->addWidget(m_grid, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("alt_panel"));
    bottom->setFixedHeight(150);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    auto* islem = new QGroupBox(QStringLiteral("İşlem"), bottom);
    islem->setObjectName(QStringLiteral("cxGroupBox_islem"));
    auto* islemLayout = new QVBoxLayout(islem);
    m_satirSil = new QPushButton(QStringLiteral("Satır Sil"), islem);
    m_satirSil->setObjectName(QStringLiteral("cxButton27"));
    m_satirSil->setMinimumHeight(40);
    m_aGonder = new QAction(QStringLiteral("Gönder"), this);
    m_aGonder->setObjectName(QStringLiteral("a_gonder"));
    // The action starts disabled, and the button copies that state.
    m_aGonder->setEnabled(false);
    m_gonder = new QPushButton(m_aGonder->text(), islem);
    m_gonder->setObjectName(QStringLiteral("cxButton7"));
    m_gonder->setMinimumHeight(40);
    m_gonder->setEnabled(m_aGonder->isEnabled());
    // The button only triggers the action, so clicks and the action share one path, and changed
    // keeps the button's enabled state in line with the action's.
    connect(m_gonder, &QPushButton::clicked, m_aGonder, &QAction::trigger);
    connect(m_aGonder, &QAction::changed, m_gonder, [this] { m_gonder->setEnabled(m_aGonder->isEnabled()); });
    m_aListedenEkle = new QAction(QStringLiteral("Listeden Ekle"), this);
    m_aListedenEkle->setObjectName(QStringLiteral("a_listeden_ekle"));
    m_aListedenEkle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    // Added to the page with WidgetWithChildrenShortcut, Ctrl+Shift+V works while the focus is
    // anywhere inside the page.
    m_aListedenEkle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_aListedenEkle);
    m_listedenEkle = new QPushButton(QStringLiteral("Listeden Ekle"), islem);
    m_listedenEkle->setObjectName(QStringLiteral("listeden_ekle_button"));
    m_listedenEkle->setToolTip(QStringLiteral("Kod ve miktar listesi yapıştırarak ekle (Ctrl+Shift+V)"));
    m_listedenEkle->setMinimumHeight(28);
    connect(m_listedenEkle, &QPushButton::clicked, m_aListedenEkle, &QAction::trigger);
    islemLayout->addWidget(m_satirSil);
    islemLayout->addWidget(m_gonder);
    islemLayout->addWidget(m_listedenEkle);
    islemLayout->addStretch(1);
    row->addWidget(islem);

    auto* notlar = new QGroupBox(QStringLiteral("Notlar"), bottom);
    notlar->setObjectName(QStringLiteral("cxGroupBox_notlar"));
    auto* notlarLayout = new QVBoxLayout(notlar);
    m_note = new NoteMemo(notlar);
    notlarLayout->addWidget(m_note);
    row->addWidget(notlar, 2);

    m_sevkiyatOnemi = new QGroupBox(QStringLiteral("Sevkiyat Önemi"), bottom);
    m_sevkiyatOnemi->setObjectName(QStringLiteral("sevkiyat_onemi"));
    auto* onemLayout = new QVBoxLayout(m_sevkiyatOnemi);
    m_sevkiyatOnemiButtons = new QButtonGroup(m_sevkiyatOnemi);
    for (const QString& caption : { QStringLiteral("Normal"), QStringLiteral("Acil") }) {
        auto* item = new QRadioButton(caption, m_sevkiyatOnemi);
        onemLayout->addWidget(item);
        // Each button's id is the count before it is added, so Normal gets 0 and Acil gets 1;
        // Normal starts checked.
        m_sevkiyatOnemiButtons->addButton(item, static_cast<int>(m_sevkiyatOnemiButtons->buttons().size()));
    }
    m_sevkiyatOnemiButtons->button(0)->setChecked(true);
    onemLayout->addStretch(1);
    row->addWidget(m_sevkiyatOnemi);

    m_sevkiyatTuru = new QGroupBox(QStringLiteral("Sevkiyat Türü"), bottom);
    m_sevkiyatTuru->setObjectName(QStringLiteral("sevkiyat_turu"));
    // The layout belongs to the group box; no shipping-type buttons are added to it or to the
    // button group here.
    new QVBoxLayout(m_sevkiyatTuru);
    m_sevkiyatTuruButtons = new QButtonGroup(m_sevkiyatTuru);
    row->addWidget(m_sevkiyatTuru, 1);

    m_subtotals = new SubtotalGrid(bottom);
    m_subtotals->setMinimumWidth(250);
    row->addWidget(m_subtotals);
    layout->addWidget(bottom);

    // The grid's Ctrl+Delete and double click reach the handlers below; the delete button asks
    // first, and Ctrl+Delete does not.
    connect_guarded(m_satirSil, &QPushButton::clicked, this, [this] { cxButton27Click(); });
    connect_guarded(m_aListedenEkle, &QAction::triggered, this, [this] { listedenEkleExecute(); });
    connect_guarded(m_grid, &BasketGrid::ctrlDeletePressed, this, [this] { ctrlDelete(); });
    connect_guarded(
        m_grid, &QAbstractItemView::doubleClicked, this, [this] { cxGrid1DBTableView1DblClick(); });
    connect(m_basket, &Basket::totalsChanged, this, [this] { showTotals(); });
    connect(m_basket, &Basket::stockCodeColumnRequested, this,
        [this] { m_grid->focusColumn(BasketTable::columnOf(BasketField::stok_kodu)); });
    // Shown once at the start, so the subtotals have values before the basket first reports a
    // change.
    showTotals();
}

BasketPage::~BasketPage() = default;

void BasketPage::listedenEkleExecute()
{
    // The dialog gets the basket pointer and the page's context, with the window as its parent.
    PartsListDialog::execute(m_page, m_basket, window());
}

void BasketPage::showTotals()
{
    m_subtotals->setTotals(m_basket->totals());
}

bool BasketPage::isCurrentPage() const
{
    // Without a callback the page always counts as current.
    return !m_context.is_current_page || m_context.is_current_page();
}

// --- the catalogue's ways in ----------------------------------------------------------------

void BasketPage::attachCatalogue(CatalogueSearchPage* search)
{
    // The search page is kept for the two handlers below. The catalogue grid's activation and the
    // add button open the add dialog for the catalogue results; the equivalents grid's activation
    // and its SepeteEkle1 menu item do the same for the equivalents. The item and the button are
    // enabled here.
    m_search = search;
    DetailTabs* tabs = search->detailTabs();
    connect_guarded(tabs, &DetailTabs::catalogueRowActivated, this, [this] { a_SepetExecute(); });
    connect_guarded(
        tabs, &DetailTabs::equivalentsRowActivated, this, [this] { cxGridDBTableView18DblClick(); });
    if (QAction* item = tabs->equivalentsGrid()->popupAction(QStringLiteral("SepeteEkle1"))) {
        item->setEnabled(true);
        connect_guarded(item, &QAction::triggered, this, [this] { cxGridDBTableView18DblClick(); });
    }
    if (QPushButton* button = search->sepeteEkleButton()) {
        button->setEnabled(true);
        connect_guarded(button, &QPushButton::clicked, this, [this] { a_SepetExecute(); });
    }
}

void BasketPage::a_SepetExecute()
{
    if (!m_search)
        return;
    // Works on the classic search results and the catalogue grid's focused row. With no rows or no
    // focused row, nothing opens.
    const CatalogueResultModel* rows = m_search->klasik_arama();
    const int row = m_search->detailTabs()->catalogueGrid()->focusedRow();
    if (rows->isEmpty() || row < 0)
        return;
    Tsiparis_ekle::execute(m_page, *m_basket, basket_add_item(*rows, row), window());
}

void BasketPage::cxGridDBTableView18DblClick()
{
    if (!m_search)
        return;
    // The same for the equivalents: the detay results and the equivalents grid's focused row.
    const CatalogueResultModel* rows = m_search->detay();
    const int row = m_search->detailTabs()->equivalentsGrid()->focusedRow();
    if (rows->isEmpty() || row < 0)
        return;
    Tsiparis_ekle::execute(m_page, *m_basket, basket_add_item(*rows, row), window());
}

// --- lines ----------------------------------------------------------------------------------

void BasketPage::cxGrid1DBTableView1DblClick()
{
    BasketTable* sepet = m_basket->sepet();
    // Opens the quantity dialog seeded with the current line's miktar.
    if (!sepet->hasLines() || sepet->currentRow() < 0)
        return;
    Tmiktar_degistirme::execute(QStringLiteral("Miktar"), QString(),
        sepet->line(sepet->currentRow()).number(BasketField::miktar), window(), m_basket);
}

void BasketPage::ctrlDelete()
{
    BasketTable* sepet = m_basket->sepet();
    // Only an empty basket stops this; the current row, whatever it is, goes to deleteLine without
    // asking.
    if (!sepet->hasLines())
        return;
    m_basket->deleteLine(sepet->currentRow());
}

void BasketPage::cxButton27Click()
{
    BasketTable* sepet = m_basket->sepet();
    if (!sepet->hasLines() || sepet->currentRow() < 0)
        return;
    // Deletes only after the user confirms; with no lines or no current row, nothing is asked.
    if (ask_confirmation(QStringLiteral("Satırı Silmek İstediğinizden Emin misiniz ?")))
        m_basket->deleteLine(sepet->currentRow());
}

// --- marks ----------------------------------------------------------------------------------

void BasketPage::pageActivated()
{
    // a basket whose mirror is in doubt is rebuilt before it is shown
    m_basket->reloadIfInDoubt();
    // The marks are checked after the reload, on the rebuilt basket.
    m_basket->checkChangeMarks();
}

void BasketPage::cxButton4Click()
{
    // Whether the page was current is read before select_basket_page can change it. Selecting a
    // page that was not current runs its own activation check; a page already shown needs the
    // reload here.
    const bool wasCurrent = isCurrentPage();
    if (m_context.select_basket_page)
        m_context.select_basket_page();
    // already shown: the page's own check did not run, but a basket in doubt is rebuilt
    if (wasCurrent)
        m_basket->reloadIfInDoubt();
    m_basket->checkCustomerMarks();
}
