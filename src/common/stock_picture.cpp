/*
 * Turns the row read by read_stock_picture into a QImage, picking the decoder format from the
 * checked extension. The image goes onto a QLabel only when decoding succeeds.
 */
#include "stock_picture.h"

#include "server_helpers.h"

#include <QLabel>
#include <QPixmap>

QImage stock_picture_image(Connection& connection, const QString& pictureTable, qint64 stokArtis)
{
    const StockPicture picture = read_stock_picture(connection, pictureTable, stokArtis);
    if (picture.isEmpty())
        return {};
    return QImage::fromData(picture.data, picture.kind == QLatin1String("bmp") ? "BMP" : "JPG");
}

bool load_stock_picture(
    Connection& connection, QLabel* imageControl, const QString& pictureTable, qint64 stokArtis)
{
    const QImage image = stock_picture_image(connection, pictureTable, stokArtis);
    if (image.isNull())
        return false;
    imageControl->setPixmap(QPixmap::fromImage(image));
    return true;
}
