/*
 * Gives a table model's horizontal header texts from a caption list and leaves every other header
 * request to QAbstractItemModel's default.
 */
#include "basket/column_captions.h"

#include <QAbstractItemModel>

QVariant column_caption_header(const QAbstractItemModel& model, const QStringList& captions, int section,
    Qt::Orientation orientation, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return model.QAbstractItemModel::headerData(section, orientation, role);
    // QStringList::value gives an empty string for a section past the list, so an extra column
    // gets a blank header.
    return captions.value(section);
}
