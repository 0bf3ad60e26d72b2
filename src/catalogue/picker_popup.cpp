/*
 * Runs the picker popup from button press to applied value. choose() checks the row's precondition
 * and reads the row's values through a Query. It then builds a PickerPopup, whose constructor lays
 * the values out into columns and measures each item's rectangle. The popup is either handed to
 * the test answerer or shown through exec(), which spins a nested event loop, and a valid chosen
 * index has its caption applied to the criteria. Inside the popup, m_current is the highlight that
 * key and mouse handlers move, pick() stores m_chosen and closes, and hideEvent or the destructor
 * quit the loop exec() waits on.
 */
#include "picker_popup.h"

#include "data/query.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

// room between two columns; a line is drawn in its middle
constexpr int kColumnGap = 5;

// Function-local statics hold the test seam for the whole process: the answerer stays set until
// set_answerer or reset_test_seam replaces it.
PickerPopup::Answerer& answerer()
{
    static PickerPopup::Answerer a;
    return a;
}

// Holds at most one driver; choose() empties the slot with std::exchange when it takes the driver,
// so each driver runs for a single shown popup.
PickerPopup::Driver& pendingDriver()
{
    static PickerPopup::Driver d;
    return d;
}

// Counts every popup choose() builds after its precondition passes, including one with no values
// that is never shown.
int& openedCount()
{
    static int n = 0;
    return n;
}

// The text a menu item draws: "&" stands for itself, not for an accelerator.
QString drawnText(const QString& caption)
{
    QString text = caption;
    // Doubling '&' keeps the style from reading it as a mnemonic marker, so "A&B" draws as A&B; a
    // tab would split the menu text into label and shortcut, so it becomes a space.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

} // namespace

// --- statics ---------------------------------------------------------------------------------

QList<PickerItem> PickerPopup::layout_items(PickerTag tag, const QStringList& values)
{
    QList<PickerItem> items;
    items.reserve(values.size());
    int column = 0;
    int row = 0;
    for (int i = 0; i < values.size(); ++i) {
        // Never true at index 0, so the first column is 0; with 16 per column, index 15 is column
        // 0 row 15 and index 16 is column 1 row 0.
        if (picker_item_starts_column(i, tag)) {
            ++column;
            row = 0;
        }
        items.append(PickerItem { values.at(i), tag, column, row });
        ++row;
    }
    return items;
}

QPoint PickerPopup::popup_position(
    const QPoint& cursor, const QRect& anchorGlobal, const QSize& size, const QRect& screen)
{
    // An empty anchor, or a pointer inside the anchor, puts the corner at the pointer offset by
    // (-5, 5); otherwise the corner goes one pixel below the anchor's bottom-left.
    QPoint pos = anchorGlobal.isEmpty() || anchorGlobal.contains(cursor)
        ? cursor + QPoint(-5, 5)
        : anchorGlobal.bottomLeft() + QPoint(0, 1);
    // An invalid screen rectangle (no screen found) skips clamping entirely.
    if (screen.isValid()) {
        // right() is the last pixel, hence the +1: screen 0..1919, width 300, x 1800 gives
        // min(1800, 1620) = 1620; max runs last, so a popup wider than the screen sits at the left
        // edge.
        pos.setX(std::max(screen.left(), std::min(pos.x(), screen.right() + 1 - size.width())));
        pos.setY(std::max(screen.top(), std::min(pos.y(), screen.bottom() + 1 - size.height())));
    }
    return pos;
}

void PickerPopup::set_answerer(Answerer a)
{
    answerer() = std::move(a);
}

void PickerPopup::drive_next(Driver driver)
{
    pendingDriver() = std::move(driver);
}

void PickerPopup::reset_test_seam()
{
    answerer() = nullptr;
    pendingDriver() = nullptr;
    openedCount() = 0;
}

int PickerPopup::popups_opened()
{
    return openedCount();
}

std::optional<QString> PickerPopup::choose(
    Connection& connection, PickerTag tag, CatalogueCriteria& criteria, QWidget* anchor)
{
    // Returns before any query runs, but prepare_picker_popup may already have changed criteria.
    if (!prepare_picker_popup(tag, criteria))
        return std::nullopt;

    const PickerPopupQuery popupQuery = picker_popup_query(tag, criteria);
    QStringList values;
    {
        // Scoped so the query is closed and destroyed before the popup's event loop starts.
        Query query(connection);
        query.setSql(popupQuery.sql);
        for (const auto& [name, value] : popupQuery.params)
            query.setParam(name, value);
        query.open();
        // Reads only valueColumn, keeping the statement's row order as the item order.
        for (query.first(); !query.eof(); query.next())
            values << query.text(popupQuery.valueColumn);
        query.close();
    }

    // Without a parent: the popup is a window of its own and outlives nothing it depends on,
    // even if the anchor goes away while it is open.
    auto popup = std::make_unique<PickerPopup>(tag, values);
    // Counted before the answerer or the screen is consulted, so an empty popup counts too.
    ++openedCount();

    std::optional<int> index;
    if (answerer()) {
        index = answerer()(*popup);
    } else if (!values.isEmpty()) {
        const QPoint cursor = QCursor::pos();
        QRect anchorRect;
        // A hidden or null anchor leaves anchorRect empty, which popup_position treats as "at the
        // pointer".
        if (anchor && anchor->isVisible())
            anchorRect = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        // Falls back from the screen under the pointer to the anchor's screen to the primary
        // screen; with none, the invalid rectangle disables clamping.
        QScreen* screen = QGuiApplication::screenAt(cursor);
        if (!screen && anchor)
            screen = anchor->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        const QPoint topLeft = popup_position(cursor, anchorRect, popup->sizeHint(), available);
        if (Driver driver = std::exchange(pendingDriver(), nullptr)) {
            PickerPopup* shown = popup.get();
            // The zero-delay timer fires once exec's loop is running; shown as the context object
            // drops the call if the popup is gone first.
            QTimer::singleShot(0, shown, [shown, driver] { driver(shown); });
        }
        index = popup->exec(topLeft);
    }

    // A missing or out-of-range index, whether from the answerer or the user, leaves criteria as
    // prepare_picker_popup left them.
    if (!index || *index < 0 || *index >= popup->items().size())
        return std::nullopt;
    // Copied, because the popup that owns items is destroyed when choose returns.
    const PickerItem item = popup->items().at(*index);
    apply_picked_value(criteria, item.tag, item.caption);
    return item.caption;
}

// --- the popup -------------------------------------------------------------------------------

PickerPopup::PickerPopup(PickerTag tag, const QStringList& values, QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_tag(tag)
    , m_items(layout_items(tag, values))
{
    setObjectName(QStringLiteral("popup_araclar"));
    // Qt::Popup from the base initializer makes a top-level window that grabs input while shown;
    // this attribute marks it for X11 window managers as a popup menu.
    setAttribute(Qt::WA_X11NetWmWindowTypePopupMenu);
    // Tracking delivers mouseMoveEvent without a pressed button, so hovering highlights items.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // QMenu's palette and font make the items match ordinary menus; computeGeometry then gives
    // sizeHint a value before exec or the answerer.
    setPalette(QApplication::palette("QMenu"));
    setFont(QApplication::font("QMenu"));
    computeGeometry();
}

PickerPopup::~PickerPopup()
{
    // Ends a running exec loop; exec then finds its QPointer null and returns nothing.
    if (m_loop)
        m_loop->quit();
}

int PickerPopup::columnCount() const
{
    // Columns only grow along m_items, so the last item's column plus one is the count.
    return m_items.isEmpty() ? 0 : m_items.last().column + 1;
}

void PickerPopup::setCurrentIndex(int index)
{
    // Any out-of-range index, such as -1 from indexAt, clears the highlight.
    if (index < -1 || index >= m_items.size())
        index = -1;
    if (index == m_current)
        return;
    m_current = index;
    update();
}

QRect PickerPopup::itemRect(int index) const
{
    return index >= 0 && index < m_rects.size() ? m_rects.at(index) : QRect();
}

QSize PickerPopup::sizeHint() const
{
    return m_size;
}

void PickerPopup::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Font or style changes alter the metrics, so rectangles and size are rebuilt.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        computeGeometry();
}

void PickerPopup::computeGeometry()
{
    QStyle* st = style();
    const int frame = st->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int hMargin = st->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    const int vMargin = st->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
    const QFontMetrics fm(font());

    const int columns = columnCount();
    QList<int> widths(columns, 0);
    int rowHeight = 0;
    int rows = 0;
    for (const PickerItem& item : std::as_const(m_items)) {
        QStyleOptionMenuItem opt;
        opt.initFrom(this);
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        opt.checkType = QStyleOptionMenuItem::NotCheckable;
        opt.text = drawnText(item.caption);
        opt.font = font();
        opt.maxIconWidth = 0;
        opt.reservedShortcutWidth = 0;
        // The text advance and line height are the contents; the style adds its own menu-item
        // padding and minimum height.
        const QSize contents(fm.horizontalAdvance(opt.text), fm.height());
        const QSize size = st->sizeFromContents(QStyle::CT_MenuItem, &opt, contents, this);
        // Each column is as wide as its widest item, and every row uses the tallest item's height,
        // so rows line up across columns.
        widths[item.column] = std::max(widths[item.column], size.width());
        rowHeight = std::max(rowHeight, size.height());
        rows = std::max(rows, item.row + 1);
    }

    m_columnLefts.clear();
    // With frame 1, margin 2 and widths 100 and 80, the column lefts are 3 and 108, x ends at 188,
    // and the width becomes 191.
    int x = frame + hMargin;
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            x += kColumnGap;
        m_columnLefts.append(x);
        x += widths[c];
    }
    const int top = frame + vMargin;
    m_rects.clear();
    // Every item gets its column's full width, so hover and clicks hit the whole cell.
    for (const PickerItem& item : std::as_const(m_items))
        m_rects.append(
            QRect(m_columnLefts[item.column], top + item.row * rowHeight, widths[item.column], rowHeight));
    m_size = QSize(x + hMargin + frame, top + rows * rowHeight + vMargin + frame);
    resize(m_size);
    updateGeometry();
    update();
}

void PickerPopup::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    QStyle* st = style();

    QStyleOption panel;
    panel.initFrom(this);
    panel.state = QStyle::State_None;
    st->drawPrimitive(QStyle::PE_PanelMenu, &panel, &p, this);

    QStyleOptionMenuItem empty;
    empty.initFrom(this);
    empty.state = QStyle::State_None;
    empty.menuItemType = QStyleOptionMenuItem::EmptyArea;
    empty.checkType = QStyleOptionMenuItem::NotCheckable;
    empty.rect = rect();
    empty.menuRect = rect();
    st->drawControl(QStyle::CE_MenuEmptyArea, &empty, &p, this);

    for (int i = 0; i < m_items.size(); ++i) {
        QStyleOptionMenuItem opt;
        opt.initFrom(this);
        opt.state = QStyle::State_Enabled;
        // Items also draw as active while the popup is not visible, not only when its window is
        // active.
        if (isActiveWindow() || !isVisible())
            opt.state |= QStyle::State_Active;
        if (i == m_current)
            opt.state |= QStyle::State_Selected;
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        opt.checkType = QStyleOptionMenuItem::NotCheckable;
        opt.text = drawnText(m_items.at(i).caption);
        opt.font = font();
        opt.maxIconWidth = 0;
        opt.reservedShortcutWidth = 0;
        opt.rect = m_rects.at(i);
        opt.menuRect = rect();
        st->drawControl(QStyle::CE_MenuItem, &opt, &p, this);
    }

    // the bar breaks: a line between two columns
    p.setPen(palette().color(QPalette::Mid));
    const int frame = st->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    for (int c = 1; c < m_columnLefts.size(); ++c) {
        // Centres the line in the gap: with gap 5, (5+1)/2 = 3, so a column at 108 gets its line
        // at 105.
        const int x = m_columnLefts.at(c) - (kColumnGap + 1) / 2;
        p.drawLine(x, frame + 2, x, height() - frame - 3);
    }

    const int fw = st->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    // The outer frame is drawn only when the style gives the menu panel a width.
    if (fw > 0) {
        QStyleOptionFrame frameOpt;
        frameOpt.rect = rect();
        frameOpt.palette = palette();
        frameOpt.state = QStyle::State_None;
        frameOpt.lineWidth = fw;
        frameOpt.midLineWidth = 0;
        st->drawPrimitive(QStyle::PE_FrameMenu, &frameOpt, &p, this);
    }
}

// Returns -1 over gaps and margins, since only item rectangles are tested.
int PickerPopup::itemAt(const QPoint& pos) const
{
    for (int i = 0; i < m_rects.size(); ++i)
        if (m_rects.at(i).contains(pos))
            return i;
    return -1;
}

int PickerPopup::rowsInColumn(int column) const
{
    int rows = 0;
    for (const PickerItem& item : m_items)
        if (item.column == column)
            rows = std::max(rows, item.row + 1);
    return rows;
}

int PickerPopup::indexAt(int column, int row) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).column == column && m_items.at(i).row == row)
            return i;
    return -1;
}

void PickerPopup::moveVertically(int step)
{
    if (m_items.isEmpty())
        return;
    // Wraps over all items in index order, not within a column; the double modulo handles negative
    // steps: n 20, current 0, step -1 gives ((-1 % 20) + 20) % 20 = 19.
    const int n = static_cast<int>(m_items.size());
    // With no highlight, Down starts at the first item and Up at the last.
    if (m_current < 0)
        setCurrentIndex(step > 0 ? 0 : n - 1);
    else
        setCurrentIndex(((m_current + step) % n + n) % n);
}

void PickerPopup::moveToColumn(int column)
{
    if (m_items.isEmpty())
        return;
    // With no highlight, Left or Right selects the first item.
    if (m_current < 0) {
        setCurrentIndex(0);
        return;
    }
    if (column < 0 || column >= columnCount())
        return;
    // Keeps the row, clamped to the target column's last row: row 10 moving into a 4-item column
    // lands on row 3.
    const int row = std::min(m_items.at(m_current).row, rowsInColumn(column) - 1);
    setCurrentIndex(indexAt(column, row));
}

void PickerPopup::jumpToLetter(const QString& text)
{
    const int n = static_cast<int>(m_items.size());
    for (int k = 1; k <= n; ++k) {
        // Starts after the highlight (at 0 when none) and wraps, checking the highlighted item
        // last, so repeating a letter cycles through its matches.
        const int i = ((m_current < 0 ? -1 : m_current) + k) % n;
        if (m_items.at(i).caption.startsWith(text, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            return;
        }
    }
}

void PickerPopup::pick(int index)
{
    // An invalid index, such as -1 from Enter with no highlight, leaves the popup open.
    if (index < 0 || index >= m_items.size())
        return;
    m_chosen = index;
    // Closing hides the popup, and hideEvent ends exec's loop.
    close();
}

std::optional<int> PickerPopup::exec(const QPoint& topLeft)
{
    // Reset on each run so no earlier choice or highlight carries over.
    m_chosen.reset();
    m_current = -1;
    m_pressedInside = false;
    move(topLeft);
    show();
    // Lets exec notice the popup being deleted inside the loop, for example by a driver, and skip
    // touching members afterwards.
    QPointer<PickerPopup> self(this);
    // If show() did not make the popup visible, no loop runs and m_chosen stays empty.
    if (isVisible()) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        if (!self)
            return std::nullopt;
        m_loop = nullptr;
    }
    return m_chosen;
}

void PickerPopup::keyPressEvent(QKeyEvent* event)
{
    // Left, Right, PageUp and PageDown work from the highlighted item's column, or column 0 with
    // no highlight.
    const int column = m_current >= 0 ? m_items.at(m_current).column : 0;
    switch (event->key()) {
    case Qt::Key_Up:
        moveVertically(-1);
        break;
    case Qt::Key_Down:
        moveVertically(1);
        break;
    case Qt::Key_Left:
        moveToColumn(column - 1);
        break;
    case Qt::Key_Right:
        moveToColumn(column + 1);
        break;
    case Qt::Key_Home:
        setCurrentIndex(m_items.isEmpty() ? -1 : 0);
        break;
    case Qt::Key_End:
        // On an empty popup this is -1, which clears the highlight.
        setCurrentIndex(static_cast<int>(m_items.size()) - 1);
        break;
    case Qt::Key_PageUp:
        if (!m_items.isEmpty())
            setCurrentIndex(indexAt(column, 0));
        break;
    case Qt::Key_PageDown:
        if (!m_items.isEmpty())
            setCurrentIndex(indexAt(column, rowsInColumn(column) - 1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        // pick ignores -1, so these keys do nothing without a highlight.
        pick(m_current);
        break;
    case Qt::Key_Escape:
        // Closes with m_chosen unset, so exec returns nothing.
        close();
        break;
    default: {
        const QString text = event->text();
        // Only a printable, non-space first character searches; Space has already been handled as
        // a choice above.
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace())
            jumpToLetter(text);
        break;
    }
    }
    event->accept();
}

void PickerPopup::mouseMoveEvent(QMouseEvent* event)
{
    const int index = itemAt(event->position().toPoint());
    // Moving over gaps keeps the last highlight.
    if (index >= 0)
        setCurrentIndex(index);
}

void PickerPopup::mousePressEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        // Remembered so that only a release following a press inside chooses.
        m_pressedInside = true;
        event->accept();
        return;
    }
    // a click outside closes the popup without a choice
    QWidget::mousePressEvent(event);
}

void PickerPopup::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = itemAt(event->position().toPoint());
    // A release over a gap, or one not preceded by a press inside, chooses nothing.
    if (m_pressedInside && index >= 0)
        pick(index);
    m_pressedInside = false;
}

void PickerPopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Every hide path (pick, Esc, a click outside) ends the loop exec waits on.
    if (m_loop)
        m_loop->quit();
}
