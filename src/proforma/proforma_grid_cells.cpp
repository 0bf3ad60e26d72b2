/*
 * Builds the shared cells of the proforma header and footer grids: a tight grid layout and a
 * filled caption label placed beside each editor.
 */
#include "proforma_grid_cells.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>

QGridLayout* proforma_grid_layout(QWidget* grid)
{
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(1);
    return layout;
}

QLabel* proforma_grid_caption(const QString& text, int minimumWidth, QWidget* parent)
{
    auto* caption = new QLabel(text, parent);
    caption->setMinimumWidth(minimumWidth);
    caption->setContentsMargins(4, 0, 4, 0);
    // A QLabel paints no background unless auto-fill is on, so without this the Window colour set
    // below would not show.
    caption->setAutoFillBackground(true);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::Window, QColor(0xe8, 0xee, 0xf4));
    caption->setPalette(palette);
    return caption;
}
