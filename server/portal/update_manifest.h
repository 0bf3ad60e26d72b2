#pragma once

#include <QByteArray>
#include <QString>

// The update manifest the client's update wizard reads ("/sirketler/dervani/guncelleme.inf"):
// an INI text (CR LF line ends) with one section "[Guncelleme]" and the keys
//
//   Surum   the version of the published program ("2.2.4.1")
//   Dosya   the published file's name
//   Boyut   its size in bytes
//   SHA256  the SHA-256 digest of its content, 64 lower-case hexadecimal digits
//
// The portal publishes the manifest only; the file it describes is not served.
class UpdateManifest final
{
public:
    static inline const QString current_version = QStringLiteral("2.2.4.1");

    // The manifest of a file with that name and content.
    static UpdateManifest forContent(const QString& version, const QString& fileName, const QByteArray& content);
    // The manifest of a file on disk, or of the built-in release notes when path is empty.
    // An invalid manifest (isValid() false) when the file cannot be read.
    static UpdateManifest forFile(const QString& version, const QString& path);

    bool isValid() const { return m_valid; }
    const QString& version() const { return m_version; }
    const QString& fileName() const { return m_fileName; }
    qint64 size() const { return m_size; }
    const QByteArray& sha256() const { return m_sha256; }

    QString text() const;

private:
    bool m_valid = false;
    QString m_version;
    QString m_fileName;
    qint64 m_size = 0;
    QByteArray m_sha256;
};
