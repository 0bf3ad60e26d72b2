#pragma once

#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

// headerData of the basket's table models: `captions[section]` as the text of the horizontal
// header; anything else asked of a header is answered as QAbstractItemModel answers it.
QVariant column_caption_header(const QAbstractItemModel& model, const QStringList& captions, int section,
    Qt::Orientation orientation, int role);
