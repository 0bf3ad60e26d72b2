/*
 * Loads a JPEG chosen for a product note and keeps it within size limits. The file is read whole,
 * its format is detected from the bytes, and the image is decoded. Only when a side exceeds
 * kNotePictureMaxSide, or the file exceeds kNotePictureMaxBytes, is the image scaled as needed and
 * written again at quality 85, with the new bytes replacing the read ones. Every refusal returns
 * nothing and, when error is given, a message.
 */
#include "note_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

std::optional<NotePicture> load_note_picture(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Resim Dosyası Okunamadı !");
        return std::nullopt;
    }
    NotePicture picture;
    picture.bytes = file.readAll();
    file.close();

    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoDetectImageFormat(true);
    const QByteArray format = reader.format().toLower();
    // The format is detected from the content, not from the file name, so a renamed non-JPEG file
    // is refused.
    if (format != "jpeg" && format != "jpg") {
        if (error)
            *error = QStringLiteral("Seçilen Dosya Bir Jpg Resmi Değil !");
        return std::nullopt;
    }
    picture.image = reader.read();
    if (picture.image.isNull()) {
        if (error)
            *error = QStringLiteral("Seçilen Jpg Resmi Okunamadı !");
        return std::nullopt;
    }

    const bool tooLarge
        = picture.image.width() > kNotePictureMaxSide || picture.image.height() > kNotePictureMaxSide;
    // For example, a 4000x3000 picture becomes 1600x1200. A 3 MB picture of 1200x900 keeps its
    // dimensions and is only encoded again.
    if (tooLarge || picture.bytes.size() > kNotePictureMaxBytes) {
        if (tooLarge)
            picture.image = picture.image.scaled(
                kNotePictureMaxSide, kNotePictureMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray encoded;
        QBuffer out(&encoded);
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(85);
        if (!writer.write(picture.image)) {
            if (error)
                *error = QStringLiteral("Seçilen Jpg Resmi Okunamadı !");
            return std::nullopt;
        }
        // When scaling happened, image already holds the scaled picture, so the stored bytes and
        // the shown image agree.
        picture.bytes = encoded;
    }
    return picture;
}
