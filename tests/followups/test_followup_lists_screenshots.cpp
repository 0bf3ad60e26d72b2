/*
 * Takes screenshots of two follow-up dialogs. One is the arrived-items list of the first customer
 * the server shows with a 'Mevcut' row. The other is the note-entry dialog, filled with a stock, a
 * two-line note and a JPEG drawn at run time. Each case logs in through TestSite and builds its
 * dialog on MyConnection1() and session_state(). It then shows the dialog, waits until it is
 * exposed plus 200 ms, and saves grab() under screenshots_path. initTestCase must run first: it
 * turns the web engine off, creates the site database or skips the whole program, and resets
 * DialogHook into strict mode.
 */
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "followups/tstoka_giren_urunler.h"
#include "followups/tyeni_stok_aciklama_girisi.h"
#include "screenshots.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// The follow-up windows on a real (virtual) display: the arrived items of a demo customer and
// the note dialog with a picture. The pictures go to <build>/screenshots.
class TestFollowupListsScreenshots final : public QObject
{
    Q_OBJECT

private:
    // The test database and the logins on it; created in initTestCase and shared by both cases.
    TestSite m_site;
    // Holds the generated JPEG; the folder and its file go away with the test object.
    QTemporaryDir m_files;

    // QVERIFY returns only from this helper, so a failed login is recorded but the calling case
    // goes on to build its dialog.
    void login(const QString& code) { QVERIFY(m_site.logInCustomer(code)); }

private slots:
    void initTestCase()
    {
        // Turned off before any dialog is built, so no pane starts a web engine.
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_followup_lists_screenshots")))
            QSKIP("no test database server (run through scripts/test)");
        // Cleared and made strict once for the whole program; neither case queues an answer.
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void arrivedItems()
    {
        // The first customer by code with a 'Mevcut' row, so the list built below has something to
        // show.
        const QString customer = m_site.db().adminSql(QStringLiteral(
            "select c.cari_kodu from stok_bekleme_listesi s join cari c on c.artis=s.cari_artis "
            "where s.durum='Mevcut' order by c.cari_kodu limit 1"));
        QVERIFY(!customer.isEmpty());
        login(customer);
        Tstoka_giren_urunler dialog(PageContext { MyConnection1(), session_state() });
        // Without this, closing the dialog would delete an object that lives on the stack.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        // The rows are loaded before showing, and the check below needs at least one of them.
        dialog.list();
        QVERIFY(dialog.rowCount() > 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A short pause so pending layout and paint events finish before the grab.
        QTest::qWait(200);
        const QString path = screenshots_path(QStringLiteral("tstoka_giren_urunler.png"));
        // grab() renders the widget into a pixmap; the .png suffix picks the file format.
        QVERIFY(dialog.grab().save(path));
    }

    void noteWithPicture()
    {
        // A fixed demo customer; this dialog does not depend on arrived items.
        login(QStringLiteral("120.01.004"));
        // A 640x480 picture: a diagonal gradient with two white concentric circles of radius 150
        // and 60 at the centre.
        QImage image(640, 480, QImage::Format_RGB32);
        {
            // The painter lives in its own block so it has finished with the image before the
            // image is saved.
            QPainter p(&image);
            QLinearGradient g(0, 0, 640, 480);
            g.setColorAt(0, QColor(40, 70, 120));
            g.setColorAt(1, QColor(200, 210, 225));
            p.fillRect(image.rect(), g);
            p.setPen(QPen(Qt::white, 8));
            p.drawEllipse(QPoint(320, 240), 150, 150);
            p.drawEllipse(QPoint(320, 240), 60, 60);
        }
        const QString file = m_files.filePath(QStringLiteral("disk.jpg"));
        // Saved as JPEG at quality 90, the format the note dialog loads.
        QVERIFY(image.save(file, "JPG", 90));
        Tyeni_stok_aciklama_girisi dialog(PageContext { MyConnection1(), session_state() });
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        // Arguments: stock code, brand and product name shown in the dialog's header.
        dialog.setStock(QStringLiteral("bsh-0986479"), QStringLiteral("BOSCH"),
            QStringLiteral("FREN DİSKİ ÖN HAVALANDIRMALI 280 MM"));
        dialog.noteEdit()->setPlainText(QStringLiteral(
            "Bu diskin kalınlığı 22 mm; bazı modellerde kaliper braketiyle birlikte değişmesi gerekiyor.\n"
            "Montajdan sonra ilk 200 km yumuşak frenleme önerilir."));
        // The picture is loaded before showing, so the label already holds a pixmap when the
        // window appears.
        QVERIFY(dialog.loadPicture(file));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(200);
        // A null pixmap would mean the picture was accepted but never reached the label.
        QVERIFY(!dialog.pictureLabel()->pixmap().isNull());
        QVERIFY(dialog.grab().save(screenshots_path(QStringLiteral("tyeni_stok_aciklama_girisi.png"))));
    }
};

QTEST_MAIN(TestFollowupListsScreenshots)
#include "test_followup_lists_screenshots.moc"
