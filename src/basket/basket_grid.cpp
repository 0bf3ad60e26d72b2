/*
 * Shows the basket table as a read-only grid through a proxy that paints every cell of a line
 * below quantity 1 red and the row indicator maroon. applyColumns hides the fields not in
 * basket_grid_columns() and puts the rest in that order, and fitColumns divides the viewport's
 * width among them by kShares, never below a caption's width. The grid's current line and the
 * table's current row follow each other both ways, and m_following stops each side from echoing
 * the other. A model reset keeps the scroll position across the empty state and takes it up again
 * once rows arrive.
 */
#include "basket_grid.h"

#include "basket/basket_table.h"
#include "common/failure_funnel.h"
#include "common/grid_export.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kHeaderHeight = 35;
constexpr int kIndicatorWidth = 20;

// The share of the width each shown column takes, in the grid's order.
constexpr int kShares[] = { 110, 260, 90, 50, 80, 80, 80, 55, 100, 90, 110, 50 };

} // namespace

// The table's cells with the grid's colours: red text below quantity 1, the indicator maroon.
class BasketGrid::Colours final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the foreground role is changed: it asks the table for BelowOneRole on the same cell,
    // and an invalid QVariant leaves the text in the view's normal colour.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ForegroundRole)
            return QIdentityProxyModel::data(index, BasketTable::BelowOneRole).toBool()
                ? QVariant(QColor(255, 0, 0))
                : QVariant();
        return QIdentityProxyModel::data(index, role);
    }

    // Only the vertical header, the row indicator, gets the maroon text; the horizontal captions
    // pass through unchanged.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical && role == Qt::ForegroundRole)
            return QColor(128, 0, 0);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// The proxy gets its source before setModel, and setModel has to come before the selectionModel()
// connection further down, because setModel replaces the selection model.
BasketGrid::BasketGrid(BasketTable* table, Connection& connection, QWidget* parent)
    : QTableView(parent)
    , m_table(table)
    , m_connection(connection)
    , m_colours(new Colours(this))
{
    setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_colours->setSourceModel(table);
    setModel(m_colours);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);
    setWordWrap(true);
    // fitColumns always fills exactly the viewport's width, so a horizontal scroll bar would have
    // nothing to scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont compact = font();
    compact.setPixelSize(11);
    setFont(compact);
    horizontalHeader()->setFixedHeight(kHeaderHeight);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // This 12-pixel floor matches the smallest width fitColumns gives a column.
    horizontalHeader()->setMinimumSectionSize(12);
    // rows as high as their text: measured for the rows that change, never all of them at once
    // (a header that sizes its sections to their contents measures every row at every change)
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(kIndicatorWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setHighlightSections(false);
    // Applied once here for the table as it stands, and again after every model reset.
    applyColumns();

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("popup_sepet"));
    // An action with keys is also added to the grid with WidgetShortcut, so its shortcut fires
    // only while the grid has the focus; the export actions without keys live only in the menu.
    const auto add = [this](const char* name, const QString& caption, const QKeySequence& keys,
                         std::function<void()> run) {
        auto* a = m_popup->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WidgetShortcut);
            addAction(a);
        }
        connect_guarded(a, &QAction::triggered, this, [run] { run(); });
    };
    add("kopyala", QStringLiteral("Kopyala"), QKeySequence::Copy, [this] { copySelectedLines(); });
    add("tumunu_sec", QStringLiteral("Tümünü Seç"), QKeySequence::SelectAll, [this] { selectAll(); });
    m_popup->addSeparator();
    // The four exports are handed this grid and m_connection; what they write and report is up to
    // the export functions.
    add("excel", QStringLiteral("Excel Olarak Kaydet"), {},
        [this] { export_grid_to_excel(this, m_connection); });
    add("text", QStringLiteral("Text Olarak Kaydet"), {},
        [this] { export_grid_to_text(this, m_connection); });
    add("xml", QStringLiteral("XML Olarak Kaydet"), {}, [this] { export_grid_to_xml(this, m_connection); });
    add("HTML", QStringLiteral("HTML Olarak Kaydet"), {},
        [this] { export_grid_to_html(this, m_connection); });
    // The menu opens at the click, mapped from viewport coordinates to the screen.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_popup->popup(viewport()->mapToGlobal(pos)); });

    // A basket built again (a reload empties the table, then fills it) comes back where the
    // dealer was: the scroll position of the last grid with lines is taken up again by the
    // next one, and the focused line (found again by the basket) is kept in view.
    connect(m_colours, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The position is saved only while there are rows. A reload that empties the table and
        // then fills it therefore keeps the position of the last grid with lines: for example 240
        // is saved, and the empty state in between does not overwrite it with 0.
        if (m_colours->rowCount() > 0)
            m_pendingScroll = verticalScrollBar()->value();
    });
    connect(m_colours, &QAbstractItemModel::modelReset, this, [this] {
        // A reset rebuilds the header's sections, so the hidden columns, their order and their
        // widths are applied again. Every row is then measured, because the rows have fixed
        // heights. The scroll position is restored only after that layout, and the table's current
        // row is selected again last.
        applyColumns();
        resizeRowsToContents();
        restoreScroll();
        followTable(m_table->currentRow());
    });
    connect(
        m_colours, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            // Only the inserted rows are measured. Rows landing at position 0 can be the first
            // rows of a refilled table, so the saved position is tried again; restoreScroll does
            // nothing if none is pending.
            for (int row = first; row <= last; ++row)
                resizeRowToContents(row);
            if (first == 0)
                restoreScroll();
        });
    connect(m_colours, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to) {
            // Changed values can change how many lines a cell's text wraps to, so each row in the
            // changed range gets its height again.
            for (int row = from.row(); row <= to.row(); ++row)
                resizeRowToContents(row);
        });
    connect(m_table, &BasketTable::currentRowChanged, this, [this](int row) { followTable(row); });
    connect(
        selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
            // While followTable or focusColumn moves the index, the table is not written back. A
            // cleared (invalid) current index never sets the table's row either.
            if (m_following || !current.isValid())
                return;
            m_following = true;
            m_table->setCurrentRow(current.row());
            m_following = false;
        });
}

BasketGrid::~BasketGrid() = default;

void BasketGrid::applyColumns()
{
    // shown holds the model column of each grid column, in the grid's order.
    QList<int> shown;
    for (const BasketGridColumn& c : basket_grid_columns())
        shown << BasketTable::columnOf(c.field);
    for (int column = 0; column < m_colours->columnCount(); ++column)
        setColumnHidden(column, !shown.contains(column));
    // the grid's order: move each shown column to its place
    QHeaderView* header = horizontalHeader();
    // Places are filled from the left, so a column once moved into its place stays there. Example:
    // shown = [5, 1]. Place 0 moves visual 5 to 0, which pushes column 1 to visual 2; place 1 then
    // moves visual 2 to 1. Hidden columns end up after the shown ones.
    for (int place = 0; place < shown.size(); ++place) {
        const int from = header->visualIndex(shown.at(place));
        if (from != place)
            header->moveSection(from, place);
    }
    fitColumns();
}

void BasketGrid::fitColumns()
{
    const QList<BasketGridColumn>& columns = basket_grid_columns();
    const int width = viewport()->width();
    // Before the widget is laid out the viewport may have no width yet; resizeEvent calls this
    // again once it has one.
    if (width <= 0)
        return;
    // each column its share, but never narrower than its caption: a column below that gets
    // its caption's width and the others share what is left
    const size_t n = static_cast<size_t>(columns.size());
    std::vector<int> minimum(n);
    std::vector<bool> atMinimum(n, false);
    int sharing = 0;
    for (size_t i = 0; i < n; ++i) {
        minimum[i]
            = qMax(12, captionWidth(BasketTable::columnOf(columns.at(static_cast<qsizetype>(i)).field)));
        sharing += kShares[i];
    }
    int free = width;
    // A column whose share falls below its minimum is pinned at that minimum, and its share and
    // width leave the pool. That shrinks what the others get, so the pass repeats until nothing
    // new is pinned. Example: width 1000 and all shares 1155 give column 3 1000*50/1155 = 43; with
    // a 60-pixel minimum it is pinned, and the rest then share 940 by 1105. qMax(0, free) keeps a
    // negative remainder from producing negative widths.
    for (bool changed = true; changed && sharing > 0;) {
        changed = false;
        for (size_t i = 0; i < n; ++i) {
            if (atMinimum[i] || qMax(0, free) * kShares[i] / sharing >= minimum[i])
                continue;
            atMinimum[i] = true;
            free -= minimum[i];
            sharing -= kShares[i];
            changed = true;
        }
    }
    std::vector<int> widths(n);
    int used = 0;
    size_t last = n;
    for (size_t i = 0; i < n; ++i) {
        widths[i]
            = atMinimum[i] ? minimum[i] : qMax(minimum[i], qMax(0, free) * kShares[i] / qMax(1, sharing));
        if (!atMinimum[i])
            last = i;
        used += widths[i];
    }
    // what the rounding left over goes to the last column that shares
    if (last < n && used < width)
        widths[last] += width - used;
    // Rows are measured again only if some width actually moved, because resizeRowsToContents
    // measures every row.
    bool changed = false;
    for (size_t i = 0; i < n; ++i) {
        const int column = BasketTable::columnOf(columns.at(static_cast<qsizetype>(i)).field);
        changed = changed || columnWidth(column) != widths[i];
        setColumnWidth(column, widths[i]);
    }
    // the rows' heights follow the columns' widths
    if (changed)
        resizeRowsToContents();
}

int BasketGrid::captionWidth(int column) const
{
    const QHeaderView* header = horizontalHeader();
    const QFontMetrics metrics(header->font());
    int widest = 0;
    // Captions can span two lines, so the widest line counts, measured in the header's font. The
    // style's header margin is added on both sides, plus 2 pixels.
    for (const QString& line :
        model()->headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
}

QList<int> BasketGrid::columnWidths() const
{
    // The widths come in the grid's order, read by model column.
    QList<int> widths;
    for (const BasketGridColumn& c : basket_grid_columns())
        widths << columnWidth(BasketTable::columnOf(c.field));
    return widths;
}

void BasketGrid::restoreScroll()
{
    // With nothing pending, or with no rows yet, the pending value stays for the next fill.
    if (m_pendingScroll < 0 || m_colours->rowCount() == 0)
        return;
    // Without this the scroll bar still has the old range, and setValue would clamp to it.
    updateGeometries(); // the scroll range of the rows just laid out
    verticalScrollBar()->setValue(m_pendingScroll);
    m_pendingScroll = -1;
}

int BasketGrid::scrollPosition() const
{
    return verticalScrollBar()->value();
}

void BasketGrid::resizeEvent(QResizeEvent* event)
{
    // The base class runs first so fitColumns reads the new viewport width.
    QTableView::resizeEvent(event);
    fitColumns();
}

void BasketGrid::followTable(int row)
{
    if (m_following)
        return;
    m_following = true;
    // A row outside the table, such as -1 for an empty basket, clears the current index. Otherwise
    // the line is focused in the column already focused, or in the stok_kodu column when there is
    // none, and scrolled into view.
    if (row < 0 || row >= m_colours->rowCount()) {
        selectionModel()->clearCurrentIndex();
    } else {
        const int column = currentIndex().isValid() ? currentIndex().column()
                                                    : BasketTable::columnOf(BasketField::stok_kodu);
        setCurrentIndex(m_colours->index(row, column));
        scrollTo(currentIndex());
    }
    m_following = false;
}

QList<int> BasketGrid::selectedLines() const
{
    QList<int> rows;
    // Selection ranges can cover the same row more than once, so the rows are sorted and
    // duplicates dropped. With nothing selected the focused line stands in, so the result is empty
    // only when there is no current row.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty() && m_table->currentRow() >= 0)
        rows << m_table->currentRow();
    return rows;
}

void BasketGrid::copySelectedLines()
{
    const QList<int> rows = selectedLines();
    // nothing to copy leaves the clipboard as it was
    if (rows.isEmpty())
        return;
    // basket_lines_text builds the text from the table's lines, not from the grid's cells.
    QApplication::clipboard()->setText(basket_lines_text(*m_table, rows));
}

QAction* BasketGrid::popupAction(const QString& name) const
{
    // Actions created by QMenu::addAction(text) are the menu's children; the search matches them
    // by the object names set in the constructor.
    return m_popup->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

int BasketGrid::focusedRow() const
{
    // Read from the table, which holds the focused line for both sides.
    return m_table->currentRow();
}

void BasketGrid::focusColumn(int column)
{
    const int row = m_table->currentRow();
    // Without a current line no cell is focused.
    if (row < 0)
        return;
    // Only the column changes within the same row, so the table is not told again.
    m_following = true;
    setCurrentIndex(m_colours->index(row, column));
    m_following = false;
}

void BasketGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // The basket's empty text is drawn over the painted viewport, centred 8 pixels from the top,
    // in the disabled text colour.
    if (m_colours->rowCount() == 0) {
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        const QRect area(0, 8, viewport()->width(), fontMetrics().height() + 8);
        p.drawText(area, Qt::AlignHCenter | Qt::AlignTop, noDataText());
    }
}

void BasketGrid::wheelEvent(QWheelEvent* event)
{
    // The event is always accepted, so neither the viewport nor a parent scrolls.
    event->accept();
    const int steps = event->angleDelta().y();
    if (steps == 0 || !m_table->hasLines())
        return;
    const int row = m_table->currentRow();
    // Each event moves at most one line, whatever the size of the delta. A forward turn at row 0,
    // or a backward turn on the last line, does nothing. With no current row (-1), a backward turn
    // moves to row 0.
    if (steps > 0 && row > 0)
        m_table->setCurrentRow(row - 1);
    else if (steps < 0 && row + 1 < m_table->lineCount())
        m_table->setCurrentRow(row + 1);
}

void BasketGrid::keyPressEvent(QKeyEvent* event)
{
    // the lines, not the focused cell's text (which the "Gönder" box does not even have)
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        guarded([this] { copySelectedLines(); });
        return;
    }
    // The grid does not delete lines itself; the signal leaves deleting to whoever listens for it.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        emit ctrlDeletePressed();
        return;
    }
    QTableView::keyPressEvent(event);
}
