#include "stock_picture.h"

#include "server_helpers.h"

#include <QLabel>
#include <QPixmap>

QImage stock_picture_image(const QString& pictureTable, qint64 stokArtis)
{
    const StockPicture picture = read_stock_picture(pictureTable, stokArtis);
    if (picture.isEmpty())
        return {};
    return QImage::fromData(picture.data, picture.kind == QLatin1String("bmp") ? "BMP" : "JPG");
}

bool load_stock_picture(QLabel* imageControl, const QString& pictureTable, qint64 stokArtis)
{
    const QImage image = stock_picture_image(pictureTable, stokArtis);
    if (image.isNull())
        return false;
    imageControl->setPixmap(QPixmap::fromImage(image));
    return true;
}
