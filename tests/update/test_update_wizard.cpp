/*
 * Runs the update wizard on screen against a local TestFileServer that serves a release published
 * from test files, and checks the download, cancel, close, log-viewing and modal paths. Each test
 * gets a fresh numbered site folder holding an old program, its ayarlar.ini and a source tree, and
 * every file of the release published from that tree is registered with the server under
 * /sirketler/dervani/. The server can hold the package at a byte offset, so a test can inspect the
 * wizard mid-download and then resume or cut. DialogHook is strict and is reset before and after
 * each test, so a modal dialog must have a driveNext callback registered before it opens.
 */
#include "common/dialog_hook.h"
#include "common/url_opener.h"
#include "platform/program_restart.h"
#include "release_fixture.h"
#include "screenshots.h"
#include "test_database.h"
#include "test_file_server.h"
#include "update/release_publisher.h"
#include "update/release_signature.h"
#include "update/update_log_window.h"
#include "update/update_wizard.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace release_fixture;

// The update wizard on a (virtual) display: it starts by itself, shows the download with its
// progress and "Vazgeç", and ends with "Yeniden Başlat". The configuration server is a small
// one of the test's, so that the download can be held half-way. Pictures of the download and
// of the finished page go to <build>/screenshots.
class TestUpdateWizard final : public QObject
{
    Q_OBJECT

private:
    // Owns every per-test site folder.
    QTemporaryDir m_root;
    // Generated once for all tests: the private part signs each release in init, and the public
    // part goes into settings().
    ReleaseKeyPair m_key;
    TestFileServer m_server;
    // Set in init to m_root/<m_count>, so with m_count 1, 2, 3 … no test reuses an earlier test's
    // program or release files.
    QString m_site;
    int m_count = 0;

    // Server path that hold() is keyed on; it must match the package name publish_release writes
    // into surum for version 2.2.5.0.
    const QString archive_path = QStringLiteral("/sirketler/dervani/dervani-2.2.5.0.paket");

    QString program() const { return m_site + QStringLiteral("/program"); }

    UpdateRunSettings settings() const
    {
        UpdateRunSettings s;
        s.config_server = m_server.baseUrl();
        s.program_folder = program() + QLatin1Char('/');
        s.program_file = QStringLiteral("dervani");
        s.own_version = QStringLiteral("2.2.4.1");
        s.public_key = decode_release_public_key(m_key.public_key);
        return s;
    }

    // The && keeps stage() from being called on a null run.
    static bool finished(const UpdateWizard& w)
    {
        return w.run() && w.run()->stage() == UpdateRun::Stage::Finished;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // start() must return nonzero for the server to be usable.
        QVERIFY(m_server.start() != 0);
        m_key = generate_release_key();
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void init()
    {
        // Pre-increment, so the first test function gets folder 1.
        m_site = m_root.filePath(QString::number(++m_count));
        QVERIFY(write_file(program() + QStringLiteral("/dervani"), "eski program", true));
        QVERIFY(write_file(program() + QStringLiteral("/ayarlar.ini"), "[connect]\r\niw=ABC123\r\n"));
        const QString source = m_site + QStringLiteral("/kaynak");
        QVERIFY(write_file(source + QStringLiteral("/dervani"), "yeni program", true));
        // 3 MiB of pseudo-random bytes make the package large enough to be held part-way; the
        // fixed seed yields the same bytes on every run.
        QByteArray sound(3 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator random(19);
        for (qsizetype i = 0; i < sound.size(); ++i)
            sound[i] = static_cast<char>(random.generate() & 0xff);
        QVERIFY(write_file(source + QStringLiteral("/media/acilis.wav"), sound));
        const QString release = m_site + QStringLiteral("/surum");
        QVERIFY(publish_release(source, QStringLiteral("2.2.5.0"), m_key.private_pem, release));
        for (const QString& name : QDir(release).entryList(QDir::Files))
            m_server.setFile(
                QStringLiteral("/sirketler/dervani/") + name, read_file(release + QLatin1Char('/') + name));
        // Clears any restart request left by an earlier test so restart_requested() starts false.
        clear_restart_request();
    }

    void cleanup()
    {
        // Drops any hold a test left, so the next test's downloads are not stopped at an old
        // offset.
        m_server.cut();
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void downloadThenRestart()
    {
        // The package size is read from the published file, so the hold offset and the expected
        // progress follow its real length.
        const qint64 size = read_file(m_site + QStringLiteral("/surum/dervani-2.2.5.0.paket")).size();
        m_server.hold(archive_path, size / 2);
        UpdateWizard w(settings());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // it starts by itself
        QTRY_VERIFY_WITH_TIMEOUT(
            m_server.holding() && w.fileProgress()->value() == (size / 2) * 1000 / size, 10000);
        QCOMPARE(w.windowTitle(), QStringLiteral("Program Güncelleme"));
        QCOMPARE(w.titleText(), QStringLiteral("Yeni sürüm bulundu"));
        const QString details = w.detailsText();
        QVERIFY2(details.contains(QStringLiteral("Geçerli sürüm: 2.2.4.1")), qPrintable(details));
        QVERIFY(details.contains(QStringLiteral("Yeni sürüm: 2.2.5.0")));
        QVERIFY(details.contains(QStringLiteral("Yüklenecek dosyalar: dervani-2.2.5.0.paket")));
        QVERIFY(w.cancelButton()->isEnabled());
        QVERIFY(!w.startButton()->isVisible());
        QVERIFY(!w.exitButton()->isEnabled());
        QVERIFY(!w.restartButton()->isVisible());
        // Only a band is checked for the overall bar, not an exact value.
        QVERIFY(w.totalProgress()->value() > 100 && w.totalProgress()->value() < 200);
        // Gives the window time to repaint before it is grabbed.
        QTest::qWait(100);
        QVERIFY(w.grab().save(screenshots_path(QStringLiteral("update_wizard_download.png"))));

        // Lets the held package continue to its end.
        m_server.resume();
        QTRY_VERIFY_WITH_TIMEOUT(finished(w), 20000);
        QCOMPARE(w.titleText(), QStringLiteral("Güncelleme tamamlandı ..."));
        QVERIFY(w.detailsText().startsWith(
            QStringLiteral("Güncelleştirilmiş uygulamayı yeniden başlatmak için Yeniden Başlat'a basın")));
        QVERIFY(w.restartButton()->isVisible());
        QCOMPARE(w.totalProgress()->value(), w.totalProgress()->maximum());
        QVERIFY(!w.cancelButton()->isVisible());
        QVERIFY(!w.startButton()->isVisible());
        // The old program file must now hold the new program's contents.
        QCOMPARE(read_file(program() + QStringLiteral("/dervani")), QByteArray("yeni program"));
        QTest::qWait(100);
        QVERIFY(w.grab().save(screenshots_path(QStringLiteral("update_wizard_finished.png"))));

        // "Yeniden Başlat": the new program is to start once this one has ended
        QVERIFY(!restart_requested());
        // Clicking restart records the program to start; the wizard then closes with Accepted.
        QTest::mouseClick(w.restartButton(), Qt::LeftButton);
        QVERIFY(restart_requested());
        QCOMPARE(requested_restart_program(), program() + QStringLiteral("/dervani"));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        // Keeps the request from leaking into later tests.
        clear_restart_request();
    }

    // "Vazgeç" stops the download; "Başlat" tries again.
    void cancelThenStartAgain()
    {
        const qint64 size = read_file(m_site + QStringLiteral("/surum/dervani-2.2.5.0.paket")).size();
        // Held at a third of the package, well before it ends, so the cancel arrives mid-download.
        m_server.hold(archive_path, size / 3);
        UpdateWizard w(settings());
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(m_server.holding(), 10000);
        QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(finished(w), 10000);
        QCOMPARE(w.run()->outcome(), UpdateRun::Outcome::Cancelled);
        QCOMPARE(w.titleText(), QStringLiteral("Güncelleme yüklemesi yapılamadı"));
        QVERIFY(w.detailsText().contains(QStringLiteral("vazgeçti")));
        // A cancelled run leaves the old program untouched.
        QCOMPARE(read_file(program() + QStringLiteral("/dervani")), QByteArray("eski program"));
        QVERIFY(w.startButton()->isVisible());
        QVERIFY(!w.cancelButton()->isVisible());
        QVERIFY(w.exitButton()->isEnabled());
        QVERIFY(!w.restartButton()->isVisible());
        // Removes the hold so the retry after Başlat runs through to the end.
        m_server.cut();

        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(finished(w), 20000);
        QCOMPARE(w.titleText(), QStringLiteral("Güncelleme tamamlandı ..."));
        QVERIFY(w.restartButton()->isVisible());
        QCOMPARE(read_file(program() + QStringLiteral("/dervani")), QByteArray("yeni program"));
    }

    // Closing the window during the download stops it; the window closes once it has stopped.
    void closingStopsTheDownload()
    {
        const qint64 size = read_file(m_site + QStringLiteral("/surum/dervani-2.2.5.0.paket")).size();
        m_server.hold(archive_path, size / 2);
        UpdateWizard w(settings());
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(m_server.holding(), 10000);
        // The first Escape stops the download but does not close the window: it is still visible
        // after the run finishes.
        QTest::keyClick(&w, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(finished(w), 10000);
        QCOMPARE(w.run()->outcome(), UpdateRun::Outcome::Cancelled);
        QVERIFY(w.isVisible());
        // Only once the run has stopped does Escape close the window.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(read_file(program() + QStringLiteral("/dervani")), QByteArray("eski program"));
    }

    // "Not defterinde görüntüle": the desktop's viewer gets the log file; a desktop without
    // one (no launcher) gets the log in a window of the program, its newest line at the end.
    void viewLog_data()
    {
        QTest::addColumn<bool>("desktopOpens");
        QTest::newRow("desktop viewer") << true;
        QTest::newRow("no launcher") << false;
    }
    void viewLog()
    {
        QFETCH(bool, desktopOpens);
        // Without guncelleme.inf the run finishes with no update, and the log's last line reports
        // that.
        m_server.removeFile(QStringLiteral("/sirketler/dervani/guncelleme.inf"));
        UpdateWizard w(settings());
        // start() runs the check without showing the window.
        w.start();
        QTRY_VERIFY_WITH_TIMEOUT(finished(w), 10000);
        QList<QUrl> opened;
        // set_url_opener returns the opener it replaces; the scope guard puts it back even when a
        // QCOMPARE returns early.
        const auto previous = set_url_opener([&](const QUrl& url) {
            opened << url;
            // The returned bool tells the wizard whether the desktop opened the URL; false makes
            // it fall back to its own log window.
            return desktopOpens;
        });
        const auto restore = qScopeGuard([&] { set_url_opener(previous); });
        QString shown;
        QString title;
        if (!desktopOpens) {
            // The driver runs when the next dialog opens, reads its title and text, and closes it
            // with Escape.
            DialogHook::driveNext([&](QDialog* d) {
                auto* window = qobject_cast<UpdateLogWindow*>(d);
                QVERIFY(window);
                title = window->windowTitle();
                shown = window->text()->toPlainText();
                QVERIFY(window->text()->isReadOnly());
                QVERIFY(window->grab().save(screenshots_path(QStringLiteral("update_log_window.png"))));
                QTest::keyClick(window, Qt::Key_Escape);
            });
        }
        QTest::mouseClick(w.viewLogButton(), Qt::LeftButton);
        // In both rows the opener is tried once with the log file's URL; the fallback window
        // follows only when it returns false.
        QCOMPARE(opened, QList<QUrl> { QUrl::fromLocalFile(program() + QStringLiteral("/dervani.log")) });
        // Zero pending drivers shows that the registered driver was used.
        QCOMPARE(DialogHook::pendingDrivers(), 0);
        if (desktopOpens) {
            // With the desktop viewer, no log window may be the last recorded dialog.
            QVERIFY(DialogHook::log().isEmpty()
                || DialogHook::log().last().kind != QStringLiteral("guncelleme_gunlugu"));
            return;
        }
        QCOMPARE(DialogHook::log().last().kind, QStringLiteral("guncelleme_gunlugu"));
        QCOMPARE(title, QStringLiteral("dervani.log"));
        QVERIFY2(shown.contains(QStringLiteral("Güncelleme denetimi başladı; geçerli sürüm 2.2.4.1")),
            qPrintable(shown));
        QVERIFY2(
            shown.trimmed().endsWith(QStringLiteral("sunucuda güncelleme bildirimi yok")), qPrintable(shown));
    }

    // Run modally, as the login window does: nothing published, "Çıkış" ends it.
    void modalRunWithoutARelease()
    {
        m_server.removeFile(QStringLiteral("/sirketler/dervani/guncelleme.inf"));
        UpdateWizard w(settings());
        QString seen;
        // execute() blocks, so the checks run inside the driver: wait for the run, note the title,
        // and press Çıkış to end the dialog.
        DialogHook::driveNext([&seen](QDialog* d) {
            auto* wizard = qobject_cast<UpdateWizard*>(d);
            QVERIFY(wizard);
            QTRY_VERIFY_WITH_TIMEOUT(finished(*wizard), 10000);
            seen = wizard->titleText();
            QTest::mouseClick(wizard->exitButton(), Qt::LeftButton);
        });
        w.execute();
        QCOMPARE(seen, QStringLiteral("Sunucu da hiç bir güncelleme bulunamadı.."));
        // The wizard is recorded in the dialog log under this kind.
        QCOMPARE(DialogHook::log().last().kind, QStringLiteral("WebUpdateWizard1"));
        QVERIFY(!restart_requested());
    }
};

QTEST_MAIN(TestUpdateWizard)
#include "test_update_wizard.moc"
