#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_grid.h"
#include "basket/basket_page.h"
#include "basket/basket_table.h"
#include "basket/note_memo.h"
#include "basket/order_button.h"
#include "basket/order_submission.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QTest>

// "Gönder" on the "Sepet" page of the main window, as a dealer uses it: the shipping choices,
// the note and the dialogs reach the submission, the offending line's column gets the focus,
// and after the order the choices stay while the note and the sent lines go.
class TestOrderPage final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;

    QStringList shownTexts()
    {
        QStringList out;
        for (const DialogRecord& r : DialogHook::takeLog())
            out << r.kind + QStringLiteral(": ") + r.text.trimmed();
        return out;
    }

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_order_page")))
            QSKIP("no test database server (run through scripts/test)");
    }

    void sendFromThePage()
    {
        DialogHook::reset();
        DialogHook::setStrict(true);
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.001")));
        DialogHook::queueAnswer(DialogAnswer::Ok); // the opening message
        Tfiyat_ogrenme w(MyConnection1(), session_state(), program_window_parts());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        BasketPage* page = w.basketPage();
        OrderSubmission* submission = attached_order_submission(*page);
        QVERIFY(submission);
        // the page's clock: a morning first
        QDateTime now(QDate(2026, 3, 10), QTime(10, 30));
        submission->setClock([&now] { return now; });
        BasketTable* sepet = page->basket()->sepet();
        QCOMPARE(sepet->lineCount(), 4); // the demo basket: three lines to send, one to keep
        w.selectPage(QStringLiteral("sayfa_sepet_liste"));
        shownTexts();
        QVERIFY(page->sendButton()->isEnabled());

        // no shipping type chosen
        DialogHook::queueAnswer(DialogAnswer::Ok);
        page->sendButton()->click();
        QCOMPARE(
            shownTexts(), QStringList { QStringLiteral("Tmesaj_var: Lütfen Sevkiyat Türünü Seçiniz !") });

        // a line without its product name: the report, then that line's "Ürün Adı" column
        const QList<QAbstractButton*> types = page->sevkiyat_turu()->buttons();
        QVERIFY(types.size() >= 2);
        types.at(1)->setChecked(true);
        page->sevkiyat_onemi()->button(1)->setChecked(true);
        BasketLine nameless = sepet->line(2);
        nameless.setText(BasketField::urun_adi, QString());
        sepet->post(2, nameless);
        DialogHook::queueAnswer(DialogAnswer::Close);
        page->sendButton()->click();
        QCOMPARE(shownTexts(), QStringList { QStringLiteral("Thata: Ürün Adını Belirtiniz !") });
        BasketGrid* grid = page->grid();
        QCOMPARE(grid->currentIndex().row(), 2);
        QCOMPARE(grid->currentIndex().column(), BasketTable::columnOf(BasketField::urun_adi));
        QCOMPARE(w.focusWidget(), grid);

        // the basket as the mirror has it, a two-line note, and the order goes
        page->basket()->reload_basket();
        page->orderNote()->setPlainText(QStringLiteral("ACELE\nIKINCI SATIR"));
        const QString before
            = m_site.db().adminSql(QStringLiteral("select coalesce(max(artis),0) from siparis"));
        // in the evening: the late notice comes before the order's number
        now = QDateTime(QDate(2026, 3, 10), QTime(18, 5));
        DialogHook::queueAnswer(DialogAnswer::Ok);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        page->sendButton()->click();
        const QString id = m_site.db().adminSql(
            QStringLiteral("select max(artis) from siparis where cari_kodu='120.01.001' and artis>%1")
                .arg(before));
        QVERIFY(!id.isEmpty() && id != QLatin1String("NULL"));
        QCOMPARE(shownTexts(),
            QStringList(
                { QStringLiteral("Tmesaj_var: 18`den sonra gönderilen siparişler yarın sevk edilir !"),
                    QStringLiteral("Tmesaj_var: Sipariş İletildi. Sipariş No :") + id }));
        QCOMPARE(m_site.db().adminSql(
                     QStringLiteral("select concat(sevkiyat_turu,'/',sevkiyat_onemi,'/',hex(aciklama),'/',"
                                    "(select count(*) from siparis_detay where siparis_artis=%1)) "
                                    "from siparis where artis=%1")
                         .arg(id)),
            QStringLiteral("1/1/")
                + QString::fromLatin1(QByteArray("ACELE\r\nIKINCI SATIR").toHex().toUpper())
                + QStringLiteral("/3"));
        QCOMPARE(sepet->lineCount(), 1);
        QCOMPARE(sepet->line(0).text(BasketField::gonderilsinmi), QStringLiteral("H"));
        QCOMPARE(page->orderNote()->toPlainText(), QString());
        QVERIFY(types.at(1)->isChecked());
        QVERIFY(page->sevkiyat_onemi()->button(1)->isChecked());

        DialogHook::queueAnswer(DialogAnswer::Yes);
        w.close();
        MyConnection1().close();
    }
};

QTEST_MAIN(TestOrderPage)
#include "test_order_page.moc"
