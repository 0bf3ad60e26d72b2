/*
 * A table's value filters, their header buttons and its record navigator. ValueFilterProxy keeps
 * one exact-match text per column and hides each source row whose shown text differs in any
 * filtered column. FilterButtonHeader paints a triangle in each section and turns a click on it
 * into a value popup that sets or removes a column filter. GridNavigator is a row of tool buttons
 * and a record counter that moves the table's current index over the proxy's rows. filtersChanged
 * ties them together: the header repaints its triangles and the navigator updates its counter and
 * buttons. The bookmark is kept as a source row, so filtering does not move it.
 */
#include "grid_filters.h"

#include "common/failure_funnel.h"
#include "common/filter_values.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <span>

namespace {

std::function<int(const QStringList&)>& popupChooser()
{
    // A function-local static shared by every header here; while it is empty, the real menu is
    // shown.
    static std::function<int(const QStringList&)> choose;
    return choose;
}

} // namespace

// --- ValueFilterProxy ---------------------------------------------------------------------

ValueFilterProxy::ValueFilterProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{ }

void ValueFilterProxy::setColumnFilter(int column, const QString& value)
{
    // Inserting replaces any earlier value for the column; rows are filtered again and the signal
    // fires even when the value is unchanged.
    m_filters.insert(column, value);
    invalidateRowsFilter();
    emit filtersChanged();
}

void ValueFilterProxy::removeColumnFilter(int column)
{
    // Removing a column that had no filter changes nothing and emits nothing.
    if (m_filters.remove(column) == 0)
        return;
    invalidateRowsFilter();
    emit filtersChanged();
}

void ValueFilterProxy::clearFilters()
{
    // With no filters set, clearing neither filters again nor emits.
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    invalidateRowsFilter();
    emit filtersChanged();
}

QString ValueFilterProxy::shownText(int row, int column, const QModelIndex& parent) const
{
    // A shown-text function, when set, decides what a cell reads as for both matching and the
    // value list; it gets only row and column, so the parent index is used only by the fallback,
    // which reads the source's display text.
    if (m_shownText)
        return m_shownText(row, column);
    return sourceModel()->index(row, column, parent).data().toString();
}

QStringList ValueFilterProxy::filterValues(int column) const
{
    const QAbstractItemModel* source = sourceModel();
    // No source model, or a column out of range, offers no values; only top-level source rows are
    // read.
    if (!source || column < 0 || column >= source->columnCount())
        return {};
    QStringList shown;
    shown.reserve(source->rowCount());
    for (int r = 0; r < source->rowCount(); ++r)
        shown << shownText(r, column);
    return filter_values(shown);
}

bool ValueFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // A row passes only if every filtered column matches exactly, so filters combine with AND;
    // with no filters, every row passes.
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        if (shownText(sourceRow, it.key(), sourceParent) != it.value())
            return false;
    return true;
}

// --- the filter button ----------------------------------------------------------------------

QRect filter_button_rect(const QRect& section)
{
    // The 11x11 hit area of the triangle: for a section whose right edge is 99 and bottom is 29,
    // it covers x 89..99 and y 18..28.
    return QRect(section.right() - 10, section.bottom() - 11, 11, 11);
}

void draw_filter_button(QPainter* painter, const QRect& section, bool active)
{
    // A 9x9 box 2 px from the right edge and 3 px from the bottom, holding a downward triangle
    // that starts 2 px below its top.
    const QRect r(section.right() - 9 - 2, section.bottom() - 9 - 3, 9, 9);
    // save/restore keeps the antialiasing, pen and brush from reaching the rest of the header's
    // painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? QColor(0, 64, 128) : QColor(150, 150, 150));
    painter->drawPolygon(QPolygonF({ QPointF(r.left(), r.top() + 2), QPointF(r.right() + 1, r.top() + 2),
        QPointF(r.center().x() + 0.5, r.bottom()) }));
    painter->restore();
}

// --- FilterButtonHeader ---------------------------------------------------------------------

FilterButtonHeader::FilterButtonHeader(ValueFilterProxy* proxy, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_proxy(proxy)
{
    setSectionsClickable(true);
    // Repaints the header whenever the filters change, so a triangle turns dark or grey at once.
    connect(proxy, &ValueFilterProxy::filtersChanged, viewport(), qOverload<>(&QWidget::update));
}

void FilterButtonHeader::setPopupChooser(std::function<int(const QStringList&)> choose)
{
    popupChooser() = std::move(choose);
}

void FilterButtonHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    // The caption is drawn first and the triangle over it, dark while the proxy filters this
    // column.
    QHeaderView::paintSection(painter, rect, logical);
    draw_filter_button(painter, rect, m_proxy->isFiltered(logical));
}

QSize FilterButtonHeader::sectionSizeFromContents(int logical) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logical);
    // Every section asks for 11 px more than its caption needs, to leave room for the triangle.
    size.rwidth() += filter_button_room;
    return size;
}

void FilterButtonHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        const int logical = logicalIndexAt(at);
        if (logical >= 0) {
            // The section is rebuilt in viewport coordinates so the press is tested against the
            // same rectangle the triangle was placed in.
            const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), height());
            if (filter_button_rect(section).contains(at)) {
                // guarded sends failures of the popup or of filtering to the failure sink; the
                // press is accepted and never reaches QHeaderView.
                guarded([&] { showFilterPopup(logical); });
                event->accept();
                return;
            }
        }
    }
    QHeaderView::mousePressEvent(event);
}

void FilterButtonHeader::showFilterPopup(int column)
{
    const QStringList values = m_proxy->filterValues(column);
    // Index 0 is "(Tümü)", and index i above 0 stands for values[i-1]; an empty value is shown as
    // "(Boş)" but still filters on the empty text.
    QStringList offered { QStringLiteral("(Tümü)") };
    for (const QString& v : values)
        offered << (v.isEmpty() ? QStringLiteral("(Boş)") : v);
    int chosen = -1;
    if (popupChooser()) {
        chosen = popupChooser()(offered);
    } else {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("filter_popup"));
        QList<QAction*> actions;
        for (int i = 0; i < offered.size(); ++i) {
            QAction* a = menu.addAction(offered.at(i));
            if (i > 0) {
                a->setCheckable(true);
                // Only the value the column is filtered on now is checked.
                a->setChecked(
                    m_proxy->isFiltered(column) && m_proxy->filters().value(column) == values.at(i - 1));
            }
            actions << a;
            if (i == 0)
                menu.addSeparator();
        }
        const int x = sectionViewportPosition(column);
        // The menu opens under the section's left edge; dismissing it returns no action, so
        // indexOf gives -1.
        chosen = static_cast<int>(actions.indexOf(menu.exec(viewport()->mapToGlobal(QPoint(x, height())))));
    }
    // 0 removes the column's filter and 1..size sets values[chosen-1]; -1 or any other index
    // leaves the filters as they were.
    if (chosen == 0)
        m_proxy->removeColumnFilter(column);
    else if (chosen > 0 && chosen <= values.size())
        m_proxy->setColumnFilter(column, values.at(chosen - 1));
}

// --- GridNavigator --------------------------------------------------------------------------

GridNavigator::GridNavigator(QTableView* table, ValueFilterProxy* proxy, QWidget* parent, Buttons buttons)
    : QWidget(parent)
    , m_table(table)
    , m_proxy(proxy)
{
    setObjectName(QStringLiteral("navigator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    struct Button
    {
        const char* name;
        const char* glyph;
        const char* hint;
    };
    // Each button's name is also the command that step receives; glyph and hint become its text
    // and tooltip.
    const Button moves[] = {
        { "first", "|\xe2\x97\x80", "İlk Kayıt" },
        { "prior_page", "\xe2\x97\x80\xe2\x97\x80", "Önceki Sayfa" },
        { "prior", "\xe2\x97\x80", "Önceki Kayıt" },
        { "next", "\xe2\x96\xb6", "Sonraki Kayıt" },
        { "next_page", "\xe2\x96\xb6\xe2\x96\xb6", "Sonraki Sayfa" },
        { "last", "\xe2\x96\xb6|", "Son Kayıt" },
        { "bookmark", "\xe2\x9a\x91", "İşaretle" },
        { "goto_bookmark", "\xe2\x86\xb7\xe2\x9a\x91", "İşarete Git" },
        { "filter", "\xe2\x9c\x95", "Filtreyi Kaldır" },
    };
    // Any layout other than All keeps the first six moves and drops bookmark, goto_bookmark and
    // filter; refresh finds no button under those names and skips them.
    const int count = buttons == Buttons::All ? 9 : 6;
    for (const Button& b : std::span(moves, static_cast<size_t>(count))) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.glyph));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setAutoRaise(true);
        // The buttons take no focus, so clicking one leaves keyboard focus in the table.
        button->setFocusPolicy(Qt::NoFocus);
        // A 6 px gap separates the bookmark buttons from the moves.
        if (button->objectName() == QLatin1String("bookmark"))
            row->addSpacing(6);
        row->addWidget(button);
        m_buttons.insert(button->objectName(), button);
        const QString name = button->objectName();
        // The name is captured by value, so each button calls step with its own command;
        // connect_guarded sends failures to the sink.
        connect_guarded(button, &QToolButton::clicked, this, [this, name] { step(name); });
    }
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("navigator_info"));
    row->addSpacing(8);
    row->addWidget(m_info);
    row->addStretch(1);

    // A reset makes source row numbers meaningless, so the bookmark is dropped.
    connect(proxy, &QAbstractItemModel::modelReset, this, [this] {
        m_bookmark = -1;
        refresh();
    });
    connect(proxy, &QAbstractItemModel::layoutChanged, this, [this] { refresh(); });
    connect(proxy, &QAbstractItemModel::rowsInserted, this, [this] { refresh(); });
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, [this] { refresh(); });
    connect(proxy, &ValueFilterProxy::filtersChanged, this, [this] { refresh(); });
    // This needs the table's selection model to exist already, so the table's model is set before
    // the navigator is built.
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refresh(); });
    refresh();
}

QString GridNavigator::infoText() const
{
    const QModelIndex current = m_table->currentIndex();
    // Both numbers come from the proxy, so rows hidden by filters are neither counted nor
    // numbered.
    return navigator_text(current.isValid() ? current.row() : -1, m_proxy->rowCount());
}

void GridNavigator::refresh()
{
    m_info->setText(infoText());
    // Buttons left out of a short layout are null here and skipped.
    if (QToolButton* back = m_buttons.value(QStringLiteral("goto_bookmark")))
        back->setEnabled(m_bookmark >= 0);
    if (QToolButton* filter = m_buttons.value(QStringLiteral("filter")))
        filter->setEnabled(!m_proxy->filters().isEmpty());
}

void GridNavigator::step(const QString& name)
{
    // Clearing filters works even when the view is empty, since filters may have hidden every row.
    if (name == QLatin1String("filter")) {
        m_proxy->clearFilters();
        return;
    }
    const int rows = m_proxy->rowCount();
    if (rows == 0)
        return;
    const QModelIndex currentIndex = m_table->currentIndex();
    // With no current cell, moves start from row 0 and use the home column if one is set (a
    // negative one becomes 0), else column 0.
    const int current = qMax(0, currentIndex.row());
    const int column
        = currentIndex.isValid() ? currentIndex.column() : (m_homeColumn ? qMax(0, m_homeColumn()) : 0);
    if (name == QLatin1String("bookmark")) {
        // With no current cell, the earlier bookmark stays; the source row is stored so the mark
        // still finds its row after filters change.
        if (currentIndex.isValid())
            m_bookmark = m_proxy->mapToSource(currentIndex).row();
        refresh();
        return;
    }
    int target = current;
    if (name == QLatin1String("goto_bookmark")) {
        // An unset bookmark (-1) gives an invalid source index, which maps to an invalid proxy
        // index, so nothing moves.
        const QModelIndex marked = m_proxy->mapFromSource(m_proxy->sourceModel()->index(m_bookmark, column));
        if (!marked.isValid())
            return; // filtered out
        target = marked.row();
    } else {
        // A page is the number of rows that fit in the viewport at the default row height, at
        // least 1: a 300 px viewport with 30 px rows pages by 10.
        const int page = qMax(
            1, m_table->viewport()->height() / qMax(1, m_table->verticalHeader()->defaultSectionSize()));
        // Any name not matched below, which leaves only last, goes to the final row.
        if (name == QLatin1String("first"))
            target = 0;
        else if (name == QLatin1String("prior_page"))
            target = current - page;
        else if (name == QLatin1String("prior"))
            target = current - 1;
        else if (name == QLatin1String("next"))
            target = current + 1;
        else if (name == QLatin1String("next_page"))
            target = current + page;
        else
            target = rows - 1;
    }
    // Clamping keeps every move inside the view: next on the last row stays there, and prior_page
    // from row 3 with pages of 10 goes to row 0.
    target = std::clamp(target, 0, rows - 1);
    m_table->setCurrentIndex(m_proxy->index(target, column));
    // The new current cell is scrolled into view, as page and last moves can land off screen.
    m_table->scrollTo(m_table->currentIndex());
}
