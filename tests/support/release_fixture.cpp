/*
 * Test helpers that build release archives byte by byte, write and read files, record a folder
 * tree as a map from path to content for comparison, and describe an archive file as a manifest.
 * The functions share no state and need no order of calls.
 */
#include "release_fixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace release_fixture {

QByteArray raw_archive(const QList<RawEntry>& entries)
{
    // The stream is big-endian, which is QDataStream's default. It writes the eight magic bytes,
    // format 1 and the entry count. Each entry then gets a 16-bit path length, the path, the flags
    // and the 64-bit unpacked size. Only non-empty content adds a 32-bit packed size and its
    // qCompress chunk.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    s.writeRawData("DRVPAKET", 8);
    s << quint32(1) << quint32(entries.size());
    for (const RawEntry& e : entries) {
        s << quint16(e.path.size());
        s.writeRawData(e.path.constData(), static_cast<int>(e.path.size()));
        s << e.flags << quint64(e.content.size());
        if (!e.content.isEmpty()) {
            const QByteArray packed = qCompress(e.content);
            s << quint32(packed.size());
            s.writeRawData(packed.constData(), static_cast<int>(packed.size()));
        }
    }
    return out;
}

bool write_file(const QString& path, const QByteArray& content, bool executable)
{
    // The parent folder is made first. The result is false when the open fails or the write is
    // short; for an executable file it is the permission call's result.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    file.close();
    if (executable)
        return file.setPermissions(
            file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    return true;
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> result;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = root.relativeFilePath(info.filePath());
        // Links are tested before folders, so a link to a folder is recorded as a link. An
        // executable file holding "hi" maps to "xhi".
        if (info.isSymLink())
            result.insert(relative, "link:" + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            result.insert(relative, "folder");
        else
            result.insert(relative, (info.isExecutable() ? "x" : "") + read_file(info.filePath()));
    }
    return result;
}

ReleaseManifest manifest_of(const QString& archivePath, const QString& version)
{
    const QByteArray content = read_file(archivePath);
    ReleaseManifest m;
    m.version = version;
    m.file = QFileInfo(archivePath).fileName();
    m.size = content.size();
    m.sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    return m;
}

} // namespace release_fixture
