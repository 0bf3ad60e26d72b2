#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// A release archive ("dervani-<version>.paket"): the files of a program folder in one file,
// each compressed on its own, so that unpacking needs nothing but the program itself. Only
// regular files are stored (no links, no devices); a path is relative, '/'-separated and
// never leaves the folder it is unpacked into.
//
// Layout (numbers big-endian):
//   "DRVPAKET", quint32 format (1), quint32 number of entries
//   per entry: quint16 path length, the path (UTF-8), quint8 flags (1: executable),
//     quint64 size, then the content as chunks (quint32 length, then that many bytes of
//     qCompress data, which begin with the chunk's plain size), at most 1 MiB plain each,
//     until the chunks' plain sizes add up to the size
//   nothing after the last entry
struct ReleaseArchiveEntry
{
    QString path;
    qint64 size = 0;
    bool executable = false;
    // where the entry's first chunk starts
    qint64 offset = 0;
};

// Why an entry path may not be unpacked ("../x", "/etc/x", "a//b", "C:x", "a\\b"...); empty
// when it is a plain relative path inside the folder.
QString unsafe_archive_path_reason(const QString& path);

// Writes the files (paths relative to `folder`, '/'-separated) into a new archive; the
// executable bit of each file is kept. False with *error on failure (no archive is left).
bool write_release_archive(
    const QString& folder, const QStringList& files, const QString& archivePath, QString* error = nullptr);

// Reading an archive: open() checks the whole index before anything is unpacked.
class ReleaseArchive final
{
public:
    // Reads the index: the form, every size, and that each path is safe and given once (and
    // no file stands where another entry needs a folder). False with error() on the first fault.
    bool open(const QString& path);

    const QList<ReleaseArchiveEntry>& entries() const { return m_entries; }
    // the sum of the entries' sizes
    qint64 totalSize() const { return m_totalSize; }
    const QString& error() const { return m_error; }

    // Writes an entry's content into `target`, a file that must not exist yet (created with
    // owner read/write, plus execute for an executable entry). False with *error; a partly
    // written file is removed.
    bool extract(const ReleaseArchiveEntry& entry, const QString& target, QString* error = nullptr);

    static constexpr qint64 chunk_size = 1 << 20;

private:
    bool fail(const QString& reason);

    QFile m_file;
    QList<ReleaseArchiveEntry> m_entries;
    qint64 m_totalSize = 0;
    QString m_error;
};
