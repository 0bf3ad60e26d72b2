#pragma once

#include "update/release_manifest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Publishing a release from a built program folder (the command dervani-release): the
// archive "dervani-<version>.paket" of the folder's files, the manifest describing it and the
// manifest's signature, written into a release folder that the configuration web server
// serves as it is.

// The files of a program folder that make a release, relative and sorted: every regular file
// except the installation's own (the settings file, the log, the update's note). nullopt with
// *error when the folder holds a link or anything else that is not a file or a folder.
std::optional<QStringList> release_files(const QString& programFolder, QString* error = nullptr);

// Writes the archive, the manifest and its signature (under the PEM private key) into
// `outputFolder` (created when missing; not inside the program folder). The manifest and the
// signature are replaced last, so a server never offers a manifest without its archive.
// Returns the manifest; nullopt with *error on failure.
std::optional<ReleaseManifest> publish_release(const QString& programFolder, const QString& version,
    const QByteArray& privatePem, const QString& outputFolder, QString* error = nullptr);
