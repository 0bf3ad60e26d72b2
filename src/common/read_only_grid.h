#pragma once

class QAbstractItemModel;
class QString;
class QTableView;
class QWidget;

// A grid that shows `model` read-only: whole rows are selected, one at a time, and no row
// numbers stand at the left. Column widths are the caller's.
QTableView* new_read_only_grid(const QString& name, QAbstractItemModel* model, QWidget* parent);
