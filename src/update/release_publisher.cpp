/*
 * Builds a release folder from a program folder. release_files walks the folder and lists the
 * regular files to ship. publish_release first checks the version, the output location and the
 * key, and only then writes anything. It writes the archive through write_release_archive, reads
 * it back to fill the manifest's size and SHA-256, signs the manifest text, and saves the
 * signature and then the manifest. Each step stops at the first failure and puts the reason in
 * *error; an archive already written stays when a later step fails.
 */
#include "release_publisher.h"

#include "update/release_archive.h"
#include "update/release_signature.h"
#include "update/update_installer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Sets *error only when the caller passed one. It returns false so a caller can fail in one line
// with `return failWith(...)`.
bool failWith(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool saveFile(const QString& path, const QByteArray& content, QString* error)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit(). A short write or
    // a failed commit leaves any earlier file at `path` untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return failWith(error, path + QStringLiteral(": ") + file.errorString());
    return true;
}

} // namespace

std::optional<QStringList> release_files(const QString& programFolder, QString* error)
{
    const QDir root(programFolder);
    if (!root.exists()) {
        failWith(error, QStringLiteral("program klasörü yok: ") + programFolder);
        return std::nullopt;
    }
    QStringList files;
    // Hidden and System entries are included, so a hidden file or link is checked like any other.
    // Subdirectories walks the whole tree.
    QDirIterator it(root.absolutePath(),
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // QDir::relativeFilePath gives '/'-separated paths such as "yardim/index.html", the form
        // is_installation_file compares against.
        const QString relative = root.relativeFilePath(info.absoluteFilePath());
        // A link anywhere, to a file or to a folder, refuses the whole folder; it is neither
        // followed nor skipped.
        if (info.isSymLink()) {
            failWith(error, QStringLiteral("bağlantılar yayımlanmaz: ") + relative);
            return std::nullopt;
        }
        if (info.isDir())
            continue;
        if (!info.isFile()) {
            failWith(error, QStringLiteral("düz bir dosya değil: ") + relative);
            return std::nullopt;
        }
        // Only the top-level settings file, log and update note are left out, because
        // is_installation_file compares whole relative paths.
        if (!is_installation_file(relative))
            files.append(relative);
    }
    // Sorting makes the list's order independent of the order in which the directory is listed.
    files.sort();
    return files;
}

std::optional<ReleaseManifest> publish_release(const QString& programFolder, const QString& version,
    const QByteArray& privatePem, const QString& outputFolder, QString* error)
{
    if (!is_valid_version(version)) {
        failWith(error, QStringLiteral("sürüm sayılarla yazılır (2.2.5.0): ") + version);
        return std::nullopt;
    }
    const QString program = QDir(programFolder).absolutePath();
    const QString output = QDir(outputFolder).absolutePath();
    // Example: for program /opt/dervani, the output /opt/dervani/yayin is refused.
    // /opt/dervani-yayin passes, because the prefix test includes the '/'.
    if (output == program || output.startsWith(program + QLatin1Char('/'))) {
        failWith(error, QStringLiteral("yayın klasörü program klasörünün içinde olamaz"));
        return std::nullopt;
    }
    QString reason;
    // The private key is read before any file is written, so a bad key leaves the output folder
    // untouched.
    if (release_public_key_of(privatePem, &reason).isEmpty()) {
        failWith(error, reason);
        return std::nullopt;
    }
    const std::optional<QStringList> files = release_files(program, error);
    if (!files)
        return std::nullopt;
    if (files->isEmpty()) {
        failWith(error, QStringLiteral("program klasöründe dosya yok"));
        return std::nullopt;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(output)) {
        failWith(error, QStringLiteral("yayın klasörü oluşturulamadı: ") + output);
        return std::nullopt;
    }

    ReleaseManifest manifest;
    manifest.version = version;
    manifest.file = QStringLiteral("dervani-%1.paket").arg(version);
    const QString archivePath = QDir(output).filePath(manifest.file);
    if (!write_release_archive(program, *files, archivePath, error))
        return std::nullopt;
    // The archive is hashed as it lies on disk after writing, so the size and digest describe the
    // bytes the server will serve.
    QFile archive(archivePath);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!archive.open(QIODevice::ReadOnly) || !hash.addData(&archive)) {
        failWith(error, archivePath + QStringLiteral(": okunamadı"));
        return std::nullopt;
    }
    manifest.size = archive.size();
    manifest.sha256 = hash.result().toHex();

    const QByteArray text = manifest.text();
    // sign_release returns an empty array on failure and has already set *error.
    const QByteArray signature = sign_release(text, privatePem, error);
    if (signature.isEmpty())
        return std::nullopt;
    // the signature first: a client that meets the new manifest with the old signature refuses
    if (!saveFile(QDir(output).filePath(release_paths::signature_file), signature + '\n', error)
        || !saveFile(QDir(output).filePath(release_paths::manifest_file), text, error))
        return std::nullopt;
    return manifest;
}
