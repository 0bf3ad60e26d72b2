/*
 * Appends one timestamped line per event to dervani.log in the program folder, opening and closing
 * the file each time.
 */
#include "update_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

QString update_log_path(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("dervani.log"));
}

void append_update_log(const QString& programFolder, const QString& text)
{
    QFile file(update_log_path(programFolder));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return; // the update does not stop for its log
    QString line = text;
    // Newlines become spaces so that a multi-line reason stays on one log line.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    file.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + line
        + QLatin1Char('\n'))
                   .toUtf8());
}
