/*
 * Installs a checked release archive in place of the program folder and finishes the update over
 * the program's next starts. install_release checks the archive against the signed manifest and
 * reads its index. It has dealerEntries list what the old folder holds beyond the release, checks
 * free space, unpacks the release and copies those entries into a hidden sibling folder. It then
 * gives that folder the old folder's access, swaps the two with swapFolders and writes an update
 * note. complete_update_at_start logs the finished update once, marking the note, and
 * complete_update_after_login deletes the kept old folder and the note. Progress lines go to the
 * update log through append_update_log.
 */
#include "update_installer.h"

#include "platform/ini_file.h"
#include "update/release_archive.h"
#include "update/update_log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The same section is written by install_release and read by readUpdateNote and
// complete_update_at_start.
const QString note_section = QStringLiteral("guncelleme");
// what the disk must keep free besides the new folder
constexpr qint64 spare_bytes = 1 << 20;

// Converts through UTF-16, so non-Latin names survive on every platform. fromPath's generic form
// uses '/', matching the archive's paths.
fs::path toPath(const QString& path)
{
    return fs::path(path.toStdU16String());
}

QString fromPath(const fs::path& path)
{
    return QString::fromStdU16String(path.generic_u16string());
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A file of the old folder that goes over into the new one.
struct CarriedEntry
{
    // Relative to the program folder, '/'-separated.
    QString relative;
    // Decides how install_release copies the entry. A Folder is created with the old folder's
    // attributes but none of its content, a Link is copied as a link, and a File is copied with
    // its bytes.
    enum class Kind
    {
        Folder,
        File,
        Link
    } kind
        = Kind::File;
    // its size when counted (the log grows by the update's own lines meanwhile)
    qint64 size = 0;
};

// The old folder's entries that are not the release's: the release's files and the folders
// they need are the release's; everything else (also below a folder the release does not
// have) is the dealer's. An entry where the release has a file, or a file where the release
// needs a folder, gives way to the release.
QList<CarriedEntry> dealerEntries(const QString& folder, const QSet<QString>& releaseFiles,
    const QSet<QString>& releaseFolders, qint64* bytes, QStringList* skipped, QString* error)
{
    QList<CarriedEntry> carried;
    *bytes = 0;
    std::error_code ec;
    const fs::path root = toPath(folder);
    // With directory_options::none, links to folders are not followed, so their targets are never
    // walked or carried.
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
    const fs::recursive_directory_iterator end;
    // the user's guide is the release's as a whole: pages of an older guide would outlive it
    const QString guide = QStringLiteral("yardim");
    const bool releaseHasGuide = releaseFolders.contains(guide);
    for (; !ec && it != end; it.increment(ec)) {
        const QString relative = fromPath(it->path().lexically_relative(root));
        // Example: if the release has yardim/index.html, an old yardim/eski.html is neither
        // carried nor logged.
        if (releaseHasGuide && relative.startsWith(guide + QLatin1Char('/')))
            continue;
        // ec is shared by all these calls; any error here ends the loop through its condition and
        // is reported below.
        const bool isLink = it->is_symlink(ec);
        const bool isFolder = !isLink && it->is_directory(ec);
        // The release writes a file at this path. When the old entry is a folder, recursion is
        // disabled so nothing below it is carried either.
        if (releaseFiles.contains(relative)) {
            if (!is_installation_file(relative))
                skipped->append(relative);
            if (isFolder)
                it.disable_recursion_pending();
            continue;
        }
        // A folder the release also needs is not carried, because unpacking makes it. Its contents
        // are still walked, so dealer files inside it are kept.
        if (isFolder) {
            if (!releaseFolders.contains(relative))
                carried.append({ relative, CarriedEntry::Kind::Folder });
            continue;
        }
        // A file or link standing where the release needs a folder is dropped and logged.
        if (releaseFolders.contains(relative)) {
            skipped->append(relative);
            continue;
        }
        if (isLink) {
            carried.append({ relative, CarriedEntry::Kind::Link });
        } else if (it->is_regular_file(ec)) {
            // The size at listing time. The log may grow before it is copied, so progress counts
            // slightly fewer bytes than are copied.
            const auto size = static_cast<qint64>(it->file_size(ec));
            carried.append({ relative, CarriedEntry::Kind::File, size });
            *bytes += size;
        } else {
            skipped->append(relative); // a device, a pipe...
        }
    }
    // The entries gathered so far are still returned; the caller checks *error first.
    if (ec)
        *error = QStringLiteral("program klasörü okunamadı: ") + QString::fromLocal8Bit(ec.message().c_str());
    return carried;
}

// Example: name "dervani" and version "2.2.4" give "dervani.eski-2.2.4", then
// "dervani.eski-2.2.4-2", "-3" and so on while the name is taken. The isSymLink test also catches
// a dangling link, which exists() reports as missing.
QString keptFolderName(const QString& parent, const QString& name, const QString& version)
{
    const QString base = name + QStringLiteral(".eski-") + version;
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(QDir(parent).filePath(candidate))
         || QFileInfo(QDir(parent).filePath(candidate)).isSymLink();
         ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

// Puts `fresh` in place of `current` and the old content at `kept`. In one step where the
// system can exchange two names, else in two with the first undone when the second fails.
// False with *error when nothing changed; *keptAt is where the old content ended up.
bool swapFolders(
    const QString& fresh, const QString& current, const QString& kept, QString* keptAt, QString* error)
{
    // encodeName gives the local 8-bit file name form the POSIX calls take.
    const QByteArray freshName = QFile::encodeName(fresh);
    const QByteArray currentName = QFile::encodeName(current);
    const QByteArray keptName = QFile::encodeName(kept);
#ifdef Q_OS_LINUX
    // RENAME_EXCHANGE swaps both names in one step, so the program folder's path never stands
    // empty.
    if (::renameat2(AT_FDCWD, freshName.constData(), AT_FDCWD, currentName.constData(), RENAME_EXCHANGE)
        == 0) {
        // the program folder is the new one; the old content is where the new one was
        *keptAt = ::rename(freshName.constData(), keptName.constData()) == 0 ? kept : fresh;
        return true;
    }
    // These errno values mean the system or filesystem cannot exchange names; only then are two
    // plain renames tried. Any other error fails without changes.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        *error = QStringLiteral("klasörler değiştirilemedi: ") + errnoText();
        return false;
    }
#endif
    // In the two-step path, nothing stands at the program folder's path between these two renames.
    if (::rename(currentName.constData(), keptName.constData()) != 0) {
        *error = QStringLiteral("program klasörü taşınamadı: ") + errnoText();
        return false;
    }
    if (::rename(freshName.constData(), currentName.constData()) != 0) {
        *error = QStringLiteral("yeni klasör yerine konamadı: ") + errnoText();
        ::rename(keptName.constData(), currentName.constData());
        return false;
    }
    *keptAt = kept;
    return true;
}

// Gives `fresh` the permissions and the owner of `current` (a temporary folder is made for its
// owner only). Returns what it kept, for the log; empty with *error when it could not.
QString copyFolderAccess(const QString& current, const QString& fresh, QString* error)
{
#ifdef Q_OS_UNIX
    struct stat old = {};
    struct stat made = {};
    const QByteArray currentName = QFile::encodeName(current);
    const QByteArray freshName = QFile::encodeName(fresh);
    if (::stat(currentName.constData(), &old) != 0 || ::stat(freshName.constData(), &made) != 0) {
        *error = QStringLiteral("klasör izinleri okunamadı: ") + errnoText();
        return {};
    }
    QString owner = QStringLiteral("sahibi %1:%2").arg(old.st_uid).arg(old.st_gid);
    // chown is attempted only when the owners differ, so a user who owns the old folder needs no
    // special rights.
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
        if (::chown(freshName.constData(), old.st_uid, old.st_gid) != 0) {
            // only the superuser gives a folder away; the owner's rights then stay with us
            owner = QStringLiteral("sahibi %1:%2 yapılamadı (%3), %4:%5 kaldı")
                        .arg(old.st_uid)
                        .arg(old.st_gid)
                        .arg(errnoText())
                        .arg(made.st_uid)
                        .arg(made.st_gid);
        }
    }
    // 07777 keeps the permission bits together with setuid, setgid and sticky, and drops the
    // file-type bits.
    const mode_t mode = old.st_mode & 07777;
    if (::chmod(freshName.constData(), mode) != 0) {
        *error = QStringLiteral("klasör izinleri verilemedi: ") + errnoText();
        return {};
    }
    // Example: mode 0755 prints as "755" in octal, padded to "0755".
    return QStringLiteral("klasör izinleri %1, %2")
        .arg(QString::number(mode, 8).rightJustified(4, QLatin1Char('0')), owner);
#else
    Q_UNUSED(current);
    Q_UNUSED(fresh);
    Q_UNUSED(error);
    // The new folder keeps the permissions it got when it was created.
    return QStringLiteral("klasör izinleri üst klasörden");
#endif
}

} // namespace

// Compared case-insensitively against the whole relative path, so only top-level files match;
// "alt/ayarlar.ini" is not one.
bool is_installation_file(const QString& relativePath)
{
    return relativePath.compare(QLatin1String("ayarlar.ini"), Qt::CaseInsensitive) == 0
        || relativePath.compare(QLatin1String("dervani.log"), Qt::CaseInsensitive) == 0
        || relativePath.compare(QLatin1String(kUpdateNoteFile), Qt::CaseInsensitive) == 0;
}

bool archive_matches_manifest(const QString& archivePath, const ReleaseManifest& manifest, QString* reason)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    // The size is checked before hashing, so an archive of the wrong size is never read through.
    if (file.size() != manifest.size) {
        if (reason)
            *reason = QStringLiteral("paketin boyutu %1 bayt, bildirilen %2 bayt")
                          .arg(file.size())
                          .arg(manifest.size);
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        if (reason)
            *reason = QStringLiteral("paket okunamadı");
        return false;
    }
    // toHex gives lower-case digits, the form the manifest keeps, so the compare is byte for byte.
    if (hash.result().toHex() != manifest.sha256) {
        if (reason)
            *reason = QStringLiteral("paketin SHA-256 özeti bildirilenle aynı değil");
        return false;
    }
    return true;
}

InstallResult install_release(const InstallRequest& request)
{
    InstallResult result;
    // Returns a copy of result, so flags set before the call, such as disk_full, go back with it.
    const auto fail = [&result](const QString& reason) {
        result.ok = false;
        result.reason = reason;
        return result;
    };
    // cleanPath removes a trailing '/', so "/opt/dervani/" still yields the name "dervani". A
    // linked program folder is refused, because the swap would rename the link rather than the
    // folder.
    const QFileInfo folderInfo(QDir::cleanPath(request.program_folder));
    const QString current = folderInfo.absoluteFilePath();
    const QString parent = folderInfo.absolutePath();
    const QString name = folderInfo.fileName();
    if (!folderInfo.isDir() || folderInfo.isSymLink() || name.isEmpty())
        return fail(QStringLiteral("program klasörü bulunamadı: ") + current);

    // 1. the archive is the one the signed manifest describes
    QString reason;
    if (!archive_matches_manifest(request.archive_path, request.manifest, &reason))
        return fail(reason);
    append_update_log(current,
        QStringLiteral("Paket denetlendi: %1, %2 bayt, SHA-256 %3 bildirimdekiyle aynı (sürüm %4)")
            .arg(request.manifest.file)
            .arg(request.manifest.size)
            .arg(QString::fromLatin1(request.manifest.sha256), request.manifest.version));

    // 2. its index: safe paths, the program file
    ReleaseArchive archive;
    if (!archive.open(request.archive_path))
        return fail(QStringLiteral("paket açılamadı: ") + archive.error());
    QList<ReleaseArchiveEntry> entries;
    QSet<QString> releaseFiles;
    QSet<QString> releaseFolders;
    qint64 releaseBytes = 0;
    bool programFound = false;
    // Installation files inside the archive are skipped, so the dealer's settings, log and note
    // stay as they are.
    for (const ReleaseArchiveEntry& e : archive.entries()) {
        if (is_installation_file(e.path))
            continue; // the dealer's copy stays
        entries.append(e);
        releaseFiles.insert(e.path);
        releaseBytes += e.size;
        // Every ancestor becomes a release folder: "yardim/img/a.png" adds "yardim" and
        // "yardim/img".
        const QStringList parts = e.path.split(QLatin1Char('/'));
        for (qsizetype i = 1; i < parts.size(); ++i)
            releaseFolders.insert(parts.mid(0, i).join(QLatin1Char('/')));
        // The program file must be among the entries and marked executable, or installing stops
        // here.
        if (e.path == request.program_file)
            programFound = e.executable;
    }
    if (!programFound)
        return fail(QStringLiteral("paket çalıştırılabilir %1 program dosyasını içermiyor")
                        .arg(request.program_file));

    // 3. the dealer's files and the room they all need
    qint64 dealerBytes = 0;
    QStringList skipped;
    QString error;
    const QList<CarriedEntry> carried
        = dealerEntries(current, releaseFiles, releaseFolders, &dealerBytes, &skipped, &error);
    if (!error.isEmpty())
        return fail(error);
    // Room for a full copy of the release and the dealer's files, plus 1 MiB spare. Example:
    // 50,000,000 + 2,000,000 + 1,048,576 bytes.
    const qint64 needed = releaseBytes + dealerBytes + spare_bytes;
    // request.free_space can replace the disk query. A negative answer is taken as unknown and
    // does not stop the install.
    const qint64 available
        = request.free_space ? request.free_space(parent) : QStorageInfo(parent).bytesAvailable();
    if (available >= 0 && available < needed) {
        result.disk_full = true;
        return fail(
            QStringLiteral("diskte yer yok: %1 bayt gerekli, %2 bayt boş").arg(needed).arg(available));
    }

    // 4. the new folder beside the old one (removed again on any failure before the swap)
    QTemporaryDir fresh(QDir(parent).filePath(QStringLiteral(".") + name + QStringLiteral("-yeni-XXXXXX")));
    if (!fresh.isValid())
        return fail(QStringLiteral("program klasörünün yanına yazılamıyor: ") + fresh.errorString());
    const QDir freshDir(fresh.path());
    qint64 done = 0;
    for (const ReleaseArchiveEntry& e : std::as_const(entries)) {
        const QString target = freshDir.filePath(e.path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(QStringLiteral("klasör oluşturulamadı: ") + QFileInfo(target).absolutePath());
        if (!archive.extract(e, target, &error))
            return fail(QStringLiteral("paket açılamadı: ") + error);
        // Progress counts declared entry sizes against a total that also includes the dealer's
        // bytes.
        done += e.size;
        if (request.progress)
            request.progress(done, releaseBytes + dealerBytes);
    }
    // said before the dealer's files (the log among them) go over into the new folder
    append_update_log(current,
        QStringLiteral("Paket yeni klasöre açıldı: %1 dosya, %2 bayt (%3)")
            .arg(entries.size())
            .arg(releaseBytes)
            .arg(fresh.path()));
    // Entries are in iteration order, so a folder comes before its contents. create_directories
    // makes any parent still missing.
    for (const CarriedEntry& c : carried) {
        const fs::path from = toPath(QDir(current).filePath(c.relative));
        const fs::path to = toPath(freshDir.filePath(c.relative));
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        if (!ec) {
            switch (c.kind) {
            case CarriedEntry::Kind::Folder:
                // Creates the folder with the old one's attributes; its content comes as separate
                // entries.
                fs::create_directory(to, from, ec);
                break;
            case CarriedEntry::Kind::Link:
                // Copies the link itself; its target text is not changed.
                fs::copy_symlink(from, to, ec);
                break;
            case CarriedEntry::Kind::File:
                // copy_options::none fails if the target exists. dealerEntries has left out every
                // path the release writes.
                fs::copy_file(from, to, fs::copy_options::none, ec);
                if (!ec) {
                    done += c.size;
                    if (request.progress)
                        request.progress(done, releaseBytes + dealerBytes);
                }
                break;
            }
        }
        if (ec)
            return fail(QStringLiteral("%1 yeni klasöre kopyalanamadı: %2")
                            .arg(c.relative, QString::fromLocal8Bit(ec.message().c_str())));
    }
    // Logged only after every carried entry has been copied.
    for (const QString& s : std::as_const(skipped))
        append_update_log(current, QStringLiteral("Yeni sürümün dosyası eskisinin yerine geçti: ") + s);

    // 5. the new folder as the old one was to its users: its permissions and owner
    const QString access = copyFolderAccess(current, fresh.path(), &error);
    if (access.isEmpty())
        return fail(error);

    // 6. the swap
    const QString kept = QDir(parent).filePath(keptFolderName(parent, name, request.own_version));
    // From the swap on, fresh.path() holds the old content, which must survive the end of `fresh`.
    // Auto-removal is turned back on only when nothing was swapped, so the unpacked copy goes.
    fresh.setAutoRemove(false);
    QString keptAt;
    if (!swapFolders(fresh.path(), current, kept, &keptAt, &error)) {
        fresh.setAutoRemove(true);
        return fail(error);
    }
    result.ok = true;
    result.kept_folder = keptAt;
    // current now names the new folder, so this line goes into the carried log.
    append_update_log(current,
        QStringLiteral("Bayinin %1 dosyası yeni klasöre taşındı; %2; klasörler değiştirildi, "
                       "Dervani %3 yerinde, önceki sürüm %4 burada: %5")
            .arg(carried.size())
            .arg(access, request.manifest.version, request.own_version, keptAt));

    // 7. the note for the new program's start
    IniFile note(QDir(current).filePath(QLatin1String(kUpdateNoteFile)));
    // Only the kept folder's name is stored. keptFolderOf later rebuilds the path beside the
    // program folder.
    const bool noted = note.writeString(note_section, QStringLiteral("onceki_surum"), request.own_version)
        && note.writeString(note_section, QStringLiteral("yeni_surum"), request.manifest.version)
        && note.writeString(note_section, QStringLiteral("eski_klasor"), QFileInfo(keptAt).fileName());
    // The update stands even without a note, but then no later start removes the old folder.
    if (!noted)
        append_update_log(
            current, QStringLiteral("Güncelleme notu yazılamadı; eski klasör elle silinmeli: ") + keptAt);
    return result;
}

namespace {

// Read back from the note's keys; started is true when "basladi" holds "E".
struct UpdateNote
{
    QString previous_version;
    QString release_version;
    QString kept_name;
    bool started = false;
};

std::optional<UpdateNote> readUpdateNote(const QString& notePath)
{
    // No note file means no update is waiting to be finished, and both completion steps return an
    // empty UpdateCompletion.
    if (!QFileInfo(notePath).isFile())
        return std::nullopt;
    const IniFile note(notePath);
    UpdateNote n;
    n.previous_version = note.readString(note_section, QStringLiteral("onceki_surum"), QString());
    n.release_version = note.readString(note_section, QStringLiteral("yeni_surum"), QString());
    n.kept_name = note.readString(note_section, QStringLiteral("eski_klasor"), QString());
    n.started = note.readString(note_section, QStringLiteral("basladi"), QString()) == QLatin1String("E");
    return n;
}

// The kept folder the note names, when it is one this program's update made beside it.
QString keptFolderOf(const QString& programFolder, const QString& keptName)
{
    const QFileInfo folderInfo(QDir::cleanPath(programFolder));
    const QString name = folderInfo.fileName();
    // Accepts only a bare name shaped like one this code makes: "<name>.eski-…" from
    // keptFolderName, or ".<name>-yeni-…" when the old content stayed under the temporary name.
    // Example: program "dervani" and note "dervani.eski-2.2.4" give "<parent>/dervani.eski-2.2.4".
    // "../x" gives empty, and nothing is removed.
    const bool ours = !keptName.contains(QLatin1Char('/')) && !keptName.contains(QLatin1Char('\\'))
        && (keptName.startsWith(name + QStringLiteral(".eski-"))
            || keptName.startsWith(QStringLiteral(".") + name + QStringLiteral("-yeni-")));
    return ours ? QDir(folderInfo.absolutePath()).filePath(keptName) : QString();
}

// What the note says of the update it was left by.
UpdateCompletion notedCompletion(const QString& programFolder, const UpdateNote& note)
{
    UpdateCompletion completion;
    completion.updated = true;
    completion.previous_version = note.previous_version;
    completion.release_version = note.release_version;
    completion.kept_folder = keptFolderOf(programFolder, note.kept_name);
    return completion;
}

} // namespace

UpdateCompletion complete_update_at_start(const QString& programFolder, const QString& ownVersion)
{
    const QString notePath = QDir(programFolder).filePath(QLatin1String(kUpdateNoteFile));
    const std::optional<UpdateNote> note = readUpdateNote(notePath);
    if (!note)
        return {};
    UpdateCompletion completion = notedCompletion(programFolder, *note);
    // The note marks the first start, so later starts return the same completion without logging
    // it again.
    if (note->started)
        return completion; // said at the first start already
    // The note is marked before the log line is written.
    IniFile(notePath).writeString(note_section, QStringLiteral("basladi"), QStringLiteral("E"));
    QString line = QStringLiteral("Güncelleme tamamlandı ... Dervani %1 çalışıyor (önceki sürüm %2)")
                       .arg(ownVersion, completion.previous_version);
    // Set when the running program reports another version than the manifest it was installed
    // from.
    if (completion.release_version != ownVersion)
        line += QStringLiteral("; yayımlanan sürüm %1 idi").arg(completion.release_version);
    if (!completion.kept_folder.isEmpty())
        line += QStringLiteral("; eski klasör ilk başarılı girişe kadar saklanıyor: ")
            + completion.kept_folder;
    append_update_log(programFolder, line);
    return completion;
}

UpdateCompletion complete_update_after_login(const QString& programFolder, const QString& ownVersion)
{
    const QString notePath = QDir(programFolder).filePath(QLatin1String(kUpdateNoteFile));
    const std::optional<UpdateNote> note = readUpdateNote(notePath);
    if (!note)
        return {};
    UpdateCompletion completion = notedCompletion(programFolder, *note);
    QString removed;
    if (!completion.kept_folder.isEmpty()) {
        const QFileInfo keptInfo(completion.kept_folder);
        // Removes the folder only when it is a real folder; a link there is left alone, so
        // remove_all never starts from a link.
        if (keptInfo.isDir() && !keptInfo.isSymLink()) {
            std::error_code ec;
            fs::remove_all(toPath(completion.kept_folder), ec);
            completion.kept_folder_removed = !ec;
            removed = ec ? QStringLiteral("; eski klasör silinemedi: ") + completion.kept_folder
                         : QStringLiteral("; eski klasör silindi: ") + completion.kept_folder;
        }
    }
    // The note goes whether or not the removal worked, so deletion is tried at one login only.
    QFile::remove(notePath);
    append_update_log(
        programFolder, QStringLiteral("Dervani %1 ile ilk başarılı giriş%2").arg(ownVersion, removed));
    return completion;
}
