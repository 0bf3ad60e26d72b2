#pragma once

#include "catalogue/catalogue_result_model.h"

#include <QPixmap>
#include <QStyledItemDelegate>

// The cells of the result grids: the row colours (campaign yellow, new light green) and the
// "Bky" cells' balance colours, the icons instead of the texts of the "Resim" and "Stok" cells,
// the selected row in bold, and a cut text shown whole in the cell's hint.
class ResultCellDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};

// The icons of the grids, drawn once and kept for the run (a null pixmap for CellIcon::None).
const QPixmap& result_cell_icon(CellIcon icon);
// Draws the pixmap in the middle of the rectangle.
void draw_centred(QPainter* painter, const QRect& rect, const QPixmap& pixmap);
