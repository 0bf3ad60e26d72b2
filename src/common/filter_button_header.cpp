/*
 * Draws a filter triangle in each header section and turns a click on it into a column filter.
 * paintSection draws either the picture from m_sectionPicture or the normal caption, then the
 * triangle, dark while the proxy filters that column. sectionSizeFromContents widens each section
 * so the caption leaves room for the triangle. mousePressEvent checks the press against the
 * triangle and calls showFilterPopup, which offers "(Tümü)" and the proxy's filterValues, then
 * passes the choice to m_filterChosen when it is set, else straight to the proxy. The popup
 * chooser is one static function that every header in this file shares.
 */
#include "filter_button_header.h"

#include "common/failure_funnel.h"
#include "common/value_filter_proxy.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace {

// A function-local static, so it exists on first use; while it is empty, the real menu is shown.
std::function<int(const QStringList&)>& popupChooser()
{
    static std::function<int(const QStringList&)> choose;
    return choose;
}

} // namespace

// An 11x11 hit area at the section's bottom right: for a section whose right edge is 99 and bottom
// is 29, it covers x 89..99 and y 18..28.
QRect filter_button_rect(const QRect& section)
{
    return QRect(section.right() - 10, section.bottom() - 11, 11, 11);
}

void draw_filter_button(QPainter* painter, const QRect& section, bool active)
{
    // A 9x9 box 2 px from the right edge and 3 px from the bottom; the downward triangle starts 2
    // px below its top, so with right 99 and bottom 29 its corners are (88,19), (97,19) and
    // (92.5,25).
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
    // Repaints the header whenever the proxy's filters change, so a triangle turns dark or grey at
    // once.
    connect(proxy, &ValueFilterProxy::filtersChanged, viewport(), qOverload<>(&QWidget::update));
}

void FilterButtonHeader::setPopupChooser(std::function<int(const QStringList&)> choose)
{
    popupChooser() = std::move(choose);
}

void FilterButtonHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    // With no picture function, or one that returns a null pixmap, the section shows its normal
    // caption.
    const QPixmap picture = m_sectionPicture ? m_sectionPicture(logical) : QPixmap();
    if (!picture.isNull()) {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logical;
        // The text is cleared so the style draws only the section's frame and background under the
        // picture.
        opt.text.clear();
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        // Centres the picture: a 16x16 picture in a 100x24 section that starts at x 0 lands at
        // (42,4).
        const QPoint at(rect.x() + (rect.width() - picture.width()) / 2,
            rect.y() + (rect.height() - picture.height()) / 2);
        painter->drawPixmap(at, picture);
    } else {
        QHeaderView::paintSection(painter, rect, logical);
    }
    // The triangle is drawn last, so it sits on top of the picture or the caption.
    if (m_filterButtons)
        draw_filter_button(painter, rect, m_proxy->isFiltered(logical));
}

QSize FilterButtonHeader::sectionSizeFromContents(int logical) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logical);
    if (m_filterButtons)
        size.rwidth() += filter_button_room;
    return size;
}

void FilterButtonHeader::mousePressEvent(QMouseEvent* event)
{
    if (m_filterButtons && event->button() == Qt::LeftButton) {
        // The section's rectangle is rebuilt in viewport coordinates, so the same
        // filter_button_rect that placed the triangle decides the hit.
        const QPoint at = event->position().toPoint();
        const int logical = logicalIndexAt(at);
        if (logical >= 0) {
            const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), height());
            if (filter_button_rect(section).contains(at)) {
                // guarded sends any failure of the popup or the filtering to the failure sink, so
                // it does not unwind through event dispatch; the press is accepted and never
                // reaches QHeaderView.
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
    // "(Boş)" but filters on the empty text.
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
                // Only the value the column is filtered on now is checked; "(Tümü)" cannot be
                // checked.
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
    std::optional<QString> value;
    // Indices 1..size pick a value, 0 leaves value empty for "(Tümü)", and -1 or any index out of
    // range returns with nothing changed.
    if (chosen > 0 && chosen <= values.size())
        value = values.at(chosen - 1);
    else if (chosen != 0)
        return;
    // When a chosen-handler is set, it alone acts on the choice and the proxy is not touched here.
    if (m_filterChosen)
        m_filterChosen(column, value);
    else if (value)
        m_proxy->setColumnFilter(column, *value);
    else
        m_proxy->removeColumnFilter(column);
}
