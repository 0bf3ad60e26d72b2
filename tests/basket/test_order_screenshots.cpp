/*
 * Drives the real windows on a display and saves two pictures through screenshots_path: the sales
 * representative's dealer list, filtered and with one basket customer's card expanded, and the
 * main window together with the message shown after an order is sent. The hook is reset and made
 * strict once, in initTestCase, for both tests. Each test registers its driver or queued answers
 * before the call that opens the modal dialog, because the driver runs inside that dialog while
 * the call is still blocked.
 */
#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_page.h"
#include "basket/basket_table.h"
#include "basket/dealer_list_model.h"
#include "basket/note_memo.h"
#include "basket/tbayi_listesi.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "screenshots.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>

// The dealer list with a list, and the message after an order, on a real (virtual) display.
// The pictures go to <build>/screenshots.
class TestOrderScreenshots final : public QObject
{
    Q_OBJECT

private:
    // Test database site, created under this test's own name; both tests log in against it.
    TestSite m_site;

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(false);
        // Without a reachable test database server the whole class is skipped rather than failed.
        if (!m_site.create(QStringLiteral("test_order_screenshots")))
            QSKIP("no test database server (run through scripts/test)");
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void dealerList()
    {
        QVERIFY(m_site.logInSalesRep(QStringLiteral("PLS01")));
        bool shot = false;
        // Runs inside choose_customer once the dealer list opens: it types "OTO" into the title
        // field and presses F1, after which the list must hold at least five dealers.
        DialogHook::driveNext([&](QDialog* dialog) {
            auto* d = qobject_cast<Tbayi_listesi*>(dialog);
            QVERIFY(d);
            d->unvani()->setText(QStringLiteral("OTO"));
            QTest::keyClick(d, Qt::Key_F1);
            QVERIFY(d->rows()->dealerCount() >= 5);
            // a customer with a basket further down, so the yellow rows show; its card open
            int withBasket = -1;
            // Starting at row 1 makes the chosen row lie below the first one, and the loop stops
            // at the first dealer with a basket; the check after it fails if none was found.
            for (int row = 1; row < d->rows()->dealerCount() && withBasket < 0; ++row)
                if (d->rows()->hasBasket(row))
                    withBasket = row;
            QVERIFY(withBasket > 0);
            d->Siparis_bilgileri()->expand(d->rows()->index(withBasket, 0));
            // The pause lets the expanded card paint before the dialog is grabbed.
            QTest::qWait(300);
            // The result is kept in shot and checked only after choose_customer returns, because a
            // failing QVERIFY inside the lambda returns from the lambda, not from the test.
            shot = d->grab().save(screenshots_path(QStringLiteral("bayi_listesi.png")));
            d->focusCustomer(QStringLiteral("120.01.001"));
            // Focusing the customer and pressing F2 picks it, so choose_customer must return that
            // customer's artis from the cari table.
            QTest::keyClick(d, Qt::Key_F2);
        });
        const std::optional<qint64> chosen
            = Tbayi_listesi::choose_customer(PageContext { MyConnection1(), session_state() });
        QVERIFY(shot);
        QCOMPARE(chosen,
            std::optional<qint64>(
                m_site.db()
                    .adminSql(QStringLiteral("select artis from cari where cari_kodu='120.01.001'"))
                    .toLongLong()));
        // The connection is closed so the next test logs in afresh.
        MyConnection1().close();
    }

    void messageAfterAnOrder()
    {
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.001")));
        DialogHook::queueAnswer(DialogAnswer::Ok); // the opening message
        Tfiyat_ogrenme w(MyConnection1(), session_state(), program_window_parts());
        // A fixed window size keeps the picture's layout the same from run to run.
        w.resize(1400, 860);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.selectPage(QStringLiteral("sayfa_sepet_liste"));
        BasketPage* page = w.basketPage();
        QVERIFY(page->basket()->sepet()->lineCount() > 0);
        // A shipping type is chosen first; without one, Gönder stops at a message instead of
        // sending.
        page->sevkiyat_turu()->buttons().at(1)->setChecked(true);
        page->orderNote()->setPlainText(QStringLiteral("ACELE GONDERILSIN"));
        bool shot = false;
        // Dialogs with another name are left untouched. For a message dialog it waits, grabs the
        // whole of screen 0, crops to the union of the window's and the dialog's frames, saves the
        // picture and closes the dialog with Escape.
        auto driver = [&](QDialog* dialog) {
            if (dialog->objectName() != QLatin1String("Tmesaj_var"))
                return;
            QTest::qWait(300);
            if (QScreen* screen = QGuiApplication::primaryScreen())
                shot = screen->grabWindow(0)
                           .copy(w.frameGeometry().united(dialog->frameGeometry()))
                           .save(screenshots_path(QStringLiteral("order_sent_message.png")));
            QTest::keyClick(dialog, Qt::Key_Escape);
        };
        // after 18:00 by the local clock a notice comes first
        DialogHook::driveNext([&](QDialog* dialog) {
            // If the first message is the after-18:00 notice, the driver is re-armed for the next
            // dialog and the notice is closed, so the picture shows the order number at any time
            // of day.
            if (dialog->objectName() == QLatin1String("Tmesaj_var") && !shot
                && DialogHook::log().last().text.contains(QLatin1String("18`den"))) {
                DialogHook::driveNext(driver);
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            driver(dialog);
        });
        page->sendButton()->click();
        QVERIFY(shot);
        QStringList shown;
        // Entries are joined as kind, colon and text with no blank; the prefix check below uses
        // that same form and prints the whole log when it fails.
        for (const DialogRecord& r : DialogHook::log())
            shown << r.kind + QLatin1Char(':') + r.text.trimmed();
        QVERIFY2(shown.last().startsWith(QStringLiteral("Tmesaj_var:Sipariş İletildi. Sipariş No :")),
            qPrintable(shown.join(QLatin1Char('|'))));
        // Only the demo basket's line that is not marked for sending stays behind.
        QCOMPARE(page->basket()->sepet()->lineCount(), 1);

        // Closing the window asks a question, which is answered Yes.
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w.close();
        MyConnection1().close();
    }
};

QTEST_MAIN(TestOrderScreenshots)
#include "test_order_screenshots.moc"
