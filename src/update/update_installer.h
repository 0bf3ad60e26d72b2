#pragma once

#include "update/release_manifest.h"

#include <QString>
#include <functional>

// Installing a downloaded release in place of the program folder, and finishing the update
// when the new program starts.
//
// The release is unpacked into a new folder beside the program folder; the dealer's own
// files (the settings file "ayarlar.ini", the log, anything else that is not part of the
// release) are copied over; then the two folders swap in one step. The old folder is kept
// beside it, named "<folder>.eski-<old version>", until the new program has passed a login. The
// new folder takes the permissions and the owner of the old one. Until the swap nothing in the
// program folder changes, so every failure leaves the program as it was. Every step goes to the
// update log.

// Files of the program folder that belong to the installation, never to a release: the
// settings file, the update log and the update's note to the new program. A release that
// carries one of them does not replace the dealer's.
bool is_installation_file(const QString& relativePath);

// The note the update leaves in the new program folder for the new program's start.
inline constexpr auto kUpdateNoteFile = "guncelleme.durum";

// Whether the archive file has the manifest's size and SHA-256 digest; *reason says why not.
bool archive_matches_manifest(
    const QString& archivePath, const ReleaseManifest& manifest, QString* reason = nullptr);

struct InstallRequest
{
    // the program folder to replace
    QString program_folder;
    // the program file's name in it ("dervani"): the release must carry it, executable
    QString program_file;
    // the running program's version (names the kept folder)
    QString own_version;
    ReleaseManifest manifest;
    // the downloaded archive
    QString archive_path;
    // free bytes on the disk of a path; empty: the disk's own figure
    std::function<qint64(const QString& path)> free_space;
    // unpacking progress in bytes
    std::function<void(qint64 done, qint64 total)> progress;
};

struct InstallResult
{
    bool ok = false;
    // why not (for the log)
    QString reason;
    // not enough room on the disk
    bool disk_full = false;
    // the old program folder, kept beside the new one
    QString kept_folder;
};

InstallResult install_release(const InstallRequest& request);

// What the start of a program found of an update that installed it.
struct UpdateCompletion
{
    bool updated = false;
    QString previous_version;
    QString release_version;
    // the old program folder the update kept beside this one (empty when the note names none
    // of this program's own)
    QString kept_folder;
    bool kept_folder_removed = false;
};

// Called early at every start (after the single-instance lock): when the update's note is in
// the program folder, the program has been installed by an update. The first such start
// writes the new version to the update log; the old folder stays until the new version has
// passed a login (a version that cannot log in can still be given up by hand, see the
// README). Does nothing without a note.
UpdateCompletion complete_update_at_start(const QString& programFolder, const QString& ownVersion);

// Called after a successful login: the new version works, so the old folder named in the
// update's note is removed (only a folder of this program's update beside it), the note
// deleted and both written to the update log. Does nothing without a note.
UpdateCompletion complete_update_after_login(const QString& programFolder, const QString& ownVersion);
