/*
 * Checks the order dialog and the quantity dialog by driving them with keys, then reads back the
 * basket, its mirror rows and the messages raised. Each test starts from init, which logs the
 * customer in, clears the basket of customer code 120.01.001, builds a fresh Basket with its table
 * open, and puts DialogHook in strict mode with an empty log. A test registers a driver with
 * DialogHook::driveNext, or queues answers, before it calls a static execute. The dialog is then
 * handled inside that call, so whatever the driver records can be checked once execute returns.
 * Message boxes raised by a key are answered from queued answers in the order they were queued.
 */
#include "basket/basket.h"
#include "basket/basket_entry.h"
#include "basket/basket_table.h"
#include "basket/quantity_field.h"
#include "basket/tmiktar_degistirme.h"
#include "basket/tsiparis_ekle.h"
#include "basket_fixture.h"
#include "catalogue/catalogue_result_model.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "data/query.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

// The add dialog and the quantity dialog, driven by their keys against the reference server.
class TestBasketDialogs final : public QObject
{
    Q_OBJECT

private:
    using F = BasketField;
    // Created once in initTestCase; supplies the stock codes, the minimum quantity, admin SQL and
    // the mirror rows of a customer code.
    BasketFixture m_f;
    // Rebuilt by every init, so each test begins with an empty basket whose table is already open.
    std::unique_ptr<Basket> m_basket;

    // Valid only after init has built m_basket.
    BasketTable& sepet() { return *m_basket->sepet(); }

    // The catalogue row of a stock as the search gives it (priced for 1).
    BasketAddItem itemFor(const QString& code)
    {
        // Runs the same pricing statement the search uses, for quantity 1 and the current session,
        // so the item carries the server's prices.
        Query q(MyConnection1());
        q.setSql(basket_pricing_statement(basket_session(session_state()), code, 1));
        q.open();
        CatalogueResultModel rows(ResultGrid::Catalogue);
        rows.setResult(q.takeResult());
        // A stock the statement does not return still yields an item, but it carries only the code
        // and every other field keeps its default.
        if (rows.isEmpty()) {
            BasketAddItem item;
            item.stok_kodu = code;
            return item;
        }
        return basket_add_item(rows, 0);
    }

    // The log also records the two dialogs themselves; dropping them leaves only the messages and
    // questions they raised. For example, a refused quantity leaves exactly one text.
    QStringList shown()
    {
        QStringList out;
        for (const DialogRecord& r : DialogHook::log())
            if (r.kind != QLatin1String("Tsiparis_ekle") && r.kind != QLatin1String("Tmiktar_degistirme"))
                out << r.text;
        return out;
    }

    // Opens the add dialog for the item, types `typed` into the quantity and presses `key`;
    // `answers` answer the dialogs it opens. Returns whether the dialog was still open after
    // the key (it is closed with Esc then).
    bool addWithKeys(const BasketAddItem& item, const QString& typed, Qt::Key key,
        QList<DialogAnswer> answers = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Captured by reference and set inside the driver; it is read only after execute has
        // returned.
        bool stayedOpen = false;
        // The driver has to be registered before execute, because the dialog is opened and closed
        // inside that call.
        DialogHook::driveNext([&](QDialog* d) {
            auto* dialog = qobject_cast<Tsiparis_ekle*>(d);
            QVERIFY(dialog);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->miktar()));
            // Answers are queued only once the dialog is open and before the key, so they reply in
            // order to the boxes the key raises.
            for (DialogAnswer a : answers)
                DialogHook::queueAnswer(a);
            // Selecting first makes the typed text replace the initial "0". Typing "3" leaves "3",
            // not "03".
            dialog->miktar()->selectAll();
            QTest::keyClicks(dialog->miktar(), typed);
            // Return and Enter go to the quantity field, as if the user pressed them there; F2 and
            // Esc go to the dialog, which holds the button shortcuts.
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            QTest::keyClick(enter ? static_cast<QWidget*>(dialog->miktar()) : dialog, key, modifiers);
            stayedOpen = dialog->isVisible();
            if (stayedOpen) {
                // After a refusal the focus must be back in the quantity field, ready for a new
                // number.
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->miktar()));
                // Without this the dialog would stay open and execute would not return.
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        Tsiparis_ekle::execute(PageContext { MyConnection1(), session_state() }, *m_basket, item);
        return stayedOpen;
    }

private slots:
    void initTestCase()
    {
        // Switched off before any dialog is built; the panes are checked through the addresses
        // they record, not through loaded pages.
        BrowserPane::setWebEngineEnabled(false);
        // Without a test database the whole class is skipped rather than failed.
        if (!m_f.create(QStringLiteral("test_basket_dialogs")))
            QSKIP("no test database server (run through scripts/test)");
        // Any fixture data that could not be found is listed in the failure message.
        QVERIFY2(m_f.missing().isEmpty(), qPrintable(m_f.missing()));
    }

    void init()
    {
        m_f.loginCustomer();
        // This host becomes the base of every pane address that addDialogShowsTheItem expects.
        session_state().server_host = QStringLiteral("127.0.0.1:18080");
        // Tests read the mirror rows of this same customer code, so they start empty.
        m_f.clearBasket(QStringLiteral("120.01.001"));
        m_basket = std::make_unique<Basket>(MyConnection1(), session_state());
        sepet().open();
        DialogHook::reset();
        // In strict mode, a dialog with no driver and no queued answer stops the test instead of
        // waiting.
        DialogHook::setStrict(true);
    }

    // Drops leftover drivers, answers and log entries, so they cannot leak into the next test.
    void cleanup() { DialogHook::reset(); }

    // The controls show the catalogue row; the panes open the portal pages with the server's
    // codes of the stock, the customer and the stock's group.
    void addDialogShowsTheItem()
    {
        const BasketAddItem item = itemFor(m_f.minimumCode);
        // Built directly rather than through execute, so no driver is involved; it is shown by
        // FormShow and closed at the end.
        auto* dialog = new Tsiparis_ekle(PageContext { MyConnection1(), session_state() }, *m_basket, item);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Sipariş Bilgisi"));
        QCOMPARE(dialog->stok_kodu()->text(), m_f.minimumCode);
        QCOMPARE(dialog->tedarikci()->text(), item.tedarikci);
        QCOMPARE(dialog->titleBand()->text(), item.urun_adi);
        QCOMPARE(dialog->para_birimi()->text(), item.fiyat1_para_maske);
        QCOMPARE(dialog->min_adet()->text(), QString::number(int(m_f.minimum)));
        // The quantity starts at "0", which is why addWithKeys selects it before typing.
        QCOMPARE(dialog->miktar()->text(), QStringLiteral("0"));
        QVERIFY(dialog->fiyati()->isReadOnly() && dialog->net_fiyat()->isReadOnly());
        QVERIFY(!dialog->miktar()->isReadOnly());
        QCOMPARE(dialog->tamam()->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(dialog->tamam()->text(), QStringLiteral("F2 Sepete Ekle"));
        QCOMPARE(dialog->esc()->shortcut(), QKeySequence(Qt::Key_Escape));
        QStringList tabs;
        for (int i = 0; i < dialog->pages()->count(); ++i)
            tabs << dialog->pages()->tabText(i);
        QCOMPARE(tabs,
            QStringList({ QStringLiteral("Bu Ürüne Ait Stok Bakiyeleriniz"),
                QStringLiteral("Eşdeger Ürün Karşılıkları"), QStringLiteral("OEM No"),
                QStringLiteral("Bu Üründen Daha Önce Alınanlar") }));

        // Showing the form makes each pane record the address it opens.
        dialog->FormShow();
        // keys carry their owner and time: the addresses are compared with their keys opened
        auto code = [this](const QString& sql) {
            // Asks the server to evaluate an expression and wraps the result in braces, the form
            // the code takes inside an address.
            return u'{' + m_f.db.adminSql(QStringLiteral("select %1").arg(sql)) + u'}';
        };
        // Normalises an address so that the owner and time carried in its keys do not make the
        // comparison fail.
        auto opened = [this](const QString& address) { return m_f.db.withKeysOpened(address); };
        // The stock is identified by its package stock id, not by its stock code.
        const QString sonuc = code(QString::number(item.paket_stok_id));
        const QString cari = code(QStringLiteral("1001"));
        // The group code comes from the server function applied to the quoted stock code.
        const QString grup = code(QStringLiteral("fn_stok_grup_id(%1)").arg(sql_quote(m_f.minimumCode)));
        const QString base = QStringLiteral("127.0.0.1:18080");
        QCOMPARE(opened(dialog->stockBalancesPane()->lastAddress()),
            base + QStringLiteral("/sevkedilemeyen_lite.aspx?stok_kodu=") + sonuc
                + QStringLiteral("&cari_id=") + cari);
        QCOMPARE(opened(dialog->equivalentsPane()->lastAddress()),
            base + QStringLiteral("/stok_esdeger_urunler_lite.aspx?kod=") + grup);
        QCOMPARE(opened(dialog->oemNumbersPane()->lastAddress()),
            base + QStringLiteral("/stok_oem_lite.aspx?kod=") + grup);
        QCOMPARE(opened(dialog->earlierPurchasesPane()->lastAddress()),
            base + QStringLiteral("/stok_analiz_listesi.aspx?cari_kod=") + cari + QStringLiteral("&stok_kod=")
                + sonuc);
        dialog->close();
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Empty, zero and non-numeric text all count as no quantity at all.
        QTest::newRow("nothing") << ""
                                 << "Miktar Belirtmelisiniz !";
        QTest::newRow("zero") << "0"
                              << "Miktar Belirtmelisiniz !";
        QTest::newRow("not a number") << "3a"
                                      << "Miktar Belirtmelisiniz !";
        // Both 1 and -4 are numbers below the fixture minimum, so they get the minimum message
        // instead of the missing-quantity one.
        QTest::newRow("below the minimum") << "1"
                                           << "Minumum Adetten Aşağı Olamaz !";
        QTest::newRow("negative") << "-4"
                                  << "Minumum Adetten Aşağı Olamaz !";
    }

    // A refusal shows its message and keeps the dialog open with the focus in the quantity;
    // nothing reaches the basket or the server.
    void refusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // A single Ok closes the message box; a true result means the dialog was still open after
        // F2.
        QVERIFY(addWithKeys(itemFor(m_f.minimumCode), typed, Qt::Key_F2, { DialogAnswer::Ok }));
        // Exactly one message, so the refusal did not also raise a question.
        QCOMPARE(shown(), QStringList { message });
        QCOMPARE(sepet().lineCount(), 0);
        QVERIFY(m_basket->log().isEmpty());
    }

    void minimumQuantityIsEnough_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Keys and modifiers are stored as int in the data table and cast back in the test; keypad
        // Enter carries KeypadModifier, as a real keypad press does.
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier);
    }

    // A quantity equal to "Min Adet" passes; Enter in the field (the keypad's too) confirms
    // like F2.
    void minimumQuantityIsEnough()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Typed as a whole number equal to the fixture minimum, the lowest quantity that passes.
        const QString typed = QString::number(int(m_f.minimum));
        // A false result means the key itself closed the dialog.
        QVERIFY(!addWithKeys(
            itemFor(m_f.minimumCode), typed, Qt::Key(key), {}, Qt::KeyboardModifiers(modifiers)));
        QCOMPARE(sepet().lineCount(), 1);
        QCOMPARE(sepet().line(0).number(F::miktar), m_f.minimum);
        // One mirror row with the code and the typed quantity; its last field is the send mark,
        // "E" here.
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")),
            QStringList { m_f.minimumCode + QStringLiteral(" ") + typed + QStringLiteral(" H 999  0 E") });
        // An accepted quantity raises no message box.
        QVERIFY(shown().isEmpty());
    }

    void existingStock_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    // The same stock again: the question names both quantities; yes raises the first line of
    // that stock to the sum and marks it "E", no leaves it; the dialog closes either way.
    void existingStock()
    {
        QFETCH(bool, yes);
        // Lines end up as 0 for the second code (1), 1 for the plain code (2) and 2 for the plain
        // code again (7), which is added with MirrorRow::Keep.
        m_basket->fill_basket_line(m_f.secondCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 2, 0, -1, SendMark::Marked);
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Keep, 7, 0, -1, SendMark::Marked);
        BasketLine first = sepet().line(1);
        // The first plain line's mark is set to "H" so the test can see whether a yes turns it
        // back to "E".
        first.setText(F::gonderilsinmi, QStringLiteral("H"));
        sepet().post(1, first);
        // Kept for the "no" case, where the totals must stay as they were.
        const BasketTotals before = m_basket->totals();
        QVERIFY(!addWithKeys(itemFor(m_f.plainCode), QStringLiteral("3"), Qt::Key_F2,
            { yes ? DialogAnswer::Yes : DialogAnswer::No }));
        // The question names the quantity already in the basket (2) and the quantity being added
        // (3).
        QCOMPARE(
            shown(), QStringList { QStringLiteral("Sepette Zaten 2 Tane Var !. 3 Tane Daha Eklensin mi ?") });
        QCOMPARE(sepet().lineCount(), 3);
        QCOMPARE(sepet().line(1).number(F::miktar), yes ? 5.0 : 2.0);
        QCOMPARE(sepet().line(1).text(F::gonderilsinmi), yes ? QStringLiteral("E") : QStringLiteral("H"));
        QCOMPARE(sepet().line(2).number(F::miktar), 7.0);
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")).at(1),
            m_f.plainCode + (yes ? QStringLiteral(" 5 H 999  0 E") : QStringLiteral(" 2 H 999  0 E")));
        // A yes recomputes the totals; a no leaves them exactly as they were before.
        if (yes)
            QCOMPARE(m_basket->totals(), compute_basket_totals(sepet()));
        else
            QCOMPARE(m_basket->totals(), before);
    }

    // A stock the server no longer prices adds nothing, and the dialog still closes.
    void unpricedStock()
    {
        BasketAddItem item = itemFor(m_f.plainCode);
        // Keeps the priced row's data but swaps in a code the server does not price.
        item.stok_kodu = QStringLiteral("ARTIK-YOK");
        // False means the dialog closed even though nothing could be added.
        QVERIFY(!addWithKeys(item, QStringLiteral("1"), Qt::Key_F2));
        QCOMPARE(sepet().lineCount(), 0);
        QVERIFY(m_f.mirror(QStringLiteral("120.01.001")).isEmpty());
    }

    void escapeChangesNothing()
    {
        // Nothing is queued, so in strict mode any message box raised by Esc would stop the test.
        DialogHook::driveNext([](QDialog* d) {
            QTest::keyClicks(qobject_cast<Tsiparis_ekle*>(d)->miktar(), QStringLiteral("5"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        Tsiparis_ekle::execute(
            PageContext { MyConnection1(), session_state() }, *m_basket, itemFor(m_f.plainCode));
        QCOMPARE(sepet().lineCount(), 0);
        // An empty basket log shows that Esc sent nothing to the basket.
        QVERIFY(m_basket->log().isEmpty());
    }

    void quantityModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("entered");
        const int f2 = Qt::Key_F2;
        const int none = Qt::NoModifier;
        QTest::newRow("Takip") << "Takip"
                               << "7" << f2 << none << 7.0;
        QTest::newRow("Haftalık") << "Haftalık"
                                  << "12" << f2 << none << 12.0;
        // A mode other than Takip or Haftalık yields no value or 0; value_or makes both read as 0.
        QTest::newRow("other mode") << "Başka"
                                    << "9" << f2 << none << 0.0;
        QTest::newRow("Enter") << "Takip"
                               << "4" << int(Qt::Key_Return) << none << 4.0;
        QTest::newRow("keypad Enter") << "Takip"
                                      << "5" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 5.0;
    }

    void quantityModes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        bool closed = false;
        DialogHook::driveNext([&](QDialog* d) {
            auto* dialog = qobject_cast<Tmiktar_degistirme*>(d);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Miktar"));
            // The group caption is the second argument passed to execute.
            QCOMPARE(dialog->quantityGroup()->title(), QStringLiteral("Takip Edilecek Miktar"));
            dialog->miktar()->selectAll();
            QTest::keyClicks(dialog->miktar(), typed);
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            QTest::keyClick(enter ? static_cast<QWidget*>(dialog->miktar()) : dialog, Qt::Key(key),
                Qt::KeyboardModifiers(modifiers));
            // Recorded because the key alone must close the dialog; otherwise it is closed here so
            // execute can return.
            closed = !dialog->isVisible();
            if (!closed)
                dialog->close();
        });
        // The initial quantity is 0 and there is no line edit, only the basket.
        const std::optional<double> answer = Tmiktar_degistirme::execute(
            mode, QStringLiteral("Takip Edilecek Miktar"), 0, nullptr, m_basket.get());
        // Every row, whichever key it uses, must close the dialog with that key.
        QVERIFY(closed);
        QTEST(answer.value_or(0.0), "entered");
    }

    // 0 (or no number) is refused and the dialog stays open; Esc then closes it and the
    // caller's 0 stays.
    void quantityZeroThenEscape()
    {
        DialogHook::driveNext([](QDialog* d) {
            auto* dialog = qobject_cast<Tmiktar_degistirme*>(d);
            // One Ok for each of the two refusals that follow.
            DialogHook::queueAnswer(DialogAnswer::Ok);
            DialogHook::queueAnswer(DialogAnswer::Ok);
            // Return on the initial 0 is the first refusal.
            QTest::keyClick(dialog->miktar(), Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            // "x1" is not a number, which gives the second refusal.
            dialog->miktar()->setText(QStringLiteral("x1"));
            QTest::keyClick(dialog, Qt::Key_F2);
            QVERIFY(dialog->isVisible());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        const std::optional<double> answer
            = Tmiktar_degistirme::execute(QStringLiteral("Takip"), {}, 0, nullptr, m_basket.get());
        QCOMPARE(shown(),
            QStringList(
                { QStringLiteral("Miktar Belirtmelisiniz !"), QStringLiteral("Miktar Belirtmelisiniz !") }));
        // After Esc there is no value at all, not even the initial 0.
        QVERIFY(!answer);
    }

    void fractionalQuantityKept_data()
    {
        QTest::addColumn<double>("initial");
        QTest::addColumn<QString>("shown");
        // Shown with a decimal comma; a whole number shows no decimals, so 3.0 becomes "3".
        QTest::newRow("two and a half") << 2.5 << "2,5";
        QTest::newRow("below one") << 0.4 << "0,4";
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("four decimals") << 1.125 << "1,125";
    }

    // The quantity the caller passes is shown as it is, and F2 keeps it.
    void fractionalQuantityKept()
    {
        QFETCH(double, initial);
        QFETCH(QString, shown);
        QString seen;
        bool closed = false;
        DialogHook::driveNext([&](QDialog* d) {
            auto* dialog = qobject_cast<Tmiktar_degistirme*>(d);
            // Read before any key, so it is exactly what the caller's value turned into.
            seen = dialog->miktar()->text();
            QTest::keyClick(dialog, Qt::Key_F2);
            closed = !dialog->isVisible();
            if (!closed)
                dialog->close();
        });
        const std::optional<double> answer
            = Tmiktar_degistirme::execute(QStringLiteral("Takip"), {}, initial, nullptr, m_basket.get());
        QCOMPARE(seen, shown);
        QVERIFY(closed);
        // The value comes back exactly as passed, with no rounding through the text.
        QCOMPARE(answer, std::optional<double>(initial));
    }

    // Mode "Miktar": the basket's current line is re-priced for the number, its mirror row
    // follows, the totals are refreshed.
    void quantityOfABasketLine()
    {
        // Two lines of quantity 1, so a change to the wrong line would show.
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        m_basket->fill_basket_line(m_f.secondCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        // Mode "Miktar" works on the current line, which is chosen here.
        sepet().setCurrentRow(0);
        // The quantity dialog is answered from the queue with Ok and the text "6" instead of
        // through a driver.
        DialogHook::queueAnswer(DialogAnswer::Ok, QStringLiteral("6"));
        Tmiktar_degistirme::execute(QStringLiteral("Miktar"), {}, 1, nullptr, m_basket.get());
        QCOMPARE(sepet().line(0).number(F::miktar), 6.0);
        // The other line must keep its quantity.
        QCOMPARE(sepet().line(1).number(F::miktar), 1.0);
        QCOMPARE(m_basket->totals(), compute_basket_totals(sepet()));
        QCOMPARE(
            m_f.mirror(QStringLiteral("120.01.001")).at(0), m_f.plainCode + QStringLiteral(" 6 H 999  0 E"));
    }
};

// Builds the application object and runs the private slots in order; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestBasketDialogs)
#include "test_basket_dialogs.moc"
