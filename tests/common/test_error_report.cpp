/*
 * Tests the error report window Thata and the show_error_report helper that opens it: the fixed
 * build, Esc, and the F2 save, F3 mail and F4 print actions. Tests set up each dialog ahead of
 * time through DialogHook. A driveNext callback gets the dialog once it is up, or a queued answer
 * or file name replies for it. The hook's log then tells which dialogs came up, in what order,
 * with which title and text. The URL opener and the default printer factory are replaced, so mail
 * lands in m_opened and printing lands in PDF files. init resets the hook and gives every test a
 * fresh session whose program folder is the temporary directory.
 */
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/memo.h"
#include "common/print_lines.h"
#include "common/ribbon_bar.h"
#include "common/tbekle.h"
#include "common/thata.h"
#include "common/url_opener.h"
#include "platform/cp1254.h"
#include "session/session_state.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails any comparison
// with non-empty expected bytes.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

// The error report window: its build, its four actions and the helper that opens it.
class TestErrorReport final : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write; it is also the session's program folder, where
    // mailAddressFromTheSettingsFile puts its settings file.
    QTemporaryDir m_dir;
    // Every URL passed to the replaced opener, in order; init clears it, so each mail test sees
    // only its own URL.
    QList<QUrl> m_opened;
    // the session the reports are mailed for: the test's own, not the program's
    SessionState m_session;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Each URL is recorded and reported as opened (true), so emailExecute reaches no real mail
        // program during the run.
        set_url_opener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }

    void cleanupTestCase()
    {
        // Both setters get empty functions after the last test, undoing the replacements made in
        // initTestCase and in the tests.
        set_url_opener({});
        set_default_printer_factory({});
    }

    void init()
    {
        DialogHook::reset();
        DialogHook::setStrict(true);
        // A fresh session per test, so the customer code set in mailGoesToTheMailProgram does not
        // reach later tests.
        m_session = SessionState();
        m_session.program_folder = m_dir.path() + QLatin1Char('/');
        m_opened.clear();
    }

    void build()
    {
        Thata report(m_session);
        // The window is fixed: 533 by 316, with equal minimum and maximum sizes so it cannot be
        // resized.
        QCOMPARE(report.objectName(), QStringLiteral("Thata"));
        QCOMPARE(report.windowTitle(), QStringLiteral("Hata Raporu"));
        QCOMPARE(report.size(), QSize(533, 316));
        QCOMPARE(report.minimumSize(), report.maximumSize());
        QCOMPARE(report.ribbon()->count(), 1);
        QCOMPARE(report.ribbon()->tabText(0), QStringLiteral("İşlemler"));
        QStringList buttons;
        // Only buttons bound to an action count, each written as caption=action name=shortcut; the
        // F2 button, for example, gives its caption, then kaydet, then F2.
        for (const QToolButton* b : report.findChildren<QToolButton*>())
            if (b->defaultAction())
                buttons << b->text() + QLatin1Char('=') + b->defaultAction()->objectName() + QLatin1Char('=')
                        + b->defaultAction()->shortcut().toString();
        // findChildren lists the buttons in the order they became children, so this also fixes
        // their order on the ribbon.
        QCOMPARE(buttons,
            (QStringList { QStringLiteral("F2  Kaydet=kaydet=F2"), QStringLiteral("F3  Mail Gönder=email=F3"),
                QStringLiteral("F4  Yazdır=yazdir=F4"), QStringLiteral("Esc Çıkış=esc=Esc") }));
        QVERIFY(report.memo()->isReadOnly());
        QVERIFY(report.memo()->font().bold());
        // A cursor width of 0 keeps the text cursor from showing in the read-only memo.
        QCOMPARE(report.memo()->cursorWidth(), 0);
        QCOMPARE(report.memo()->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    }

    void showErrorReportWritesOneLine()
    {
        QStringList seen;
        // The callback runs while the report is up; its lines are read before Esc is pressed,
        // because the dialog is gone once the call returns.
        DialogHook::driveNext([&](QDialog* d) {
            seen = static_cast<Thata*>(d)->lines();
            QTest::keyClick(d, Qt::Key_Escape);
            // If Esc left the report open, it is rejected by hand so show_error_report returns and
            // the failure is reported instead of the test hanging.
            if (d->isVisible()) {
                d->reject();
                QFAIL("Esc did not close the report");
            }
        });
        show_error_report(m_session, QStringLiteral("Dosya Oluşturulamadı !"));
        QCOMPARE(seen, QStringList { QStringLiteral("Dosya Oluşturulamadı !") });
        // show_error_report brings up exactly one dialog, logged with kind Thata, the report title
        // and the message as its text.
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().constFirst().kind, QStringLiteral("Thata"));
        QCOMPARE(DialogHook::log().constFirst().title, QStringLiteral("Hata Raporu"));
        QCOMPARE(DialogHook::log().constFirst().text, QStringLiteral("Dosya Oluşturulamadı !"));
    }

    void exitButtonCloses()
    {
        bool closed = false;
        DialogHook::driveNext([&](QDialog* d) {
            // The exit button is found by its caption; if none matches, nothing is clicked and
            // closed stays false.
            for (QToolButton* b : d->findChildren<QToolButton*>())
                if (b->text() == QStringLiteral("Esc Çıkış"))
                    QTest::mouseClick(b, Qt::LeftButton);
            closed = !d->isVisible();
            // Closed by hand when the click did not close it, so the modal loop ends and the
            // QVERIFY below can fail.
            if (!closed)
                d->reject();
        });
        show_error_report(m_session, QStringLiteral("x"));
        QVERIFY(closed);
    }

    // A report in the middle of a long operation: the wait frame that operation showed is
    // hidden when the report shows, and again when it closes (a frame shown meanwhile).
    void waitFrameHiddenOnShowAndClose_data()
    {
        // queued false: a callback checks the frame while the report is open; queued true: the
        // hook's Close answer replies for the report and no callback runs.
        QTest::addColumn<bool>("queued");
        QTest::newRow("shown") << false;
        QTest::newRow("answered by the hook") << true;
    }

    void waitFrameHiddenOnShowAndClose()
    {
        QFETCH(bool, queued);
        QWidget window;
        window.resize(640, 480);
        // A child of a shown window, so isVisible reflects whether the frame is really on screen.
        auto* frame = new Tbekle(&window);
        window.show();
        frame->showNow();
        QVERIFY(frame->isVisible());
        bool visibleWhileOpen = true;
        if (queued) {
            // With a queued answer only the final state can be checked, which is why
            // visibleWhileOpen is tested only in the other row.
            DialogHook::queueAnswer(DialogAnswer::Close);
        } else {
            DialogHook::driveNext([&](QDialog* d) {
                visibleWhileOpen = frame->isVisible();
                // The frame is shown again while the report is open, so the check after the call
                // proves it is hidden a second time on close.
                frame->showNow();
                QVERIFY(frame->isVisible());
                d->close();
            });
        }
        show_error_report(m_session, QStringLiteral("x"));
        QVERIFY(!frame->isVisible());
        if (!queued)
            QVERIFY(!visibleWhileOpen);
    }

    void saveWritesWindows1254WithCrLf()
    {
        const QString path = m_dir.filePath(QStringLiteral("rapor.HTA"));
        Thata report(m_session);
        report.addLine(QStringLiteral("Hata     : EDatabaseError"));
        report.addLine(QStringLiteral("Açıklama : Şırnak'ta İğdır \"ğüşiöç\""));
        // The next save dialog returns this path without asking.
        DialogHook::queueFileName(path);
        report.kaydetExecute();
        // Expected bytes: the two lines in Windows-1254, CR LF between them and nothing after the
        // last one.
        const QByteArray expected
            = QByteArrayLiteral("Hata     : EDatabaseError\r\nA\xe7\xfdklama : \xde\xfdrna"
                                "k'ta \xdd\xf0\x64\xfdr \"\xf0\xfc\xfei\xf6\xe7\"");
        QCOMPARE(readFile(path), expected);
        // Decoding the file gives back the joined lines, so no Turkish letter is lost in the round
        // trip.
        QCOMPARE(cp1254_decode(readFile(path)), report.lines().join(QStringLiteral("\r\n")));

        // Only the save dialog is logged: the window title as its title and the file filter as its
        // text.
        QCOMPARE(DialogHook::log().size(), 1);
        const DialogRecord& r = DialogHook::log().constFirst();
        QCOMPARE(r.kind, QStringLiteral("SaveDialog1"));
        QCOMPARE(r.title, QStringLiteral("Velmora Yazılım Sistemleri"));
        QCOMPARE(r.text, QStringLiteral("Hata Dosyası (*.HTA)"));
    }

    void saveReplacesAnOlderFileAndAddsTheExtension()
    {
        // Chosen without an extension; the file appears as eski.HTA.
        const QString path = m_dir.filePath(QStringLiteral("eski"));
        QFile old(path + QStringLiteral(".HTA"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(500, 'x'));
        old.close();
        Thata report(m_session);
        report.addLine(QStringLiteral("tek satır"));
        DialogHook::queueFileName(path);
        report.kaydetExecute();
        // The 500 bytes of x are gone: the older file is replaced by the single line, not appended
        // to.
        QCOMPARE(readFile(path + QStringLiteral(".HTA")), QByteArrayLiteral("tek sat\xfdr"));
        // No file is written under the name without the extension.
        QVERIFY(!QFile::exists(path));
    }

    void saveByKeyInTheOpenReport()
    {
        const QString path = m_dir.filePath(QStringLiteral("f2.HTA"));
        DialogHook::driveNext([&](QDialog* d) {
            // Queued inside the callback, after the report is already up, so the name is taken by
            // the save dialog that F2 opens.
            DialogHook::queueFileName(path);
            QTest::keyClick(d, Qt::Key_F2);
            d->close();
        });
        show_error_report(m_session, QStringLiteral("satır"));
        QCOMPARE(readFile(path), QByteArrayLiteral("sat\xfdr"));
    }

    void saveThroughTheRealFileDialog()
    {
        const QString base = m_dir.filePath(QStringLiteral("gercek"));
        QString title, filter, suffix;
        // No file name is queued here, so the callback expects to receive a QFileDialog and fills
        // it in itself.
        DialogHook::driveNext([&](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            if (!files) {
                d->reject();
                QFAIL("not a file dialog");
            }
            title = files->windowTitle();
            filter = files->nameFilters().join(QLatin1Char(';'));
            suffix = files->defaultSuffix();
            files->setDirectory(m_dir.path());
            // fileNameEdit is the name box of the widget-based QFileDialog; if it is missing,
            // nothing is typed, the dialog stays open and the check below fails.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name) {
                QTest::keyClicks(name, QStringLiteral("gercek"));
                QTest::keyClick(name, Qt::Key_Return);
            }
            if (d->isVisible()) {
                d->reject();
                QFAIL("Enter did not accept the file name");
            }
        });
        Thata report(m_session);
        report.addLine(QStringLiteral("gerçek"));
        report.kaydetExecute();
        QCOMPARE(title, QStringLiteral("Velmora Yazılım Sistemleri"));
        QCOMPARE(filter, QStringLiteral("Hata Dosyası (*.HTA)"));
        // The default suffix is what turns the typed name gercek into gercek.HTA.
        QCOMPARE(suffix, QStringLiteral("HTA"));
        QCOMPARE(readFile(base + QStringLiteral(".HTA")),
            QByteArrayLiteral("ger\xe7"
                              "ek"));
    }

    void saveCancelledWritesNothing()
    {
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        Thata report(m_session);
        report.addLine(QStringLiteral("x"));
        // Only Cancel is queued, so any further dialog, such as a failure report, would show up in
        // the log.
        DialogHook::queueAnswer(DialogAnswer::Cancel);
        report.kaydetExecute();
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        QCOMPARE(DialogHook::log().size(), 1); // the save dialog only, no report
    }

    void saveFailureOpensASecondReport()
    {
        Thata report(m_session);
        report.addLine(QStringLiteral("Hata     : X"));
        // The folders in this path do not exist, so the file cannot be created and the save fails.
        DialogHook::queueFileName(m_dir.filePath(QStringLiteral("yok/olmayan/klasor.HTA")));
        // Answers the second report that the failure brings up.
        DialogHook::queueAnswer(DialogAnswer::Close);
        report.kaydetExecute();
        // No answer is left over, so the second report did consume the queued Close.
        QCOMPARE(DialogHook::pendingAnswers(), 0);
        QCOMPARE(DialogHook::log().size(), 2);
        QCOMPARE(DialogHook::log().at(1).kind, QStringLiteral("Thata"));
        QCOMPARE(DialogHook::log().at(1).text, QStringLiteral("Dosya Oluşturulamadı !"));
    }

    void saveFailureInsideTheShownReport()
    {
        // the second report comes up on top of the first, which stays open under it
        bool firstOpenUnderSecond = false;
        DialogHook::driveNext([&](QDialog* first) {
            // a folder of that name: it cannot be written as a file
            QDir(m_dir.path()).mkdir(QStringLiteral("klasor.HTA"));
            DialogHook::queueFileName(m_dir.filePath(QStringLiteral("klasor.HTA")));
            DialogHook::driveNext([&, first](QDialog* second) {
                // second != first shows that a new report came up, not the first one reused.
                firstOpenUnderSecond = first->isVisible() && second != first;
                second->close();
            });
            QTest::keyClick(first, Qt::Key_F2);
            first->close();
        });
        show_error_report(m_session, QStringLiteral("ilk"));
        QVERIFY(firstOpenUnderSecond);
        // Three dialogs in order: the first report, the save dialog, then the second report
        // carrying the failure message.
        QCOMPARE(DialogHook::log().size(), 3);
        QCOMPARE(DialogHook::log().at(2).text, QStringLiteral("Dosya Oluşturulamadı !"));
    }

    void mailGoesToTheMailProgram()
    {
        // The customer code becomes the start of the mail subject.
        m_session.cari_kodu = QStringLiteral("120.01.001");
        Thata report(m_session);
        report.addLine(QStringLiteral("Hata     : EDatabaseError"));
        // &, =, +, #, ? and % have meaning in a URL query; they show whether the body is encoded
        // rather than pasted in.
        report.addLine(QStringLiteral("Açıklama : a&b=c+d #1 ?%"));
        report.emailExecute();
        QCOMPARE(m_opened.size(), 1);
        const QUrl url = m_opened.constFirst();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // Without a settings file in the program folder, the address is the fixed one compared
        // here.
        QCOMPARE(url.path(), QStringLiteral("destek@velmora.com.tr"));
        const QUrlQuery query(url);
        // Exactly two items: an unencoded & in the body would have split it into more.
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            QStringLiteral("120.01.001-Dervani Sipariş Hatası"));
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            QStringLiteral("Hata     : EDatabaseError\r\nAçıklama : a&b=c+d #1 ?%"));
        // The CR LF between the lines is percent-encoded in the URL.
        QVERIFY(url.toEncoded().contains("%0D%0A"));
    }

    void mailAddressFromTheSettingsFile()
    {
        QFile ini(m_dir.filePath(QStringLiteral("ayarlar.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The address is given under the kurulum section, key destek_eposta.
        ini.write("[kurulum]\r\ndestek_eposta=hata@bayi.example\r\n");
        ini.close();
        Thata report(m_session);
        report.addLine(QStringLiteral("x"));
        report.emailExecute();
        // Removed before the checks, so a failing comparison does not leave the file behind for
        // later mail tests.
        ini.remove();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.constFirst().path(), QStringLiteral("hata@bayi.example"));
    }

    void actionFailuresGoToTheFailureHandler()
    {
        QStringList failures;
        // Each failure is collected as class name, colon, message.
        set_failure_sink([&](const QString& className, const QString& message) {
            failures << className + QStringLiteral(": ") + message;
        });
        // The opener reports failure, as when no mail program is present.
        set_url_opener([](const QUrl&) { return false; }); // no mail program
        set_default_printer_factory([this] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            // A PDF path in a folder that does not exist, so printing fails.
            printer->setOutputFileName(m_dir.filePath(QStringLiteral("yok/yazici.pdf")));
            return printer;
        });
        bool stillOpen = false;
        // F3 and then F4 while the report is open; each failure must reach the sink and leave the
        // report open.
        DialogHook::driveNext([&](QDialog* d) {
            QTest::keyClick(d, Qt::Key_F3);
            QTest::keyClick(d, Qt::Key_F4);
            stillOpen = d->isVisible();
            d->close();
        });
        show_error_report(m_session, QStringLiteral("x"));
        // Undone before the checks, because a failing QVERIFY returns early and would leave the
        // replacements for later tests.
        set_failure_sink({});
        set_default_printer_factory({});
        set_url_opener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
        QVERIFY(stillOpen);
        QCOMPARE(failures.size(), 2);
        // The failures come in key order: mail first, then printer.
        QVERIFY2(failures.at(0).startsWith(QStringLiteral("EMailError: ")), qPrintable(failures.at(0)));
        QVERIFY2(failures.at(1).startsWith(QStringLiteral("EPrinter: ")), qPrintable(failures.at(1)));
    }

    void printGoesToThePrinter()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("rapor.pdf"));
        // Print output goes to a PDF file, so its text can be read back below.
        set_default_printer_factory([pdf] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        });
        DialogHook::driveNext([](QDialog* d) {
            QTest::keyClick(d, Qt::Key_F4);
            d->close();
        });
        Thata report(m_session);
        report.addLine(QStringLiteral("Hata     : EDatabaseError"));
        report.addLine(QStringLiteral("Açıklama : Yazıcı denemesi"));
        // execute shows the report modally; the callback presses F4 and then closes it.
        report.execute();
        set_default_printer_factory({});

        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        // The two lines fit on a single page.
        QCOMPARE(document.pageCount(), 1);
        const QString text = document.getAllText(0).text();
        QVERIFY2(text.contains(QStringLiteral("EDatabaseError")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Yazıcı denemesi")), qPrintable(text));
    }
};

// QTEST_MAIN makes a full QApplication, which the widgets and dialogs need.
QTEST_MAIN(TestErrorReport)
#include "test_error_report.moc"
