/*
 * Runs a whole UpdateRun against an in-process portal that serves a release folder. initTestCase
 * makes two signing keys and starts the portal once for all tests. init empties the release folder
 * and builds a fresh site holding the installed program and a source folder. publish signs a
 * release built from the source folder with publish_release, while publishRaw writes a hand-made
 * archive and signs its manifest. Each test then runs an UpdateRun until it reaches
 * Stage::Finished and compares the outcome, the reason, the program folder, the folders beside it
 * and the log.
 */
#include "data/ciphers.h"
#include "data/credentials.h"
#include "data/deployment_defaults.h"
#include "data/deployment_settings.h"
#include "platform/program_restart.h"
#include "portal_server.h"
#include "release_fixture.h"
#include "test_file_server.h"
#include "update/release_publisher.h"
#include "update/release_signature.h"
#include "update/update_log.h"
#include "update/update_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/types.h>

using namespace release_fixture;

// One update as the program runs it: the manifest, its signature and the archive from the
// configuration web server (the portal, in-process), checked, downloaded and installed over a
// program folder; every refusal leaves the installed program as it was. The last test starts
// the installed newer build of the program and reads what it reports.
class TestUpdateRun final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    // The key the program trusts in settings(); m_otherKey signs or is trusted in the wrong-key
    // cases.
    ReleaseKeyPair m_key;
    ReleaseKeyPair m_otherKey;
    // Started once in initTestCase and shared by every test; it serves whatever releaseFolder
    // holds at that moment.
    std::unique_ptr<PortalServer> m_portal;
    quint16 m_portalPort = 0;
    QString m_site;
    int m_count = 0;

    // Lives under m_root, not under a site, since the portal is pointed at this one folder for the
    // whole run.
    QString releaseFolder() const { return m_root.filePath(QStringLiteral("surum")); }
    QString program() const { return m_site + QStringLiteral("/program"); }
    QString source() const { return m_site + QStringLiteral("/kaynak"); }
    QString configServer() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_portalPort); }

    UpdateRunSettings settings() const
    {
        UpdateRunSettings s;
        s.config_server = configServer();
        s.program_folder = program() + QLatin1Char('/');
        s.program_file = QStringLiteral("dervani");
        s.own_version = QStringLiteral("2.2.4.1");
        // The program trusts m_key's public key unless a test swaps it.
        s.public_key = decode_release_public_key(m_key.public_key);
        s.timeout_ms = 10000;
        return s;
    }

    bool publish(const QString& version, const QByteArray& privatePem)
    {
        QString error;
        // Success is a returned value; the error text is only printed to help when a test fails.
        const bool ok = publish_release(source(), version, privatePem, releaseFolder(), &error).has_value();
        if (!ok)
            qWarning("%s", qPrintable(error));
        return ok;
    }

    // A signed release whose archive is made byte by byte.
    void publishRaw(const QList<RawEntry>& entries, const QString& version = QStringLiteral("2.2.5.0"))
    {
        const QString archive
            = releaseFolder() + QStringLiteral("/dervani-") + version + QStringLiteral(".paket");
        QVERIFY(write_file(archive, raw_archive(entries)));
        const QByteArray text = manifest_of(archive, version).text();
        // The manifest's name is fixed as guncelleme.inf, with its signature beside it as
        // guncelleme.inf.sig.
        QVERIFY(write_file(releaseFolder() + QStringLiteral("/guncelleme.inf"), text));
        QVERIFY(write_file(
            releaseFolder() + QStringLiteral("/guncelleme.inf.sig"), sign_release(text, m_key.private_pem)));
    }

    static void runToEnd(UpdateRun& run)
    {
        run.start();
        // QTRY keeps the event loop running while it waits, which the run needs in order to
        // progress; it gives up after 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(run.stage() == UpdateRun::Stage::Finished, 30000);
    }

    QString log() const { return QString::fromUtf8(read_file(update_log_path(program()))); }

    QStringList siblings() const
    {
        QStringList names = QDir(m_site).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("program"));
        // The source folder also lies in the site, so it is left out along with the program
        // folder.
        names.removeAll(QStringLiteral("kaynak"));
        return names;
    }

    // the release folder's files, for a server of its own
    void serveRelease(TestFileServer& server)
    {
        // Only plain files are served, under /sirketler/dervani/, the same path that hold() names
        // later.
        for (const QString& name : QDir(releaseFolder()).entryList(QDir::Files))
            server.setFile(QStringLiteral("/sirketler/dervani/") + name,
                read_file(releaseFolder() + QLatin1Char('/') + name));
    }

    QString archivePath() const { return releaseFolder() + QStringLiteral("/dervani-2.2.5.0.paket"); }

private slots:
    // The keys and the portal are made once, since every test reuses them.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_key = generate_release_key();
        m_otherKey = generate_release_key();
        QVERIFY(!m_key.public_key.isEmpty() && !m_otherKey.public_key.isEmpty());
        PortalOptions options;
        options.port = 0;
        options.database.database.clear();
        options.updateDir = releaseFolder();
        m_portal = std::make_unique<PortalServer>(options);
        m_portalPort = m_portal->start();
        // A port of zero from start() means the portal did not come up.
        QVERIFY(m_portalPort != 0);
    }

    void init()
    {
        m_site = m_root.filePath(QString::number(++m_count));
        // Every test publishes what it needs, so the shared release folder has to start out empty.
        QVERIFY(QDir(releaseFolder()).removeRecursively());
        QVERIFY(write_file(program() + QStringLiteral("/dervani"), "eski program", true));
        QVERIFY(write_file(program() + QStringLiteral("/media/ses.wav"), "eski ses"));
        QVERIFY(write_file(program() + QStringLiteral("/ayarlar.ini"), "[connect]\r\niw=ABC123\r\n"));
        QVERIFY(write_file(source() + QStringLiteral("/dervani"), "yeni program", true));
        // A 300000-byte file makes the archive large enough to be held and cut half-way in the
        // interrupted-download test.
        QVERIFY(write_file(source() + QStringLiteral("/media/ses.wav"), QByteArray(300000, 's')));
    }

    void installsASignedRelease()
    {
        QVERIFY(publish(QStringLiteral("2.2.5.0"), m_key.private_pem));
        const QByteArray settingsFile = read_file(program() + QStringLiteral("/ayarlar.ini"));
        UpdateRun run(settings());
        QSignalSpy progress(&run, &UpdateRun::downloadProgress);
        QSignalSpy stages(&run, &UpdateRun::stageChanged);
        runToEnd(run);
        QCOMPARE(run.outcome(), UpdateRun::Outcome::Installed);
        QVERIFY2(run.reason().isEmpty(), qPrintable(run.reason()));
        QCOMPARE(run.outcomeText(), QStringLiteral("Güncelleme tamamlandı ..."));
        QCOMPARE(run.offered().version, QStringLiteral("2.2.5.0"));
        QCOMPARE(run.programPath(), program() + QStringLiteral("/dervani"));
        // One signal for each of the four stages named here.
        QCOMPARE(stages.size(), 4); // checking, downloading, installing, finished
        QVERIFY(!progress.isEmpty());
        // The last progress report is the full announced size, both as the amount done and as the
        // total.
        QCOMPARE(progress.last().at(0).toLongLong(), run.offered().size);
        QCOMPARE(progress.last().at(1).toLongLong(), run.offered().size);

        QCOMPARE(read_file(program() + QStringLiteral("/dervani")), QByteArray("yeni program"));
        QCOMPARE(read_file(program() + QStringLiteral("/media/ses.wav")), QByteArray(300000, 's'));
        QCOMPARE(read_file(program() + QStringLiteral("/ayarlar.ini")), settingsFile);
        QCOMPARE(siblings(), QStringList { QStringLiteral("program.eski-2.2.4.1") });
        QCOMPARE(run.keptFolder(), m_site + QStringLiteral("/program.eski-2.2.4.1"));
        const QString text = log();
        // every step of the successful update, in order, with the version and the SHA-256
        const QString sha = QString::fromLatin1(run.offered().sha256);
        QCOMPARE(sha.size(), 64);
        // Each step is searched for from where the previous one was found, so the order is checked
        // along with the text.
        const QStringList steps = {
            QStringLiteral("Güncelleme denetimi başladı; geçerli sürüm 2.2.4.1"),
            QStringLiteral("Bildirimin imzası güvenilen anahtarla doğrulandı (sürüm 2.2.5.0)"),
            QStringLiteral("Yeni sürüm bulundu: 2.2.5.0 (dervani-2.2.5.0.paket, %1 bayt, SHA-256 %2)")
                .arg(run.offered().size)
                .arg(sha),
            QStringLiteral("Paket indirildi: dervani-2.2.5.0.paket, %1 bayt (sürüm 2.2.5.0)")
                .arg(run.offered().size),
            QStringLiteral("SHA-256 %1 bildirimdekiyle aynı (sürüm 2.2.5.0)").arg(sha),
            QStringLiteral("Paket yeni klasöre açıldı"),
            QStringLiteral("klasörler değiştirildi, Dervani 2.2.5.0 yerinde"),
            QStringLiteral("Dervani 2.2.5.0 kuruldu; önceki program klasörü yeni sürümle ilk başarılı girişe "
                           "kadar saklanıyor"),
            QStringLiteral("Güncelleme tamamlandı ..."),
        };
        qsizetype at = 0;
        for (const QString& step : steps) {
            const qsizetype found = text.indexOf(step, at);
            QVERIFY2(found >= 0, qPrintable(step + QStringLiteral("\n---\n") + text));
            at = found;
        }

        // once installed, the same release is not newer any more
        UpdateRunSettings again = settings();
        again.own_version = QStringLiteral("2.2.5.0");
        UpdateRun second(again);
        runToEnd(second);
        QCOMPARE(second.outcome(), UpdateRun::Outcome::NotNewer);
    }

    void refusalsLeaveTheProgramAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        const int failed = int(UpdateRun::Outcome::Failed);
        QTest::newRow("tampered manifest") << "manifest" << failed << "imzası geçersiz";
        QTest::newRow("signed with another key") << "otherkey" << failed << "imzası geçersiz";
        QTest::newRow("program trusts another key") << "trust" << failed << "imzası geçersiz";
        QTest::newRow("no signature") << "nosignature" << failed << "imzası yok";
        QTest::newRow("tampered archive") << "archive" << failed << "SHA-256";
        QTest::newRow("truncated archive") << "truncated" << failed << "eksik indi";
        QTest::newRow("archive longer than announced") << "longer" << failed << "büyük";
        QTest::newRow("archive with ../ entries") << "parent" << failed << "klasörün dışına";
        QTest::newRow("disk full") << "diskfull" << failed << "diskte yer yok";
        // NotNewer reasons quote the published version, so the test can tell the same-version and
        // older-version rows apart.
        QTest::newRow("same version")
            << "same" << int(UpdateRun::Outcome::NotNewer) << "yayımlanan sürüm 2.2.4.1";
        QTest::newRow("older version")
            << "older" << int(UpdateRun::Outcome::NotNewer) << "yayımlanan sürüm 2.2.3.9";
        QTest::newRow("no release") << "norelease" << int(UpdateRun::Outcome::NoUpdate) << "bildirimi yok";
        QTest::newRow("archive missing")
            << "noarchive" << int(UpdateRun::Outcome::FileNotFound) << "paket yok";
        QTest::newRow("server unreachable")
            << "unreachable" << int(UpdateRun::Outcome::ConnectionFailed) << "alınamadı";
    }

    void refusalsLeaveTheProgramAsItWas()
    {
        QFETCH(QString, fault);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        UpdateRunSettings s = settings();
        if (fault == QLatin1String("same"))
            QVERIFY(publish(QStringLiteral("2.2.4.1"), m_key.private_pem));
        else if (fault == QLatin1String("older"))
            QVERIFY(publish(QStringLiteral("2.2.3.9"), m_key.private_pem));
        else if (fault == QLatin1String("otherkey"))
            QVERIFY(publish(QStringLiteral("2.2.5.0"), m_otherKey.private_pem));
        else if (fault == QLatin1String("parent"))
            publishRaw({ { "dervani", "yeni program", 1 }, { "../kacak", "dışarı" } });
        else if (fault != QLatin1String("norelease"))
            QVERIFY(publish(QStringLiteral("2.2.5.0"), m_key.private_pem));

        const QString manifestPath = releaseFolder() + QStringLiteral("/guncelleme.inf");
        QByteArray archive = read_file(archivePath());
        if (fault == QLatin1String("manifest")) {
            // another archive of the same size, announced without a new signature
            QByteArray text = read_file(manifestPath);
            // Seven is the length of "SHA256=", so this flips the first character of the digest
            // between a and b, keeping the manifest the same size but no longer matching its
            // signature.
            const qsizetype at = text.indexOf("SHA256=") + 7;
            text[at] = text.at(at) == 'a' ? 'b' : 'a';
            QVERIFY(write_file(manifestPath, text));
        } else if (fault == QLatin1String("trust")) {
            s.public_key = decode_release_public_key(m_otherKey.public_key);
        } else if (fault == QLatin1String("nosignature")) {
            QVERIFY(QFile::remove(releaseFolder() + QStringLiteral("/guncelleme.inf.sig")));
        } else if (fault == QLatin1String("archive")) {
            // Flips one bit of the middle byte: the size is unchanged, so only the digest check
            // can catch it.
            archive[archive.size() / 2] = static_cast<char>(archive.at(archive.size() / 2) ^ 0x20);
            QVERIFY(write_file(archivePath(), archive));
        } else if (fault == QLatin1String("truncated")) {
            QVERIFY(write_file(archivePath(), archive.left(archive.size() / 2)));
        } else if (fault == QLatin1String("longer")) {
            // 5000 extra bytes beyond the size the manifest announces.
            QVERIFY(write_file(archivePath(), archive + QByteArray(5000, 'x')));
        } else if (fault == QLatin1String("diskfull")) {
            // Reports 4096 free bytes, less than the program the source folder holds.
            s.free_space = [](const QString&) { return qint64(4096); };
        } else if (fault == QLatin1String("noarchive")) {
            QVERIFY(QFile::remove(archivePath()));
        } else if (fault == QLatin1String("unreachable")) {
            // Port 1 on the local machine; this row expects the run to end with ConnectionFailed.
            s.config_server = QStringLiteral("http://127.0.0.1:1");
        }

        // Taken after the faults are set up; they touch only the release folder and the settings,
        // never the program folder.
        const QMap<QString, QByteArray> before = snapshot(program());
        UpdateRun run(s);
        runToEnd(run);
        QCOMPARE(int(run.outcome()), outcome);
        QVERIFY2(run.reason().contains(reason), qPrintable(run.reason()));
        QVERIFY(run.outcome() != UpdateRun::Outcome::Installed);
        // the program as it was, except its log, which says what happened and why
        QMap<QString, QByteArray> after = snapshot(program());
        after.remove(QStringLiteral("dervani.log"));
        QCOMPARE(after, before);
        QVERIFY2(siblings().isEmpty(), qPrintable(siblings().join(u' ')));
        QVERIFY(!QFileInfo::exists(m_site + QStringLiteral("/kacak")));
        const QString text = log();
        // The log line is expected to be the outcome text, then ": ", then the reason.
        QVERIFY2(text.contains(run.outcomeText() + QStringLiteral(": ") + run.reason()), qPrintable(text));
    }

    void outcomeTexts()
    {
        using O = UpdateRun::Outcome;
        QCOMPARE(UpdateRun::outcome_text(O::NotNewer), QStringLiteral("Yeni sürüm mevcut değil."));
        QCOMPARE(UpdateRun::outcome_text(O::NoUpdate),
            QStringLiteral("Sunucu da hiç bir güncelleme bulunamadı.."));
        QCOMPARE(UpdateRun::outcome_text(O::ConnectionFailed),
            QStringLiteral("Sunucu veya güncelleme bağlantısı kurulamadı"));
        QCOMPARE(UpdateRun::outcome_text(O::FileNotFound),
            QStringLiteral("Güncelleştirme için dosya bulunamadı."));
        QCOMPARE(UpdateRun::outcome_text(O::Failed), QStringLiteral("Güncelleme yüklemesi yapılamadı"));
        // Cancelled and Failed share one text.
        QCOMPARE(UpdateRun::outcome_text(O::Cancelled), QStringLiteral("Güncelleme yüklemesi yapılamadı"));
    }

    // The connection breaks half-way through the archive; or the dealer stops the download.
    void interruptedDownloadLeavesTheProgramAsItWas_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("connection cut") << false;
        QTest::newRow("cancelled") << true;
    }

    void interruptedDownloadLeavesTheProgramAsItWas()
    {
        QFETCH(bool, cancel);
        QVERIFY(publish(QStringLiteral("2.2.5.0"), m_key.private_pem));
        // A separate file server is used here because the portal cannot hold or cut a transfer.
        TestFileServer server;
        QVERIFY(server.start() != 0);
        serveRelease(server);
        const qint64 size = QFileInfo(archivePath()).size();
        // Stops sending the archive after half its bytes and keeps the connection open.
        server.hold(QStringLiteral("/sirketler/dervani/dervani-2.2.5.0.paket"), size / 2);
        const QMap<QString, QByteArray> before = snapshot(program());

        UpdateRunSettings s = settings();
        s.config_server = server.baseUrl();
        UpdateRun run(s);
        QSignalSpy progress(&run, &UpdateRun::downloadProgress);
        run.start();
        // Waits until the server is holding and the run has reported exactly half the archive, so
        // the download is stalled mid-way.
        QTRY_VERIFY_WITH_TIMEOUT(
            server.holding() && !progress.isEmpty() && progress.last().at(0).toLongLong() == size / 2, 10000);
        QCOMPARE(run.stage(), UpdateRun::Stage::Downloading);
        // the half-downloaded archive lies beside the program folder
        QCOMPARE(siblings().size(), 1);
        // The partial download is kept in a dot-named folder beside the program folder, never
        // inside it.
        QVERIFY(siblings().first().startsWith(QStringLiteral(".program-indirme-")));
        if (cancel)
            run.cancel();
        else
            server.cut();
        QTRY_VERIFY_WITH_TIMEOUT(run.stage() == UpdateRun::Stage::Finished, 10000);
        QCOMPARE(
            run.outcome(), cancel ? UpdateRun::Outcome::Cancelled : UpdateRun::Outcome::ConnectionFailed);
        if (!cancel)
            QVERIFY2(run.reason().contains(QStringLiteral("%1 baytta kesildi").arg(size / 2)),
                qPrintable(run.reason()));
        QMap<QString, QByteArray> after = snapshot(program());
        after.remove(QStringLiteral("dervani.log"));
        QCOMPARE(after, before);
        QVERIFY2(siblings().isEmpty(), qPrintable(siblings().join(u' ')));
        // Cut again at the end, so a connection still held in the cancel row is let go.
        server.cut();
    }

    // The real newer build of the program, installed by an update and started as "Yeniden
    // Başlat" starts it, reports its version and keeps the old folder until a login.
    void restartedProgramReportsTheNewVersion()
    {
        QVERIFY(QFile::remove(source() + QStringLiteral("/dervani")));
        // DERVANI_NEXT_RELEASE_PROGRAM names a real program build, which takes the place of the
        // source folder's program so the installed program can actually run.
        QVERIFY(
            QFile::copy(QStringLiteral(DERVANI_NEXT_RELEASE_PROGRAM), source() + QStringLiteral("/dervani")));
        QVERIFY(publish(QStringLiteral("2.2.5.0"), m_key.private_pem));
        // a settings file that points the new program at the local servers
        const QString aesKeyText = decipher_aes_key_text(read_deployment_settings(QStringLiteral("/yok/")));
        const QString address
            = aes_encrypt_hex(toCipherBytes(QStringLiteral("127.0.0.1:%1").arg(m_portalPort)), aesKeyText,
                deployment_defaults::aes_key_type);
        QVERIFY(write_file(program() + QStringLiteral("/ayarlar.ini"),
            QStringLiteral("[connect]\r\niw=%1\r\n[kurulum]\r\nayar_sunucusu=%2\r\nmysql_port=1\r\n")
                .arg(address, configServer())
                .toLatin1()));

        UpdateRun run(settings());
        runToEnd(run);
        QCOMPARE(run.outcome(), UpdateRun::Outcome::Installed);
        QVERIFY(QFileInfo::exists(run.keptFolder()));

        // its own single-instance lock, apart from any other copy on this machine
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(
            runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Both variables are restored right after the start, whether or not it succeeded.
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        request_restart(run.programPath(), program());
        QVERIFY(restart_requested());
        qint64 pid = 0;
        const bool started = start_requested_program(&pid);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("QT_QPA_PLATFORM", oldPlatform);
        QVERIFY(started);
        // Starting the requested program clears the request.
        QVERIFY(!restart_requested());
        // On leaving the test: SIGTERM, then up to 50 checks 100 ms apart (about 5 seconds), then
        // SIGKILL.
        const auto stop = qScopeGuard([pid] {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            for (int i = 0; i < 50 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i)
                QTest::qWait(100);
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        });
        QTRY_VERIFY_WITH_TIMEOUT(
            log().contains(
                QStringLiteral("Güncelleme tamamlandı ... Dervani 2.2.5.0 çalışıyor (önceki sürüm 2.2.4.1)")),
            30000);
        // The log must not contain "yayımlanan sürüm", the phrase the NotNewer reasons quote.
        QVERIFY2(!log().contains(QStringLiteral("yayımlanan sürüm")), qPrintable(log()));
        // it cannot log in here (no database): the old folder stays for a way back
        QVERIFY(log().contains(
            QStringLiteral("eski klasör ilk başarılı girişe kadar saklanıyor: ") + run.keptFolder()));
        QVERIFY(QFileInfo::exists(run.keptFolder()));
        // The kept folder is the only thing beside the program folder apart from the source
        // folder.
        QCOMPARE(siblings(), QStringList { QFileInfo(run.keptFolder()).fileName() });
    }
};

QTEST_GUILESS_MAIN(TestUpdateRun)
#include "test_update_run.moc"
