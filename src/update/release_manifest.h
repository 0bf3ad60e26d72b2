#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The update manifest of a published release, "/sirketler/dervani/guncelleme.inf" on the
// maker's configuration web server: an INI text (CR LF line ends) with one section
// "[Guncelleme]" and the keys
//
//   Surum   the release's program version: 1 to 6 decimal numbers joined by "." ("2.2.5.0")
//   Dosya   the release archive's file name, served beside the manifest
//   Boyut   the archive's size in bytes
//   SHA256  the SHA-256 digest of the archive, 64 hexadecimal digits
//
// The manifest is signed (release_signature.h); its signature is served beside it as
// "guncelleme.inf.sig". The archive is only ever trusted through the signed size and digest.
struct ReleaseManifest
{
    QString version;
    QString file;
    qint64 size = 0;
    // lower-case hexadecimal
    QByteArray sha256;

    // The manifest text as published (and signed).
    QByteArray text() const;

    // Reads a manifest; nullopt with the reason in *error when the section is missing, a key
    // is missing or given twice, or a value is out of form. Unknown keys and ';' comments are
    // ignored.
    static std::optional<ReleaseManifest> parse(const QByteArray& text, QString* error = nullptr);
};

// The largest archive a manifest may announce (4 GiB).
inline constexpr qint64 kMaxReleaseSize = qint64(4) << 30;

// Whether the text is a version of the manifest's form.
bool is_valid_version(const QString& version);
// Compares two valid versions number by number ("2.2.10" is newer than "2.2.9"; a missing
// number counts as 0): negative, zero or positive as a is older, the same or newer than b.
int compare_versions(const QString& a, const QString& b);
// Whether the text is a plain file name an archive may have: letters, digits, '.', '_' and
// '-', not starting with '.', at most 128 characters.
bool is_plain_release_file_name(const QString& name);

// Addresses on the configuration web server (its base address as in [kurulum]).
namespace release_paths {
inline const QString folder = QStringLiteral("/sirketler/dervani/");
inline const QString manifest = QStringLiteral("/sirketler/dervani/guncelleme.inf");
inline const QString signature = QStringLiteral("/sirketler/dervani/guncelleme.inf.sig");
// The files of a release folder made by the publishing command.
inline const QString manifest_file = QStringLiteral("guncelleme.inf");
inline const QString signature_file = QStringLiteral("guncelleme.inf.sig");
} // namespace release_paths

QString release_manifest_url(const QString& configServer);
QString release_signature_url(const QString& configServer);
QString release_archive_url(const QString& configServer, const QString& fileName);
