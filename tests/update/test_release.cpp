#include "data/deployment_settings.h"
#include "release_fixture.h"
#include "update/release_archive.h"
#include "update/release_manifest.h"
#include "update/release_publisher.h"
#include "update/release_signature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

using release_fixture::RawEntry;

QByteArray rawArchive(const QList<RawEntry>& entries)
{
    return release_fixture::raw_archive(entries);
}

bool writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    return release_fixture::write_file(path, content, executable);
}

QByteArray readFile(const QString& path)
{
    return release_fixture::read_file(path);
}

const QByteArray valid_manifest
    = "; yayın\r\n[Guncelleme]\r\nSurum=2.2.5.0\r\nDosya=dervani-2.2.5.0.paket\r\n"
      "Boyut=1234\r\nSHA256="
    + QByteArray(64, 'a') + "\r\n";

} // namespace

// The release's own parts: the manifest, its signature, the archive, and the publishing of a
// program folder.
class TestRelease final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void manifestIsRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("reason");
        const QByteArray digest = QByteArray(64, 'a');
        QTest::newRow("as published") << valid_manifest << true << QString();
        QTest::newRow("LF line ends, any letter case, another key") << QByteArray(
            "[guncelleme]\nsurum = 3\nDOSYA=a.paket\nboyut=1\nNotlar=x\nsha256=" + digest.toUpper() + "\n")
                                                                    << true << QString();
        QTest::newRow("no section") << QByteArray("Surum=2.2.5.0\r\n") << false
                                    << QStringLiteral("bölümü yok");
        QTest::newRow("keys in another section")
            << QByteArray("[Baska]\nSurum=2\nDosya=a\nBoyut=1\nSHA256=" + digest + "\n") << false
            << QStringLiteral("bölümü yok");
        QTest::newRow("key missing") << QByteArray("[Guncelleme]\nSurum=2\nDosya=a\nBoyut=1\n") << false
                                     << QStringLiteral("sha256 anahtarı yok");
        QTest::newRow("key twice") << QByteArray(
            "[Guncelleme]\nSurum=2\nSurum=3\nDosya=a\nBoyut=1\nSHA256=" + digest + "\n")
                                   << false << QStringLiteral("iki kez");
        QTest::newRow("section twice")
            << QByteArray("[Guncelleme]\nSurum=2\n[Guncelleme]\nDosya=a\nBoyut=1\nSHA256=" + digest + "\n")
            << false << QStringLiteral("iki kez");
        QTest::newRow("version with letters")
            << QByteArray(valid_manifest).replace("2.2.5.0", "2.2.5b") << false << QStringLiteral("sürüm");
        QTest::newRow("file with a path")
            << QByteArray(valid_manifest).replace("Dosya=dervani", "Dosya=../dervani") << false
            << QStringLiteral("dosya adı");
        QTest::newRow("hidden file") << QByteArray(valid_manifest).replace("Dosya=dervani", "Dosya=.dervani")
                                     << false << QStringLiteral("dosya adı");
        QTest::newRow("size zero") << QByteArray(valid_manifest).replace("Boyut=1234", "Boyut=0") << false
                                   << QStringLiteral("boyut");
        QTest::newRow("size negative") << QByteArray(valid_manifest).replace("Boyut=1234", "Boyut=-5")
                                       << false << QStringLiteral("boyut");
        QTest::newRow("size not a number") << QByteArray(valid_manifest).replace("Boyut=1234", "Boyut=12k")
                                           << false << QStringLiteral("boyut");
        QTest::newRow("size beyond the limit")
            << QByteArray(valid_manifest).replace("Boyut=1234", "Boyut=999999999999") << false
            << QStringLiteral("boyut");
        QTest::newRow("digest short")
            << QByteArray(valid_manifest).replace(QByteArray(64, 'a'), QByteArray(63, 'a')) << false
            << QStringLiteral("SHA-256");
        QTest::newRow("digest not hex")
            << QByteArray(valid_manifest).replace(QByteArray(64, 'a'), QByteArray(64, 'g')) << false
            << QStringLiteral("SHA-256");
    }

    void manifestIsRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(QString, reason);
        QString error;
        const std::optional<ReleaseManifest> m = ReleaseManifest::parse(text, &error);
        QCOMPARE(m.has_value(), valid);
        if (!valid) {
            QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
            return;
        }
        QCOMPARE(m->sha256, QByteArray(64, 'a'));
        // what is written reads back as the same manifest
        const std::optional<ReleaseManifest> again = ReleaseManifest::parse(m->text());
        QVERIFY(again);
        QCOMPARE(again->text(), m->text());
    }

    void manifestAsPublished()
    {
        const std::optional<ReleaseManifest> m = ReleaseManifest::parse(valid_manifest);
        QVERIFY(m);
        QCOMPARE(m->version, QStringLiteral("2.2.5.0"));
        QCOMPARE(m->file, QStringLiteral("dervani-2.2.5.0.paket"));
        QCOMPARE(m->size, 1234);
        QCOMPARE(m->text(),
            QByteArray("[Guncelleme]\r\nSurum=2.2.5.0\r\nDosya=dervani-2.2.5.0.paket\r\nBoyut=1234\r\n"
                       "SHA256="
                + QByteArray(64, 'a') + "\r\n"));
        QCOMPARE(release_archive_url(QStringLiteral("http://127.0.0.1:8080/"), m->file),
            QStringLiteral("http://127.0.0.1:8080/sirketler/dervani/dervani-2.2.5.0.paket"));
    }

    void versionsCompareNumberByNumber_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("newer last number") << "2.2.5.0"
                                           << "2.2.4.1" << 1;
        QTest::newRow("numbers, not text") << "2.2.10"
                                           << "2.2.9" << 1;
        QTest::newRow("missing numbers are 0") << "2.2"
                                               << "2.2.0.0" << 0;
        QTest::newRow("older") << "1.0"
                               << "1.0.1" << -1;
        QTest::newRow("first number wins") << "3"
                                           << "2.9.9.9" << 1;
        QTest::newRow("leading zeros") << "2.02"
                                       << "2.2" << 0;
    }

    void versionsCompareNumberByNumber()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QVERIFY(is_valid_version(a) && is_valid_version(b));
        QCOMPARE(compare_versions(a, b), order);
        QCOMPARE(compare_versions(b, a), -order);
    }

    void signatureBindsManifestAndKey()
    {
        const ReleaseKeyPair pair = generate_release_key();
        const ReleaseKeyPair other = generate_release_key();
        QVERIFY(!pair.private_pem.isEmpty());
        QCOMPARE(release_public_key_of(pair.private_pem), pair.public_key);
        const QByteArray key = decode_release_public_key(pair.public_key);
        QCOMPARE(key.size(), 32);

        const QByteArray signature = sign_release(valid_manifest, pair.private_pem);
        QVERIFY(verify_release_signature(valid_manifest, signature, key));
        QVERIFY(verify_release_signature(valid_manifest, signature + "\n", key));

        QString error;
        QByteArray changed = valid_manifest;
        changed.replace("2.2.5.0", "2.2.6.0");
        QVERIFY(!verify_release_signature(changed, signature, key, &error));
        QVERIFY(error.contains(QStringLiteral("doğrulanmadı")));
        QVERIFY(!verify_release_signature(
            valid_manifest, signature, decode_release_public_key(other.public_key)));
        QVERIFY(
            !verify_release_signature(valid_manifest, sign_release(valid_manifest, other.private_pem), key));
        QVERIFY(!verify_release_signature(valid_manifest, QByteArray(), key, &error));
        QVERIFY(error.contains(QStringLiteral("biçimi")));
        QVERIFY(!verify_release_signature(valid_manifest, "bu bir imza değil", key));
        QVERIFY(!verify_release_signature(valid_manifest, signature.left(40), key));
        QVERIFY(!verify_release_signature(valid_manifest, signature, QByteArray(), &error));
        QVERIFY(error.contains(QStringLiteral("anahtar")));
        // not an Ed25519 private key
        QVERIFY(sign_release(valid_manifest, "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n")
                    .isEmpty());
    }

    void trustedKeyIsBuiltInUnlessTheDeploymentNamesOne()
    {
        DeploymentSettings settings;
        QCOMPARE(trusted_release_key(settings), decode_release_public_key(builtin_release_public_key()));
        QCOMPARE(trusted_release_key(settings).size(), 32);
        const ReleaseKeyPair pair = generate_release_key();
        settings.release_public_key = QStringLiteral(" ") + pair.public_key + QStringLiteral(" ");
        QCOMPARE(trusted_release_key(settings), decode_release_public_key(pair.public_key));
        // a named key that is no key trusts nothing, never the built-in one
        settings.release_public_key = QStringLiteral("AAAA");
        QVERIFY(trusted_release_key(settings).isEmpty());

        // read from the settings file
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("ayarlar.ini")),
            "[kurulum]\r\nguncelleme_anahtari=" + pair.public_key.toLatin1() + "\r\n"));
        QCOMPARE(read_deployment_settings(m_dir.path()).release_public_key, pair.public_key);
    }

    void archiveKeepsFilesAndTheirExecutableBit()
    {
        const QString source = m_dir.filePath(QStringLiteral("kaynak"));
        QByteArray big(ReleaseArchive::chunk_size * 2 + 12345, Qt::Uninitialized);
        for (qsizetype i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>(QRandomGenerator::global()->generate() & 0xff);
        QVERIFY(writeFile(source + QStringLiteral("/dervani"), "program", true));
        QVERIFY(writeFile(source + QStringLiteral("/lib/büyük.so"), big));
        QVERIFY(writeFile(source + QStringLiteral("/media/boş.wav"), QByteArray()));
        const QStringList files { QStringLiteral("dervani"), QStringLiteral("lib/büyük.so"),
            QStringLiteral("media/boş.wav") };
        const QString path = m_dir.filePath(QStringLiteral("a.paket"));
        QString error;
        QVERIFY2(write_release_archive(source, files, path, &error), qPrintable(error));

        ReleaseArchive archive;
        QVERIFY2(archive.open(path), qPrintable(archive.error()));
        QCOMPARE(archive.entries().size(), 3);
        QCOMPARE(archive.totalSize(), big.size() + 7);
        const QString target = m_dir.filePath(QStringLiteral("hedef"));
        QVERIFY(QDir().mkpath(target + QStringLiteral("/x")));
        for (const ReleaseArchiveEntry& e : archive.entries()) {
            const QString out
                = target + QStringLiteral("/x/") + QString::number(&e - archive.entries().data());
            QVERIFY2(archive.extract(e, out, &error), qPrintable(error));
            QCOMPARE(readFile(out), readFile(source + QLatin1Char('/') + e.path));
            QCOMPARE(QFileInfo(out).isExecutable(), e.path == QLatin1String("dervani"));
            // nothing already there is ever written over
            QVERIFY(!archive.extract(e, out, &error));
        }
    }

    void unsafePathsAreNamed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "dervani" << true;
        QTest::newRow("in a folder") << "media/ses.wav" << true;
        QTest::newRow("dots inside a name") << "lib/a..b" << true;
        QTest::newRow("parent") << "../dervani" << false;
        QTest::newRow("parent inside") << "media/../../x" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        QTest::newRow("drive") << "C:x" << false;
        QTest::newRow("empty part") << "a//b" << false;
        QTest::newRow("trailing slash") << "a/" << false;
        QTest::newRow("dot") << "./a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("line break") << "a\nb" << false;
    }

    void unsafePathsAreNamed()
    {
        QFETCH(QString, path);
        QFETCH(bool, safe);
        QCOMPARE(unsafe_archive_path_reason(path).isEmpty(), safe);
    }

    // Archives the writer never makes are refused as a whole before anything is unpacked.
    void faultyArchivesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QByteArray good = rawArchive({ { "dervani", "program", 1 } });
        QTest::newRow("parent path") << rawArchive({ { "dervani", "p", 1 }, { "../kacak", "x" } })
                                     << QStringLiteral("güvensiz");
        QTest::newRow("absolute path") << rawArchive({ { "/tmp/kacak", "x" } }) << QStringLiteral("güvensiz");
        QTest::newRow("same file twice")
            << rawArchive({ { "a", "1" }, { "a", "2" } }) << QStringLiteral("iki kez");
        QTest::newRow("file where a folder is needed")
            << rawArchive({ { "lib", "1" }, { "lib/a.so", "2" } }) << QStringLiteral("klasör");
        QTest::newRow("folder where a file comes")
            << rawArchive({ { "lib/a.so", "2" }, { "lib", "1" } }) << QStringLiteral("klasör");
        QTest::newRow("cut short") << good.left(good.size() - 3) << QStringLiteral("eksik");
        QTest::newRow("more after the end") << good + "x" << QStringLiteral("fazladan");
        QTest::newRow("not an archive") << QByteArray("PK\x03\x04 zip") << QStringLiteral("biçiminde değil");
        QTest::newRow("unknown flags") << rawArchive({ { "a", "1", 4 } }) << QStringLiteral("bozuk");
        QByteArray lying = rawArchive({ { "a", "12345" } });
        // the entry says 5 bytes, its chunk says 4
        lying[8 + 4 + 4 + 2 + 1 + 1 + 8 + 4 + 3] = 4;
        QTest::newRow("chunk larger than the entry")
            << rawArchive({ { "a", "1234567" } })
                   .replace(QByteArray("\x00\x00\x00\x00\x00\x00\x00\x07", 8),
                       QByteArray("\x00\x00\x00\x00\x00\x00\x00\x03", 8))
            << QStringLiteral("bozuk");
        QTest::newRow("chunk smaller than the entry") << lying << QStringLiteral("bozuk");
    }

    void faultyArchivesAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(QStringLiteral("kotu.paket"));
        QVERIFY(writeFile(path, content));
        ReleaseArchive archive;
        QVERIFY(!archive.open(path));
        QVERIFY2(archive.error().contains(reason), qPrintable(archive.error()));
        QVERIFY(archive.entries().isEmpty());
    }

    void publishingSignsWhatItArchives()
    {
        const QString program = m_dir.filePath(QStringLiteral("yayin/program"));
        QVERIFY(writeFile(program + QStringLiteral("/dervani"), "yeni program", true));
        QVERIFY(writeFile(program + QStringLiteral("/media/ses.wav"), "ses"));
        QVERIFY(writeFile(program + QStringLiteral("/ayarlar.ini"), "[connect]\r\niw=gizli\r\n"));
        QVERIFY(writeFile(program + QStringLiteral("/dervani.log"), "günlük"));
        const std::optional<QStringList> files = release_files(program);
        QVERIFY(files);
        QCOMPARE(*files, (QStringList { QStringLiteral("dervani"), QStringLiteral("media/ses.wav") }));

        const ReleaseKeyPair pair = generate_release_key();
        const QString output = m_dir.filePath(QStringLiteral("yayin/surum"));
        QString error;
        const std::optional<ReleaseManifest> m
            = publish_release(program, QStringLiteral("2.2.5.0"), pair.private_pem, output, &error);
        QVERIFY2(m, qPrintable(error));
        const QByteArray text = readFile(output + QStringLiteral("/guncelleme.inf"));
        QCOMPARE(text, m->text());
        QVERIFY(verify_release_signature(text, readFile(output + QStringLiteral("/guncelleme.inf.sig")),
            decode_release_public_key(pair.public_key)));
        const QByteArray archive = readFile(output + QStringLiteral("/dervani-2.2.5.0.paket"));
        QCOMPARE(archive.size(), m->size);
        QCOMPARE(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex(), m->sha256);
        ReleaseArchive opened;
        QVERIFY(opened.open(output + QStringLiteral("/dervani-2.2.5.0.paket")));
        QCOMPARE(opened.entries().size(), 2);

        // refused: a release folder inside the program, a version out of form, a link
        QVERIFY(!publish_release(program, QStringLiteral("2.2.5.0"), pair.private_pem,
            program + QStringLiteral("/surum"), &error));
        QVERIFY(!publish_release(program, QStringLiteral("yeni"), pair.private_pem, output, &error));
        QVERIFY(!publish_release(program, QStringLiteral("2.2.5.0"), "anahtar değil", output, &error));
        QVERIFY(QFile::link(QStringLiteral("/etc/passwd"), program + QStringLiteral("/baglanti")));
        QVERIFY(!release_files(program, &error));
        QVERIFY2(error.contains(QStringLiteral("baglanti")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestRelease)
#include "test_release.moc"
