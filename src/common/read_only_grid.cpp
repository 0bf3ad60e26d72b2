/*
 * Creates a named QTableView that shows its model without any edit trigger, selecting one whole
 * row at a time.
 */
#include "read_only_grid.h"

#include <QHeaderView>
#include <QTableView>

QTableView* new_read_only_grid(const QString& name, QAbstractItemModel* model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}
