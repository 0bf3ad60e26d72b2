/*
 * Builds a result grid as a table over a ValueFilterProxy between the view and
 * CatalogueResultModel, so the view works in proxy rows while signals and public calls speak in
 * dataset rows through mapToSource and mapFromSource. The constructor wires the header's filter
 * buttons to the proxy, keys and clicks to the picture, basket and quick-search signals, and model
 * resets to refocusing the first record. Column widths keep a per-column share in m_baseWidths
 * that fitColumnsToWidth spreads over the viewport's width, refitting on every viewport resize;
 * user drags and fitColumnsToContent rewrite the shares. The popup menu and, for the catalogue
 * grid only, the navigator are built last.
 */
#include "result_grid_view.h"

#include "catalogue/catalogue_result_model.h"
#include "catalogue/result_cell_delegate.h"
#include "catalogue/tresim_detayi.h"
#include "catalogue/tstok_analizi.h"
#include "common/failure_funnel.h"
#include "common/filter_button_header.h"
#include "common/filter_values.h"
#include "common/grid_navigator.h"
#include "common/value_filter_proxy.h"
#include "common/window_actions.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

constexpr int kHeaderHeight = 35;
// what a cell takes beside its text: the style's margins on both sides and the grid line
constexpr int kCellTextMargin = 10;
// an icon cell: the 16-pixel icon and room around it
constexpr int kIconCellWidth = 24;

// The table with the "no data" text and hooks for keys.
class Table final : public QTableView
{
public:
    using QTableView::QTableView;
    // Key hook set by ResultGridView; returning true swallows the key so the table's own key
    // handling does not run.
    std::function<bool(QKeyEvent*)> onKey;

    // Exposes the table's protected column size hint so fitColumnsToContent can measure a column's
    // cells.
    int contentWidth(int column) const { return sizeHintForColumn(column); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (onKey && onKey(event))
            return;
        QTableView::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QTableView::paintEvent(event);
        // Drawn after the base paint so the text lies over the empty viewport, centred in a strip
        // one text line plus eight pixels high, eight pixels below the top.
        if (model() && model()->rowCount() == 0) {
            QPainter p(viewport());
            p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
            const QRect area(0, 8, viewport()->width(), fontMetrics().height() + 8);
            p.drawText(area, Qt::AlignHCenter | Qt::AlignTop, ResultGridView::noDataText());
        }
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------

ResultGridView::ResultGridView(
    PageContext page, CatalogueResultModel* model, bool stockBalanceVisible, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_model(model)
    , m_proxy(new ValueFilterProxy(this))
    , m_stockBalanceVisible(stockBalanceVisible)
    , m_filtersEnabled(model->grid() == ResultGrid::Catalogue)
{
    setObjectName(result_grid_name(model->grid()));
    m_proxy->setSourceModel(model);
    // the filters compare the texts the cells show, read straight from the dataset
    m_proxy->setShownText([model](int row, int column) { return model->displayText(row, column); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* table = new Table(this);
    m_table = table;
    m_table->setObjectName(result_view_name(model->grid()));
    // The header is given the proxy, not the model, so its filter buttons work on the filtered
    // rows.
    m_header = new FilterButtonHeader(m_proxy, m_table);
    m_table->setHorizontalHeader(m_header);
    m_table->setModel(m_proxy);
    m_table->setItemDelegate(new ResultCellDelegate(m_table));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSortingEnabled(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // the compact type of the grids (8 points of the forms' 96-dpi design): the columns are
    // measured for it
    QFont compact = m_table->font();
    // Row heights below follow this font: with a 13-pixel line, rows are 20 pixels high and cannot
    // be dragged below 17.
    compact.setPixelSize(11);
    m_table->setFont(compact);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 7);
    m_table->verticalHeader()->setMinimumSectionSize(m_table->fontMetrics().height() + 4);
    m_header->setFixedHeight(kHeaderHeight);
    m_header->setSectionsMovable(false);
    m_header->setSectionsClickable(true);
    m_header->setHighlightSections(false);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setMinimumSectionSize(12);
    m_header->setFilterButtons(m_filtersEnabled);
    // the header shows a picture instead of the picture column's caption
    m_header->setSectionPicture([this](int logical) {
        const auto kind = static_cast<CellKind>(
            m_proxy->headerData(logical, Qt::Horizontal, CatalogueResultModel::CellKindRole).toInt());
        // Every other column gets a null pixmap and keeps its caption.
        return kind == CellKind::PictureIcon ? result_cell_icon(CellIcon::Picture) : QPixmap();
    });
    // A chosen value sets the column's filter; an empty optional removes it.
    m_header->setFilterChosen([this](int column, const std::optional<QString>& value) {
        if (value)
            setColumnFilter(column, *value);
        else
            removeColumnFilter(column);
    });
    layout->addWidget(m_table, 1);

    const auto& columns = m_model->columns();
    // One share per model column, indexed by column number, starting at the definition's width but
    // never below its minimum width.
    m_baseWidths.resize(static_cast<size_t>(columns.size()));
    for (qsizetype c = 0; c < columns.size(); ++c)
        m_baseWidths[static_cast<size_t>(c)] = qMax(columns.at(c).width, columns.at(c).minWidth);
    // Hides columns by their visibility rule and fits; while the viewport is still zero wide the
    // fit returns early and the resize event filter fits later.
    applyColumnVisibility();

    // Each branch reports handled so the table skips its own handling; Ctrl+R matches even with
    // other modifiers held, Page Up only with none, and Enter is consumed even when no row is
    // focused.
    table->onKey = [this](QKeyEvent* event) {
        bool handled = false;
        guarded([&] {
            if (event->key() == Qt::Key_R && (event->modifiers() & Qt::ControlModifier)) {
                showFocusedPicture();
                handled = true;
            } else if (event->key() == Qt::Key_PageUp && event->modifiers() == Qt::NoModifier
                && grid() == ResultGrid::Catalogue) {
                emit quickSearchRequested();
                handled = true;
            } else if (is_plain_enter(event)) {
                if (focusedRow() >= 0)
                    emit rowActivated(focusedRow());
                handled = true;
            }
        });
        return handled;
    };

    // Layout changes and row inserts or removes only refresh the navigator's counter; a reset also
    // moves the focus.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] { guarded([this] { onModelReset(); }); });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] { updateNavigator(); });
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, [this] { updateNavigator(); });
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this] { updateNavigator(); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) { guarded([&] { onCurrentRowChanged(current); }); });
    connect_guarded(
        m_header, &QHeaderView::sectionClicked, this, [this](int section) { onHeaderClicked(section); });
    connect(m_header, &QHeaderView::sectionResized, this, [this](int, int, int) {
        // Resizes made by fitColumnsToWidth itself are skipped, otherwise every fit would
        // overwrite the shares it was computed from.
        if (m_fitting)
            return;
        // the user's widths become the shares the next fitting keeps
        for (int c = 0; c < m_header->count(); ++c)
            if (!m_table->isColumnHidden(c))
                m_baseWidths[static_cast<size_t>(c)] = m_header->sectionSize(c);
    });
    connect_guarded(m_table, &QAbstractItemView::clicked, this,
        [this](const QModelIndex& index) { onCellClicked(index); });
    connect_guarded(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Emits the dataset row, not the proxy row.
        if (index.isValid())
            emit rowActivated(m_proxy->mapToSource(index).row());
    });
    connect(m_table, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_popup->popup(m_table->viewport()->mapToGlobal(pos)); });
    // Viewport resizes drive refitting through eventFilter.
    m_table->viewport()->installEventFilter(this);

    buildPopup();
    if (grid() == ResultGrid::Catalogue)
        buildNavigator();
    // Sets the counter for the initial, possibly empty, dataset; does nothing without a navigator.
    updateNavigator();
}

ResultGridView::~ResultGridView() = default;

ResultGrid ResultGridView::grid() const
{
    return m_model->grid();
}

QSortFilterProxyModel* ResultGridView::proxy() const
{
    return m_proxy;
}

QAction* ResultGridView::addPopupAction(const QString& name, const QString& caption, bool enabled)
{
    // Each item is kept by name for popupAction and in creation order for popupActionNames; a
    // repeated name replaces the earlier item in the hash but is listed twice.
    auto* action = m_popup->addAction(caption);
    action->setObjectName(name);
    action->setEnabled(enabled);
    m_actions.insert(name, action);
    m_actionOrder << name;
    return action;
}

void ResultGridView::buildPopup()
{
    m_popup = new QMenu(this);
    QAction* picture = nullptr;
    QAction* fit = nullptr;
    // Both branches set picture and fit, so the two connections at the end always get an action;
    // items created disabled get no connection here.
    if (grid() == ResultGrid::Catalogue) {
        m_popup->setObjectName(QStringLiteral("popup_klasik_arama"));
        addPopupAction(QStringLiteral("HaftalikSiparisListesineEkle1"),
            QStringLiteral("Haftalık Sipariş Listesine Ekle"), false);
        addPopupAction(
            QStringLiteral("ProformaFaturayaEkle1"), QStringLiteral("Proforma Faturaya Ekle"), false);
        picture = addPopupAction(QStringLiteral("StokResmi1"), QStringLiteral("CTRL+R Stok Resmi"), true);
        fit = addPopupAction(
            QStringLiteral("StunAlanlarOranla1"), QStringLiteral("Sütun Alanları Oranla"), true);
        addPopupAction(QStringLiteral("UrunHakkindaBilgiPaylasimi1"),
            QStringLiteral("Ürün Hakkında Bilgi Paylaşımı"), false);
        addPopupAction(QStringLiteral("BuStoguTakipEt1"), QStringLiteral("Bu Stoğu Takip Et"), false);
        QAction* analysis
            = addPopupAction(QStringLiteral("StokAnalizi1"), QStringLiteral("Stok Analizi"), true);
        connect_guarded(analysis, &QAction::triggered, this, [this] { showStockAnalysis(); });
    } else {
        m_popup->setObjectName(QStringLiteral("popup_detay_grid"));
        addPopupAction(QStringLiteral("SepeteEkle1"), QStringLiteral("Sepete Ekle"), false);
        picture = addPopupAction(QStringLiteral("MenuItem3"), QStringLiteral("Ctrl+R Stok Resmi"), true);
        fit = addPopupAction(QStringLiteral("AlanlarOranla1"), QStringLiteral("Sütun Alanları Oranla"), true);
        m_popup->addSeparator();
        addPopupAction(QStringLiteral("UrunHakkindaBilgiPaylasimi2"),
            QStringLiteral("Ürün Hakkında Bilgi Paylaşımı"), false);
        addPopupAction(QStringLiteral("BuStoguTakipEt2"), QStringLiteral("Bu Stoğu Takip Et"), false);
        addPopupAction(QStringLiteral("HaftalikSiparisListesineEkle2"),
            QStringLiteral("Haftalık Sipariş Listesine Ekle"), false);
    }
    connect_guarded(picture, &QAction::triggered, this, [this] { showFocusedPicture(); });
    connect_guarded(fit, &QAction::triggered, this, [this] { fitColumnsToContent(); });
}

QAction* ResultGridView::popupAction(const QString& name) const
{
    return m_actions.value(name);
}

QStringList ResultGridView::popupActionNames() const
{
    return m_actionOrder;
}

void ResultGridView::buildNavigator()
{
    m_navigator = new GridNavigator(m_table, m_proxy, this, GridNavigator::Buttons::Moves);
    // Recomputed at each call, so the home column skips columns hidden later.
    m_navigator->setHomeColumn([this] { return firstShownColumn(); });
    layout()->addWidget(m_navigator);
}

QToolButton* ResultGridView::navigatorButton(const QString& name) const
{
    return m_navigator ? m_navigator->button(name) : nullptr;
}

QLabel* ResultGridView::navigatorInfo() const
{
    return m_navigator ? m_navigator->info() : nullptr;
}

QString ResultGridView::navigatorTemplate()
{
    return GridNavigator::infoTemplate();
}

QString ResultGridView::noDataText()
{
    return QStringLiteral("Dervani");
}

QString ResultGridView::navigatorText() const
{
    const QModelIndex current = m_table->currentIndex();
    // Passes the proxy row of the current cell (or -1) and the filtered row count, so the counter
    // follows the header filters.
    return navigator_text(current.isValid() ? current.row() : -1, m_proxy->rowCount());
}

void ResultGridView::updateNavigator()
{
    if (m_navigator)
        m_navigator->refresh();
}

int ResultGridView::firstShownColumn() const
{
    // Falls back to column 0 when every column is hidden.
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!m_table->isColumnHidden(c))
            return c;
    return 0;
}

int ResultGridView::focusedRow() const
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return -1;
    return m_proxy->mapToSource(current).row();
}

void ResultGridView::setFocusedRow(int datasetRow)
{
    // A dataset row that the filters hide, or that is out of range, maps to an invalid index and
    // leaves the focus unchanged.
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(datasetRow, firstShownColumn()));
    if (!index.isValid())
        return;
    m_table->setCurrentIndex(index);
    m_table->scrollTo(index);
}

int ResultGridView::shownRowCount() const
{
    return m_proxy->rowCount();
}

void ResultGridView::onModelReset()
{
    // a dataset that opens stands on its first record
    m_lastEmittedRow = -2;
    if (m_proxy->rowCount() > 0)
        m_table->setCurrentIndex(m_proxy->index(0, firstShownColumn()));
    // With no rows no current index is set and no row is emitted through currentChanged, so -1 is
    // emitted here directly.
    if (!m_table->currentIndex().isValid()) {
        m_lastEmittedRow = -1;
        emit focusedRowChanged(-1);
    }
    // Wrapped rows are measured again for the new texts.
    if (m_wrapped)
        m_table->resizeRowsToContents();
    updateNavigator();
}

void ResultGridView::onCurrentRowChanged(const QModelIndex& current)
{
    if (current.isValid()) {
        const auto& def = m_model->columns().at(current.column());
        if (!def.focusable) {
            // this column never takes the cell focus: the one before it does
            int column = current.column() - 1;
            // Walks left past hidden and unfocusable columns but stops at column 0 whatever it is:
            // with column 5 unfocusable, 4 hidden and 3 focusable, the focus moves to column 3.
            while (
                column > 0 && (m_table->isColumnHidden(column) || !m_model->columns().at(column).focusable))
                --column;
            // NoUpdate keeps the row selection; the change fires currentChanged again for the new
            // cell, which does the emitting, so this call returns.
            m_table->selectionModel()->setCurrentIndex(
                m_proxy->index(current.row(), qMax(0, column)), QItemSelectionModel::NoUpdate);
            return;
        }
    }
    updateNavigator();
    const int row = current.isValid() ? m_proxy->mapToSource(current).row() : -1;
    // Moving between columns of the same row emits nothing; only a new dataset row does.
    if (row == m_lastEmittedRow)
        return;
    m_lastEmittedRow = row;
    emit focusedRowChanged(row);
}

void ResultGridView::onHeaderClicked(int section)
{
    // The section is used directly as an index into the model's column definitions.
    if (m_model->columns().at(section).kind == CellKind::PictureIcon)
        showFocusedPicture();
}

void ResultGridView::onCellClicked(const QModelIndex& index)
{
    if (index.isValid() && m_model->columns().at(index.column()).kind == CellKind::PictureIcon)
        showFocusedPicture();
}

void ResultGridView::showFocusedPicture()
{
    const int row = focusedRow();
    if (row < 0)
        return;
    // pictureShown is emitted only when show_product_picture reports success.
    if (show_product_picture(m_page.connection, *m_model, row, window()))
        emit pictureShown(row);
}

void ResultGridView::showStockAnalysis()
{
    const int row = focusedRow();
    // Needs a non-empty dataset and a focused row; the viewer is parented to the top-level window
    // and keyed by the row's paket_stok_id text.
    if (m_model->isEmpty() || row < 0)
        return;
    auto* viewer = new Tstok_analizi(m_page, window());
    viewer->page_kind.clear();
    viewer->stock_key = m_model->text(row, QStringLiteral("paket_stok_id"));
    viewer->setWindowTitle(QStringLiteral("Stok Analizi"));
    viewer->showModelessViewer();
}

// ---------------------------------------------------------------------------------------------
// Columns

bool ResultGridView::isColumnShown(int column) const
{
    return !m_table->isColumnHidden(column);
}

void ResultGridView::applyColumnVisibility()
{
    const auto& columns = m_model->columns();
    for (qsizetype c = 0; c < columns.size(); ++c)
        m_table->setColumnHidden(static_cast<int>(c), !columns.at(c).visible(m_stockBalanceVisible));
    fitColumnsToWidth();
}

void ResultGridView::setStockBalanceVisible(bool visible)
{
    m_stockBalanceVisible = visible;
    applyColumnVisibility();
}

void ResultGridView::setWrappedCells(bool on)
{
    m_wrapped = on;
    m_table->setWordWrap(on);
    if (on) {
        m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    } else {
        m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Switching back to Fixed keeps the heights the rows grew to, so each is reset to the
        // default height.
        for (int r = 0; r < m_proxy->rowCount(); ++r)
            m_table->setRowHeight(r, m_table->verticalHeader()->defaultSectionSize());
    }
}

void ResultGridView::fitColumnsToContent()
{
    const auto& columns = m_model->columns();
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const int column = static_cast<int>(c);
        if (m_table->isColumnHidden(column))
            continue;
        // Icon columns take the icon cell width, others the widest cell the table measures; the
        // header adds its caption and, with filters, the button room, and the largest of these and
        // minWidth becomes the new share.
        const int content
            = columns.at(c).kind == CellKind::PictureIcon || columns.at(c).kind == CellKind::StockStateIcon
            ? 24
            : static_cast<Table*>(m_table)->contentWidth(column);
        const int header = m_header->captionWidth(column) + (m_filtersEnabled ? filter_button_room : 0);
        m_baseWidths[static_cast<size_t>(c)] = qMax(columns.at(c).minWidth, qMax(content, header));
    }
    fitColumnsToWidth();
}

void ResultGridView::fitColumnsToWidth()
{
    // A fit already in progress is not restarted.
    if (m_fitting)
        return;
    const int available = m_table->viewport()->width();
    QList<int> shown;
    qint64 total = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!m_table->isColumnHidden(c)) {
            shown << c;
            total += qMax(1, m_baseWidths[static_cast<size_t>(c)]);
        }
    // Nothing to do with no shown column or a viewport not yet laid out; a zero share still counts
    // as 1, so total stays positive.
    if (shown.isEmpty() || available <= 0 || total <= 0)
        return;
    // columns whose share is below their minimum get the minimum; the others share the rest
    const qsizetype n = shown.size();
    std::vector<int> minimum(static_cast<size_t>(n));
    std::vector<bool> atMinimum(static_cast<size_t>(n), false);
    for (qsizetype i = 0; i < n; ++i)
        minimum[static_cast<size_t>(i)] = minimumColumnWidth(shown.at(i));
    qint64 sharing = total;
    int free = available;
    // Pinning a column to its minimum takes its width out of the free space and its share out of
    // the sharing total, which can push others below their minimum, so passes repeat until nothing
    // changes. With 300 pixels, shares 100/100/100 and minimums 50/50/120, the third column's 100
    // is pinned at 120; the next pass gives the others 100*180/200 = 90, so the result is 90, 90,
    // 120.
    for (bool changed = true; changed && sharing > 0;) {
        changed = false;
        for (qsizetype i = 0; i < n; ++i) {
            const auto k = static_cast<size_t>(i);
            const qint64 base = qMax(1, m_baseWidths[static_cast<size_t>(shown.at(i))]);
            if (atMinimum[k] || base * qMax(0, free) / sharing >= minimum[k])
                continue;
            atMinimum[k] = true;
            free -= minimum[k];
            sharing -= base;
            changed = true;
        }
    }
    std::vector<int> widths(static_cast<size_t>(n));
    int used = 0;
    qsizetype lastSharing = -1;
    // Integer division truncates: at 301 pixels the same columns get 90, 90, 120, and the one
    // pixel left over goes to the second column, the last that shares, making 91.
    for (qsizetype i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        const qint64 base = qMax(1, m_baseWidths[static_cast<size_t>(shown.at(i))]);
        // When the minimums exceed the viewport no column goes below them, so used exceeds
        // available, nothing is added and the columns run past the edge.
        widths[k] = atMinimum[k]
            ? minimum[k]
            : qMax(minimum[k], static_cast<int>(base * qMax(0, free) / qMax<qint64>(1, sharing)));
        if (!atMinimum[k])
            lastSharing = i;
        used += widths[k];
    }
    // what the rounding left over goes to the last column that shares
    if (lastSharing >= 0 && used < available)
        widths[static_cast<size_t>(lastSharing)] += available - used;
    // m_fitting makes sectionResized ignore these resizes, so the shares are kept.
    m_fitting = true;
    for (qsizetype i = 0; i < n; ++i)
        m_header->resizeSection(shown.at(i), widths[static_cast<size_t>(i)]);
    m_fitting = false;
}

int ResultGridView::minimumColumnWidth(int column) const
{
    const ResultColumnDef& def = m_model->columns().at(column);
    const int filterRoom = m_filtersEnabled ? filter_button_room : 0;
    // an icon column shows its icon whole; the picture column's header is a picture too
    int minimum = qMax(12, def.minWidth);
    if (def.kind == CellKind::PictureIcon || def.kind == CellKind::StockStateIcon)
        minimum = qMax(minimum, kIconCellWidth + filterRoom);
    if (def.kind == CellKind::PictureIcon)
        return minimum;
    minimum = qMax(minimum, m_header->captionWidth(column) + filterRoom);
    QString widest = def.widestUsual;
    // A patterned number column measures 99999.99 formatted with its own pattern; others use the
    // definition's widest usual text when it has one.
    if (def.kind == CellKind::PatternNumber)
        widest = NumberPattern(def.pattern).format(99999.99);
    if (!widest.isEmpty()) {
        // Measured in bold since the delegate draws the selected row bold, plus the cell's margins
        // and grid line.
        QFont bold = m_table->font();
        bold.setBold(true);
        minimum = qMax(minimum, QFontMetrics(bold).horizontalAdvance(widest) + kCellTextMargin);
    }
    return minimum;
}

bool ResultGridView::eventFilter(QObject* watched, QEvent* event)
{
    // A viewport resize refits the columns; the event still goes on to the base class.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumnsToWidth();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Header filters

void ResultGridView::setColumnFilter(int column, const QString& value)
{
    // Ignored when the grid has no header filters or the column is out of range.
    if (!m_filtersEnabled || column < 0 || column >= m_model->columnCount())
        return;
    m_proxy->setColumnFilter(column, value);
    // If filtering removed the current row but rows remain, focus goes to the first shown row; the
    // header repaint shows the changed filter state.
    if (!m_table->currentIndex().isValid() && m_proxy->rowCount() > 0)
        m_table->setCurrentIndex(m_proxy->index(0, firstShownColumn()));
    m_header->viewport()->update();
    updateNavigator();
}

void ResultGridView::removeColumnFilter(int column)
{
    // A column without a filter changes nothing and triggers no updates.
    if (!m_proxy->isFiltered(column))
        return;
    m_proxy->removeColumnFilter(column);
    if (!m_table->currentIndex().isValid() && m_proxy->rowCount() > 0)
        m_table->setCurrentIndex(m_proxy->index(0, firstShownColumn()));
    m_header->viewport()->update();
    updateNavigator();
}

void ResultGridView::clearFilters()
{
    // Skips the header repaint and counter refresh when no filter is set.
    if (m_proxy->filters().isEmpty())
        return;
    m_proxy->clearFilters();
    m_header->viewport()->update();
    updateNavigator();
}

QHash<int, QString> ResultGridView::columnFilters() const
{
    return m_proxy->filters();
}

QStringList ResultGridView::filterValues(int column) const
{
    return m_proxy->filterValues(column);
}

void ResultGridView::showFilterPopup(int column)
{
    // Does nothing in the equivalents grid, which has no filter buttons.
    if (m_filtersEnabled)
        m_header->showFilterPopup(column);
}
