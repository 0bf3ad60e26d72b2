#pragma once

#include <QModelIndex>
#include <QString>
#include <QVariant>
#include <Qt>

// Item data roles the grid exports read besides Qt::DisplayRole.
//
// ExportValueRole: the raw value of a cell for the Excel export. A grid whose display text is
// formatted ("1.234,50", "12,5 TL") returns the plain number here (double or integer), so the
// workbook gets a number that Excel can sum; a cell that must stay text even though its value
// looks numeric (a stock code) returns the text. When a model does not answer this role
// (invalid QVariant), Qt::EditRole decides in its place.
inline constexpr int ExportValueRole = Qt::UserRole + 100;

// A model's answer to ExportValueRole for a cell: its raw value where it has one, else the text
// the cell shows (an empty text for a cell that shows nothing).
inline QVariant export_value_or_text(const QVariant& raw, const QModelIndex& index)
{
    return raw.isValid() ? raw : QVariant(index.data(Qt::DisplayRole).toString());
}
