/*
 * Plays WAV files through QSoundEffect objects cached per path in a function-static hash. Each
 * effect is parented to the application object, so it outlives the call and keeps playing after
 * play_sound_file returns.
 */
#include "sound_player.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

QString play_sound_file(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable() || !QCoreApplication::instance())
        return {};
    static QHash<QString, QPointer<QSoundEffect>> effects;
    QPointer<QSoundEffect>& effect = effects[file];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(file));
    }
    effect->play();
    return file;
}
