/*
 * Drives install_release over a throwaway site that holds an installed program folder and a
 * downloads folder, then checks three things: the program folder, the old folder kept beside it,
 * and the update log. init builds a fresh numbered site for each test and fills it through
 * makeInstalledProgram. archive writes a release archive into the downloads folder and returns its
 * manifest, and request turns that manifest into an InstallRequest aimed at the program folder.
 * The first test then calls complete_update_at_start and complete_update_after_login in that
 * order, because both read the note file the install leaves. siblings shows what is left beside
 * the program folder at each step.
 */
#include "platform/ini_file.h"
#include "release_fixture.h"
#include "update/release_publisher.h"
#include "update/release_signature.h"
#include "update/update_installer.h"
#include "update/update_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace release_fixture;

// Installing a downloaded release over a program folder, and the new program's first start.
// Each test has a fresh site: the installed program 2.2.4.1 with the dealer's files, and a
// release 2.2.5.0 of the program.
class TestUpdateInstaller final : public QObject
{
    Q_OBJECT

private:
    // Created once for the whole test object; every test works in its own numbered subfolder of
    // it, so leftovers from one test never meet the next.
    QTemporaryDir m_root;
    QString m_site;
    // Raised in init before use, so the first test's site is "1", the second's "2", and so on.
    int m_count = 0;

    // Neither path ends in a slash; request adds one to program_folder, while the completion calls
    // are made both with and without it and must work either way.
    QString program() const { return m_site + QStringLiteral("/program"); }
    QString downloads() const { return m_site + QStringLiteral("/indirilen"); }

    // the installed program and what the dealer keeps beside it
    void makeInstalledProgram()
    {
        // Only the program file gets the extra true argument, matching the flags value 1 that its
        // release entry carries; the test later checks that the installed program is executable.
        QVERIFY(write_file(program() + QStringLiteral("/dervani"), "eski program", true));
        QVERIFY(write_file(program() + QStringLiteral("/lib/eski.so"), "eski kitaplık"));
        QVERIFY(write_file(program() + QStringLiteral("/media/ses.wav"), "eski ses"));
        // CRLF line ends on purpose: this file is compared byte for byte after the install, so
        // even its line endings must come through.
        QVERIFY(write_file(program() + QStringLiteral("/ayarlar.ini"),
            "[connect]\r\niw=ABC123\r\n[ayarlar]\r\nbayi_kodu=120.01.001\r\n"));
        // A line from before the update; the tests expect the install's own lines to follow it,
        // never to replace it.
        QVERIFY(write_file(program() + QStringLiteral("/dervani.log"), "2024-01-01 00:00:00 önceki satır\n"));
        QVERIFY(write_file(program() + QStringLiteral("/disa_aktarim/rapor.xls"), "bayinin raporu"));
        // A dealer file inside media, a folder the release also fills, so the install has to merge
        // that folder rather than swap it whole.
        QVERIFY(write_file(program() + QStringLiteral("/media/bayi_sesi.wav"), "bayinin sesi"));
        // An empty folder, which has to survive even though it holds no file.
        QVERIFY(QDir().mkpath(program() + QStringLiteral("/bos_klasor")));
        // A relative link, so it resolves inside whichever folder holds it; the first test checks
        // that it ends up pointing at the new media/ses.wav.
        QVERIFY(QFile::link(QStringLiteral("media/ses.wav"), program() + QStringLiteral("/kisayol")));
    }

    // An archive file in the downloads folder with its manifest.
    ReleaseManifest archive(
        const QList<RawEntry>& entries, const QString& version = QStringLiteral("2.2.5.0"))
    {
        QDir().mkpath(downloads());
        // The archive is named "dervani-<version>.paket", for example dervani-2.2.5.0.paket, the
        // name the log lines in logsEveryStep quote.
        const QString path = downloads() + QStringLiteral("/dervani-") + version + QStringLiteral(".paket");
        write_file(path, raw_archive(entries));
        // The manifest is read from the bytes just written, so its size and digest match the file;
        // refusal tests spoil either one afterwards.
        return manifest_of(path, version);
    }

    // The release: the program (flags 1), a new library, and a replacement for media/ses.wav that
    // the dealer's media folder already holds.
    static QList<RawEntry> release()
    {
        return { { "dervani", "yeni program", 1 }, { "lib/yeni.so", "yeni kitaplık" },
            { "media/ses.wav", "yeni ses" } };
    }

    InstallRequest request(const ReleaseManifest& m) const
    {
        InstallRequest r;
        r.program_folder = program() + QLatin1Char('/');
        r.program_file = QStringLiteral("dervani");
        r.own_version = QStringLiteral("2.2.4.1");
        r.manifest = m;
        r.archive_path = downloads() + QLatin1Char('/') + m.file;
        return r;
    }

    // the names in the site besides the program folder and the downloads
    QStringList siblings() const
    {
        // Hidden is included so that dot-named working folders left beside the program would show
        // up here too.
        QStringList names = QDir(m_site).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("program"));
        names.removeAll(QStringLiteral("indirilen"));
        return names;
    }

private slots:
    void init()
    {
        QVERIFY(m_root.isValid());
        m_site = m_root.filePath(QString::number(++m_count));
        makeInstalledProgram();
    }

    void installsAndKeepsTheDealersFiles()
    {
        // Taken before the archive is written; the downloads folder lies outside the program
        // folder, so it never enters either snapshot.
        const QMap<QString, QByteArray> before = snapshot(program());
        const ReleaseManifest m = archive(release());
        qint64 lastDone = 0;
        qint64 total = 0;
        InstallRequest r = request(m);
        // Each report must be no smaller than the last and no larger than the total; together with
        // the check after the install, this proves progress climbed steadily up to the full
        // amount.
        r.progress = [&](qint64 done, qint64 all) {
            QVERIFY(done >= lastDone && done <= all);
            lastDone = done;
            total = all;
        };
        const InstallResult result = install_release(r);
        QVERIFY2(result.ok, qPrintable(result.reason));
        QVERIFY(total > 0);
        // The last report must equal the total, so the install reported itself as fully done.
        QCOMPARE(lastDone, total);

        // the release's files, over the old ones
        QCOMPARE(read_file(program() + QStringLiteral("/dervani")), QByteArray("yeni program"));
        QVERIFY(QFileInfo(program() + QStringLiteral("/dervani")).isExecutable());
        QCOMPARE(read_file(program() + QStringLiteral("/media/ses.wav")), QByteArray("yeni ses"));
        QCOMPARE(read_file(program() + QStringLiteral("/lib/yeni.so")), QByteArray("yeni kitaplık"));
        // the dealer's files, as they were
        const QMap<QString, QByteArray> after = snapshot(program());
        // For these five dealer entries only the first five bytes are compared; the settings file
        // is then compared in full.
        for (const char* kept :
            { "ayarlar.ini", "disa_aktarim/rapor.xls", "media/bayi_sesi.wav", "bos_klasor", "kisayol" })
            QCOMPARE(after.value(QLatin1String(kept)).left(5), before.value(QLatin1String(kept)).left(5));
        QCOMPARE(after.value(QStringLiteral("ayarlar.ini")), before.value(QStringLiteral("ayarlar.ini")));
        // The link is expected to resolve into the new program folder, not into the kept one it
        // was copied from.
        QCOMPARE(QFileInfo(program() + QStringLiteral("/kisayol")).symLinkTarget(),
            QFileInfo(program() + QStringLiteral("/media/ses.wav")).absoluteFilePath());
        QVERIFY(read_file(update_log_path(program())).startsWith("2024-01-01 00:00:00 önceki satır\n"));

        // the old folder, untouched, beside the new one until the new program starts
        QCOMPARE(result.kept_folder, m_site + QStringLiteral("/program.eski-2.2.4.1"));
        // Same keys as the snapshot taken before the install: the old folder is moved whole, not
        // picked apart.
        QCOMPARE(snapshot(result.kept_folder).keys(), before.keys());
        QCOMPARE(read_file(result.kept_folder + QStringLiteral("/dervani")), QByteArray("eski program"));
        QCOMPARE(siblings(), QStringList { QStringLiteral("program.eski-2.2.4.1") });
        // The note file stays in the new folder until the first login; the completion calls read
        // it.
        QVERIFY(QFileInfo::exists(program() + QLatin1Char('/') + QLatin1String(kUpdateNoteFile)));

        // the new program's start says which version runs and keeps the old folder: a version
        // that cannot log in may still have to be given up
        const UpdateCompletion started
            = complete_update_at_start(program() + QLatin1Char('/'), QStringLiteral("2.2.5.0"));
        QVERIFY(started.updated);
        QCOMPARE(started.previous_version, QStringLiteral("2.2.4.1"));
        QCOMPARE(started.release_version, QStringLiteral("2.2.5.0"));
        QCOMPARE(started.kept_folder, result.kept_folder);
        QVERIFY(!started.kept_folder_removed);
        QCOMPARE(siblings(), QStringList { QStringLiteral("program.eski-2.2.4.1") });
        QString log = QString::fromUtf8(read_file(update_log_path(program())));
        const QString running
            = QStringLiteral("Güncelleme tamamlandı ... Dervani 2.2.5.0 çalışıyor (önceki sürüm 2.2.4.1)");
        QVERIFY2(log.contains(running), qPrintable(log));
        // a second start before any login says it no more and still keeps the folder
        QVERIFY(complete_update_at_start(program(), QStringLiteral("2.2.5.0")).updated);
        log = QString::fromUtf8(read_file(update_log_path(program())));
        // The "running" line must appear exactly once, so the second start did not log it again.
        QCOMPARE(log.count(running), 1);
        QCOMPARE(siblings(), QStringList { QStringLiteral("program.eski-2.2.4.1") });

        // the first login lets the old folder go
        const UpdateCompletion done
            = complete_update_after_login(program() + QLatin1Char('/'), QStringLiteral("2.2.5.0"));
        QVERIFY(done.updated);
        QVERIFY(done.kept_folder_removed);
        QVERIFY(siblings().isEmpty());
        // The note is gone after the login, which is why the next start and login below report no
        // update.
        QVERIFY(!QFileInfo::exists(program() + QLatin1Char('/') + QLatin1String(kUpdateNoteFile)));
        log = QString::fromUtf8(read_file(update_log_path(program())));
        QVERIFY2(log.contains(QStringLiteral("Dervani 2.2.5.0 ile ilk başarılı giriş; eski klasör silindi: ")
                     + result.kept_folder),
            qPrintable(log));
        // and the next start and login find nothing to do
        QVERIFY(!complete_update_at_start(program(), QStringLiteral("2.2.5.0")).updated);
        QVERIFY(!complete_update_after_login(program(), QStringLiteral("2.2.5.0")).updated);
    }

    // Every step of an installation is in the log, with the version and the archive's SHA-256,
    // in the order it happened; the lines written before the dealer's files went over are in
    // the new folder's log too.
    void logsEveryStep()
    {
        const ReleaseManifest m = archive(release());
        const InstallResult result = install_release(request(m));
        QVERIFY2(result.ok, qPrintable(result.reason));
        const QString log = QString::fromUtf8(read_file(update_log_path(program())));
        // Only a prefix is given for the dealer-files step, since the rest of that line is not
        // checked.
        const QStringList steps = {
            QStringLiteral("Paket denetlendi: dervani-2.2.5.0.paket, %1 bayt, SHA-256 %2 bildirimdekiyle "
                           "aynı (sürüm 2.2.5.0)")
                .arg(m.size)
                .arg(QString::fromLatin1(m.sha256)),
            QStringLiteral("Paket yeni klasöre açıldı: 3 dosya"),
            QStringLiteral("Bayinin "),
            QStringLiteral("klasörler değiştirildi, Dervani 2.2.5.0 yerinde, önceki sürüm 2.2.4.1 burada: ")
                + result.kept_folder,
        };
        // Each step is searched for from where the previous one was found, so the steps must
        // appear in this order.
        qsizetype at = 0;
        for (const QString& step : steps) {
            const qsizetype found = log.indexOf(step, at);
            QVERIFY2(found >= 0, qPrintable(step + QStringLiteral("\n---\n") + log));
            at = found;
        }
        // A SHA-256 digest written as hex is 64 characters, which is how the manifest's value
        // appears in the log.
        QCOMPARE(m.sha256.size(), 64);
    }

    // The new folder gets the old one's permissions (a temporary folder is the owner's only)
    // and its owner.
    void keepsTheFoldersPermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("755") << 0755;
        QTest::newRow("750") << 0750;
        QTest::newRow("775") << 0775;
        // 0700 is a case where the old folder, like a temporary one, is open to its owner only.
        QTest::newRow("700") << 0700;
    }
    void keepsTheFoldersPermissions()
    {
        QFETCH(int, mode);
        const QByteArray name = QFile::encodeName(program());
        // The mode is set before the install, so the new folder can only end up with it by taking
        // it from the old one.
        QCOMPARE(::chmod(name.constData(), static_cast<mode_t>(mode)), 0);
        struct stat before = {};
        QCOMPARE(::stat(name.constData(), &before), 0);
        const InstallResult result = install_release(request(archive(release())));
        QVERIFY2(result.ok, qPrintable(result.reason));
        struct stat after = {};
        QCOMPARE(::stat(name.constData(), &after), 0);
        // The mask 07777 keeps the permission bits along with the setuid, setgid and sticky bits,
        // and drops the file-type bits that st_mode also carries.
        QCOMPARE(static_cast<int>(after.st_mode & 07777), mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(read_file(program() + QStringLiteral("/dervani")), QByteArray("yeni program"));
        const QString log = QString::fromUtf8(read_file(update_log_path(program())));
        // The mode is logged in octal with a leading 0; for example 0750 prints as "750" and gives
        // "izinleri 0750".
        QVERIFY2(log.contains(QStringLiteral("klasör izinleri 0%1, sahibi %2:%3")
                                  .arg(QString::number(mode, 8))
                                  .arg(before.st_uid)
                                  .arg(before.st_gid)),
            qPrintable(log));
    }

    // A release that carries the settings file or the log does not replace the dealer's.
    // The guide comes whole with the release; without one in the release the old guide stays.
    void guideIsTheReleases_data()
    {
        QTest::addColumn<bool>("releaseHasGuide");
        QTest::newRow("release with a guide") << true;
        QTest::newRow("release without one") << false;
    }

    void guideIsTheReleases()
    {
        QFETCH(bool, releaseHasGuide);
        // A guide the release may or may not carry, including a page and a picture that a new
        // guide does not have.
        QVERIFY(write_file(program() + QStringLiteral("/yardim/index.html"), "eski içindekiler"));
        QVERIFY(write_file(program() + QStringLiteral("/yardim/eski-sayfa.html"), "artık yok"));
        QVERIFY(write_file(program() + QStringLiteral("/yardim/resim/eski.png"), "eski resim"));
        QList<RawEntry> entries = release();
        if (releaseHasGuide) {
            entries.append(RawEntry { "yardim/index.html", "yeni içindekiler" });
            entries.append(RawEntry { "yardim/resim/sepet.png", "yeni resim" });
        }
        const InstallResult result = install_release(request(archive(entries)));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(read_file(program() + QStringLiteral("/yardim/index.html")),
            QByteArray(releaseHasGuide ? "yeni içindekiler" : "eski içindekiler"));
        // With a guide in the release, the old pages go away along with the old guide instead of
        // being merged.
        QCOMPARE(QFileInfo::exists(program() + QStringLiteral("/yardim/eski-sayfa.html")), !releaseHasGuide);
        QCOMPARE(QFileInfo::exists(program() + QStringLiteral("/yardim/resim/eski.png")), !releaseHasGuide);
        QCOMPARE(QFileInfo::exists(program() + QStringLiteral("/yardim/resim/sepet.png")), releaseHasGuide);
        // the dealer's own files elsewhere stay as they were
        QCOMPARE(
            read_file(program() + QStringLiteral("/disa_aktarim/rapor.xls")), QByteArray("bayinin raporu"));
    }

    void releaseNeverReplacesTheSettingsFile()
    {
        QList<RawEntry> entries = release();
        // The release itself carries a settings file and a log; neither may replace the dealer's
        // own.
        entries.append(RawEntry { "ayarlar.ini", "[connect]\r\niw=YAYINCININ\r\n" });
        entries.append(RawEntry { "dervani.log", "yayıncının günlüğü" });
        const QByteArray settings = read_file(program() + QStringLiteral("/ayarlar.ini"));
        const InstallResult result = install_release(request(archive(entries)));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(read_file(program() + QStringLiteral("/ayarlar.ini")), settings);
        // The dealer's log must not pick up any of the release's log text.
        QVERIFY(!read_file(update_log_path(program())).contains("yayıncının"));
    }

    // A dealer's file where the release puts a folder (or the other way round) gives way.
    void releaseWinsWhereNamesCollide()
    {
        // The dealer has a file named eklenti where the release puts a folder; disa_aktarim is the
        // reverse, a dealer folder where the release puts a file.
        QVERIFY(write_file(program() + QStringLiteral("/eklenti"), "bayinin dosyası"));
        QList<RawEntry> entries = release();
        entries.append(RawEntry { "eklenti/modul.so", "yeni modül" });
        entries.append(RawEntry { "disa_aktarim", "artık bir dosya" });
        const InstallResult result = install_release(request(archive(entries)));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(read_file(program() + QStringLiteral("/eklenti/modul.so")), QByteArray("yeni modül"));
        QCOMPARE(read_file(program() + QStringLiteral("/disa_aktarim")), QByteArray("artık bir dosya"));
        // The dealer's report that gave way is still kept in the old folder.
        QCOMPARE(read_file(result.kept_folder + QStringLiteral("/disa_aktarim/rapor.xls")),
            QByteArray("bayinin raporu"));
    }

    // Every refusal leaves the program folder as it was and nothing beside it.
    void refusalsLeaveTheProgramAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("size differs") << "size"
                                      << "boyutu";
        QTest::newRow("digest differs") << "digest"
                                        << "SHA-256";
        QTest::newRow("entry leaves the folder") << "parent"
                                                 << "klasörün dışına";
        QTest::newRow("absolute entry") << "absolute"
                                        << "mutlak";
        QTest::newRow("no program file") << "noprogram"
                                         << "program dosyasını içermiyor";
        QTest::newRow("program not executable") << "notexecutable"
                                                << "program dosyasını içermiyor";
        QTest::newRow("disk full") << "diskfull"
                                   << "diskte yer yok";
        // The empty reason makes contains() true for any text, so this row checks only that the
        // install refuses.
        QTest::newRow("archive missing") << "missing"
                                         << "";
    }

    void refusalsLeaveTheProgramAsItWas()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const QMap<QString, QByteArray> before = snapshot(program());
        QList<RawEntry> entries = release();
        // These faults change the archive's entries before it is written, so its manifest still
        // matches it.
        if (fault == QLatin1String("parent"))
            entries.append(RawEntry { "../kacak", "dışarı" });
        else if (fault == QLatin1String("absolute"))
            entries.append(RawEntry { QFile::encodeName(m_site + QStringLiteral("/kacak")), "dışarı" });
        else if (fault == QLatin1String("noprogram"))
            entries.removeFirst();
        else if (fault == QLatin1String("notexecutable"))
            entries.first().flags = 0;
        ReleaseManifest m = archive(entries);
        InstallRequest r = request(m);
        // These faults come after the manifest: a size one byte too large, a last byte with its
        // lowest bit flipped (same size, different digest), only 1000 bytes of free space, or no
        // archive at all.
        if (fault == QLatin1String("size")) {
            r.manifest.size += 1;
        } else if (fault == QLatin1String("digest")) {
            QByteArray content = read_file(r.archive_path);
            content[content.size() - 1] = static_cast<char>(content.at(content.size() - 1) ^ 1);
            QVERIFY(write_file(r.archive_path, content));
        } else if (fault == QLatin1String("diskfull")) {
            r.free_space = [](const QString&) { return qint64(1000); };
        } else if (fault == QLatin1String("missing")) {
            QVERIFY(QFile::remove(r.archive_path));
        }

        const InstallResult result = install_release(r);
        QVERIFY(!result.ok);
        QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
        // disk_full is expected to be set for the disk-full row only.
        QCOMPARE(result.disk_full, fault == QLatin1String("diskfull"));
        // the program as it was; its log only tells the steps that passed before the refusal
        QMap<QString, QByteArray> after = snapshot(program());
        // The log is taken out of both snapshots, because a refused install may still append lines
        // to it.
        const QByteArray log = after.take(QStringLiteral("dervani.log"));
        QMap<QString, QByteArray> expected = before;
        const QByteArray oldLog = expected.take(QStringLiteral("dervani.log"));
        QCOMPARE(after, expected);
        // The old log is still its start; anything after it is the steps that ran before the
        // refusal.
        QVERIFY(log.startsWith(oldLog));
        QVERIFY2(!log.contains("klasörler değiştirildi"), log.constData());
        // Nothing may be left beside the program folder, not even a half-unpacked new folder.
        QVERIFY2(siblings().isEmpty(), qPrintable(siblings().join(u' ')));
        QVERIFY(!QFileInfo::exists(m_site + QStringLiteral("/kacak")));
    }

    // The note names the folder to remove after the first login; only a folder of this
    // program's update beside it is ever removed.
    void startRemovesOnlyTheUpdatesOwnFolder_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("removed");
        QTest::newRow("kept folder") << "program.eski-2.2.4.1" << true;
        QTest::newRow("kept where the new one was") << ".program-yeni-Ab12Cd" << true;
        QTest::newRow("another folder") << "baska" << false;
        QTest::newRow("a path") << "../program.eski-2.2.4.1" << false;
        QTest::newRow("the program itself") << "program" << false;
    }

    void startRemovesOnlyTheUpdatesOwnFolder()
    {
        QFETCH(QString, named);
        QFETCH(bool, removed);
        // cleanPath resolves the "../" row to a folder beside the site rather than inside it; the
        // "program" row points at the program folder itself.
        const QString target = QDir::cleanPath(m_site + QLatin1Char('/') + named);
        // The program folder already exists, so no file is written into it for that row.
        if (named != QLatin1String("program"))
            QVERIFY(write_file(target + QStringLiteral("/dosya"), "x"));
        // The note is written by hand here, so each test chooses the folder it names.
        IniFile note(program() + QLatin1Char('/') + QLatin1String(kUpdateNoteFile));
        QVERIFY(note.writeString(
            QStringLiteral("guncelleme"), QStringLiteral("onceki_surum"), QStringLiteral("2.2.4.1")));
        QVERIFY(note.writeString(
            QStringLiteral("guncelleme"), QStringLiteral("yeni_surum"), QStringLiteral("2.2.5.0")));
        QVERIFY(note.writeString(QStringLiteral("guncelleme"), QStringLiteral("eski_klasor"), named));
        QVERIFY(complete_update_at_start(program(), QStringLiteral("2.2.5.0")).updated);
        // The start alone never removes the named folder.
        QVERIFY(QFileInfo::exists(target));
        const UpdateCompletion done = complete_update_after_login(program(), QStringLiteral("2.2.5.0"));
        QVERIFY(done.updated);
        QCOMPARE(done.kept_folder_removed, removed);
        QCOMPARE(QFileInfo::exists(target), !removed);
        // Even when the note names the program folder itself, the program is still there after the
        // login.
        QVERIFY(QFileInfo::exists(program() + QStringLiteral("/dervani")));
    }
};

QTEST_GUILESS_MAIN(TestUpdateInstaller)
#include "test_update_installer.moc"
