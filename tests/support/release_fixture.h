#pragma once

#include "update/release_manifest.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Helpers for tests of releases and updates: files, folders as snapshots, archives written
// byte by byte (also the ones the publishing command never makes).
namespace release_fixture {

struct RawEntry
{
    QByteArray path;
    QByteArray content;
    quint8 flags = 0; // 1: executable
};

// An archive of the entries in the release archive's layout, each content one chunk.
QByteArray raw_archive(const QList<RawEntry>& entries);

// Writes a file (folders created), optionally executable; false on failure.
bool write_file(const QString& path, const QByteArray& content, bool executable = false);
QByteArray read_file(const QString& path);

// Every entry below a folder: relative path -> content for files ("x" marks an executable),
// "link:" + target for links, "folder" for folders.
QMap<QString, QByteArray> snapshot(const QString& folder);

// The manifest describing an archive file.
ReleaseManifest manifest_of(const QString& archivePath, const QString& version);

} // namespace release_fixture
