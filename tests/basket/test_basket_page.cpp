/*
 * Checks the basket page as a dealer uses it: grid captions, column widths and colours, keys and
 * buttons on lines, the send box, wheel moves, the note's key filter, the sub-total rows and the
 * activation marks. Each test gets a fresh Basket and a BasketPage built on it, shown at 1200 by
 * 600 and exposed, so widths and cell rectangles are real. The page's context counts calls to
 * select_basket_page in m_selected and always reports that the page is not current. Tests fill
 * lines through fill_basket_line or admin SQL, act through keys, clicks or direct calls, then
 * compare the table lines, the grid, the mirror rows of customer 120.01.001 and the sub-total grid
 * against compute_basket_totals.
 */
#include "basket/basket.h"
#include "basket/basket_grid.h"
#include "basket/basket_page.h"
#include "basket/basket_table.h"
#include "basket/note_memo.h"
#include "basket/quantity_field.h"
#include "basket/subtotal_grid.h"
#include "basket/tmiktar_degistirme.h"
#include "basket_fixture.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "cut_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

// The "Sepet" page: the grid's columns and drawing, the keys and buttons on lines, the "Gönder"
// box, the wheel, the note's key filter, the sub-totals and the change marks.
class TestBasketPage final : public QObject
{
    Q_OBJECT

private:
    using F = BasketField;
    BasketFixture m_f;
    std::unique_ptr<Basket> m_basket;
    std::unique_ptr<BasketPage> m_page;
    // Counts calls to select_basket_page; reset to 0 once the page is shown.
    int m_selected = 0;

    BasketTable& sepet() { return *m_basket->sepet(); }
    BasketGrid* grid() { return m_page->grid(); }

    // Rows are 0 plain (2), 1 campaign (1) and 2 second code (3); the tests rely on these
    // positions and quantities.
    void fillThree()
    {
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 2, 0, -1, SendMark::Marked);
        m_basket->fill_basket_line(m_f.campaignCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        m_basket->fill_basket_line(m_f.secondCode, MirrorRow::Create, 3, 0, -1, SendMark::Marked);
    }

    // Sends one vertical wheel event with no scroll phase, directly to the viewport's centre; a
    // delta of 120 is one notch forward.
    void wheel(int delta)
    {
        const QPoint at = grid()->viewport()->rect().center();
        QWheelEvent e(at, grid()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid()->viewport(), &e);
    }

private slots:
    // The same setup as the dialog tests: panes without a web engine, and a skip when there is no
    // test database.
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(false);
        if (!m_f.create(QStringLiteral("test_basket_page")))
            QSKIP("no test database server (run through scripts/test)");
        QVERIFY2(m_f.missing().isEmpty(), qPrintable(m_f.missing()));
    }

    void init()
    {
        m_f.loginCustomer();
        m_f.clearBasket(QStringLiteral("120.01.001"));
        m_basket = std::make_unique<Basket>(MyConnection1(), session_state());
        sepet().open();
        BasketPageContext context;
        // Only counts calls, so a test can check that the page asked to be selected.
        context.select_basket_page = [this] { ++m_selected; };
        context.is_current_page = [] { return false; };
        m_page = std::make_unique<BasketPage>(
            PageContext { MyConnection1(), session_state() }, *m_basket, std::move(context));
        // Shown and waited on, so column widths, visual rectangles and the scroll position are
        // real.
        m_page->resize(1200, 600);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // Reset after showing, so only calls made by the test body are counted.
        m_selected = 0;
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void cleanup()
    {
        // The page was built on the basket, so it is destroyed first.
        m_page.reset();
        m_basket.reset();
        DialogHook::reset();
    }

    void gridColumnsAndDrawing()
    {
        QCOMPARE(grid()->objectName(), QStringLiteral("cxGrid1DBTableView1"));
        QHeaderView* header = grid()->horizontalHeader();
        QStringList captions;
        // Columns are walked in visual order and hidden ones skipped, giving the captions as they
        // appear on screen.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                captions << grid()->model()->headerData(logical, Qt::Horizontal).toString();
        }
        QCOMPARE(captions,
            QStringList({ "Stok Kodu", "Ürün Adı", "Tedarikçi", "Birim", "Kampanya Fiyatı", "Liste Fiyatı",
                "Liste Fiyatı TL", "Miktar", "Birim Net Fiyat\n(TL-Kdv Dahil)", "Brüt\nTutar (TL)",
                "Toplam Net Tutar\n(TL-Kdv Dahil)", "Gönder" }));
        // Tall enough for the two-line captions.
        QCOMPARE(header->height(), 35);
        // the columns fill the width
        int sum = 0;
        for (int w : grid()->columnWidths())
            sum += w;
        // The columns share the whole viewport width, with nothing left over and no horizontal
        // overflow.
        QCOMPARE(sum, grid()->viewport()->width());
        QCOMPARE(m_page->subtotalGrid()->shownText(QStringLiteral("yekun")), QStringLiteral("0,00"));
        QCOMPARE(BasketGrid::noDataText(), QStringLiteral("Dervani"));

        fillThree();
        BasketLine low = sepet().line(2);
        low.setNumber(F::miktar, 0.5);
        sepet().post(2, low);
        // Row headers are 1-based, so row 2 shows "3".
        QCOMPARE(grid()->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
        QCOMPARE(grid()->model()->headerData(2, Qt::Vertical, Qt::ForegroundRole).value<QColor>(),
            QColor(128, 0, 0));
        QVERIFY(grid()->verticalHeader()->width() >= 20);
        const int tutar = BasketTable::columnOf(F::tutar);
        QCOMPARE(
            grid()->model()->index(2, tutar).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!grid()->model()->index(0, tutar).data(Qt::ForegroundRole).isValid());
        // Amount columns are right-aligned.
        QCOMPARE(grid()
                     ->model()
                     ->index(0, BasketTable::columnOf(F::liste_fiyati_goruntu))
                     .data(Qt::TextAlignmentRole)
                     .value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
        // the grid focuses the last line and the stock code after a fill
        QCOMPARE(grid()->currentIndex().row(), 2);
        QCOMPARE(grid()->currentIndex().column(), BasketTable::columnOf(F::stok_kodu));
        // The shipment-priority group starts on id 0; button 1 is "Acil".
        QCOMPARE(m_page->sevkiyat_onemi()->checkedId(), 0);
        QCOMPARE(m_page->sevkiyat_onemi()->button(1)->text(), QStringLiteral("Acil"));
    }

    void captionsShowWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1000") << 1000;
        QTest::newRow("1200") << 1200;
        QTest::newRow("1600") << 1600;
    }

    // Every caption shows whole ("Kampanya Fiyatı" too) and the amounts of usual lines fit
    // their columns, at the widths a dealer's window has; the columns still fill the width.
    void captionsShowWhole()
    {
        QFETCH(int, width);
        fillThree();
        m_page->resize(width, 600);
        // The resize takes effect asynchronously; processEvents then lets the columns be spread
        // again.
        QTRY_COMPARE(m_page->width(), width);
        QCoreApplication::processEvents();
        VERIFY_NOTHING_CUT(cut_headers(grid()));
        QList<int> amounts;
        // Only the three amount columns are checked for cut cells; the captions are checked for
        // all columns.
        for (BasketField f : { F::kampanya_fiyati_goruntu, F::liste_fiyati_goruntu, F::tutar })
            amounts << BasketTable::columnOf(f);
        VERIFY_NOTHING_CUT(cut_cells(grid(), amounts));
        int sum = 0;
        for (int w : grid()->columnWidths())
            sum += w;
        QCOMPARE(sum, grid()->viewport()->width());
    }

    // A row holds the value rounded to the ten-thousandth and shows two decimals.
    void subtotalRows()
    {
        SubtotalGrid* rows = m_page->subtotalGrid();
        BasketLine l;
        // Marked "E" so the line counts in the totals; unmarked lines are left out.
        l.setText(F::gonderilsinmi, QStringLiteral("E"));
        l.setNumber(F::tutar, 12345.123456);
        l.setNumber(F::iskonto_yapilmis_tutar, 0);
        l.setNumber(F::kdv_tutar, -0.004);
        rows->setTotals(compute_basket_totals(QList<BasketLine> { l }));
        // Units are ten-thousandths: 12345.123456 rounds to 12345.1235, which is 123451235, and it
        // shows as "12.345,12".
        QCOMPARE(rows->value(QStringLiteral("tutari")).units(), 123451235LL);
        QCOMPARE(rows->shownText(QStringLiteral("tutari")), QStringLiteral("12.345,12"));
        // -0.004 is -40 units and shows as "0,00".
        QCOMPARE(rows->shownText(QStringLiteral("kdv_toplam")), QStringLiteral("0,00"));
        // 40 units (0.004) below the amount row, the same as the kdv row's value.
        QCOMPARE(rows->value(QStringLiteral("yekun")).units(), 123451195LL);
        QCOMPARE(rows->caption(QStringLiteral("yekun")), QStringLiteral("Yekün"));
        QCOMPARE(rows->caption(QStringLiteral("tutari")), QStringLiteral("Tutar(Kdvsiz)"));
    }

    // Ctrl+Delete deletes the focused line without asking; on the last line the basket and
    // the five rows are empty.
    void ctrlDeleteOfTheLastLine()
    {
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 2, 0, -1, SendMark::Marked);
        // A positive total first, so the zeros afterwards come from the delete.
        QVERIFY(m_page->subtotalGrid()->value(QStringLiteral("yekun")).units() > 0);
        grid()->setFocus();
        // Strict mode and no queued answer: if Ctrl+Delete asked a question, the test would stop.
        QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(sepet().lineCount(), 0);
        // All five rows read "0,00" once the last line is gone.
        for (const char* row : { "tutari", "iskonto", "ara_toplam", "kdv_toplam", "yekun" })
            QCOMPARE(m_page->subtotalGrid()->shownText(QString::fromLatin1(row)), QStringLiteral("0,00"));
        QVERIFY(m_f.mirror(QStringLiteral("120.01.001")).isEmpty());
        // nothing to do on an empty basket: no question, no dialog (strict mode would stop)
        QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
        m_page->deleteLineButton()->click();
        m_page->cxGrid1DBTableView1DblClick();
        QVERIFY(DialogHook::log().isEmpty());
    }

    void satirSil_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void satirSil()
    {
        QFETCH(bool, yes);
        fillThree();
        // Row 1 is the campaign line, whose code must vanish from the mirror on a yes.
        sepet().setCurrentRow(1);
        // The answer is queued before the click, because the button asks at once.
        DialogHook::queueAnswer(yes ? DialogAnswer::Yes : DialogAnswer::No);
        m_page->deleteLineButton()->click();
        QCOMPARE(
            DialogHook::log().last().text, QStringLiteral("Satırı Silmek İstediğinizden Emin misiniz ?"));
        QCOMPARE(sepet().lineCount(), yes ? 2 : 3);
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")).size(), yes ? 2 : 3);
        if (yes)
            QVERIFY(
                !m_f.mirror(QStringLiteral("120.01.001")).join(QLatin1Char('|')).contains(m_f.campaignCode));
        // Whichever answer was given, the sub-totals match a fresh computation over the remaining
        // lines.
        QCOMPARE(m_page->subtotalGrid()->totals(), compute_basket_totals(sepet()));
    }

    // A double click opens the quantity dialog on the line's quantity; F2 re-prices it.
    void doubleClickChangesTheQuantity()
    {
        fillThree();
        sepet().setCurrentRow(0);
        DialogHook::driveNext([](QDialog* d) {
            auto* dialog = qobject_cast<Tmiktar_degistirme*>(d);
            QCOMPARE(dialog->mode, QStringLiteral("Miktar"));
            QCOMPARE(dialog->miktar()->text(), QStringLiteral("2"));
            dialog->miktar()->selectAll();
            QTest::keyClicks(dialog->miktar(), QStringLiteral("9"));
            QTest::keyClick(dialog, Qt::Key_F2);
        });
        const QRect cell = grid()->visualRect(grid()->model()->index(0, BasketTable::columnOf(F::urun_adi)));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // Zero pending drivers shows the double click really opened a dialog.
        QCOMPARE(DialogHook::pendingDrivers(), 0);
        QCOMPARE(sepet().line(0).number(F::miktar), 9.0);
        QCOMPARE(
            m_f.mirror(QStringLiteral("120.01.001")).at(0), m_f.plainCode + QStringLiteral(" 9 H 999  0 E"));
        QCOMPARE(m_page->subtotalGrid()->totals(), compute_basket_totals(sepet()));
    }

    // The "Gönder" box of a line, toggled in the grid: posted, mirrored, totalled.
    void sendBoxInTheGrid()
    {
        fillThree();
        // Totals with all three lines marked, to compare with after the second toggle.
        const BasketTotals all = m_basket->totals();
        const QModelIndex box = grid()->model()->index(1, BasketTable::columnOf(F::gonderilsinmi));
        grid()->setFocus();
        grid()->setCurrentIndex(box);
        // Space on the current cell toggles that line's send box.
        QTest::keyClick(grid(), Qt::Key_Space);
        QCOMPARE(sepet().line(1).text(F::gonderilsinmi), QStringLiteral("H"));
        // The mirror row's last field follows the box, turning to "H".
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")).at(1),
            m_f.campaignCode + QStringLiteral(" 1 H 999  0 H"));
        // The unmarked line drops out of the totals.
        QCOMPARE(m_page->subtotalGrid()->totals(),
            compute_basket_totals(QList<BasketLine> { sepet().line(0), sepet().line(2) }));
        grid()->setCurrentIndex(grid()->model()->index(1, BasketTable::columnOf(F::gonderilsinmi)));
        QTest::keyClick(grid(), Qt::Key_Space);
        // Ticking the box again brings the totals back to all three lines.
        QCOMPARE(m_page->subtotalGrid()->totals(), all);
    }

    // A long basket keeps the dealer's place: the focused line and the scroll position stay
    // through a "Gönder" tick, a re-pricing and a reload from the mirror.
    void placeKeptThroughRepricingAndReload()
    {
        // Sixty active stocks whose minimum order is at most 1, so quantity 1 is valid for each;
        // inserted straight into the mirror with the send mark "E".
        m_f.db.adminSql(QStringLiteral(
            "insert into siparis_listesi(cari_kodu,stok_kodu,miktar,plasiyermi,terminal_no,gonderilsinmi) "
            "select '120.01.001', stok_kodu, 1, 'H', 999, 'E' from tb_kart_stok "
            "where aktif_pasif='A' and minumum_siparis_adedi<=1 order by artis limit 60"));
        m_basket->reload_basket();
        QCOMPARE(sepet().lineCount(), 60);
        QCOMPARE(sepet().currentRow(), 59); // a basket shown for the first time ends on its last line
        // Lets the grid lay out its rows before it is scrolled.
        QApplication::processEvents();
        const int code = BasketTable::columnOf(F::stok_kodu);
        grid()->setFocus();
        grid()->setCurrentIndex(grid()->model()->index(30, code));
        // Centring row 30 of 60 gives a scroll position above zero, so a jump back to the top
        // would be noticed.
        grid()->scrollTo(grid()->currentIndex(), QAbstractItemView::PositionAtCenter);
        QCOMPARE(sepet().currentRow(), 30);
        const int scroll = grid()->scrollPosition();
        QVERIFY(scroll > 0);
        const QString focused = sepet().line(30).text(F::stok_kodu);
        // After pending events, both the table's and the grid's current row must still be 30, on
        // the same stock and at the same scroll position.
        const auto placeKept = [&](const char* after) {
            QApplication::processEvents();
            QVERIFY2(sepet().currentRow() == 30, after);
            QVERIFY2(grid()->currentIndex().row() == 30, after);
            QVERIFY2(sepet().line(30).text(F::stok_kodu) == focused, after);
            QVERIFY2(grid()->scrollPosition() == scroll, after);
        };

        // The send mark is changed through the model's check-state role rather than by a key.
        QVERIFY(sepet().setData(
            sepet().index(30, BasketTable::columnOf(F::gonderilsinmi)), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")).at(30).endsWith(QStringLiteral(" H")), true);
        placeKept("the send mark");
        // Re-priced by stock code to quantity 4, then the totals are refreshed.
        m_basket->reprice_basket_line(focused, 4);
        m_basket->refresh_basket_totals();
        QCOMPARE(sepet().line(30).number(F::miktar), 4.0);
        placeKept("the re-pricing");
        m_basket->reload_basket();
        QCOMPARE(sepet().lineCount(), 60);
        placeKept("the reload");
        // a line above it deleted: the focus stays on its line
        m_basket->deleteLine(10);
        // Deleting row 10 moves the focused stock from row 30 to row 29, and the focus follows it.
        QCOMPARE(sepet().currentRow(), 29);
        QCOMPARE(sepet().line(29).text(F::stok_kodu), focused);
    }

    // Ctrl+A, Ctrl+C: the selected lines as text; one line selected, that line; the grid is
    // written to a file as the other grids are.
    void copyAndExport()
    {
        fillThree();
        // The clipboard shortcuts are sent only after the page is the active window.
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        // A known old text, so a copy that does nothing would leave "önceki" behind and fail.
        QApplication::clipboard()->setText(QStringLiteral("önceki"));
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
        QString text = QApplication::clipboard()->text();
        QCOMPARE(text, basket_lines_text(sepet(), { 0, 1, 2 }));
        QCOMPARE(text.count(QLatin1Char('\n')), 4);
        QVERIFY(text.section(QLatin1Char('\n'), 1, 1).startsWith(m_f.plainCode + QLatin1Char('\t')));

        // a click on a line selects that line alone
        const QRect line = grid()->visualRect(grid()->model()->index(1, BasketTable::columnOf(F::urun_adi)));
        // A plain click replaces the Ctrl+A selection with that one line.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
        QCOMPARE(sepet().currentRow(), 1);
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
        text = QApplication::clipboard()->text();
        QCOMPARE(text, basket_lines_text(sepet(), { 1 }));
        QVERIFY(text.section(QLatin1Char('\n'), 1, 1).startsWith(m_f.campaignCode + QLatin1Char('\t')));

        // The popup menu must hold every one of these actions.
        const QStringList names = { "kopyala", "tumunu_sec", "excel", "text", "xml", "HTML" };
        for (const QString& name : names)
            QVERIFY2(grid()->popupAction(name), qPrintable(name));
        QTemporaryDir dir;
        DialogHook::queueFileName(dir.filePath(QStringLiteral("sepet.TXT")));
        // The file name is taken from the queued answer rather than a real file dialog.
        grid()->popupAction(QStringLiteral("text"))->trigger();
        QFile file(dir.filePath(QStringLiteral("sepet.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = file.readAll().split('\n');
        // Splitting on newlines leaves one empty part after the last line.
        QCOMPARE(rows.size(), 4); // three lines and the end
        // Fields are separated by ';', the stock code comes first, and the basket order is kept.
        QVERIFY(rows.at(0).startsWith(m_f.plainCode.toLatin1() + ';'));
        QVERIFY(rows.at(2).startsWith(m_f.secondCode.toLatin1() + ';'));
    }

    // Wheel forward focuses the previous line, backward the next; nothing else moves.
    void wheelMovesTheFocusLineByLine()
    {
        fillThree();
        // A fill leaves the focus on the last line.
        QCOMPARE(sepet().currentRow(), 2);
        wheel(120);
        QCOMPARE(sepet().currentRow(), 1);
        QCOMPARE(grid()->currentIndex().row(), 1);
        wheel(120);
        // The second forward notch stops at row 0 instead of wrapping around.
        wheel(120);
        QCOMPARE(sepet().currentRow(), 0);
        wheel(-120);
        QCOMPARE(sepet().currentRow(), 1);
    }

    void noteKeyFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // Quotes and percent signs are dropped and letters are written in upper case.
        QTest::newRow("quotes and percent dropped") << "a\"b'c%d"
                                                    << "ABCD";
        QTest::newRow("dotless and dotted I") << "ıİi"
                                              << "III";
        // Turkish letters come out as their plain Latin capitals.
        QTest::newRow("Turkish letters") << "çÇöÖşŞğĞüÜ"
                                         << "CCOOSSGGUU";
        QTest::newRow("others as typed") << "1-2 x/Y"
                                         << "1-2 X/Y";
    }

    void noteKeyFilter()
    {
        QFETCH(QString, typed);
        NoteMemo* note = m_page->orderNote();
        note->clear();
        note->setFocus();
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, note, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTEST(note->toPlainText(), "written");
    }

    // The page's check when it becomes active: a mark for this session rebuilds the basket
    // from the mirror and goes; the button also takes every mark of the customer's code.
    void marksOnActivationAndButton()
    {
        // A mirror row with terminal_no -1, and no marks at all.
        m_f.db.adminSql(QStringLiteral("insert into siparis_listesi(cari_kodu,stok_kodu,miktar,terminal_no) "
                                       "values('120.01.001',%1,4,-1); delete from tb_kart_sepet_islemi;")
                            .arg(sql_quote(m_f.plainCode)));
        m_page->pageActivated();
        // Without a mark, activation leaves the basket as it is.
        QCOMPARE(sepet().lineCount(), 0); // no mark: the basket stays
        m_f.db.adminSql(
            QStringLiteral("insert into tb_kart_sepet_islemi(kod,plasiyermi) values('120.01.001','H')"));
        // A mark with plasiyermi 'H' makes activation rebuild the basket from the mirror.
        m_page->pageActivated();
        QCOMPARE(sepet().lineCount(), 1);
        // An empty result shows the mark was used up by the rebuild.
        QCOMPARE(m_f.marks(), QString());
        // A mark with plasiyermi 'E', a new quantity of 5, and the 'H' marks removed.
        m_f.db.adminSql(
            QStringLiteral("insert into tb_kart_sepet_islemi(kod,plasiyermi) values('120.01.001','E');"
                           "update siparis_listesi set miktar=5 where cari_kodu='120.01.001';"
                           "delete from tb_kart_sepet_islemi where plasiyermi='H'"));
        m_page->cxButton4Click();
        // The button asked once for the page to be selected.
        QCOMPARE(m_selected, 1);
        // The reload picked up the quantity of 5 from the mirror.
        QCOMPARE(sepet().line(0).number(F::miktar), 5.0);
        QCOMPARE(m_f.marks(), QString());
    }
};

// The moc include is needed because this Q_OBJECT class is also declared in the .cpp file.
QTEST_MAIN(TestBasketPage)
#include "test_basket_page.moc"
