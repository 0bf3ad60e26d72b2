/*
 * Paints the result grids' cells and answers their tooltip requests. paint turns the model's
 * colouring, balance, row-kind and icon roles into a background and text colour on a copy of the
 * style option. It then lets the widget's style draw the cell and draws the icon from
 * result_cell_icon centred over it. helpEvent shows a cell's display text as a hint only when the
 * model gives none and the text is wider than the cell. The icons are painted by code into pixmaps
 * once, on first use, and shared afterwards.
 */
#include "result_cell_delegate.h"

#include "catalogue/catalogue_result_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

// Backgrounds chosen in paint: the first two by row kind (Campaign, New), the last two for balance
// cells by BalanceState.
const QColor kCampaignColour(255, 255, 0);
const QColor kNewColour(150, 236, 33);
const QColor kBalanceColour(0, 64, 128);
const QColor kNoBalanceColour(255, 0, 0);

// The icons of the grids, drawn once and kept for the run.
QPixmap drawPictureIcon()
{
    QPixmap p(18, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(70, 70, 70), 1));
    g.setBrush(QColor(190, 225, 250));
    g.drawRoundedRect(QRectF(1.5, 2.5, 15, 11), 1.5, 1.5);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(250, 200, 40));
    g.drawEllipse(QPointF(12.5, 5.8), 1.8, 1.8);
    QPainterPath hills;
    hills.moveTo(2, 13);
    hills.lineTo(6.5, 7);
    hills.lineTo(9.5, 10.5);
    hills.lineTo(11.5, 8.5);
    hills.lineTo(16, 13);
    hills.closeSubpath();
    g.setBrush(QColor(60, 150, 60));
    g.drawPath(hills);
    return p;
}

// A disc with a white tick when inStock and a disc with a white cross otherwise, 16 by 16 on a
// transparent ground.
QPixmap drawStockIcon(bool inStock)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(inStock ? QColor(40, 160, 60) : QColor(210, 40, 40));
    g.drawEllipse(QRectF(1, 1, 14, 14));
    g.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (inStock) {
        g.drawPolyline(QPolygonF({ QPointF(4.5, 8.2), QPointF(7, 10.8), QPointF(11.5, 5.2) }));
    } else {
        g.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
        g.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
    }
    return p;
}

} // namespace

const QPixmap& result_cell_icon(CellIcon icon)
{
    // Function-local statics are built on the first call only, so that call must come after the Qt
    // application object exists, since QPixmap needs it.
    static const QPixmap picture = drawPictureIcon();
    static const QPixmap in = drawStockIcon(true);
    static const QPixmap out = drawStockIcon(false);
    switch (icon) {
    case CellIcon::Picture:
        return picture;
    case CellIcon::StockIn:
        return in;
    case CellIcon::StockOut:
        return out;
    case CellIcon::None:
        break;
    }
    // None, and any value outside the enum, falls through to a shared null pixmap, which
    // draw_centred skips.
    static const QPixmap none;
    return none;
}

void draw_centred(QPainter* painter, const QRect& rect, const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    // Integer halves of the spare room: a 16 by 16 icon in a 25 by 20 cell lands at offset (4, 2);
    // a pixmap wider than the cell gets a negative offset and spills over both sides.
    const QPoint at(
        rect.x() + (rect.width() - pixmap.width()) / 2, rect.y() + (rect.height() - pixmap.height()) / 2);
    painter->drawPixmap(at, pixmap);
}

void ResultCellDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Works on a copy so the view's option is untouched; bold is taken from the selection before
    // the selection flag may be removed below, and the focus frame is never drawn.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.state & QStyle::State_Selected)
        opt.font.setBold(true);
    opt.state &= ~QStyle::State_HasFocus;

    const auto colouring
        = static_cast<CellColouring>(index.data(CatalogueResultModel::ColouringRole).toInt());
    QColor background;
    QColor text;
    // Only balance cells get white text; Normal rows and row colouring leave the text colour to
    // the palette.
    if (colouring == CellColouring::Balance) {
        const auto state
            = static_cast<BalanceState>(index.data(CatalogueResultModel::BalanceStateRole).toInt());
        background = state == BalanceState::AtLeastOne ? kBalanceColour : kNoBalanceColour;
        text = Qt::white;
    } else if (colouring == CellColouring::Row) {
        switch (static_cast<ResultRowKind>(index.data(CatalogueResultModel::RowKindRole).toInt())) {
        case ResultRowKind::New:
            background = kNewColour;
            break;
        case ResultRowKind::Campaign:
            background = kCampaignColour;
            break;
        case ResultRowKind::Normal:
            break;
        }
    }
    if (background.isValid()) {
        // the colour stays on the selected row too; bold marks the selection
        opt.state &= ~QStyle::State_Selected;
        opt.backgroundBrush = background;
    }
    if (text.isValid()) {
        opt.palette.setColor(QPalette::Text, text);
        opt.palette.setColor(QPalette::HighlightedText, text);
    }
    const QVariant icon = index.data(CatalogueResultModel::IconRole);
    // An icon cell shows no text: the style draws only its background, then the icon is painted
    // over it.
    if (icon.isValid())
        opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (icon.isValid())
        draw_centred(painter, opt.rect, result_cell_icon(static_cast<CellIcon>(icon.toInt())));
}

bool ResultCellDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only tooltips for cells with no model hint of their own are handled here; everything else
    // goes to the base class.
    if (event->type() == QEvent::ToolTip && !index.data(Qt::ToolTipRole).isValid()) {
        // a cell whose text is cut shows it whole in its hint
        const QString text = index.data(Qt::DisplayRole).toString();
        // Eight pixels allow for the cell's margins: a 95-pixel text in a 100-pixel cell needs 103
        // and gets the hint.
        const int needed = option.fontMetrics.horizontalAdvance(text) + 8;
        if (!text.isEmpty() && needed > option.rect.width()) {
            QToolTip::showText(event->globalPos(), text, view);
            return true;
        }
        // Text that fits, or empty text, hides any hint left from another cell and still consumes
        // the event, so the base class shows nothing.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
