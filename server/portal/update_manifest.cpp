/*
 * Produces the update manifest text. forContent and forFile fill the fields from bytes in memory
 * or from a file read through QFile, recording its size and its lower-case hexadecimal SHA-256.
 * text() writes the fields as CR LF key lines. A default-constructed manifest stays invalid, and
 * that is what forFile returns when the file cannot be opened or read.
 */
#include "update_manifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

const QString release_notes_resource = QStringLiteral(":/portal/neler_yeni.txt");

} // namespace

UpdateManifest UpdateManifest::forContent(const QString& version, const QString& fileName, const QByteArray& content)
{
    UpdateManifest m;
    m.m_valid = true;
    m.m_version = version;
    m.m_fileName = fileName;
    m.m_size = content.size();
    m.m_sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    return m;
}

UpdateManifest UpdateManifest::forFile(const QString& version, const QString& path)
{
    // An empty path falls back to the release notes bundled as a Qt resource, whose file name then
    // becomes Dosya.
    const QString source = path.isEmpty() ? release_notes_resource : path;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file from the device in chunks rather than loading it whole; a read error
    // yields the invalid manifest.
    if (!hash.addData(&file))
        return {};
    UpdateManifest m;
    m.m_valid = true;
    m.m_version = version;
    m.m_fileName = QFileInfo(source).fileName();
    m.m_size = file.size();
    m.m_sha256 = hash.result().toHex();
    return m;
}

QString UpdateManifest::text() const
{
    const QString crlf = QStringLiteral("\r\n");
    // text() does not consult isValid, so an invalid manifest still prints, with empty values and
    // a size of 0.
    return QStringLiteral("; Dervani program güncelleme bildirimi") + crlf + QStringLiteral("[Guncelleme]") + crlf
        + QStringLiteral("Surum=") + m_version + crlf + QStringLiteral("Dosya=") + m_fileName + crlf
        + QStringLiteral("Boyut=") + QString::number(m_size) + crlf + QStringLiteral("SHA256=")
        + QString::fromLatin1(m_sha256) + crlf;
}
