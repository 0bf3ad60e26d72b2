/*
 * Drives the order history dialog and its reorder dialog against a test database set up by
 * BasketFixture, logged in as one customer whose basket is emptied before each test. Tests insert
 * their own orders through admin SQL and call the dialog's execute methods directly. Modal dialogs
 * and message boxes are answered or intercepted through DialogHook, whose log then shows which
 * message came up. One catalogue item is made passive once, in initTestCase, so that a reorder
 * preview can show an item that is no longer sold. Two tests save grab() pictures under the
 * screenshots path.
 */
#include "basket/basket.h"
#include "basket/basket_table.h"
#include "basket/order_history_dialog.h"
#include "basket/order_history_model.h"
#include "basket/reorder_dialog.h"
#include "basket/reorder_preview.h"
#include "basket_fixture.h"
#include "common/dialog_hook.h"
#include "common/grid_export.h"
#include "common/grid_model_export.h"
#include "data/result_set.h"
#include "screenshots.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// "Siparişlerim" as the dealer uses it: the list with the focused order's lines, the text
// filter, ticked lines taken through the reorder preview into the basket, the print of an
// order, a representative without a customer; pictures of the list and of the preview
// (<build>/screenshots/order_history.png, reorder_preview.png).
class TestOrderHistoryDialog final : public QObject
{
    Q_OBJECT

private:
    BasketFixture m_f;
    // Rebuilt in every init() on the freshly logged-in session, so each test starts from an
    // opened, empty basket; the dialogs receive it as the basket they add to.
    std::unique_ptr<Basket> m_basket;
    // The customer every test logs in as; every order addOrder inserts belongs to it.
    const QString m_cari = QStringLiteral("120.01.001");
    // Set once in initTestCase to the newest active item with a minimum order quantity of 1, which
    // is then made passive.
    QString m_notSoldCode;

    // Runs SQL with the fixture's admin rights and returns the result as text; used both to seed
    // data and to read the expected values the dialog is compared with.
    QString admin(const QString& sql) const { return m_f.db.adminSql(sql); }
    // Text of the most recent dialog or message DialogHook recorded. An empty log yields an empty
    // string, so a comparison fails instead of reading past the end.
    QString lastMessage() const
    {
        return DialogHook::log().isEmpty() ? QString() : DialogHook::log().last().text;
    }

    // Inserts an order for m_cari with fixed header values, then one detail row per tuple (stock
    // code, quantity, unit net), copying the name and supplier from the catalogue. Each total is
    // computed by the server as quantity times unit net, so {code, 2, 10} stores 20. Returns the
    // new order's key.
    qint64 addOrder(const QList<std::tuple<QString, double, double>>& lines)
    {
        admin(QStringLiteral(
            "insert into siparis(cari_artis,cari_kodu,paket_cari_id,tarih,sevkiyat_turu,onay_durumu,"
            "tutar,yekun) select artis,cari_kodu,paket_cari_id,now(),1,'O',100,118 from cari "
            "where cari_kodu=%1")
                  .arg(sql_quote(m_cari)));
        // The key is read back as the highest artis, which matches the new header only while no
        // other insert into siparis runs between the two statements.
        const qint64 artis = admin(QStringLiteral("select max(artis) from siparis")).toLongLong();
        // Detail rows are selected from tb_kart_stok, so a code that is not in the catalogue
        // inserts no line.
        for (const auto& [code, miktar, net] : lines)
            admin(QStringLiteral(
                "insert into siparis_detay(siparis_artis,stok_kodu,urun_adi,tedarikci,miktar,"
                "onaylanan_miktar,birim_net_fiyat,toplam_net_tutar_tl_kdv_dahil) select %1,stok_kodu,"
                "urun_adi,tedarikci,%3,%3,%4,%3*%4 from tb_kart_stok where stok_kodu=%2")
                      .arg(artis)
                      .arg(sql_quote(code), number_to_sql_text(miktar), number_to_sql_text(net)));
        return artis;
    }

    // Asks the server's pricing procedure, on a separate root connection, for today's
    // VAT-inclusive net unit price of a code at a quantity, for the current session's customer and
    // groups. previewScreenshot prices its order lines relative to this value, so the preview can
    // report changes.
    double todayUnitNet(const QString& code, double quantity)
    {
        const SessionState& s = session_state();
        Connection root;
        root.setSettings(m_f.db.rootSettings());
        root.open();
        const auto r = root.run(
            QStringLiteral("call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok "
                           "where stok_kodu=\"%1\"','%2','%3','%4','%5')")
                .arg(code, s.musteri_grup_kodu1, s.ozel_kod5, s.cari_kodu, number_to_sql_text(quantity)));
        // Looks the column up by name in the procedure's result and reads the first row.
        return r->number(0, r->columnIndex(QStringLiteral("grid_net_fiyat_kdvli")));
    }

    // Writes the widget's current rendering as a PNG under the screenshots path; a failed save
    // fails the check.
    static void save(QWidget& w, const QString& name) { QVERIFY(w.grab().save(screenshots_path(name))); }

private slots:
    // Creates the test database, or skips the whole class when no server can be reached.
    void initTestCase()
    {
        if (!m_f.create(QStringLiteral("test_order_history_dialog")))
            QSKIP("no test database server (run through scripts/test)");
        m_notSoldCode = admin(QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' and "
                                             "minumum_siparis_adedi=1 order by artis desc limit 1"));
        // Both the catalogue row and its tb_kart_memory_stok row are set passive.
        admin(QStringLiteral("update tb_kart_stok set aktif_pasif='P' where stok_kodu=%1; "
                             "update tb_kart_memory_stok set aktif_pasif='P' where stok_kodu=%1")
                  .arg(sql_quote(m_notSoldCode)));
    }

    // Runs before every test: logs in as m_cari, empties that customer's basket, builds and opens
    // a Basket on the new session, clears DialogHook's queue and log, then turns its strict mode
    // on.
    void init()
    {
        m_f.loginCustomer(m_cari);
        m_f.clearBasket(m_cari);
        m_basket = std::make_unique<Basket>(MyConnection1(), session_state());
        m_basket->sepet()->open();
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    // Leaves DialogHook reset after the last test.
    void cleanupTestCase() { DialogHook::reset(); }

    // Checks that listing shows all of m_cari's orders, with the "more" control hidden, because
    // the whole list came in one page. The first (newest) row is focused, and the lines model
    // holds its lines; moving the current index moves the lines. Index 3 needs at least four
    // orders in the test data.
    void listWithTheFocusedOrdersLines()
    {
        OrderHistoryDialog dialog(PageContext { MyConnection1(), session_state() }, m_basket.get());
        dialog.listeleExecute();
        const int orders
            = admin(QStringLiteral("select count(*) from siparis where cari_kodu=%1").arg(sql_quote(m_cari)))
                  .toInt();
        QCOMPARE(dialog.orders()->rowCount(), orders);
        QVERIFY(!dialog.dahaFazla()->isVisibleTo(&dialog));
        // the newest order is focused and its lines are shown
        const OrderSummary newest = dialog.orders()->rows().constFirst();
        // The lines model follows the focused order's key, and its row count matches the line
        // count in the summary.
        QCOMPARE(dialog.lines()->siparisArtis(), newest.artis);
        QCOMPARE(dialog.lines()->rowCount(), newest.lineCount);
        // another order's lines follow the focus
        dialog.siparisler()->setCurrentIndex(dialog.orders()->index(3, 0));
        QCOMPARE(dialog.lines()->siparisArtis(), dialog.orders()->rows().at(3).artis);
        QCOMPARE(dialog.lines()->rowCount(), dialog.orders()->rows().at(3).lineCount);

        // The dialog is shown and exposed before grabbing, so the picture has real geometry;
        // processEvents lets the focus change repaint first.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.siparisler()->setCurrentIndex(dialog.orders()->index(1, 0));
        QCoreApplication::processEvents();
        save(dialog, QStringLiteral("order_history.png"));
    }

    // The text filter finds the order by a code in its lines; ticked lines go through the
    // preview into the basket.
    void filterAndReorderTickedLines()
    {
        // An order with two lines, where only the second line's code is searched for, so the order
        // can be found only through that line.
        const qint64 order = addOrder({ { m_f.plainCode, 2, 10 }, { m_f.secondCode, 5, 10 } });
        // Deletes the order's lines and header when the test returns, including after a failed
        // check.
        const auto removeOrder = qScopeGuard([&] {
            admin(QStringLiteral(
                "delete from siparis_detay where siparis_artis=%1; delete from siparis where artis=%1")
                      .arg(order));
        });
        OrderHistoryDialog dialog(PageContext { MyConnection1(), session_state() }, m_basket.get());
        // The filter text is set before listing; the new order is the newest match, so it comes
        // first.
        dialog.arananMetin()->setText(m_f.secondCode);
        dialog.listeleExecute();
        QVERIFY(dialog.orders()->rowCount() >= 1);
        QCOMPARE(dialog.orders()->rows().constFirst().artis, order);
        QCOMPARE(dialog.lines()->rowCount(), 2);
        // Ticks the second line (secondCode, quantity 5) in the check column; the status label
        // then counts one ticked line.
        QVERIFY(dialog.lines()->setData(
            dialog.lines()->index(1, OrderLinesModel::SecColumn), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(dialog.durum()->text().contains(QStringLiteral("işaretli 1 satırı")));
        bool driven = false;
        // DialogHook hands the next modal dialog to this callback; the guard rejects the dialog
        // when the callback ends, so the modal call in sepeteAktarExecute returns.
        DialogHook::driveNext([&](QDialog* d) {
            auto* reorder = qobject_cast<ReorderDialog*>(d);
            QVERIFY(reorder);
            const auto closer = qScopeGuard([d] { d->reject(); });
            driven = true;
            QCOMPARE(reorder->preview()->rowCount(), 1);
            QVERIFY(
                reorder->ozet()->text().startsWith(QStringLiteral("1 satır; 1 satır sepete aktarılacak")));
            // Queues the Ok answer for the message shown after the transfer.
            DialogHook::queueAnswer(DialogAnswer::Ok);
            reorder->sepeteAktar()->click();
            QCOMPARE(lastMessage(), QStringLiteral("1 satır sepete eklendi."));
        });
        // Opens the reorder preview for the ticked line only, so the preview has one row.
        dialog.sepeteAktarExecute();
        QVERIFY(driven);
        // The basket holds just the transferred line, with the order's quantity of 5, and the
        // server holds one mirror row for it.
        QCOMPARE(m_basket->sepet()->lineCount(), 1);
        QCOMPARE(m_basket->sepet()->line(0).text(BasketField::stok_kodu), m_f.secondCode);
        QCOMPARE(m_basket->sepet()->line(0).number(BasketField::miktar), 5.0);
        QCOMPARE(m_f.mirror(m_cari).size(), 1);

        // no order left by the filter: nothing to reorder
        dialog.arananMetin()->setText(QStringLiteral("YOK-BOYLE-KOD"));
        dialog.listeleExecute();
        QCOMPARE(dialog.orders()->rowCount(), 0);
        QCOMPARE(dialog.durum()->text(), QStringLiteral("Bu ölçütlere uyan sipariş yok."));
        DialogHook::queueAnswer(DialogAnswer::Ok);
        dialog.sepeteAktarExecute();
        QCOMPARE(lastMessage(), QStringLiteral("Sepete aktarılacak satır yok !"));
    }

    // Builds an order whose five lines each hit one preview case, then checks the preview's counts
    // and saves its picture. plainCode is priced at today's price divided by 1.08, so today's 108
    // meets an ordered 100. campaignCode is priced at today's price times 1.05, so today's 100
    // meets an ordered 105. These two are the changed prices. The other lines are the passive
    // item, secondCode already in the basket, and an item one below its minimum.
    void previewScreenshot()
    {
        // One secondCode is put into the basket first, so its preview row finds it already there.
        m_basket->fill_basket_line(m_f.secondCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        // An active item with a minimum above 1, other than the campaign code; it is ordered at
        // minimum − 1, so it falls below its minimum.
        const QString minimumCode
            = admin(QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' and "
                                   "minumum_siparis_adedi>1 and stok_kodu<>%1 order by artis "
                                   "limit 1")
                        .arg(sql_quote(m_f.campaignCode)));
        const double minimum
            = admin(QStringLiteral("select minumum_siparis_adedi from tb_kart_stok where stok_kodu=%1")
                        .arg(sql_quote(minimumCode)))
                  .toDouble();
        // the order's prices: one 8 % below today's, one 5 % above, the others as today
        const qint64 order = addOrder({ { m_f.plainCode, 2, todayUnitNet(m_f.plainCode, 2) / 1.08 },
            { m_notSoldCode, 1, 48.2 }, { m_f.secondCode, 3, todayUnitNet(m_f.secondCode, 3) },
            { m_f.campaignCode, 4, todayUnitNet(m_f.campaignCode, 4) * 1.05 },
            { minimumCode, minimum - 1, todayUnitNet(minimumCode, minimum - 1) } });
        const auto removeOrder = qScopeGuard([&] {
            admin(QStringLiteral(
                "delete from siparis_detay where siparis_artis=%1; delete from siparis where artis=%1")
                      .arg(order));
        });
        OrderHistoryDialog history(PageContext { MyConnection1(), session_state() }, m_basket.get());
        history.listeleExecute();
        QCOMPARE(history.orders()->rows().constFirst().artis, order);
        // The reorder dialog is built directly on the first (new) order, without going through
        // sepeteAktarExecute, so it can be shown and grabbed.
        ReorderDialog dialog(PageContext { MyConnection1(), session_state() }, m_basket.get(),
            history.orders()->rows().constFirst());
        // Looks up every line of the focused order, ticked or not, so all five lines become
        // preview rows.
        dialog.lookUp(history.lines()->lines());
        QCOMPARE(dialog.preview()->rowCount(), 5);
        QCOMPARE(dialog.preview()->priceChangedCount(), 2);
        QVERIFY(dialog.baslik()->text().contains(
            QStringLiteral("2 satırın fiyatı sipariş tarihinden beri değişti")));
        QVERIFY(dialog.baslik()->text().contains(QStringLiteral("1 ürün artık satılmıyor")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        save(dialog, QStringLiteral("reorder_preview.png"));
    }

    // Both grids save like the other grids: every row, the texts as shown.
    void exportBothGrids()
    {
        // Exports the orders grid and the lines grid through the common text export, feeding each
        // file name through DialogHook.
        OrderHistoryDialog dialog(PageContext { MyConnection1(), session_state() }, m_basket.get());
        dialog.listeleExecute();
        QTemporaryDir dir;
        const QString orders = dir.filePath(QStringLiteral("siparisler.TXT"));
        DialogHook::queueFileName(orders);
        export_grid_to_text(dialog.siparisler(), MyConnection1());
        const QString lines = dir.filePath(QStringLiteral("satirlar.TXT"));
        DialogHook::queueFileName(lines);
        export_grid_to_text(dialog.satirlar(), MyConnection1());
        // The file is read under the name change_file_extension gives with txt, rather than the
        // .TXT name that was queued.
        QFile o(change_file_extension(orders, QStringLiteral("txt")));
        QVERIFY(o.open(QIODevice::ReadOnly));
        const QList<QByteArray> orderRows = o.readAll().split('\n');
        // With no header and a newline after every row, split leaves one empty trailing part: 10
        // orders give 11 parts.
        QCOMPARE(orderRows.size() - 1, dialog.orders()->rowCount());
        const OrderSummary& first = dialog.orders()->rows().constFirst();
        // The first row carries the first order's key as a semicolon-separated field.
        QVERIFY(orderRows.constFirst().contains(";" + QByteArray::number(first.artis) + ";"));
        QFile l(change_file_extension(lines, QStringLiteral("txt")));
        QVERIFY(l.open(QIODevice::ReadOnly));
        const QByteArray text = l.readAll();
        // One newline per line row, so this file has no header row either.
        QCOMPARE(text.count('\n'), dialog.lines()->rowCount());
        for (const OrderLine& line : dialog.lines()->lines()) {
            // Each stock code appears as a field, and each formatted total ends a row followed by
            // CRLF.
            QVERIFY(text.contains((QLatin1Char(';') + line.stokKodu + QLatin1Char(';')).toLatin1()));
            QVERIFY(text.contains(
                (QLatin1Char(';') + order_money_text(line.toplamNet) + QStringLiteral("\r\n")).toLatin1()));
        }
    }

    void printOneOrder()
    {
        // Prints the focused order to a PDF in a temporary directory, then checks that
        // yazdirExecute opens a print preview, answered with Close.
        OrderHistoryDialog dialog(PageContext { MyConnection1(), session_state() }, m_basket.get());
        dialog.listeleExecute();
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("siparis.pdf")));
        dialog.printOrder(printer);
        // A file over 1000 bytes is the test's bar for a PDF that has content.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("siparis.pdf"))).size() > 1000);
        // "Yazdır" opens the preview of the focused order
        DialogHook::queueAnswer(DialogAnswer::Close);
        dialog.yazdirExecute();
        // The last log entry is the preview, identified by its kind and by a title that carries
        // the first order's number.
        QCOMPARE(DialogHook::log().last().kind, QStringLiteral("siparis_yazdir"));
        QCOMPARE(DialogHook::log().last().title,
            QStringLiteral("Sipariş No %1 - Yazdır").arg(dialog.orders()->rows().constFirst().artis));
    }

    // The dialog asks the session it is given, not the run's record (which has a customer here).
    void givenSessionWithoutACustomer()
    {
        // The global session has a customer, so the expected message can only come from the
        // session passed in.
        QVERIFY(session_state().cari_artis != 0);
        // A fresh SessionState with only the sales-rep fields set, so it has no customer.
        SessionState own;
        own.is_sales_rep = true;
        own.plasiyer_giris_kodu = QStringLiteral("PLS01");
        DialogHook::queueAnswer(DialogAnswer::Ok);
        OrderHistoryDialog::execute(PageContext { MyConnection1(), own }, m_basket.get(), nullptr);
        // The dialog only shows the message, so DialogHook logs exactly one entry.
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("Önce bir bayi seçiniz !"));
    }

    void representativeWithoutACustomer()
    {
        // Logs in as the representative and resets the global session, so it too lacks a customer;
        // the same single message must appear.
        m_f.connectAs(QStringLiteral("PLS01"));
        reset_session_state();
        session_state().is_sales_rep = true;
        session_state().plasiyer_giris_kodu = QStringLiteral("PLS01");
        DialogHook::queueAnswer(DialogAnswer::Ok);
        OrderHistoryDialog::execute(
            PageContext { MyConnection1(), session_state() }, m_basket.get(), nullptr);
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("Önce bir bayi seçiniz !"));
    }
};

QTEST_MAIN(TestOrderHistoryDialog)
#include "test_order_history_dialog.moc"
