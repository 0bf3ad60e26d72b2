/*
 * Handles the update manifest, an INI-like text with one [Guncelleme] section holding Surum,
 * Dosya, Boyut and SHA256. text() writes that form with CRLF line ends, and parse() reads it back,
 * refusing duplicates and checking the form of each value. Versions are dotted numbers compared
 * part by part. The URL helpers join the configured server with the fixed release paths.
 */
#include "release_manifest.h"

#include "data/http_client.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace {

// Compared with lower-cased section names, so [Guncelleme] and [GUNCELLEME] both match.
const QString section = QStringLiteral("guncelleme");

} // namespace

bool is_valid_version(const QString& version)
{
    // One to six dot-separated parts of one to nine digits each: 1.2.10 passes, while 1..2, v1 and
    // a trailing dot do not.
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,5}$"));
    return form.match(version).hasMatch();
}

// Compares numerically part by part, a missing part counting as 0: 1.2 equals 1.2.0, and 1.10 is
// above 1.9 because 10 > 9. It returns -1, 0 or 1.
int compare_versions(const QString& a, const QString& b)
{
    const QStringList x = a.split(QLatin1Char('.'));
    const QStringList y = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const qint64 p = i < x.size() ? x.at(i).toLongLong() : 0;
        const qint64 q = i < y.size() ? y.at(i).toLongLong() : 0;
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

bool is_plain_release_file_name(const QString& name)
{
    // Begins with a letter, digit, '_' or '-' (never '.'), then up to 127 more of those or dots,
    // so there is no slash, no leading dot and at most 128 characters.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}$"));
    return form.match(name).hasMatch();
}

// Writes the section and the four keys with CRLF line ends, in the form parse() accepts back.
QByteArray ReleaseManifest::text() const
{
    QByteArray out;
    out += "[Guncelleme]\r\n";
    out += "Surum=" + version.toUtf8() + "\r\n";
    out += "Dosya=" + file.toUtf8() + "\r\n";
    out += "Boyut=" + QByteArray::number(size) + "\r\n";
    out += "SHA256=" + sha256 + "\r\n";
    return out;
}

std::optional<ReleaseManifest> ReleaseManifest::parse(const QByteArray& text, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<ReleaseManifest> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QString whole = QString::fromUtf8(text);
    bool inSection = false;
    bool sawSection = false;
    QHash<QString, QString> values;
    // Splits on LF with an optional CR, so both line-end styles parse; each line is trimmed, and
    // blank lines and ';' comments are skipped.
    for (QString line : whole.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed().toLower();
            // A second [Guncelleme] is refused, while lines under any other section are passed
            // over.
            if (name == section && sawSection)
                return fail(QStringLiteral("[Guncelleme] bölümü iki kez var"));
            inSection = name == section;
            sawSection = sawSection || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without '=', or with nothing before it, is skipped rather than refused.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        // Keys are compared lower-cased, so Surum and SURUM count as the same key twice; the
        // message shows the key as written.
        if (values.contains(key))
            return fail(QStringLiteral("%1 anahtarı iki kez var").arg(line.left(eq).trimmed()));
        values.insert(key, line.mid(eq + 1).trimmed());
    }
    if (!sawSection)
        return fail(QStringLiteral("[Guncelleme] bölümü yok"));
    for (const char* key : { "surum", "dosya", "boyut", "sha256" }) {
        if (!values.contains(QLatin1String(key)))
            return fail(QStringLiteral("%1 anahtarı yok").arg(QLatin1String(key)));
    }
    ReleaseManifest m;
    m.version = values.value(QStringLiteral("surum"));
    if (!is_valid_version(m.version))
        return fail(QStringLiteral("geçersiz sürüm: ") + m.version);
    m.file = values.value(QStringLiteral("dosya"));
    if (!is_plain_release_file_name(m.file))
        return fail(QStringLiteral("geçersiz dosya adı: ") + m.file);
    // Twelve digits at most keep toLongLong from overflowing, and the bound check then limits the
    // value to kMaxReleaseSize; 0 passes the pattern but fails there.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    const QString size = values.value(QStringLiteral("boyut"));
    if (!digits.match(size).hasMatch())
        return fail(QStringLiteral("geçersiz boyut: ") + size);
    m.size = size.toLongLong();
    if (m.size <= 0 || m.size > kMaxReleaseSize)
        return fail(QStringLiteral("boyut sınırların dışında: ") + size);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    const QString digest = values.value(QStringLiteral("sha256"));
    if (!hex.match(digest).hasMatch())
        return fail(QStringLiteral("geçersiz SHA-256 özeti"));
    // Kept in lower case, whatever case the manifest used.
    m.sha256 = digest.toLower().toLatin1();
    return m;
}

QString release_manifest_url(const QString& configServer)
{
    return http_url(configServer, release_paths::manifest);
}

QString release_signature_url(const QString& configServer)
{
    return http_url(configServer, release_paths::signature);
}

// The file name is appended to the release folder path as given, without any escaping here.
QString release_archive_url(const QString& configServer, const QString& fileName)
{
    return http_url(configServer, release_paths::folder + fileName);
}
