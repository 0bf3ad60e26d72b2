#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// A picture of a product note: the JPEG bytes that are stored and the image that is shown.
struct NotePicture
{
    QByteArray bytes;
    QImage image;
};

// The longest side a note's picture keeps; a larger one is scaled down to it.
inline constexpr int kNotePictureMaxSide = 1600;
// A file above this size is encoded again (scaled when it is also too wide or high).
inline constexpr qint64 kNotePictureMaxBytes = 2 * 1024 * 1024;

// Reads a chosen file for a note. A readable JPEG within the limits is kept byte for byte; a
// larger one is scaled to fit kNotePictureMaxSide and encoded again as JPEG. Anything else
// (no such file, not a JPEG, a damaged JPEG) gives nothing and the reason in `error`.
std::optional<NotePicture> load_note_picture(const QString& path, QString* error);
