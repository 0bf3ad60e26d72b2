// The follow-ups against the reference server: tracked stocks and the arrival check, the weekly
// lists, product notes and the purchase history.
//
// Over 600 lines because its cases share one loaded reference database (each test program loads its
// own, so a split would load it again for each part).

#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_table.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/portal_pages.h"
#include "catalogue/report_tab_page.h"
#include "catalogue/result_grid_view.h"
#include "catalogue/tstok_analizi.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/login_flow.h"
#include "common/server_helpers.h"
#include "common/shake_window.h"
#include "cut_proxy.h"
#include "data/connection.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "followups/arrival_check.h"
#include "followups/arrival_period.h"
#include "followups/followup_actions.h"
#include "followups/note_picture.h"
#include "followups/thaftalik_siparisi_olan_musteri_listesi.h"
#include "followups/tmusterinin_aldigi_stok.h"
#include "followups/tstoka_giren_urunler.h"
#include "followups/tyeni_stok_aciklama_girisi.h"
#include "followups/weekly_move.h"
#include "kill_session.h"
#include "platform/count_up_clock.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The follow-ups against the real server: tracking from both grids and the arrival check with
// the main window's clock; the weekly list (noting, the move into the basket, the
// representative's list); product notes with and without a picture; the purchase history.
class TestFollowupsServer final : public QObject
{
    Q_OBJECT

private:
    // The reference database that all cases share.
    TestSite m_site;
    // Holds the JPEGs and the text export written by the cases.
    QTemporaryDir m_files;
    // The catalogue grid's model. m_grid26 shows it, and fillGrids gives it two rows.
    std::unique_ptr<CatalogueResultModel> m_klasik;
    // The equivalents grid's model. m_grid36 shows it, and fillGrids gives it three rows.
    std::unique_ptr<CatalogueResultModel> m_detay;
    std::unique_ptr<ResultGridView> m_grid26;
    std::unique_ptr<ResultGridView> m_grid36;
    // Every message the failure sink receives; init empties it before each case.
    QStringList m_failures;

    // Runs SQL with admin rights and returns the result as text: rows on lines, columns split by
    // tabs.
    QString admin(const QString& sql) { return m_site.db().adminSql(sql); }
    // The connection the test logged in on and the session it opened.
    static PageContext context() { return PageContext { MyConnection1(), session_state() }; }
    QStringList adminList(const QString& sql)
    {
        const QString out = admin(sql);
        // Splitting an empty string would give one empty entry, so an empty result becomes an
        // empty list.
        return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    }

    // As with every QVERIFY in a helper, a failure returns from the helper only, and the case goes
    // on.
    void loginCustomer(const QString& code) { QVERIFY(m_site.logInCustomer(code)); }

    void loginRep(const QString& code) { QVERIFY(m_site.logInSalesRep(code)); }

    // Each dialog logged since the last reset, as "kind: text", in the order shown.
    QStringList texts() const
    {
        QStringList out;
        for (const DialogRecord& r : DialogHook::log())
            out << r.kind + QStringLiteral(": ") + r.text;
        return out;
    }

    // Rows of real stocks as the catalogue returns them (the columns the follow-ups read), a
    // name and a code with blanks around them.
    static std::unique_ptr<ResultSet> stockRows(const QList<QStringList>& rows)
    {
        // Each cell becomes UTF-8 bytes. Every input row must hold artis, stok_kodu, urun_adi and
        // tedarikci in that order, the columns named below.
        QList<QList<QByteArray>> data;
        for (const QStringList& r : rows) {
            QList<QByteArray> row;
            for (const QString& v : r)
                row << v.toUtf8();
            data << row;
        }
        return ResultSet::fromRows({ QStringLiteral("artis"), QStringLiteral("stok_kodu"),
                                       QStringLiteral("urun_adi"), QStringLiteral("tedarikci") },
            data);
    }

    QList<QStringList> realStocks(int count, int offset)
    {
        QList<QStringList> out;
        // Active stocks in artis order. The offsets used by the cases (0, 10, 20, 30) give them
        // separate stocks. Each line is split on tabs into the four fields.
        for (const QString& line :
            adminList(QStringLiteral("select artis, stok_kodu, urun_adi, tedarikci from tb_kart_stok "
                                     "where aktif_pasif='A' order by artis limit %1 offset %2")
                          .arg(count)
                          .arg(offset)))
            out << line.split(QLatin1Char('\t'));
        return out;
    }

    // Every file and folder below `path`, relative to it, sorted.
    static QStringList folderEntries(const QString& path)
    {
        QStringList entries;
        const QDir root(path);
        // Hidden entries and subfolders are included, so a stray file anywhere below the folder
        // shows up.
        QDirIterator it(
            path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << root.relativeFilePath(it.next());
        // Sorted, so two listings compare equal whatever order the iterator yields.
        entries.sort();
        return entries;
    }

    void fillGrids()
    {
        // Two catalogue rows from offset 0 and three equivalents from offset 10. Index [r][1] is
        // stok_kodu and [r][2] is urun_adi.
        QList<QStringList> catalogue = realStocks(2, 0);
        QList<QStringList> equivalents = realStocks(3, 10);
        // blanks around the code and the name of the rows the tests focus
        catalogue[1][1] = QStringLiteral("  ") + catalogue[1][1] + QStringLiteral(" ");
        catalogue[1][2] = QStringLiteral(" ") + catalogue[1][2] + QStringLiteral("  ");
        // Only trailing blanks on the equivalents code, so the trimming is checked on one side as
        // well.
        equivalents[2][1] = equivalents[2][1] + QStringLiteral("   ");
        m_klasik->setResult(stockRows(catalogue));
        m_detay->setResult(stockRows(equivalents));
        // The focused rows are the padded ones: row 1 of the catalogue and row 2 of the
        // equivalents. They are set after the rows are in place.
        m_grid26->setFocusedRow(1);
        m_grid36->setFocusedRow(2);
    }

    QString jpegFile(const QString& name, const QSize& size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_files.filePath(name);
        // A failed write only warns. The path is still returned, so the case fails later when the
        // file is read.
        if (!image.save(path, "JPG", 90))
            qWarning("could not write %s", qPrintable(path));
        return path;
    }

    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        // If the file cannot be opened, readAll gives an empty array and the comparison fails.
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void initTestCase()
    {
        // No web engine is needed here; the page panes are checked through their requests and
        // addresses.
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_followups_server")))
            QSKIP("no test database server (run through scripts/test)");
        QVERIFY(m_files.isValid());
        // the comma is the decimal separator here: statements must still carry a point
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_klasik = std::make_unique<CatalogueResultModel>(ResultGrid::Catalogue);
        m_detay = std::make_unique<CatalogueResultModel>(ResultGrid::Equivalents);
        m_grid26 = std::make_unique<ResultGridView>(context(), m_klasik.get(), false);
        m_grid36 = std::make_unique<ResultGridView>(context(), m_detay.get(), false);
        // Every failure reported by the program is collected; cases then require the list to stay
        // empty.
        set_failure_sink([this](const QString&, const QString& message) { m_failures << message; });
    }

    void init()
    {
        // Runs before each case: the dialog log is cleared, strict mode comes back on, and both
        // grids lose their rows until a case calls fillGrids.
        DialogHook::reset();
        DialogHook::setStrict(true);
        m_failures.clear();
        m_klasik->setResult(nullptr);
        m_detay->setResult(nullptr);
    }

    void cleanup()
    {
        DialogHook::reset();
        // Puts the arrival period back to 7200000 ms (two hours) after clockAroundALostLink
        // shortens it to 300 ms.
        set_arrival_check_period_ms(2 * 3600 * 1000);
    }

    // --- tracking -----------------------------------------------------------------------

    void trackFromEachGrid_data()
    {
        // false tracks from the catalogue grid and true from the equivalents grid.
        QTest::addColumn<bool>("equivalents");
        QTest::addRow("catalogue grid") << false;
        QTest::addRow("equivalents grid") << true;
    }

    // The focused row of the grid asked from is stored: its key, trimmed name and code; the
    // customer's title as held (trailing blanks kept); today; the quantity with a point.
    void trackFromEachGrid()
    {
        QFETCH(bool, equivalents);
        loginCustomer(QStringLiteral("120.01.004"));
        // Two blanks are added to the session's title, so the stored row proves that trailing
        // blanks reach the server.
        session_state().unvani += QStringLiteral("  ");
        fillGrids();
        // Earlier tracked rows of this customer are removed, so the select below returns only the
        // new row.
        admin(
            QStringLiteral("delete from beklemedekiler where cari_artis=%1").arg(session_state().cari_artis));
        const ResultGridView* grid = equivalents ? m_grid36.get() : m_grid26.get();
        const CatalogueResultModel* rows = grid->model();
        const int row = grid->focusedRow();
        // The code the message and the stored row must carry, trimmed of the blanks fillGrids put
        // around it.
        const QString code = rows->text(row, QStringLiteral("stok_kodu")).trimmed();

        // Answers are taken in order. The quantity dialog gets Ok with the comma-typed "2,5", then
        // the confirmation message gets Ok.
        DialogHook::queueAnswer(DialogAnswer::Ok, QStringLiteral("2,5"));
        DialogHook::queueAnswer(DialogAnswer::Ok); // the message
        track_stock(grid, context(), nullptr);
        QCOMPARE(texts(),
            QStringList({ QStringLiteral("Tmiktar_degistirme: Takip Edilecek Miktar"),
                QStringLiteral("Tmesaj_var: ") + code + QStringLiteral(" Kodlu Stok Takibe Alındı !") }));
        // The brackets around unvani make the trailing blanks visible. The comma-typed 2,5 comes
        // back as 2.5000, the column's four-decimal form.
        QCOMPARE(adminList(QStringLiteral(
                     "select concat_ws('|', cari_artis, concat('[', unvani, ']'), stok_artis, stok_adi, "
                     "tarih, stok_kodu, miktar) from beklemedekiler where cari_artis=%1")
                               .arg(session_state().cari_artis)),
            QStringList { QStringLiteral("%1|[%2]|%3|%4|%5|%6|2.5000")
                              .arg(session_state().cari_artis)
                              .arg(session_state().unvani)
                              .arg(rows->integer(row, QStringLiteral("artis")))
                              .arg(rows->text(row, QStringLiteral("urun_adi")).trimmed(),
                                  QDate::currentDate().toString(Qt::ISODate), code) });
    }

    // Esc in the quantity dialog writes nothing and says nothing; an empty grid asks nothing.
    void trackLeftWithoutQuantity()
    {
        loginCustomer(QStringLiteral("120.01.004"));
        fillGrids();
        admin(
            QStringLiteral("delete from beklemedekiler where cari_artis=%1").arg(session_state().cari_artis));
        // The quantity dialog is left with Close, the Esc answer.
        DialogHook::queueAnswer(DialogAnswer::Close);
        track_stock(m_grid26.get(), context(), nullptr);
        // Only the quantity dialog appears; there is no message afterwards.
        QCOMPARE(texts().size(), 1);
        QVERIFY(texts().first().startsWith(QStringLiteral("Tmiktar_degistirme")));
        // With no rows in the grid, tracking shows no dialog, so the log stays at one entry.
        m_klasik->setResult(nullptr);
        track_stock(m_grid26.get(), context(), nullptr);
        QCOMPARE(texts().size(), 1);
        // Neither call writes a row.
        QCOMPARE(admin(QStringLiteral("select count(*) from beklemedekiler where cari_artis=%1")
                           .arg(session_state().cari_artis)),
            QStringLiteral("0"));
    }

    // --- the arrival check ----------------------------------------------------------------

    void arrivalCheck_data()
    {
        QTest::addColumn<bool>("arrived");
        QTest::addRow("an item in stock again") << true;
        QTest::addRow("nothing arrived") << false;
    }

    // Shake and list only when the server lists an item of the customer as in stock; the
    // opportunities page and the clock's restart in both cases.
    void arrivalCheck()
    {
        QFETCH(bool, arrived);
        // The first customer by code with an arrived item, so the "arrived" row has something to
        // list.
        const QString customer = admin(QStringLiteral(
            "select c.cari_kodu from stok_bekleme_listesi s join cari c on c.artis=s.cari_artis "
            "where s.durum='Mevcut' order by c.cari_kodu limit 1"));
        QVERIFY(!customer.isEmpty());
        loginCustomer(customer);
        const qint64 cari = session_state().cari_artis;
        if (!arrived)
            admin(QStringLiteral(
                "update beklemedekiler b join tb_kart_stok_bakiye k on k.stok_artis=b.stok_artis "
                "set b.kapandi='E' where b.cari_artis=%1 and k.bakiye>0")
                      .arg(cari));
        // The expected "code|name" lines in the server's order, compared one by one with the list
        // dialog's rows.
        const QStringList expected
            = adminList(QStringLiteral("select concat(stok_kodu, '|', stok_adi) from stok_bekleme_listesi "
                                       "where cari_artis=%1 and durum='Mevcut'")
                            .arg(cari));
        QCOMPARE(expected.isEmpty(), !arrived);

        // A shown window is passed to the check as the window to shake.
        QWidget window;
        window.resize(300, 200);
        window.show();
        QStringList listed;
        QString footer;
        if (arrived) {
            // Runs on the next dialog shown. It records the rows and the footer, then leaves with
            // Esc. A failing QVERIFY inside returns from the callback only.
            DialogHook::driveNext([&](QDialog* d) {
                auto* list = qobject_cast<Tstoka_giren_urunler*>(d);
                QVERIFY(list);
                QCOMPARE(list->windowTitle(), QStringLiteral("Stoğa Giren Ürünler"));
                for (int r = 0; r < list->rowCount(); ++r)
                    listed << list->text(r, QStringLiteral("stok_kodu")) + QLatin1Char('|')
                            + list->text(r, QStringLiteral("stok_adi"));
                footer = list->footerCount()->text();
                QTest::keyClick(d, Qt::Key_Escape);
            });
        }
        ShakeTrace trace;
        // Called directly with the shake trace. The returned address must be the anasayfa0
        // setting, in both rows.
        const std::optional<QString> address = dxfTimer1EndOfTime(context(), &window, &trace);
        QVERIFY(address);
        QCOMPARE(*address, admin(QStringLiteral("select anasayfa0 from ayarlar")));
        // Shake positions are recorded only when an item arrived.
        QCOMPARE(trace.positions.isEmpty(), !arrived);
        if (arrived) {
            QCOMPARE(trace.positions.size(), 15 * 10 + 1); // back in place, then nine moves, per round
            QCOMPARE(listed, expected);
            QCOMPARE(footer, QString::number(expected.size()));
            // The list dialog is the only dialog of the check.
            QCOMPARE(texts().size(), 1);
        } else {
            QVERIFY(texts().isEmpty());
        }
        QVERIFY(m_failures.isEmpty());
    }

    // The main window's clock: with a short period the check runs on its own and the clock
    // starts again; a lost link stops it and the reconnection starts it again.
    void clockAroundALostLink()
    {
        const QString customer = QStringLiteral("120.01.004");
        // One tracked row is added for the first stock with a positive balance, so the first check
        // finds an arrived item.
        admin(QStringLiteral(
            "insert into beklemedekiler(cari_artis,unvani,stok_artis,stok_adi,tarih,stok_kodu,miktar) "
            "select c.artis, c.unvani, s.artis, s.urun_adi, curdate(), s.stok_kodu, 1 from cari c, "
            "tb_kart_stok s join tb_kart_stok_bakiye k on k.stok_artis=s.artis "
            "where c.cari_kodu='%1' and k.bakiye>0 order by s.artis limit 1")
                  .arg(customer));
        loginCustomer(customer);
        // Set before the window is built; its clock then takes 300 ms as its end time (checked
        // below).
        set_arrival_check_period_ms(300);
        bool listShown = false;
        bool runningDuringCheck = true;
        // Declared before the callback that reads it. The callback only runs once the first check
        // fires, after the window exists.
        std::unique_ptr<Tfiyat_ogrenme> w;
        DialogHook::driveNext([&](QDialog* d) {
            listShown = qobject_cast<Tstoka_giren_urunler*>(d) != nullptr;
            // Records whether the clock was running while the list was open.
            runningDuringCheck = w->arrivalClock()->isRunning();
            // no second check while the test looks on
            w->arrivalClock()->setEndTime(3600 * 1000);
            d->close();
        });
        // Built after the callback is registered, since its clock fires the first check.
        w = std::make_unique<Tfiyat_ogrenme>(MyConnection1(), session_state(), program_window_parts());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->arrivalClock()->isRunning());
        QCOMPARE(w->arrivalClock()->endTime(), qint64(300));
        // the follow-up items of both grids and the representative's entries are offered
        for (const char* name :
            { "BuStoguTakipEt1", "HaftalikSiparisListesineEkle1", "UrunHakkindaBilgiPaylasimi1" })
            QVERIFY(w->searchPage()
                        ->detailTabs()
                        ->catalogueGrid()
                        ->popupAction(QString::fromLatin1(name))
                        ->isEnabled());
        for (const char* name :
            { "BuStoguTakipEt2", "HaftalikSiparisListesineEkle2", "UrunHakkindaBilgiPaylasimi2" })
            QVERIFY(w->searchPage()
                        ->detailTabs()
                        ->equivalentsGrid()
                        ->popupAction(QString::fromLatin1(name))
                        ->isEnabled());
        for (const char* name : { "BuStouEnSonKimlerAlm1", "HaftalkSipariiOlanMteriler1" })
            QVERIFY(w->action(QString::fromLatin1(name))->isEnabled());
        // Allows up to 15 s for the 300 ms clock to run the check and show the list.
        QTRY_VERIFY_WITH_TIMEOUT(listShown, 15000);
        // the check ended: the clock counts again from 0
        // paused while the check ran, counting again after it
        QVERIFY(!runningDuringCheck);
        // The restart follows the dialog's close, so this polls rather than checking once.
        QTRY_VERIFY(w->arrivalClock()->isRunning());
        // the "Fırsat" page sent to the address of the server's settings
        QCOMPARE(w->reportTab(ReportTab::Firsat)->pane()->lastAddress(),
            admin(QStringLiteral("select anasayfa0 from ayarlar")).trimmed());

        // the link is lost: the clock stops when the program notices, and runs again once
        // the connection is made anew
        Query q(MyConnection1());
        // The clock's state at each connection signal, in the order the signals come.
        QStringList seen;
        // The connection handles are kept, so both lambdas, which capture locals, are disconnected
        // before the case ends.
        auto lost = connect(&MyConnection1(), &Connection::connectionLost, this,
            [&] { seen << QStringLiteral("lost, running %1").arg(w->arrivalClock()->isRunning()); });
        auto again = connect(&MyConnection1(), &Connection::afterConnect, this,
            [&] { seen << QStringLiteral("connected, running %1").arg(w->arrivalClock()->isRunning()); });
        // Ends the server session behind MyConnection1. The read below is what makes the program
        // notice the loss.
        killAndWait(m_site.db(), MyConnection1());
        guarded([&q] {
            q.setSql(QStringLiteral("select 1 x"));
            q.open();
        });
        if (!seen.contains(QStringLiteral("connected, running 1"))) {
            // the read was not sent again: the reconnection of the failure handler
            MyConnection1().close();
            MyConnection1().open();
        }
        disconnect(lost);
        disconnect(again);
        // The first event must be the loss, with the clock stopped. The last must be the
        // reconnection, with the clock running.
        QCOMPARE(seen.value(0), QStringLiteral("lost, running 0"));
        QCOMPARE(seen.last(), QStringLiteral("connected, running 1"));
        QVERIFY(w->arrivalClock()->isRunning());
        // The window goes before the locals its callback captured.
        w.reset();
    }

    // A sales representative's window has no arrival clock running.
    void noClockForARepresentative()
    {
        loginRep(QStringLiteral("PLS01"));
        // Strict mode is off for this case only; init turns it on again for the next.
        DialogHook::setStrict(false);
        Tfiyat_ogrenme::Parts parts = program_window_parts();
        // The customer choice is replaced by a no-op, so no customer is opened into the
        // representative's session.
        parts.choose_customer = [](Tfiyat_ogrenme&) {};
        auto w = std::make_unique<Tfiyat_ogrenme>(MyConnection1(), session_state(), parts);
        QVERIFY(!w->arrivalClock()->isRunning());
        // Neither an explicit start nor a restart runs the clock for a representative.
        w->setArrivalClock(true);
        QVERIFY(!w->arrivalClock()->isRunning());
        w->restartArrivalClock();
        QVERIFY(!w->arrivalClock()->isRunning());
    }

    // --- weekly lists ---------------------------------------------------------------------

    // Noting the same item twice gives two rows; the code is trimmed, the customer's code
    // and the representative's code go as held.
    void noteWeeklyTwice()
    {
        loginCustomer(QStringLiteral("120.01.004"));
        fillGrids();
        const QString cari = session_state().cari_kodu;
        // This customer's weekly list is emptied first, so the two rows below are the only ones.
        admin(QStringLiteral("delete from haftalik where cari_kodu='%1'").arg(cari));
        // Row 2 is the focused row of the equivalents grid (see fillGrids).
        const QString code = m_detay->text(2, QStringLiteral("stok_kodu")).trimmed();
        // Two rounds, each answering the quantity dialog and then the message. "1,5" is typed with
        // a comma.
        for (const char* quantity : { "3", "1,5" }) {
            DialogHook::queueAnswer(DialogAnswer::Ok, QString::fromLatin1(quantity));
            DialogHook::queueAnswer(DialogAnswer::Ok);
            add_to_weekly_list(m_grid36.get(), context(), nullptr);
        }
        // Two dialogs per round: the quantity dialog and the message.
        QCOMPARE(texts().size(), 4);
        QCOMPARE(texts().first(), QStringLiteral("Tmiktar_degistirme: Haftalık Sipariş"));
        QCOMPARE(DialogHook::log().last().text,
            code + QStringLiteral(" Kodlu Stok Haftalık Siparişler Listesine Aktarıldı !"));
        // In artis order: 3.0000 and then 1.5000. Both rows keep the session's representative
        // code.
        QCOMPARE(adminList(
                     QStringLiteral("select concat_ws('|', stok_kodu, miktar, dis_plasiyer_no) from haftalik "
                                    "where cari_kodu='%1' order by artis")
                         .arg(cari)),
            QStringList({ code + QStringLiteral("|3.0000|") + session_state().dis_plasiyer_kodu,
                code + QStringLiteral("|1.5000|") + session_state().dis_plasiyer_kodu }));
    }

    // The move into the basket is offered on the weekly-orders page only, and only when the
    // opener takes the request; a press reaches the opener.
    void weeklyMoveOffered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("offered");
        // Only the weekly page with a receiver connected shows the button.
        QTest::newRow("weekly page, taken") << page_kinds::haftalik_siparisler << true << true;
        QTest::newRow("weekly page, nobody takes it") << page_kinds::haftalik_siparisler << false << false;
        QTest::newRow("another page, taken") << page_kinds::onaylanmis_siparisler << true << false;
    }

    void weeklyMoveOffered()
    {
        QFETCH(QString, kind);
        QFETCH(bool, taken);
        QFETCH(bool, offered);
        loginCustomer(QStringLiteral("120.01.004"));
        Tstok_analizi viewer(context());
        int requests = 0;
        // The signal gets a receiver only in the "taken" rows, and the button's visibility follows
        // from that.
        if (taken)
            connect(&viewer, &Tstok_analizi::weeklyListToBasketRequested, this, [&requests] { ++requests; });
        viewer.page_kind = kind;
        viewer.FormShow();
        QCOMPARE(viewer.weeklyToBasketButton()->isVisibleTo(&viewer), offered);
        // A hidden button still emits when clicked. So the "another page, taken" row counts 1
        // press, although the button is not offered there.
        viewer.weeklyToBasketButton()->click();
        QCOMPARE(requests, taken ? 1 : 0);
    }

    // The list becomes basket lines with mirror rows and leaves the server's list; the same
    // stock noted twice gives two lines; another customer's list stays; the page is loaded
    // again; a second press finds nothing.
    void moveWeeklyList()
    {
        loginCustomer(QStringLiteral("120.01.004"));
        const QString cari = session_state().cari_kodu;
        const QList<QStringList> stocks = realStocks(2, 20);
        // Both this customer's weekly list and 120.01.005's are emptied, and this customer's
        // siparis_listesi too. Then four rows go in: stock A ×2, stock B with a trailing blank ×5,
        // stock A ×1 for this customer, and stock A ×7 for 120.01.005.
        admin(
            QStringLiteral("delete from haftalik where cari_kodu in ('%1','120.01.005'); "
                           "delete from siparis_listesi where cari_kodu='%1';"
                           "insert into haftalik(cari_kodu,stok_kodu,miktar,dis_plasiyer_no) values "
                           "('%1','%2',2,'X'),('%1','%3 ',5,'X'),('%1','%2',1,'X'),('120.01.005','%2',7,'X')")
                .arg(cari, stocks[0][1], stocks[1][1]));
        // The basket is opened and reloaded, and must start with no lines.
        Basket basket(MyConnection1(), session_state());
        basket.sepet()->open();
        basket.reload_basket();
        QCOMPARE(basket.sepet()->lineCount(), 0);

        // Created on the heap and deleted at the end of the case, after the second press.
        auto* viewer = new Tstok_analizi(context());
        connect_guarded(viewer, &Tstok_analizi::weeklyListToBasketRequested, viewer,
            [viewer, &basket] { weekly_list_to_basket(*viewer, basket); });
        viewer->page_kind = page_kinds::haftalik_siparisler;
        viewer->FormShow();
        QVERIFY(viewer->weeklyToBasketButton()->isVisibleTo(viewer));
        // The request count before the press, so the reload of the page can be seen afterwards.
        const int requests = static_cast<int>(viewer->pagePane()->requests().size());
        viewer->weeklyToBasketButton()->click();
        // The collected failure messages, joined by "|", become the failure text.
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('|'))));
        QVERIFY(texts().isEmpty());
        QStringList lines;
        // Each line as trimmed code|quantity|gonderilsinmi.
        for (const BasketLine& line : basket.sepet()->lines())
            lines << line.text(BasketField::stok_kodu).trimmed() + QLatin1Char('|')
                    + QString::number(line.number(BasketField::miktar)) + QLatin1Char('|')
                    + line.text(BasketField::gonderilsinmi);
        // One line per weekly row, in insertion order: the repeated stock A stays two lines, and
        // every line is marked E.
        QCOMPARE(lines,
            QStringList({ stocks[0][1] + QStringLiteral("|2|E"), stocks[1][1] + QStringLiteral("|5|E"),
                stocks[0][1] + QStringLiteral("|1|E") }));
        // The mirror rows on the server match the basket lines one for one.
        QCOMPARE(adminList(QStringLiteral("select concat(stok_kodu, '|', 0 + miktar) from siparis_listesi "
                                          "where cari_kodu='%1' order by artis")
                               .arg(cari)),
            QStringList({ stocks[0][1] + QStringLiteral("|2"), stocks[1][1] + QStringLiteral("|5"),
                stocks[0][1] + QStringLiteral("|1") }));
        // This customer's list is gone, while 120.01.005's single row is untouched.
        QCOMPARE(admin(QStringLiteral("select count(*) from haftalik where cari_kodu='%1'").arg(cari)),
            QStringLiteral("0"));
        QCOMPARE(admin(QStringLiteral("select count(*) from haftalik where cari_kodu='120.01.005'")),
            QStringLiteral("1"));
        QVERIFY(viewer->pagePane()->requests().size() > requests);
        // The page loaded again is the weekly-orders page.
        QVERIFY(viewer->pagePane()->lastAddress().contains(QStringLiteral("/haftalik_siparisler.aspx?")));

        // The Ok answers the "nothing to move" message of the second press.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        viewer->weeklyToBasketButton()->click();
        QCOMPARE(texts(), QStringList { QStringLiteral("Tmesaj_var: Aktarılacak Veri Bulunamadı !") });
        // The second press adds nothing; the basket keeps its three lines.
        QCOMPARE(basket.sepet()->lineCount(), 3);
        QCOMPARE(admin(QStringLiteral("select count(*) from haftalik where cari_kodu='120.01.005'")),
            QStringLiteral("1"));
        delete viewer;
    }

    // A link lost at any statement of the move: either everything moved (lines, mirror rows,
    // list gone) or the server still holds the whole list and no mirror row; the basket
    // rebuilt from the mirror agrees with the server.
    void moveCutAnywhere_data()
    {
        QTest::addColumn<int>("statement");
        QTest::addColumn<int>("cut");
        // 12 statements × 2 cut points give 24 rows.
        for (int n = 1; n <= 12; ++n) {
            QTest::addRow("statement %d, not run", n) << n << int(CutProxy::Cut::BeforeExecution);
            QTest::addRow("statement %d, run", n) << n << int(CutProxy::Cut::AfterExecution);
        }
    }

    void moveCutAnywhere()
    {
        QFETCH(int, statement);
        QFETCH(int, cut);
        const QString code = QStringLiteral("120.01.004");
        loginCustomer(code);
        const QList<QStringList> stocks = realStocks(2, 30);
        admin(QStringLiteral(
            "delete from haftalik where cari_kodu='%1'; delete from siparis_listesi where cari_kodu='%1';"
            "insert into haftalik(cari_kodu,stok_kodu,miktar,dis_plasiyer_no) values "
            "('%1','%2',2,''),('%1','%3',4,'')")
                  .arg(code, stocks[0][1], stocks[1][1]));
        // The proxy sits between the connection and the test database. The user's settings are
        // pointed at its port, with ssl_ca cleared for the proxied connection.
        CutProxy proxy(TestDatabase::port());
        ConnectionSettings s = m_site.db().userSettings(code);
        s.port = proxy.port();
        s.ssl_ca.clear();
        // Closed and opened again, so the new settings take effect.
        MyConnection1().close();
        MyConnection1().setSettings(s);
        MyConnection1().open();
        Basket basket(MyConnection1(), session_state());
        basket.sepet()->open();
        // Armed after the basket is opened, so statement n is counted from the move on.
        proxy.arm(statement, static_cast<CutProxy::Cut>(cut));
        bool failed = false;
        try {
            // The move throws Failure when it ends early; the test records that instead of
            // stopping.
            move_weekly_list_into_basket(basket, MyConnection1(), code);
        } catch (const Failure&) {
            failed = true;
        }
        // Read before disarming. Together with failed, it shows whether the cut was what ended the
        // move.
        const bool fired = proxy.fired();
        proxy.disarm();
        // a read cut off is sent again; anything else ends the move with a failure
        QVERIFY(fired || !failed);
        // A move that succeeded leaves 2 lines and a mirror not in doubt; a failed one leaves the
        // mirror in doubt.
        if (!failed) {
            QCOMPARE(basket.sepet()->lineCount(), 2);
            QVERIFY(!basket.mirrorInDoubt());
        } else {
            QVERIFY(basket.mirrorInDoubt());
        }
        const int listed
            = admin(QStringLiteral("select count(*) from haftalik where cari_kodu='%1'").arg(code)).toInt();
        const int mirrored
            = admin(QStringLiteral("select count(*) from siparis_listesi where cari_kodu='%1'").arg(code))
                  .toInt();
        // Either the whole list is still there and nothing is mirrored (2, 0), or everything moved
        // (0, 2).
        QVERIFY2((listed == 2 && mirrored == 0) || (listed == 0 && mirrored == 2),
            qPrintable(QStringLiteral("list %1, mirror %2").arg(listed).arg(mirrored)));
        // Reconnected before rebuilding. Only a basket in doubt is reloaded from the mirror, so
        // the line count must equal the mirrored rows, 0 or 2.
        MyConnection1().close();
        MyConnection1().open();
        basket.reloadIfInDoubt();
        QCOMPARE(basket.sepet()->lineCount(), mirrored);
        // The direct settings come back, so later cases do not go through a proxy that ends with
        // this case.
        MyConnection1().close();
        MyConnection1().setSettings(m_site.db().userSettings(code));
        MyConnection1().open();
    }

    // The representative's list: one line per weekly row of his customers, the count below;
    // a representative without rows sees an empty list with 0; a customer never opens it.
    void representativeList()
    {
        loginRep(QStringLiteral("PLS01"));
        const QString rep = session_state().dis_plasiyer_kodu;
        QVERIFY(!rep.isEmpty());
        // The server's rows in artis order. Both lists are sorted before comparing, so the
        // dialog's row order does not matter.
        const QStringList expected
            = adminList(QStringLiteral("select concat_ws('|', artis, cari_kodu, unvani) from haftalik where "
                                       "dis_plasiyer_no='%1' order by artis")
                            .arg(rep));
        QVERIFY(!expected.isEmpty());
        QStringList listed;
        QString footer;
        qsizetype exported = 0;
        // Runs on the list dialog. It reads the rows and the footer, exports to text and checks
        // that the other export actions exist.
        DialogHook::driveNext([&](QDialog* d) {
            auto* list = qobject_cast<Thaftalik_siparisi_olan_musteri_listesi*>(d);
            QVERIFY(list);
            for (int r = 0; r < list->rowCount(); ++r)
                listed << list->text(r, QStringLiteral("artis")) + QLatin1Char('|')
                        + list->text(r, QStringLiteral("cari_kodu")) + QLatin1Char('|')
                        + list->text(r, QStringLiteral("unvani"));
            footer = list->footerCount()->text();
            // the text export: one line per row, fields separated by ";"
            const QString path = m_files.filePath(QStringLiteral("haftalik.txt"));
            // The queued name answers the save dialog opened by the text export.
            DialogHook::queueFileName(path);
            list->action(QStringLiteral("text"))->trigger();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file is read as Latin-1 and split on CRLF, skipping empty lines, so a final line
            // break adds no line.
            exported = QString::fromLatin1(file.readAll())
                           .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                           .size();
            for (const char* name : { "excel", "xml", "HTML", "esc" })
                QVERIFY(list->action(QString::fromLatin1(name)));
            d->close();
        });
        // With the program's session, a representative with rows.
        a_haftalik_siparisi_olan_musterilerExecute(context(), nullptr);
        listed.sort();
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        QCOMPARE(listed, sortedExpected);
        QCOMPARE(footer, QString::number(expected.size()));
        QCOMPARE(exported, expected.size());

        // the list is the one of the session it is given, not of the program's
        SessionState unknownRep = session_state();
        // A representative code with no weekly rows.
        unknownRep.dis_plasiyer_kodu = QStringLiteral("YOK-99");
        DialogHook::driveNext([&](QDialog* d) {
            auto* list = qobject_cast<Thaftalik_siparisi_olan_musteri_listesi*>(d);
            QCOMPARE(list->rowCount(), 0);
            QCOMPARE(list->footerCount()->text(), QStringLiteral("0"));
            d->close();
        });
        a_haftalik_siparisi_olan_musterilerExecute(PageContext { MyConnection1(), unknownRep }, nullptr);

        // As a customer, neither action shows anything: the log is cleared and stays empty.
        loginCustomer(QStringLiteral("120.01.004"));
        DialogHook::clearLog();
        a_haftalik_siparisi_olan_musterilerExecute(context(), nullptr);
        a_stogu_kimler_almisExecute(context(), nullptr);
        QVERIFY(texts().isEmpty());
    }

    // --- product notes --------------------------------------------------------------------

    void productNote_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("cleared");
        // Added, then cleared before saving, in the third row.
        QTest::addRow("with picture") << true << false;
        QTest::addRow("without picture") << false << false;
        QTest::addRow("picture cleared") << true << true;
    }

    // The note (a quote and a line break in it, blanks around) is stored trimmed with the
    // customer's code and the stock code, inactive; the picture's stored bytes are the file's.
    void productNote()
    {
        QFETCH(bool, picture);
        QFETCH(bool, cleared);
        loginCustomer(QStringLiteral("120.01.004"));
        fillGrids();
        const QString code = m_klasik->text(1, QStringLiteral("stok_kodu")).trimmed();
        admin(QStringLiteral("delete from tb_kart_stok_bilgi_paylasimi where bayi_kodu='120.01.004'"));
        const QString file = jpegFile(QStringLiteral("not.jpg"), QSize(320, 240), QColor(30, 90, 160));
        // The note has blanks around it, a quote and CR LF inside.
        const QString note = QStringLiteral("  2\" kalınlıkta; \r\nmontajı kolay  ");
        // The folder listing before the save, to show afterwards that nothing was written there.
        const QStringList folderBefore = folderEntries(session_state().program_folder);

        DialogHook::driveNext([&](QDialog* d) {
            auto* dialog = qobject_cast<Tyeni_stok_aciklama_girisi*>(d);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Stok Açıklaması"));
            // The header shows row 1's code upper-cased, its tedarikci as the brand and its
            // untrimmed urun_adi as the name.
            QCOMPARE(dialog->stok_kodu()->text(), m_klasik->text(1, QStringLiteral("stok_kodu")).toUpper());
            QCOMPARE(dialog->urun_marka()->text(), m_klasik->text(1, QStringLiteral("tedarikci")));
            QCOMPARE(dialog->urun_ismi()->text(), m_klasik->text(1, QStringLiteral("urun_adi")));
            dialog->noteEdit()->setPlainText(note);
            if (picture) {
                // The queued name answers the file dialog of the add-picture button.
                DialogHook::queueFileName(file);
                dialog->addPictureButton()->click();
                QVERIFY(dialog->hasPicture());
                QVERIFY(!dialog->pictureLabel()->pixmap().isNull());
            }
            if (cleared) {
                dialog->clearPictureButton()->click();
                QVERIFY(!dialog->hasPicture());
            }
            // Ok for the confirmation message; F2 saves the note.
            DialogHook::queueAnswer(DialogAnswer::Ok);
            QTest::keyClick(dialog, Qt::Key_F2);
        });
        // Uses the focused row 1 of the catalogue grid.
        share_product_note(m_grid26.get(), context(), nullptr);
        QCOMPARE(DialogHook::log().last().text,
            QStringLiteral(
                "Kayıt Yapıldı. Sistem Yöneticisi En Kısa Zaman içerisinde Sisteme Aktif Edecektir."));
        QVERIFY(m_failures.isEmpty());
        // A picture is stored only when it was added and not cleared.
        const bool stored = picture && !cleared;
        // The stored note is trimmed and has only the LF marker. The CR typed with the LF does not
        // reach the server, while the blank before it stays. aktif is H, and "resim is null" is 0
        // only when a picture was stored.
        QCOMPARE(adminList(QStringLiteral(
                     "select concat_ws('|', replace(replace(aciklama, '\\r', '<CR>'), '\\n', '<LF>'), "
                     "bayi_kodu, stok_kodu, aktif, resim is null) from tb_kart_stok_bilgi_paylasimi "
                     "where bayi_kodu='120.01.004'")),
            QStringList { QStringLiteral("2\" kalınlıkta; <LF>montajı kolay|120.01.004|%1|H|%2")
                              .arg(code, stored ? QStringLiteral("0") : QStringLiteral("1")) });
        // The stored bytes, in upper-case hex, match the file's bytes: the JPEG goes in unchanged.
        if (stored)
            QCOMPARE(admin(QStringLiteral(
                         "select hex(resim) from tb_kart_stok_bilgi_paylasimi where bayi_kodu='120.01.004'")),
                QString::fromLatin1(fileBytes(file).toHex().toUpper()));
        // the picture went from memory: no file was left in the program folder
        QVERIFY(!folderBefore.isEmpty());
        // The non-empty listing above keeps this from being a comparison of two empty lists.
        QCOMPARE(folderEntries(session_state().program_folder), folderBefore);
    }

    // A file that is no JPEG is refused with a message and the picture stays; a very large
    // picture is scaled down and stored as a JPEG.
    void notePictureChecks()
    {
        // A small red JPEG; it is kept as it is.
        const QString good = jpegFile(QStringLiteral("iyi.jpg"), QSize(200, 100), Qt::red);
        // A text file with a .jpg name.
        const QString text = m_files.filePath(QStringLiteral("metin.jpg"));
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("bu bir resim degil");
        }
        // A real PNG with a .jpg name; refusing it shows that the content is checked, not the
        // name.
        const QString png = m_files.filePath(QStringLiteral("resim.jpg"));
        QVERIFY(QImage(QSize(20, 20), QImage::Format_RGB32).save(png, "PNG"));
        // 4000×2000, larger than kNotePictureMaxSide on both sides.
        const QString large = jpegFile(QStringLiteral("buyuk.jpg"), QSize(4000, 2000), Qt::darkGreen);

        Tyeni_stok_aciklama_girisi dialog(context());
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(dialog.loadPicture(good));
        // The bytes taken from a small JPEG equal the file's bytes.
        const QByteArray kept = dialog.picture()->bytes;
        QCOMPARE(kept, fileBytes(good));
        // The text file, the PNG and a file that does not exist. Each one gets its message
        // answered with Ok, is refused, and leaves the earlier bytes in place.
        for (const QString& bad : { text, png, m_files.filePath(QStringLiteral("yok.jpg")) }) {
            DialogHook::queueAnswer(DialogAnswer::Ok);
            QVERIFY(!dialog.loadPicture(bad));
            QVERIFY(texts().last().startsWith(QStringLiteral("Tmesaj_var: ")));
            QCOMPARE(dialog.picture()->bytes, kept);
        }
        QVERIFY(dialog.loadPicture(large));
        QImage stored;
        QVERIFY(stored.loadFromData(dialog.picture()->bytes, "JPG"));
        // Scaled with the 2:1 shape kept: the long side becomes kNotePictureMaxSide and the short
        // side half of it.
        QCOMPARE(stored.size(), QSize(kNotePictureMaxSide, kNotePictureMaxSide / 2));
    }

    // --- purchase history -----------------------------------------------------------------

    // The typed code is trimmed; the rows are the lines of the representative's orders.
    void purchaseHistory()
    {
        loginRep(QStringLiteral("PLS01"));
        // the representative works for one of his customers
        open_customer(MyConnection1(), session_state(),
            admin(QStringLiteral("select c.artis from cari c join plasiyer p on p.artis=c.dis_plasiyer_artis "
                                 "where p.plasiyer_giris_kodu='PLS01' order by c.artis limit 1"))
                .toLongLong());
        // Must be set by opening the customer; the history is filtered on it.
        const qint64 rep = session_state().dis_plasiyer_artis;
        QVERIFY(rep > 0);
        // The stock seen most often in this representative's order lines, with ties broken by
        // code.
        const QString code = admin(QStringLiteral(
            "select d.stok_kodu from siparis_detay d join siparis s on s.artis=d.siparis_artis "
            "where s.dis_plasiyer_artis=%1 group by d.stok_kodu order by count(*) desc, d.stok_kodu limit 1")
                                       .arg(rep));
        QVERIFY(!code.isEmpty());
        // The order id of each of those lines, in line order: the rows the dialog must list.
        const QStringList expected = adminList(QStringLiteral(
            "select d.siparis_artis from siparis_detay d join siparis s on s.artis=d.siparis_artis "
            "where s.dis_plasiyer_artis=%1 and d.stok_kodu='%2' order by d.artis")
                                                   .arg(rep)
                                                   .arg(code));
        QStringList listed;
        QString statement;
        DialogHook::driveNext([&](QDialog* d) {
            auto* dialog = qobject_cast<Tmusterinin_aldigi_stok*>(d);
            QVERIFY(dialog);
            // Typed with blanks around it; Return runs the search.
            dialog->stok_kodu()->setText(QStringLiteral("  ") + code + QStringLiteral(" "));
            QTest::keyClick(dialog->stok_kodu(), Qt::Key_Return);
            for (int r = 0; r < dialog->rowCount(); ++r)
                listed << dialog->text(r, QStringLiteral("siparis_artis"));
            // The statement actually sent, compared below with the trimmed code.
            statement = dialog->lastStatement();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // For a representative, the dialog opens; as a customer, in representativeList, nothing
        // appeared.
        a_stogu_kimler_almisExecute(context(), nullptr);
        QCOMPARE(statement,
            QStringLiteral("select *,fn_siparis_dis_plasiyer_artis(siparis_artis) dis_plasiyer_artis from "
                           "siparis_detay where stok_kodu=\"%1\" having dis_plasiyer_artis=%2")
                .arg(code)
                .arg(rep));
        QCOMPARE(listed, expected);
        QVERIFY(!expected.isEmpty());
    }

    void purchaseHistoryCodeKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // A plain code stays as typed, lower case included.
        QTest::newRow("plain") << QStringLiteral("ab-12") << QStringLiteral("ab-12");
        // Each Turkish letter becomes its plain upper-case form: ş→S, ı→I, ç→C, ö→O, ğ→G, ü→U,
        // İ→I.
        QTest::newRow("Turkish letters") << QStringLiteral("şıçöğüİ") << QStringLiteral("SICOGUI");
        // Both quotes and "%" are dropped, giving ABCD.
        QTest::newRow("quotes and percent") << QStringLiteral("A\"B'C%D") << QStringLiteral("ABCD");
    }

    // The "Sok Kodu" field takes a code as the other code fields do: quotes and "%" dropped,
    // Turkish letters in their plain forms.
    void purchaseHistoryCodeKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Tmusterinin_aldigi_stok dialog(context());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Each character is sent as a key event carrying its text, so the field's key handling
        // sees typing rather than setText.
        for (const QChar c : typed)
            QTest::sendKeyEvent(
                QTest::Click, dialog.stok_kodu(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(dialog.stok_kodu()->text(), shown);
    }
};

QTEST_MAIN(TestFollowupsServer)
#include "test_followups_server.moc"
