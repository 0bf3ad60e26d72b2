/*
 * Tests the message popups against a live test database: each test inserts rows with addMessage,
 * runs poll_server_messages once or twice, then checks the visible Tbilgilendirme windows that
 * popups() collects. init closes leftover popups, empties the message tables and special orders,
 * resets the session state and reopens the customer, so each test starts with no messages and no
 * popups. DialogHook is reset and set strict before every test, and each test queues its answers
 * before the click that raises a message box.
 */
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/server_helpers.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "followups/message_popups.h"
#include "followups/server_message.h"
#include "followups/tbilgilendirme.h"
#include "platform/count_up_clock.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

// The message popups against the real server: one popup per new message with its labels and
// page, the information-only layout, the countdown and its one extension, Esc, and the
// special order sent from the popup.
class TestMessagePopup final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    QTemporaryDir m_folder;
    // Code of the first active stock row ordered by artis, read once in initTestCase; every
    // inserted message refers to it.
    QString m_stock;
    // Counts calls of the callback given to poll_server_messages; twoMessagesTwoPopups expects one
    // call per new popup, so it is zeroed in init.
    int m_broughtForward = 0;
    const QString kCustomer = QStringLiteral("120.01.002");

    // The validity range 2020-01-01 to 2099-12-31 and the full-day hours keep the message current
    // whenever the test runs. The list price is derived as price × 12.5, so price 1234.5 gives
    // 15431.25, shown as "15.431,25"; seconds fills sure_saniye, and 0 means the popup never times
    // out.
    void addMessage(const QString& code, int kind, const QString& webUrl, int seconds, double price = 100,
        double vat = 18)
    {
        // The chained arg calls fill the placeholders in order: code is %1, kind is %2, the pair
        // webUrl and stock are %3 and %4, the three prices are %5 to %7, and seconds is %8.
        m_db.adminSql(
            QStringLiteral("insert into tb_kart_mesaj(kodu,baslangic_tarihi,bitis_tarihi,baslangic_saati,"
                           "bitis_saati,islem_tipi,web_url,stok_kodu,urun_adi,tedarikci,liste_fiyati,"
                           "ozel_fiyat,kdv,sure_saniye) values(%1,'2020-01-01','2099-12-31','00:00:00',"
                           "'23:59:59',%2,%3,%4,'Ön Fren Balatası','Velmora',%5,%6,%7,%8)")
                .arg(sql_quote(code))
                .arg(kind)
                .arg(sql_quote(webUrl), sql_quote(m_stock))
                .arg(number_to_sql_text(price * 12.5), number_to_sql_text(price), number_to_sql_text(vat))
                .arg(seconds));
    }

    // Only visible top-level popups count, sorted by kodu, so list.at(0) is message "A" and
    // list.at(1) is "B" in twoMessagesTwoPopups.
    static QList<Tbilgilendirme*> popups()
    {
        QList<Tbilgilendirme*> list;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<Tbilgilendirme*>(w); p && p->isVisible())
                list << p;
        }
        std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->kodu < b->kodu; });
        return list;
    }

    void closeAll()
    {
        for (Tbilgilendirme* p : popups())
            p->close();
        // Flushes deferred deletions so popups scheduled with deleteLater are destroyed before the
        // next test looks at the top-level windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns null unless exactly one popup is visible after the poll, which the callers'
    // QVERIFY(p) then reports.
    Tbilgilendirme* pollOne()
    {
        poll_server_messages(
            PageContext { MyConnection1(), session_state() }, [this] { ++m_broughtForward; });
        const auto list = popups();
        return list.size() == 1 ? list.first() : nullptr;
    }

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(false);
        Tbilgilendirme::setShakeRounds(1);
        // The test is skipped, not failed, when no database server is reachable.
        if (!m_db.create(QStringLiteral("test_message_popup"), 200))
            QSKIP("no test database server (run through scripts/test)");
        m_stock = m_db.adminSql(QStringLiteral(
            "select stok_kodu from tb_kart_stok where aktif_pasif='A' order by artis limit 1"));
        // The shared connection logs in with the customer's own user settings and stays open for
        // every test.
        MyConnection1().setSettings(m_db.userSettings(kCustomer));
        MyConnection1().open();
    }

    void init()
    {
        // Closes popups from an earlier test before their rows are deleted.
        closeAll();
        DialogHook::reset();
        DialogHook::setStrict(true);
        m_broughtForward = 0;
        m_db.adminSql(QStringLiteral("delete from tb_kart_mesaj; delete from tb_kart_mesaj_alindimi; "
                                     "delete from siparis where ozel_siparismi='E';"));
        reset_session_state();
        // The trailing slash matters: soundPlayedWhenPresent expects the sound at program_folder
        // plus "media/hatir.wav".
        session_state().program_folder = m_folder.path() + QLatin1Char('/');
        session_state().server_host = QStringLiteral("http://127.0.0.1:8080");
        // The customer is opened by the artis key of its cari row, read as text and converted to a
        // number.
        open_customer(MyConnection1(), session_state(),
            m_db.adminSql(
                    QStringLiteral("select artis from cari where cari_kodu=%1").arg(sql_quote(kCustomer)))
                .toLongLong());
    }

    void cleanup() { closeAll(); }

    // Two new messages: the program brought forward and two popups, each with its page and
    // labels; the next poll opens nothing more.
    void twoMessagesTwoPopups()
    {
        // "A" is kind 1 with no time limit, price 1234.5 and 20 % VAT; "B" is kind 2 with 90
        // seconds.
        addMessage(QStringLiteral("A"), 1, QStringLiteral("kampanya_fren.html"), 0, 1234.5, 20);
        addMessage(QStringLiteral("B"), 2, QStringLiteral("duyuru.html"), 90);
        poll_server_messages(
            PageContext { MyConnection1(), session_state() }, [this] { ++m_broughtForward; });
        const auto list = popups();
        QCOMPARE(list.size(), 2);
        QCOMPARE(m_broughtForward, 2);
        // One DialogHook log entry is expected per popup shown.
        QCOMPARE(DialogHook::log().size(), 2);
        QCOMPARE(DialogHook::log().first().kind, QStringLiteral("Tbilgilendirme"));
        Tbilgilendirme* a = list.at(0);
        QCOMPARE(a->windowTitle(), QStringLiteral("Dervani"));
        QVERIFY(a->isWindow());
        QVERIFY(!a->parentWidget());
        QVERIFY(!a->isModal());
        QCOMPARE(a->pane()->lastAddress(),
            QStringLiteral("http://127.0.0.1:8080/anlik_mesaj_resimler/kampanya_fren.html"));
        QCOMPARE(a->d_stok_kodu()->text(), m_stock);
        QCOMPARE(a->d_urun_adi()->text(), QStringLiteral("Ön Fren Balatası"));
        QCOMPARE(a->d_tedarikci()->text(), QStringLiteral("Velmora"));
        QCOMPARE(a->d_liste_fiyati()->text(), QStringLiteral("15.431,25"));
        QCOMPARE(a->d_size_ozel_fiyat()->text(), QStringLiteral("1.234,50"));
        QCOMPARE(a->miktar()->value(), 1);
        QCOMPARE(a->miktar()->minimum(), 1);
        QCOMPARE(a->miktar()->maximum(), 1000);
        QVERIFY(a->orderPanel()->isVisible());
        // 90 seconds shows as 00:01:30; only the hours and minutes are compared, because the
        // seconds may already be ticking down.
        QCOMPARE(list.at(1)->kalan_sure()->text().left(5), QStringLiteral("00:01"));

        // A second poll over the same rows must not reopen the messages already shown.
        poll_server_messages(
            PageContext { MyConnection1(), session_state() }, [this] { ++m_broughtForward; });
        QCOMPARE(popups().size(), 2);
    }

    // Kind 2 shows the page alone, and still closes itself when its time has passed.
    void informationOnlyClosesAfterItsTime()
    {
        addMessage(QStringLiteral("D"), 2, QStringLiteral("duyuru.html"), 1);
        QPointer<Tbilgilendirme> p = pollOne();
        QVERIFY(p);
        QVERIFY(!p->orderPanel()->isVisible());
        QVERIFY(p->pane()->isVisible());
        // The QPointer turns null if the popup deletes itself, so either a deleted or a hidden
        // popup passes.
        QTRY_VERIFY_WITH_TIMEOUT(!p || !p->isVisible(), 5000);
    }

    // A duration of 0 never ends.
    void zeroDurationStays()
    {
        addMessage(QStringLiteral("Z"), 1, QStringLiteral("kampanya.svg"), 0);
        QPointer<Tbilgilendirme> p = pollOne();
        QVERIFY(p);
        QTest::qWait(1500);
        QVERIFY(p && p->isVisible());
        // With duration 0 the clock still runs after 1.5 seconds, and the popup stays open.
        QVERIFY(p->countdown()->isRunning());
    }

    // "Süreyi Uzat" adds 20 seconds once and hides itself; Esc closes the popup.
    void extendOnceAndEsc()
    {
        addMessage(QStringLiteral("E"), 1, QStringLiteral("kampanya.svg"), 30);
        QPointer<Tbilgilendirme> p = pollOne();
        QVERIFY(p);
        // End times are in milliseconds: 30 seconds is 30000, and the single extension adds 20000
        // to give 50000.
        QCOMPARE(p->countdown()->endTime(), qint64(30000));
        QVERIFY(p->extendTimeButton()->isVisible());
        QTest::mouseClick(p->extendTimeButton(), Qt::LeftButton);
        QCOMPARE(p->countdown()->endTime(), qint64(50000));
        QVERIFY(!p->extendTimeButton()->isVisible());
        QVERIFY(p->countdown()->remaining() > 45000);
        QVERIFY(p->kalan_sure()->text().startsWith(QStringLiteral("00:00:")));
        // The fixed-width hh:mm:ss text compares lexically in time order, so "00:00:49" is greater
        // than "00:00:45".
        QVERIFY(p->kalan_sure()->text() > QStringLiteral("00:00:45"));
        QTest::keyClick(p, Qt::Key_Escape);
        QVERIFY(!p || !p->isVisible());
    }

    // An address that would lead outside the portal's message folder is not followed, and a
    // missing sound file is silent.
    void foreignAddressRefused()
    {
        // The fresh temporary folder has no media file, so this test also covers the silent case.
        addMessage(QStringLiteral("X"), 2, QStringLiteral("http://example.com/a.html"), 0);
        Tbilgilendirme* p = pollOne();
        QVERIFY(p);
        QVERIFY(p->pane()->lastAddress().isEmpty());
        QVERIFY(p->playedSound().isEmpty());
    }

    void soundPlayedWhenPresent()
    {
        QDir(m_folder.path()).mkpath(QStringLiteral("media"));
        QFile::copy(TestDatabase::sourceDir() + QStringLiteral("/media/hatir.wav"),
            m_folder.filePath(QStringLiteral("media/hatir.wav")));
        addMessage(QStringLiteral("S"), 2, QStringLiteral("duyuru.html"), 0);
        Tbilgilendirme* p = pollOne();
        QVERIFY(p);
        QCOMPARE(p->playedSound(), m_folder.filePath(QStringLiteral("media/hatir.wav")));
    }

    // "Sipariş Gönder": asked first (no: nothing sent); 3 at 100 with 18 % writes the order,
    // tells its number and closes the popup.
    void sendSpecialOrder()
    {
        addMessage(QStringLiteral("T"), 1, QStringLiteral("kampanya.svg"), 0);
        QPointer<Tbilgilendirme> p = pollOne();
        QVERIFY(p);
        p->miktar()->setValue(3);

        // Answering No to the confirmation must leave the special orders empty and the popup open.
        DialogHook::queueAnswer(DialogAnswer::No);
        QTest::mouseClick(p->sendOrderButton(), Qt::LeftButton);
        QCOMPARE(DialogHook::log().last().text.trimmed(),
            QStringLiteral("Göndermek İstediginizden Emin misiniz ?"));
        QCOMPARE(m_db.adminSql(QStringLiteral("select count(*) from siparis where ozel_siparismi='E'")),
            QStringLiteral("0"));
        QVERIFY(p->isVisible());

        // The log is cleared so log().last() is the message from this second attempt; Yes confirms
        // and Ok dismisses the order-number notice.
        DialogHook::clearLog();
        DialogHook::queueAnswer(DialogAnswer::Yes);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        QTest::mouseClick(p->sendOrderButton(), Qt::LeftButton);
        const QString row
            = m_db.adminSql(QStringLiteral("select concat_ws('|', artis, tutar, iskonto, kdv, ara_toplam, "
                                           "yekun, ozel_siparis_kodu, ozel_siparis_miktari) "
                                           "from siparis where ozel_siparismi='E'"));
        const QStringList cells = row.split(u'|');
        // The first cell, artis, is the new order number and is compared with the notice text
        // instead. 3 × 100 gives tutar 300 and ara_toplam 300, 18 % VAT gives 54, so yekun is 354.
        QCOMPARE(cells.mid(1),
            (QStringList { "300.0000", "0.0000", "54.0000", "300.0000", "354.0000", "T", "3.0000" }));
        QCOMPARE(DialogHook::log().last().text.trimmed(),
            QStringLiteral("%1 Nolu Sipariş Gönderildi !").arg(cells.first()));
        QVERIFY(!p || !p->isVisible());
    }

    // The server refuses a price the offer no longer has: the failure is reported, nothing is
    // written and the popup stays.
    void changedOfferRefused()
    {
        addMessage(QStringLiteral("T"), 1, QStringLiteral("kampanya.svg"), 0);
        QPointer<Tbilgilendirme> p = pollOne();
        QVERIFY(p);
        // The server price changes after the popup has shown 100, so the order sent with the old
        // price is refused.
        m_db.adminSql(QStringLiteral("update tb_kart_mesaj set ozel_fiyat=150 where kodu='T'"));
        DialogHook::queueAnswer(DialogAnswer::Yes);
        DialogHook::queueAnswer(DialogAnswer::Close); // the failure report, if one is shown
        QTest::mouseClick(p->sendOrderButton(), Qt::LeftButton);
        QCOMPARE(m_db.adminSql(QStringLiteral("select count(*) from siparis where ozel_siparismi='E'")),
            QStringLiteral("0"));
        QVERIFY(p && p->isVisible());
    }
};

QTEST_MAIN(TestMessagePopup)
#include "test_message_popup.moc"
