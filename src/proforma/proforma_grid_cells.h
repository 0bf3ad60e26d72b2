#pragma once

class QGridLayout;
class QLabel;
class QString;
class QWidget;

// The cells of the proforma's header and footer grids: captions beside the editors.

// The grid's layout: no margins, the columns touching, the rows 1 pixel apart.
QGridLayout* proforma_grid_layout(QWidget* grid);

// A caption cell: the text on the grids' grey-blue, 4 pixels in from either side, at least
// `minimumWidth` pixels wide.
QLabel* proforma_grid_caption(const QString& text, int minimumWidth, QWidget* parent);
