#pragma once

#include <QImage>
#include <QString>

class Connection;
class QLabel;

// The stock picture decoded from the server's bytes (BMP or JPEG), read on `connection`; a null
// image when there is none or it cannot be decoded.
QImage stock_picture_image(Connection& connection, const QString& pictureTable, qint64 stokArtis);

// `load_stock_picture`: shows the stock's picture in the image control; with no picture (no
// row, another kind, undecodable bytes) the control stays as it was. Returns whether it
// changed.
bool load_stock_picture(
    Connection& connection, QLabel* imageControl, const QString& pictureTable, qint64 stokArtis);
