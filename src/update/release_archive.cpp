/*
 * Writes and reads the release archive format. write_release_archive checks each file and streams
 * its header and qCompress chunks into a QSaveFile. ReleaseArchive::open walks the whole index,
 * checks every header, chunk length and chunk plain size, and seeks past the compressed bytes
 * before any entry is listed. extract() then returns to an entry's recorded offset, unpacks its
 * chunks and writes them into a new file. unsafe_archive_path_reason is applied both when writing
 * and when reading.
 */
#include "release_archive.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

const QByteArray magic = QByteArrayLiteral("DRVPAKET");
constexpr quint32 format_version = 1;
// Limits applied when reading: the entry count, the path bytes, the compressed chunk length
// (chunk_size plus headroom for compression overhead) and an entry's plain size, 4 GiB.
constexpr quint32 max_entries = 100000;
constexpr quint16 max_path_bytes = 1024;
// qCompress of a 1 MiB chunk stays well below this
constexpr quint32 max_chunk_bytes = ReleaseArchive::chunk_size + 64 * 1024;
constexpr qint64 max_entry_size = qint64(4) << 30;

// Reads the first four bytes of qCompress output, which hold the plain size big-endian; both
// readers make sure four bytes are there before calling it.
quint32 plainSizeOf(const QByteArray& chunk)
{
    const auto* p = reinterpret_cast<const uchar*>(chunk.constData());
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

} // namespace

// Checks in order: empty, a leading '/', any backslash or colon, control characters, then each
// '/'-separated part. 'a//b' and 'a/' fail at the empty part, 'a/./b' fails at '.', and 'C:x'
// fails at the colon.
QString unsafe_archive_path_reason(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("boş yol");
    if (path.startsWith(QLatin1Char('/')))
        return QStringLiteral("mutlak yol: ") + path;
    if (path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':')))
        return QStringLiteral("'\\' ya da ':' içeren yol: ") + path;
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("denetim karakteri içeren yol");
    }
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty())
            return QStringLiteral("boş bölüm içeren yol: ") + path;
        if (part == QLatin1String("."))
            return QStringLiteral("'.' içeren yol: ") + path;
        if (part == QLatin1String(".."))
            return QStringLiteral("klasörün dışına çıkan yol: ") + path;
    }
    return {};
}

bool write_release_archive(
    const QString& folder, const QStringList& files, const QString& archivePath, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // QSaveFile writes to a temporary file and replaces archivePath only on commit(), so each
    // early return leaves no archive behind.
    QSaveFile out(archivePath);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.fileName() + QStringLiteral(": ") + out.errorString());
    QDataStream stream(&out);
    stream.writeRawData(magic.constData(), static_cast<int>(magic.size()));
    // The entry count is the list's size, written before any file is checked; a later failure
    // simply skips the commit.
    stream << format_version << quint32(files.size());
    const QDir dir(folder);
    for (const QString& path : files) {
        const QString reason = unsafe_archive_path_reason(path);
        if (!reason.isEmpty())
            return fail(reason);
        const QByteArray name = path.toUtf8();
        if (name.size() > max_path_bytes)
            return fail(QStringLiteral("yol çok uzun: ") + path);
        QFile in(dir.filePath(path));
        const QFileInfo info(in.fileName());
        // isSymLink is tested first because QFileInfo follows links when it answers isFile.
        if (info.isSymLink() || !info.isFile())
            return fail(QStringLiteral("düz bir dosya değil: ") + path);
        if (!in.open(QIODevice::ReadOnly))
            return fail(in.fileName() + QStringLiteral(": ") + in.errorString());
        // Only the owner's execute bit is recorded.
        const bool executable = info.permissions().testFlag(QFileDevice::ExeOwner);
        stream << quint16(name.size());
        stream.writeRawData(name.constData(), static_cast<int>(name.size()));
        // The recorded size is the file's size at this point; the loop then reads chunks of at
        // most chunk_size, so a 2.5 MiB file gives three chunks holding 1, 1 and 0.5 MiB.
        stream << quint8(executable ? 1 : 0) << quint64(in.size());
        qint64 written = 0;
        while (written < in.size()) {
            const QByteArray plain = in.read(ReleaseArchive::chunk_size);
            // An empty read before the size is reached means the file shrank or could not be read.
            if (plain.isEmpty())
                return fail(in.fileName() + QStringLiteral(": okunamadı"));
            const QByteArray packed = qCompress(plain, 6);
            stream << quint32(packed.size());
            stream.writeRawData(packed.constData(), static_cast<int>(packed.size()));
            written += plain.size();
        }
        if (written != in.size())
            return fail(in.fileName() + QStringLiteral(": okunurken değişti"));
    }
    // The stream status catches a write error anywhere in the streaming, and only then does
    // commit() replace the target.
    if (stream.status() != QDataStream::Ok || !out.commit())
        return fail(out.fileName() + QStringLiteral(": ") + out.errorString());
    return true;
}

// Clears the entries and the total so that a failed open() never leaves part of an index behind.
bool ReleaseArchive::fail(const QString& reason)
{
    m_error = reason;
    m_entries.clear();
    m_totalSize = 0;
    return false;
}

bool ReleaseArchive::open(const QString& path)
{
    // Everything is reset first, so one ReleaseArchive can open another archive after a success or
    // a failure.
    m_entries.clear();
    m_totalSize = 0;
    m_error.clear();
    m_file.close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(path + QStringLiteral(": ") + m_file.errorString());
    QDataStream in(&m_file);
    QByteArray head(magic.size(), Qt::Uninitialized);
    if (in.readRawData(head.data(), static_cast<int>(head.size())) != magic.size() || head != magic)
        return fail(QStringLiteral("paket biçiminde değil"));
    quint32 version = 0;
    quint32 count = 0;
    in >> version >> count;
    if (in.status() != QDataStream::Ok || version != format_version)
        return fail(QStringLiteral("bilinmeyen paket biçimi"));
    // The count is bounded before the loop; each entry is still checked in turn as it is read.
    if (count > max_entries)
        return fail(QStringLiteral("paket çok fazla dosya içeriyor"));

    QSet<QString> files;
    QSet<QString> folders;
    for (quint32 i = 0; i < count; ++i) {
        quint16 nameLength = 0;
        in >> nameLength;
        if (in.status() != QDataStream::Ok || nameLength == 0 || nameLength > max_path_bytes)
            return fail(QStringLiteral("paket bozuk (dosya adı)"));
        QByteArray name(nameLength, Qt::Uninitialized);
        if (in.readRawData(name.data(), nameLength) != nameLength)
            return fail(QStringLiteral("paket bozuk (dosya adı)"));
        ReleaseArchiveEntry entry;
        entry.path = QString::fromUtf8(name);
        // Round-tripping the name through UTF-8 rejects byte sequences that fromUtf8 would
        // replace, so the path that is checked matches the stored bytes.
        if (entry.path.toUtf8() != name)
            return fail(QStringLiteral("paket bozuk (UTF-8 olmayan dosya adı)"));
        const QString reason = unsafe_archive_path_reason(entry.path);
        if (!reason.isEmpty())
            return fail(QStringLiteral("güvensiz dosya yolu (%1)").arg(reason));
        quint8 flags = 0;
        quint64 size = 0;
        in >> flags >> size;
        // A flags value above 1 carries bits the format does not define and is refused.
        if (in.status() != QDataStream::Ok || flags > 1 || size > quint64(max_entry_size))
            return fail(QStringLiteral("paket bozuk (%1)").arg(entry.path));
        entry.executable = flags & 1;
        entry.size = static_cast<qint64>(size);
        // The position just after the size, where the first chunk's length starts; extract() seeks
        // back here.
        entry.offset = m_file.pos();

        // the chunks: lengths and plain sizes, without unpacking them
        qint64 plain = 0;
        // Walks the chunks without unpacking them: it reads the length and the four-byte
        // plain-size prefix, then seeks over the remaining length - 4 bytes. A 1.5 MiB entry must
        // show 1048576 then 524288, and a chunk that would pass the entry's size fails. A
        // zero-size entry has no chunks at all.
        while (plain < entry.size) {
            quint32 length = 0;
            in >> length;
            if (in.status() != QDataStream::Ok || length < 4 || length > max_chunk_bytes)
                return fail(QStringLiteral("paket bozuk (%1)").arg(entry.path));
            QByteArray prefix(4, Qt::Uninitialized);
            if (in.readRawData(prefix.data(), 4) != 4)
                return fail(QStringLiteral("paket eksik (%1)").arg(entry.path));
            const quint32 chunkPlain = plainSizeOf(prefix);
            if (chunkPlain == 0 || chunkPlain > chunk_size || plain + chunkPlain > entry.size)
                return fail(QStringLiteral("paket bozuk (%1)").arg(entry.path));
            // The target is compared with the file size first, because a QFile seek past the end
            // can succeed.
            if (m_file.pos() + (length - 4) > m_file.size() || !m_file.seek(m_file.pos() + (length - 4)))
                return fail(QStringLiteral("paket eksik (%1)").arg(entry.path));
            plain += chunkPlain;
        }

        // each path once, and no file where another entry needs a folder
        if (files.contains(entry.path) || folders.contains(entry.path))
            return fail(QStringLiteral("dosya iki kez ya da klasör yerine: ") + entry.path);
        files.insert(entry.path);
        // For a/b/c the prefixes a and a/b are recorded as folders, and a file already stored
        // under either name is refused; the reverse case, a file named like an earlier folder, is
        // caught by the folders check above.
        const QStringList parts = entry.path.split(QLatin1Char('/'));
        QString folder;
        for (qsizetype p = 0; p + 1 < parts.size(); ++p) {
            folder += (p ? QStringLiteral("/") : QString()) + parts.at(p);
            if (files.contains(folder))
                return fail(QStringLiteral("dosya iki kez ya da klasör yerine: ") + folder);
            folders.insert(folder);
        }
        m_totalSize += entry.size;
        m_entries.append(entry);
    }
    // atEnd proves the walk used up the file exactly.
    if (!m_file.atEnd())
        return fail(QStringLiteral("paketin sonunda fazladan veri var"));
    return true;
}

// Repeats open()'s chunk checks on the bytes read now; in addition, each chunk is uncompressed and
// its size compared with its prefix.
bool ReleaseArchive::extract(const ReleaseArchiveEntry& entry, const QString& target, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Read and write for the owner and read for group and others; an executable entry adds execute
    // for all three.
    QFileDevice::Permissions permissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (entry.executable)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile out(target);
    // NewOnly: never follows or replaces anything already there
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
        return fail(target + QStringLiteral(": ") + out.errorString());
    // From here on, each failure removes the partly written target; before the open nothing had
    // been created, so plain fail is enough.
    const auto abandon = [&out, &fail](const QString& reason) {
        out.remove();
        return fail(reason);
    };
    // Uses the archive file held open by open() and moves it to the entry's first chunk.
    if (!m_file.seek(entry.offset))
        return abandon(QStringLiteral("paket okunamadı"));
    QDataStream in(&m_file);
    qint64 written = 0;
    while (written < entry.size) {
        quint32 length = 0;
        in >> length;
        if (in.status() != QDataStream::Ok || length < 4 || length > max_chunk_bytes)
            return abandon(QStringLiteral("paket bozuk (%1)").arg(entry.path));
        QByteArray packed(length, Qt::Uninitialized);
        if (in.readRawData(packed.data(), static_cast<int>(length)) != static_cast<int>(length))
            return abandon(QStringLiteral("paket eksik (%1)").arg(entry.path));
        const quint32 expected = plainSizeOf(packed);
        if (expected == 0 || expected > chunk_size || written + expected > entry.size)
            return abandon(QStringLiteral("paket bozuk (%1)").arg(entry.path));
        const QByteArray plain = qUncompress(packed);
        // Comparing qUncompress's result with the prefix catches damaged data that unpacks to a
        // different length or not at all.
        if (plain.size() != qsizetype(expected))
            return abandon(QStringLiteral("paket bozuk (%1)").arg(entry.path));
        if (out.write(plain) != plain.size())
            return abandon(target + QStringLiteral(": ") + out.errorString());
        written += plain.size();
    }
    if (!out.flush()) // a full disk may show only here
        return abandon(target + QStringLiteral(": ") + out.errorString());
    out.close();
    // close() flushes again, so its error is checked too.
    if (out.error() != QFileDevice::NoError)
        return abandon(target + QStringLiteral(": ") + out.errorString());
    return true;
}
