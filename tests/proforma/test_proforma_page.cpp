// The proforma page and its dialogs as the user works them.
//
// Over 600 lines because its cases share one page fixture and its loaded database; one unit, the
// proforma page.

#include "catalogue/tstok_analizi.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/filter_button_header.h"
#include "common/grid_navigator.h"
#include "common/result_table_model.h"
#include "common/value_filter_proxy.h"
#include "cut_proxy.h"
#include "data/sql_text.h"
#include "proforma/entered_discounts.h"
#include "proforma/kalem_bilgileri_model.h"
#include "proforma/proforma_footer_grid.h"
#include "proforma/proforma_header_grid.h"
#include "proforma/proforma_invoice_page.h"
#include "proforma/proforma_line_grid.h"
#include "proforma/tproforma_aramasi.h"
#include "proforma/tproforma_miktar_girisi.h"
#include "proforma_fixture.h"

#include <QAction>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

// The Proforma page against the reference database under a customer's login: the two states
// and their buttons, lines added from the search and through the stock code's button, cells
// repriced by the server, the five totals, saving (new and corrected), cancelling, deleting,
// the search dialog, opening, printing, and a save cut off by a lost link.
class TestProformaPage final : public QObject
{
    Q_OBJECT

private:
    // Reference database and customer session, created once in initTestCase and shared by every
    // case. Cases add and delete proformas in it, so counts are read before an action and compared
    // after it.
    ProformaFixture m_fx;
    // What the page's focused-search-stock-code callback returns: a code when a search row is
    // focused, nullopt for a closed or empty result. Cases set it just before they trigger an add
    // from the popup.
    std::optional<QString> m_searchCode;
    // Reports sent to the failure sink as "class: message"; init clears the list so each case sees
    // only its own reports.
    QStringList m_failures;

    // Builds the page on the session's connection and state. The callback captures this, so the
    // page sees every later change to m_searchCode. The page is sized and shown because cell
    // rectangles, editors and focus need a visible widget.
    std::unique_ptr<ProformaInvoicePage> makePage()
    {
        ProformaInvoiceContext context { .page = PageContext { MyConnection1(), session_state() },
            .focused_search_stock_code = [this] { return m_searchCode; } };
        auto page = std::make_unique<ProformaInvoicePage>(std::move(context));
        page->resize(1300, 700);
        page->show();
        return page;
    }

    // Dialog log as "kind: text" with the text trimmed, e.g. "Tmesaj_var: Kayıt Tamamlandı !". A
    // dialog without text still gives "Tproforma_miktar_girisi: ", with its blank after the colon.
    QStringList shown() const
    {
        QStringList out;
        for (const DialogRecord& r : DialogHook::log())
            out << r.kind + QStringLiteral(": ") + r.text.trimmed();
        return out;
    }

    // Texts of the enabled buttons among seven fixed names, in that fixed order, so a state can be
    // compared as one list; browsing enables five of them and editing two.
    static QStringList enabledButtons(const ProformaInvoicePage& page)
    {
        QStringList out;
        for (const char* name : { "button_yeni_kayit", "button_kaydet", "button_sil", "cxButton31",
                 "cxButton35", "cxButton36", "cxButton37" })
            if (page.button(QString::fromLatin1(name))->isEnabled())
                out << page.button(QString::fromLatin1(name))->text();
        return out;
    }

    // Footer total texts in the order of the Total enumeration, as the page shows them.
    static QStringList totals(const ProformaInvoicePage& page)
    {
        QStringList out;
        for (int t = 0; t < ProformaFooterGrid::TotalCount; ++t)
            out << page.alt_bilgiler()->totalText(static_cast<ProformaFooterGrid::Total>(t));
        return out;
    }

    // The same five totals computed from lines and formatted with four decimals, in the same
    // order, so the page's footer can be compared with the computation directly.
    static QStringList totalsOf(const QList<ProformaLine>& lines)
    {
        const ProformaTotals t = recompute_proforma_totals(lines);
        QStringList out;
        for (double v : { t.alt_toplam, t.alt_iskonto, t.alt_ara_toplam, t.alt_kdv_tutar, t.alt_yekun })
            out << KalemBilgileriModel::fourDecimalsText(v);
        return out;
    }

    // "Yeni Kayıt" and one line of the n-th catalogue item added through the search's popup.
    void newWithLine(ProformaInvoicePage& page, int stock, double quantity)
    {
        // A new record comes first, since the popup refuses lines outside the edit state.
        page.a_proforma_yeni_kayitExecute();
        m_searchCode = m_fx.stock(stock).at(0);
        // Answers are used in queue order: the quantity dialog first, then the confirmation
        // message.
        DialogHook::queueAnswer(DialogAnswer::Ok, quantity); // Miktar
        DialogHook::queueAnswer(DialogAnswer::Ok); // the message
        page.ProformaFaturayaEkle1Click();
    }

    void fillHeader(ProformaInvoicePage& page, const QString& title)
    {
        ProformaHeaderGrid* h = page.ust_bilgi();
        h->setText(ProformaHeaderGrid::MusteriKodu, QStringLiteral("K-9"));
        h->setText(ProformaHeaderGrid::Unvani, title);
        h->setText(ProformaHeaderGrid::Plaka, QStringLiteral("34 TS 9"));
    }

    // Saves with the success message answered and returns the header's number as the page shows it
    // after the save.
    qint64 saveThroughPage(ProformaInvoicePage& page)
    {
        DialogHook::queueAnswer(DialogAnswer::Ok); // "Kayıt Tamamlandı !"
        page.a_proforma_kaydetExecute();
        return page.ust_bilgi()->kartNo();
    }

    // Stored lines of one proforma as code x quantity, joined by commas in artis order; the cast
    // to double makes a quantity of 2 read x2. With no rows group_concat gives NULL, which arrives
    // as the text "NULL".
    QString storedLines(qint64 number) const
    {
        return m_fx.admin(QStringLiteral("select group_concat(concat(stok_kodu,'x',cast(miktar as double)) "
                                         "order by artis) from proforma_detay "
                                         "where proforma_artis=%1")
                              .arg(number));
    }

private slots:
    void initTestCase()
    {
        // Panes do not render web content, so printing only records an address.
        BrowserPane::setWebEngineEnabled(false);
        if (!m_fx.create(QStringLiteral("test_proforma_page")))
            QSKIP("no test database server (run through scripts/test)");
        // Failures the page reports are collected here, so the cases can check that none, or
        // exactly one, was reported.
        set_failure_sink([this](const QString& className, const QString& message) {
            m_failures << className + QStringLiteral(": ") + message;
        });
    }

    void init()
    {
        DialogHook::reset();
        DialogHook::setStrict(true);
        m_failures.clear();
        // No search row is focused unless a case sets one.
        m_searchCode.reset();
        // Viewers from earlier cases are forgotten so that counts start at zero.
        Tstok_analizi::forgetOpenedViewers();
    }

    void cleanup()
    {
        // An observer left behind by a lost-link case would otherwise fire during the next case.
        ProformaStore::setStatementObserver({});
        DialogHook::reset();
    }

    void statesAndButtons()
    {
        auto page = makePage();
        // A fresh page browses: five buttons enabled, header and note read-only, and no editable
        // line cell.
        QCOMPARE(page->editMode(), ProformaEditMode::Browsing);
        QCOMPARE(enabledButtons(*page),
            QStringList({ QStringLiteral("Yeni Kayıt"), QStringLiteral("Sil"), QStringLiteral("Düzelt"),
                QStringLiteral("Yazdır"), QStringLiteral("Eski Kayıtlar") }));
        QVERIFY(page->ust_bilgi()->lineEdit(ProformaHeaderGrid::Unvani)->isReadOnly());
        QVERIFY(page->alt_bilgiler()->fatura_notu()->isReadOnly());
        QVERIFY(!(page->kalem_bilgileri()->flags(page->kalem_bilgileri()->index(0, 0)) & Qt::ItemIsEditable));

        page->a_proforma_yeni_kayitExecute();
        QCOMPARE(enabledButtons(*page), QStringList({ QStringLiteral("Kaydet"), QStringLiteral("Vazgeç") }));
        // A new record has no number yet, which reads as -1.
        QCOMPARE(page->ust_bilgi()->kartNo(), qint64(-1));
        // one row ready for typing, which counts for nothing
        QCOMPARE(page->kalem_bilgileri()->rowCount(), 1);
        QVERIFY(page->kalem_bilgileri()->flags(page->kalem_bilgileri()->index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!page->ust_bilgi()->lineEdit(ProformaHeaderGrid::Unvani)->isReadOnly());
        // Even with the one blank row, all five totals read 0,0000.
        QCOMPARE(totals(*page), QStringList(5, QStringLiteral("0,0000")));

        // "Vazgeç" answered no changes nothing; yes empties the page in the browse state
        page->ust_bilgi()->setText(ProformaHeaderGrid::Unvani, QStringLiteral("X"));
        // No to the cancel question keeps the edit state and what was typed.
        DialogHook::queueAnswer(DialogAnswer::No);
        page->a_proforma_vazgecExecute();
        QVERIFY(page->isEditState());
        DialogHook::queueAnswer(DialogAnswer::Yes);
        // Yes clears header and lines, the blank row included, and returns to browsing.
        page->a_proforma_vazgecExecute();
        QVERIFY(!page->isEditState());
        QCOMPARE(page->ust_bilgi()->text(ProformaHeaderGrid::Unvani), QString());
        QCOMPARE(page->kalem_bilgileri()->rowCount(), 0);
        QCOMPARE(shown().last(),
            QStringLiteral(
                "Tdiyalog: Yapılan İşlemler İptal Edilecek Vazgeçmek İstediginizden Emin misiniz ?"));
    }

    void messagesWithoutRecord_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("Düzelt") << QStringLiteral("a_proforma_duzelt")
                                << QStringLiteral("Düzeltilecek Kayıdı Belitiniz !");
        QTest::newRow("Sil") << QStringLiteral("a_proforma_sil")
                             << QStringLiteral("Silinecek Kayıdı Belitiniz !");
        QTest::newRow("Yazdır") << QStringLiteral("a_proforma_yazdir")
                                << QStringLiteral("Önce Proforma Faturayı Seçiniz !");
    }

    void messagesWithoutRecord()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        auto page = makePage();
        DialogHook::queueAnswer(DialogAnswer::Ok);
        // Each action is triggered through its QAction, looked up by name, on a page with no
        // record. Exactly one message must appear, the state must stay the same and no viewer may
        // open.
        page->action(action)->trigger();
        QCOMPARE(shown(), QStringList { QStringLiteral("Tmesaj_var: ") + message });
        QCOMPARE(page->editMode(), ProformaEditMode::Browsing);
        QVERIFY(!page->isEditState());
        QVERIFY(Tstok_analizi::openedViewers().isEmpty());
    }

    // From the catalogue grid's popup: refused in the browse state; in the edit state the
    // quantity dialog, the server's line and its discounts, the message with the code trimmed.
    void addFromSearch()
    {
        auto page = makePage();
        const QStringList stock = m_fx.stock(2);
        // Two trailing blanks on the search code show that the message uses the trimmed code.
        m_searchCode = stock.at(0) + QStringLiteral("  ");
        DialogHook::queueAnswer(DialogAnswer::Ok);
        // Outside the edit state the popup only shows its refusal.
        page->ProformaFaturayaEkle1Click();
        QCOMPARE(shown(),
            QStringList { QStringLiteral(
                "Tmesaj_var: Yeni Proforma Kartı Açılmamış Önce Yeni Proforma Kartı Oluşturun !") });

        page->a_proforma_yeni_kayitExecute();
        // The log is emptied so that the checks below see only what the adds show.
        DialogHook::clearLog();
        // the quantity dialog left with Esc: nothing
        DialogHook::queueAnswer(DialogAnswer::Close);
        page->ProformaFaturayaEkle1Click();
        QCOMPARE(page->kalem_bilgileri()->lineCount(), 0);
        // An empty pricing statement shows that no server call was made.
        QVERIFY(page->lastPricingStatement().isEmpty());

        DialogHook::queueAnswer(DialogAnswer::Ok, 2);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        // Quantity 2 with no discount typed in the dialog.
        page->ProformaFaturayaEkle1Click();
        QCOMPARE(shown().last(),
            QStringLiteral("Tmesaj_var: ") + stock.at(0)
                + QStringLiteral(" Kodlu Stok Proforma Fatura Listesine Aktarıldı !"));
        QCOMPARE(page->kalem_bilgileri()->rowCount(), 1); // the row for typing gave way
        const ProformaLine& l = page->kalem_bilgileri()->line(0);
        // The line must match field for field what pr_proforma_stok returns for the same code and
        // quantity, read directly from the server through the fixture.
        QCOMPARE(l, m_fx.pricedLine(stock.at(0), 2));
        QVERIFY(l.isk1 > 0); // the group's discount, though the dialog gave none
        QCOMPARE(totals(*page), totalsOf({ l }));
        // Footer cell 0 of the line grid shows the line's TL amount with four decimals.
        QCOMPARE(page->lineGrid()->footerText(0), KalemBilgileriModel::fourDecimalsText(l.tl_tutar));

        // a closed or empty search result: nothing at all
        m_searchCode.reset();
        DialogHook::clearLog();
        // Without a code the click shows no message at all, unlike the refusal in the browse
        // state.
        page->ProformaFaturayaEkle1Click();
        QVERIFY(shown().isEmpty());
    }

    // The quantity dialog itself: 0 is refused with its message, the quantity keeps the
    // focus, F2 leaves quantity and discounts.
    void quantityDialog()
    {
        // driveNext runs its callback once the next dialog opens, so the dialog is worked through
        // its widgets and keys.
        DialogHook::driveNext([](QDialog* d) {
            auto* q = qobject_cast<Tproforma_miktar_girisi*>(d);
            QVERIFY(q);
            QCOMPARE(q->windowTitle(), QStringLiteral("Miktar"));
            QCOMPARE(q->miktar()->text(), QStringLiteral("0"));
            // The message that F2 raises with quantity 0 is answered before the key is sent.
            DialogHook::queueAnswer(DialogAnswer::Ok); // "Miktar Belirtmelisiniz !"
            QTest::keyClick(q, Qt::Key_F2);
            QVERIFY(q->isVisible());
            QVERIFY(q->miktar()->hasFocus());
            // isk(1) is the second discount box, and its text uses a decimal comma.
            q->miktar()->setValue(4);
            q->isk(1)->setValue(17.5);
            QCOMPARE(q->isk(1)->text(), QStringLiteral("17,5"));
            QTest::keyClick(q, Qt::Key_F2);
        });
        // execute returns the quantity with the four discounts, or nothing when the dialog is left
        // with Esc.
        const std::optional<QuantityEntry> entry = Tproforma_miktar_girisi::execute(nullptr);
        QVERIFY(entry);
        QCOMPARE(entry->quantity, 4.0);
        QCOMPARE(entry->discounts.isk, (std::array<double, 4> { 0, 17.5, 0, 0 }));
        // The dialog itself is logged first, with no text, and then the message it raised.
        QCOMPARE(shown().first(), QStringLiteral("Tproforma_miktar_girisi: "));
        QCOMPARE(shown().at(1), QStringLiteral("Tmesaj_var: Miktar Belirtmelisiniz !"));

        // Esc after a typed quantity hands back nothing
        DialogHook::driveNext([](QDialog* d) {
            auto* q = qobject_cast<Tproforma_miktar_girisi*>(d);
            q->miktar()->setValue(3);
            QTest::keyClick(q, Qt::Key_Escape);
        });
        // A typed quantity is dropped when Esc closes the dialog.
        QVERIFY(!Tproforma_miktar_girisi::execute(nullptr));
    }

    // The "Stok Kodu" button: the stock search, the quantity dialog with discounts, a new line
    // at the end; nothing outside the edit state.
    void addThroughStockButton()
    {
        auto page = makePage();
        // Outside the edit state the button opens nothing.
        page->cxgrid_stok_koduPropertiesButtonClick();
        QVERIFY(shown().isEmpty());

        // One line comes first, so the line added through the button lands after it, at row 1.
        newWithLine(*page, 1, 1);
        const QString code = m_fx.stock(4).at(0);
        DialogHook::clearLog();
        DialogHook::queueAnswer(DialogAnswer::Ok, code); // Tstok_arama
        // The quantity dialog's answer is a list: quantity 3, then discounts 10, 0, 0 and 0.
        DialogHook::queueAnswer(DialogAnswer::Ok, QVariantList { 3, 10, 0, 0, 0 });
        // the button painted in the first row's cell
        QTableView* table = page->lineGrid()->table();
        // The button is painted inside the code cell of row 0, and a click at its centre presses
        // it; the new line still goes to the end.
        QTest::mouseClick(
            table->viewport(), Qt::LeftButton, {}, page->lineGrid()->stockButtonRect(0).center());
        QCOMPARE(shown(),
            QStringList({ QStringLiteral("Tstok_arama: "), QStringLiteral("Tproforma_miktar_girisi: ") }));
        QCOMPARE(page->kalem_bilgileri()->lineCount(), 2);
        const ProformaLine& added = page->kalem_bilgileri()->line(1);
        QCOMPARE(added.stok_kodu, code);
        QCOMPARE(added.isk1, 10.0);
        QCOMPARE(added.miktar, 3.0);
        // The entered discounts reach pr_proforma_stok as the last four quoted arguments, after
        // the quantity.
        QVERIFY(page->lastPricingStatement().contains(QStringLiteral(",'3','10','0','0','0')")));
        QCOMPARE(totals(*page), totalsOf(page->kalem_bilgileri()->lines()));
    }

    // The VAT cell takes a whole rate: "18,5" typed there becomes 18, which is what the
    // line is priced at and what the cell shows.
    void vatCellTakesWholeRates()
    {
        auto page = makePage();
        // Stock 6 at quantity 2, the same starting line as in editDiscountTwo.
        newWithLine(*page, 6, 2);
        const ProformaLine before = page->kalem_bilgileri()->line(0);
        QTableView* table = page->lineGrid()->table();
        const QModelIndex cell = page->kalem_bilgileri()->index(0, KalemBilgileriModel::Kdv);
        table->setFocus();
        table->setCurrentIndex(cell);
        // A real cell editor is opened so that the keys go through its own input handling.
        table->edit(cell);
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("18,5"));
        // The editor accepts no decimal part for the VAT rate; of the keys for "18,5" only the
        // whole part stays.
        QCOMPARE(editor->text(), QStringLiteral("18"));
        QTest::keyClick(editor, Qt::Key_Return);
        const QString call = proforma_correction_call(before, ProformaNumberField::Kdv, 18);
        // The value is committed through the event loop, so QTRY_COMPARE waits for the statement.
        // It must be the correction call built from the line as it was, with 18 as the rate.
        QTRY_COMPARE(page->lastPricingStatement(), call);
        // No failure may have been reported while the server repriced the line.
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
        QCOMPARE(page->kalem_bilgileri()->line(0).kdv, 18.0);
        QCOMPARE(page->kalem_bilgileri()->index(0, KalemBilgileriModel::Kdv).data().toString(),
            QStringLiteral("18"));
    }

    // "İsk2" typed into its cell: the entered value is the third argument, the rest from the
    // line; the server's single net figure lands in all four net columns.
    void editDiscountTwo()
    {
        auto page = makePage();
        newWithLine(*page, 6, 2);
        const ProformaLine before = page->kalem_bilgileri()->line(0);
        QTableView* table = page->lineGrid()->table();
        const QModelIndex cell = page->kalem_bilgileri()->index(0, KalemBilgileriModel::Isk2);
        table->setFocus();
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* editor = table->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // 7,5 is typed with the Turkish decimal comma and is taken as 7.5.
        editor->setText(QStringLiteral("7,5"));
        QTest::keyClick(editor, Qt::Key_Return);
        // the editor hands its value over from the event loop
        const QString call = proforma_correction_call(before, ProformaNumberField::Isk2, 7.5);
        QTRY_COMPARE(page->lastPricingStatement(), call);
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
        // In the call the quantity 2 comes first, the line's own first discount second and the
        // typed 7.5 third.
        QVERIFY(call.startsWith(QStringLiteral("call pr_proforma_duzeltme(2,")
            + number_to_sql_text(before.isk1) + QStringLiteral(",7.5,")));
        // The same call is run directly to get the server's figures for comparison.
        Query q(MyConnection1());
        q.setSql(call);
        q.open();
        const ProformaLine& after = page->kalem_bilgileri()->line(0);
        const double net = q.number(QStringLiteral("d_net_doviz_fiyati1"));
        QCOMPARE(after.isk2, 7.5);
        QCOMPARE(after.isk1, before.isk1);
        // The single net figure from the server fills both the first and the fourth net column,
        // and the Net Tutar cell shows it through amountText.
        QCOMPARE(after.d_net_doviz_fiyati1, net);
        QCOMPARE(after.d_net_doviz_fiyati4, net);
        QCOMPARE(page->kalem_bilgileri()->index(0, KalemBilgileriModel::NetTutar).data().toString(),
            KalemBilgileriModel::amountText(net));
        QCOMPARE(after.tl_tutar, q.number(QStringLiteral("tl_tutar")));
        // After the change the net price must be below the line's earlier one.
        QVERIFY(net < before.d_net_doviz_fiyati4);
        QCOMPARE(totals(*page), totalsOf({ after }));
    }

    // "Düzelt" of the popup prices the line again with the dialog's quantity.
    void correctLineThroughPopup()
    {
        auto page = makePage();
        newWithLine(*page, 8, 1);
        const QString code = page->kalem_bilgileri()->line(0).stok_kodu;
        // The dialog opens with the line's current quantity of 1; 5 is set and the OK action
        // triggered.
        DialogHook::driveNext([](QDialog* d) {
            auto* q = qobject_cast<Tproforma_miktar_girisi*>(d);
            QCOMPARE(q->miktar()->value(), 1.0);
            q->miktar()->setValue(5);
            q->tamam()->trigger();
        });
        page->Dzelt1Click();
        // The corrected line must equal the server's pricing of the same code at quantity 5.
        QCOMPARE(page->kalem_bilgileri()->line(0), m_fx.pricedLine(code, 5));
    }

    void deleteLastLine()
    {
        auto page = makePage();
        newWithLine(*page, 9, 2);
        QVERIFY(totals(*page).first() != QStringLiteral("0,0000"));
        // A blank is added to the end of the code so the question below shows whether the code is
        // trimmed for display.
        ProformaLine spaced = page->kalem_bilgileri()->line(0);
        spaced.stok_kodu += QStringLiteral(" ");
        page->kalem_bilgileri()->replaceLine(0, spaced);
        DialogHook::clearLog();
        DialogHook::queueAnswer(DialogAnswer::Yes);
        // Yes removes the only line, and no blank row takes its place.
        page->lineGrid()->deleteAction()->trigger();
        // the code as stored, its trailing blank included
        QCOMPARE(shown(),
            QStringList { QStringLiteral("Tdiyalog: ") + spaced.stok_kodu
                + QStringLiteral(" Nolu Stok Silinecek Emin misiniz ?") });
        QCOMPARE(page->kalem_bilgileri()->rowCount(), 0);
        QCOMPARE(totals(*page), QStringList(5, QStringLiteral("0,0000")));
        // With no lines the footer cell is empty rather than 0,0000, unlike the page totals.
        QCOMPARE(page->lineGrid()->footerText(0), QString());
    }

    void saveChecks_data()
    {
        QTest::addColumn<int>("emptyRow");
        QTest::addColumn<QString>("message");
        // The row travels as an int and is cast back to ProformaHeaderGrid::Row; each row is
        // paired with the message that its emptiness raises.
        QTest::newRow("Firma Kodu") << int(ProformaHeaderGrid::MusteriKodu)
                                    << QStringLiteral("Müşteri Kodu Girilmemiş !");
        QTest::newRow("Ünvanı") << int(ProformaHeaderGrid::Unvani)
                                << QStringLiteral("Müşteri Ünvanı Girilmemiş !");
        QTest::newRow("Plaka") << int(ProformaHeaderGrid::Plaka) << QStringLiteral("Plaka Girilmemiş !");
    }

    // Checks in order, on trimmed values; a failed one sends nothing and focuses its row.
    void saveChecks()
    {
        QFETCH(int, emptyRow);
        QFETCH(QString, message);
        auto page = makePage();
        // The page is activated so that the failed check can move keyboard focus to its row.
        page->activateWindow();
        page->a_proforma_yeni_kayitExecute();
        fillHeader(*page, QStringLiteral("KONTROL"));
        // Three blanks count as empty, because the checks work on trimmed values.
        page->ust_bilgi()->setText(static_cast<ProformaHeaderGrid::Row>(emptyRow), QStringLiteral("   "));
        // The header count before and after shows that nothing was sent.
        const int before = m_fx.count(QStringLiteral("select count(*) from proforma"));
        DialogHook::queueAnswer(DialogAnswer::Ok);
        page->a_proforma_kaydetExecute();
        QCOMPARE(shown(), QStringList { QStringLiteral("Tmesaj_var: ") + message });
        QVERIFY(page->isEditState());
        QCOMPARE(page->ust_bilgi()->focusedRow(), static_cast<ProformaHeaderGrid::Row>(emptyRow));
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma")), before);
    }

    // A new proforma: today's date when none, the number from trigger_artislar, trimmed texts,
    // the note as typed.
    void saveNew()
    {
        auto page = makePage();
        newWithLine(*page, 10, 2);
        // The two trailing blanks of the title must be trimmed on the way to the database.
        fillHeader(*page, QStringLiteral("YENİ PROFORMA  "));
        // Quote, backslash and line break in the note, which must be stored exactly as typed.
        const QString note = QStringLiteral("A \"B\" \\ C\nD");
        page->alt_bilgiler()->setNote(note);
        DialogHook::clearLog();
        const qint64 number = saveThroughPage(*page);
        QCOMPARE(shown(), QStringList { QStringLiteral("Tmesaj_var: Kayıt Tamamlandı !") });
        // The page's number must equal the counter stored for source Proforma and package customer
        // 1001.
        QCOMPARE(QString::number(number),
            m_fx.admin(QStringLiteral(
                "select artis_no from trigger_artislar where kaynak='Proforma' and cari_artis=1001")));
        QVERIFY(!page->isEditState());
        QCOMPARE(page->editMode(), ProformaEditMode::Browsing);
        // With no date entered, the page shows the current date after the save, and the stored row
        // holds the same date in ISO form.
        QCOMPARE(page->ust_bilgi()->faturaTarihi(), QDate::currentDate());
        QCOMPARE(m_fx.admin(QStringLiteral(
                     "select concat_ws('|',tarih,musteri_unvani,paket_cari_id) from proforma where artis=%1")
                                .arg(number)),
            QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("|YENİ PROFORMA|1001"));
        // The note is read through hex so that quote, backslash and line break come back
        // unchanged.
        QCOMPARE(m_fx.storedText(QStringLiteral("proforma"), QStringLiteral("aciklama"),
                     QStringLiteral("artis=%1").arg(number)),
            note);
        // One line at quantity 2, stored as code x2.
        QCOMPARE(storedLines(number), page->kalem_bilgileri()->line(0).stok_kodu + QStringLiteral("x2"));
    }

    // "Düzelt" on a stored proforma, then "Kaydet": the same row, its lines replaced.
    void correctAndSave()
    {
        auto page = makePage();
        newWithLine(*page, 11, 1);
        fillHeader(*page, QStringLiteral("İLK HALİ"));
        const qint64 number = saveThroughPage(*page);
        const QString firstLines = storedLines(number);

        // Düzelt asks for confirmation first; Yes enters the correcting mode.
        DialogHook::queueAnswer(DialogAnswer::Yes);
        page->a_proforma_duzeltExecute();
        QCOMPARE(page->editMode(), ProformaEditMode::Correcting);
        QVERIFY(page->isEditState());
        page->ust_bilgi()->setText(ProformaHeaderGrid::Unvani, QStringLiteral("SON HALİ"));
        const QString code = m_fx.stock(12).at(0);
        m_searchCode = code;
        DialogHook::queueAnswer(DialogAnswer::Ok, 3);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        page->ProformaFaturayaEkle1Click();
        // Row 0 holds the first line, so Sil4Click removes the original one and only the line
        // added here remains.
        page->lineGrid()->setFocusedRow(0);
        DialogHook::queueAnswer(DialogAnswer::Yes);
        page->Sil4Click();
        // The header count is read before the save and must not change, because a correction
        // updates the existing row.
        const int headers = m_fx.count(QStringLiteral("select count(*) from proforma"));
        // Saving a correction keeps the proforma's number.
        QCOMPARE(saveThroughPage(*page), number);
        QCOMPARE(page->editMode(), ProformaEditMode::Correcting); // a save leaves the flag
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma")), headers);
        QCOMPARE(storedLines(number), code + QStringLiteral("x3"));
        QVERIFY(storedLines(number) != firstLines);
        QCOMPARE(m_fx.admin(QStringLiteral("select musteri_unvani from proforma where artis=%1").arg(number)),
            QStringLiteral("SON HALİ"));
    }

    void saveWithNoLines()
    {
        auto page = makePage();
        page->a_proforma_yeni_kayitExecute();
        fillHeader(*page, QStringLiteral("BOŞ PROFORMA"));
        const qint64 number = saveThroughPage(*page);
        QVERIFY(number > 0);
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma where artis=%1").arg(number)), 1);
        // No detail rows, so group_concat over nothing reads "NULL".
        QCOMPARE(storedLines(number), QStringLiteral("NULL"));
    }

    void deleteStored()
    {
        auto page = makePage();
        newWithLine(*page, 13, 1);
        fillHeader(*page, QStringLiteral("SİLİNECEK"));
        const qint64 number = saveThroughPage(*page);
        DialogHook::clearLog();
        // No leaves the proforma in place, though the question is logged all the same.
        DialogHook::queueAnswer(DialogAnswer::No);
        page->a_proforma_silExecute();
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma where artis=%1").arg(number)), 1);
        DialogHook::queueAnswer(DialogAnswer::Yes);
        // Yes to the question, then OK to the message that the record was deleted.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        page->a_proforma_silExecute();
        QCOMPARE(shown(),
            QStringList({ QStringLiteral("Tdiyalog: Silmek İstediğinizden Emin misiniz ?"),
                QStringLiteral("Tdiyalog: Silmek İstediğinizden Emin misiniz ?"),
                QStringLiteral("Tmesaj_var: Kayıt Silindi !") }));
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma where artis=%1").arg(number)), 0);
        // The proforma's lines are deleted with it.
        QCOMPARE(
            m_fx.count(
                QStringLiteral("select count(*) from proforma_detay where proforma_artis=%1").arg(number)),
            0);
        // The page returns to the no-record state.
        QCOMPARE(page->ust_bilgi()->kartNo(), qint64(-1));
        QVERIFY(!page->isEditState());
    }

    // The search with every filter row empty lists the package customer's proformas by title.
    void searchAll()
    {
        auto page = makePage();
        QStringList listed;
        QString statement;
        DialogHook::driveNext([&](QDialog* d) {
            auto* s = qobject_cast<Tproforma_aramasi*>(d);
            QCOMPARE(s->windowTitle(), QStringLiteral("Dervani"));
            // Kayıt No starts at -1, and then the search carries no number condition.
            QCOMPARE(s->kayit_no()->text(), QStringLiteral("-1"));
            // Return in the code row runs the search with every filter row empty.
            QTest::keyClick(s->cari_kodu(), Qt::Key_Return);
            statement = s->lastStatement();
            for (int r = 0; r < s->list()->rowCount(); ++r)
                listed << QString::number(s->list()->integer(r, QStringLiteral("artis"), -1));
            // After the search, focus moves to the result grid.
            QVERIFY(s->grid()->hasFocus());
            // Esc leaves without a choice, so the page keeps no number.
            QTest::keyClick(s, Qt::Key_Escape);
        });
        page->a_proforma_araExecute();
        QCOMPARE(statement,
            QStringLiteral("select * from proforma  where (paket_cari_id=1001) order by musteri_unvani"));
        QCOMPARE(listed.join(u','),
            m_fx.admin(QStringLiteral("select group_concat(artis order by musteri_unvani) from proforma "
                                      "where paket_cari_id=1001")));
        // The reference data holds at least three proformas of package customer 1001.
        QVERIFY(listed.size() >= 3);
        QCOMPARE(page->ust_bilgi()->kartNo(), qint64(-1)); // nothing chosen
    }

    void searchFilters_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("where");
        // Lower-case input is searched in Turkish upper case: "ms-1" becomes MS-1 and "taksi"
        // becomes TAKSİ.
        QTest::newRow("Cari Kodu") << QStringLiteral("cari_kodu") << QStringLiteral("ms-1")
                                   << QStringLiteral("cari_kodu like '%MS-1%'");
        QTest::newRow("Ünvanı") << QStringLiteral("unvani") << QStringLiteral("taksi")
                                << QStringLiteral("musteri_unvani like '%TAKSİ%'");
        QTest::newRow("Plaka") << QStringLiteral("plaka") << QStringLiteral("06")
                               << QStringLiteral("plaka_no like '%06%'");
        // "first" and "other" are placeholders that the case body replaces with real numbers read
        // from the database.
        QTest::newRow("Kayıt No") << QStringLiteral("kayit_no") << QStringLiteral("first")
                                  << QStringLiteral(
                                         "artis=(select min(artis) from proforma where paket_cari_id=1001)");
        // Another package customer's number finds nothing because the package condition is always
        // added; the false condition makes the expected list empty.
        QTest::newRow("Kayıt No of another customer")
            << QStringLiteral("kayit_no") << QStringLiteral("other") << QStringLiteral("false");
    }

    void searchFilters()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, where);
        const bool otherCustomer = typed == QLatin1String("other");
        if (typed == QLatin1String("first"))
            typed = m_fx.admin(QStringLiteral("select min(artis) from proforma where paket_cari_id=1001"));
        else if (typed == QLatin1String("other"))
            typed = m_fx.admin(QStringLiteral("select min(artis) from proforma where paket_cari_id=1002"));
        auto page = makePage();
        QStringList listed;
        DialogHook::driveNext([&](QDialog* d) {
            auto* s = qobject_cast<Tproforma_aramasi*>(d);
            // The filter row's line edit is found by its object name.
            auto* edit = s->findChild<QLineEdit*>(row);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            s->action(QStringLiteral("filtrele"))->trigger();
            for (int r = 0; r < s->list()->rowCount(); ++r)
                listed << QString::number(s->list()->integer(r, QStringLiteral("artis"), -1));
            s->close();
        });
        page->a_proforma_araExecute();
        // coalesce turns an empty group into "", so that no match compares equal to an empty list.
        const QString expected
            = m_fx.admin(QStringLiteral("select coalesce(group_concat(artis order by musteri_unvani),'') "
                                        "from proforma where paket_cari_id=1001 and ")
                + where);
        QCOMPARE(listed.join(u','), expected);
        QCOMPARE(listed.isEmpty(), otherCustomer);
    }

    // The page and its search work for the session they were given: another package customer
    // in the program-wide session does not reach them.
    void searchUsesThePageSession()
    {
        // The page gets a copy of the session state, and the guard puts the program-wide package
        // id back even when a check fails.
        const SessionState own = session_state();
        const auto restore = qScopeGuard([&own] { session_state().paket_cari_id = own.paket_cari_id; });
        ProformaInvoiceContext context { .page = PageContext { MyConnection1(), own },
            .focused_search_stock_code = {} };
        ProformaInvoicePage page(std::move(context));
        page.show();
        // The program-wide state is switched to another package customer only after the page was
        // built.
        session_state().paket_cari_id = 1002;
        QString statement;
        QStringList listed;
        DialogHook::driveNext([&](QDialog* d) {
            auto* s = qobject_cast<Tproforma_aramasi*>(d);
            s->action(QStringLiteral("filtrele"))->trigger();
            statement = s->lastStatement();
            for (int r = 0; r < s->list()->rowCount(); ++r)
                listed << QString::number(s->list()->integer(r, QStringLiteral("artis"), -1));
            s->close();
        });
        page.a_proforma_araExecute();
        // The statement still filters on 1001, the id in the copy the page holds.
        QCOMPARE(statement,
            QStringLiteral("select * from proforma  where (paket_cari_id=1001) order by musteri_unvani"));
        QCOMPARE(listed.join(u','),
            m_fx.admin(QStringLiteral("select group_concat(artis order by musteri_unvani) from proforma "
                                      "where paket_cari_id=1001")));
    }

    // The list's header filter keeps the rows that show the chosen value; the navigator moves
    // through what is shown, keeps a bookmark and drops the filter; the choice is the focused
    // row of the filtered list.
    void searchHeaderFilterAndNavigator()
    {
        // two more proformas under the title of the first one, so that a filter keeps several
        const qint64 lastBefore = m_fx.admin(QStringLiteral("select max(artis) from proforma")).toLongLong();
        // The title of the customer's first proforma, which is copied next.
        const QString title = m_fx.admin(QStringLiteral(
            "select musteri_unvani from proforma where paket_cari_id=1001 order by artis limit 1"));
        // Two copies of the first proforma, the second with -2 added to its code, so that the
        // title filter keeps at least three rows.
        m_fx.admin(QStringLiteral(
            "insert into proforma(tarih, cari_kodu, musteri_unvani, paket_cari_id) "
            "select tarih, cari_kodu, musteri_unvani, paket_cari_id from proforma "
            "where paket_cari_id=1001 order by artis limit 1; "
            "insert into proforma(tarih, cari_kodu, musteri_unvani, paket_cari_id) "
            "select tarih, concat(cari_kodu, '-2'), musteri_unvani, paket_cari_id from proforma "
            "where paket_cari_id=1001 order by artis limit 1;"));
        // Rows above the previous highest number are deleted on scope exit, even when a check
        // fails.
        const auto removeAdded = qScopeGuard(
            [&] { m_fx.admin(QStringLiteral("delete from proforma where artis > %1").arg(lastBefore)); });
        // admin returns one row per text line, so splitting on line breaks gives the numbers with
        // this title.
        const QStringList withTitle
            = m_fx.admin(QStringLiteral("select artis from proforma where paket_cari_id=1001 and "
                                        "musteri_unvani=%1 order by artis")
                             .arg(sql_quote(title)))
                  .split(u'\n');
        const int all = m_fx.count(QStringLiteral("select count(*) from proforma where paket_cari_id=1001"));
        // The filter must leave out some rows, or the checks below would prove nothing.
        QVERIFY(all > withTitle.size());
        auto page = makePage();
        qint64 focused = -1;
        DialogHook::driveNext([&](QDialog* d) {
            auto* s = qobject_cast<Tproforma_aramasi*>(d);
            QTest::keyClick(s->cari_kodu(), Qt::Key_Return);
            QTableView* grid = s->grid();
            GridNavigator* nav = s->navigator();
            // Before any filter, the navigator reports row 1 of all the customer's proformas and
            // its filter button is disabled.
            QCOMPARE(nav->infoText(), QStringLiteral("Kayıt No : 1 - Toplam Kayıt : %1").arg(all));
            QVERIFY(!nav->button(QStringLiteral("filter"))->isEnabled());

            // the "Ünvanı" header's filter button, the title chosen in its list
            QStringList offered;
            // The header's popup is answered by picking the title's position in the list it
            // offers.
            FilterButtonHeader::setPopupChooser([&](const QStringList& texts) {
                offered = texts;
                return int(texts.indexOf(title));
            });
            // Column 2 is the title column, as the header check confirms.
            const int column = 2;
            QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), QStringLiteral("Ünvanı"));
            FilterButtonHeader* header = s->header();
            // The section rectangle is built from the header's position and size, and
            // filter_button_rect places the button inside it.
            const QRect section(
                header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, Qt::NoModifier, filter_button_rect(section).center());
            // The chooser is cleared right after the click.
            FilterButtonHeader::setPopupChooser({});
            // The offered list opens with the "(Tümü)" entry for all values.
            QCOMPARE(offered.first(), QStringLiteral("(Tümü)"));
            QVERIFY(offered.contains(title));
            QCOMPARE(grid->model()->rowCount(), withTitle.size());
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                QCOMPARE(grid->model()->index(r, column).data().toString(), title);
            QVERIFY(nav->button(QStringLiteral("filter"))->isEnabled());

            // the last row, bookmarked; the first; back to the bookmark
            nav->button(QStringLiteral("last"))->click();
            QCOMPARE(grid->currentIndex().row(), withTitle.size() - 1);
            // Both numbers of the info text count the filtered rows; with three rows, the last
            // reads "Kayıt No : 3 - Toplam Kayıt : 3".
            QCOMPARE(
                nav->infoText(), QStringLiteral("Kayıt No : %1 - Toplam Kayıt : %1").arg(withTitle.size()));
            nav->button(QStringLiteral("bookmark"))->click();
            nav->button(QStringLiteral("first"))->click();
            QCOMPARE(grid->currentIndex().row(), 0);
            nav->button(QStringLiteral("goto_bookmark"))->click();
            QCOMPARE(grid->currentIndex().row(), withTitle.size() - 1);
            // Column 0 carries the row's proforma number.
            focused = grid->model()->index(grid->currentIndex().row(), 0).data().toLongLong();
            QVERIFY(withTitle.contains(QString::number(focused)));

            // the filter dropped: every row again, the bookmark still found
            nav->button(QStringLiteral("filter"))->click();
            QCOMPARE(grid->model()->rowCount(), all);
            nav->button(QStringLiteral("first"))->click();
            // The bookmark finds the same proforma, not just the same row index.
            nav->button(QStringLiteral("goto_bookmark"))->click();
            QCOMPARE(grid->model()->index(grid->currentIndex().row(), 0).data().toLongLong(), focused);

            // filtered again, F2 takes the focused row of what is shown
            s->filters()->setColumnFilter(column, title);
            nav->button(QStringLiteral("last"))->click();
            // F2 chooses the focused row of the filtered list, and the page opens that proforma.
            QTest::keyClick(s, Qt::Key_F2);
        });
        page->a_proforma_araExecute();
        QCOMPARE(page->ust_bilgi()->kartNo(), focused);
    }

    // Choosing in the list opens the proforma: header, note and totals recomputed from the
    // lines (not the stored ones); "Yazdır" then shows the portal's page for its number.
    void openAndPrint()
    {
        const qint64 number
            = m_fx.admin(QStringLiteral("select min(artis) from proforma where paket_cari_id=1001"))
                  .toLongLong();
        // The stored totals are overwritten with 1 to 5 and the note with a known text, so the
        // page can be seen to recompute its totals from the lines instead of reading these values.
        m_fx.admin(QStringLiteral("update proforma set tutar=1, iskonto=2, ara_toplam=3, kdv=4, yekun=5, "
                                  "aciklama='ESKİ NOT' where artis=%1")
                       .arg(number));
        auto page = makePage();
        DialogHook::driveNext([&](QDialog* d) {
            auto* s = qobject_cast<Tproforma_aramasi*>(d);
            s->kayit_no()->setText(QString::number(number));
            // Return in the number row runs the search. Exactly one row must come back, and Return
            // on the grid chooses it.
            QTest::keyClick(s->kayit_no(), Qt::Key_Return);
            QCOMPARE(s->list()->rowCount(), 1);
            QTest::keyClick(s->grid(), Qt::Key_Return);
        });
        page->a_proforma_araExecute();
        QCOMPARE(page->ust_bilgi()->kartNo(), number);
        QCOMPARE(page->ust_bilgi()->text(ProformaHeaderGrid::Unvani),
            m_fx.admin(QStringLiteral("select musteri_unvani from proforma where artis=%1").arg(number)));
        QCOMPARE(page->alt_bilgiler()->note(), QStringLiteral("ESKİ NOT"));
        const QList<ProformaLine> lines = page->kalem_bilgileri()->lines();
        QCOMPARE(lines.size(),
            m_fx.count(
                QStringLiteral("select count(*) from proforma_detay where proforma_artis=%1").arg(number)));
        QVERIFY(!lines.isEmpty());
        QCOMPARE(totals(*page), totalsOf(lines));
        // The stored Tutar of 1 must not show.
        QVERIFY(totals(*page).first() != QStringLiteral("1,0000"));
        QVERIFY(!page->isEditState());
        QCOMPARE(page->editMode(), ProformaEditMode::Browsing);

        // Printing a browsed record opens one viewer for it, which is not modal.
        page->a_proforma_yazdirExecute();
        const QList<Tstok_analizi*> viewers = Tstok_analizi::openedViewers();
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("Proforma Fatura"));
        QCOMPARE(viewers.first()->page_kind, QStringLiteral("Proforma"));
        QCOMPARE(viewers.first()->proforma_key, number);
        QVERIFY(viewers.first()->isVisible());
        QVERIFY(!viewers.first()->isModal());
        // The viewer's address, once the test database opens its keys, must end with the portal's
        // proforma page for this number.
        QVERIFY(m_fx.db()
                    .withKeysOpened(viewers.first()->pagePane()->lastAddress())
                    .endsWith(QStringLiteral("/proforma.aspx?k={%1}").arg(number)));
        delete viewers.first();
    }

    void anotherCustomersNumberFindsNothing()
    {
        const qint64 other
            = m_fx.admin(QStringLiteral("select min(artis) from proforma where paket_cari_id=1002"))
                  .toLongLong();
        auto page = makePage();
        DialogHook::queueAnswer(DialogAnswer::Ok);
        // A number of package customer 1002 is loaded directly; the page refuses it with "Kayıt
        // Bulunamadı !" and stays empty.
        page->load_proforma(other);
        QCOMPARE(shown(), QStringList { QStringLiteral("Tmesaj_var: Kayıt Bulunamadı !") });
        QCOMPARE(page->ust_bilgi()->kartNo(), qint64(-1));
        QCOMPARE(page->kalem_bilgileri()->rowCount(), 0);
    }

    // The link breaks between the removal of the stored lines and the insert of the new ones:
    // the failure is reported, the server keeps the proforma, the page keeps what was typed.
    void brokenSaveKeepsEverything()
    {
        auto page = makePage();
        // Stock 14 at quantity 2, saved once so that a stored version exists for the correction.
        newWithLine(*page, 14, 2);
        fillHeader(*page, QStringLiteral("SAĞLAM"));
        const qint64 number = saveThroughPage(*page);
        const QString stored = storedLines(number);
        DialogHook::queueAnswer(DialogAnswer::Yes);
        page->a_proforma_duzeltExecute();
        page->ust_bilgi()->setText(ProformaHeaderGrid::Unvani, QStringLiteral("YARIM KALDI"));
        m_searchCode = m_fx.stock(15).at(0);
        DialogHook::queueAnswer(DialogAnswer::Ok, 1);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        page->ProformaFaturayaEkle1Click();
        const QList<ProformaLine> typed = page->kalem_bilgileri()->lines();
        QCOMPARE(typed.size(), 2);

        // When the removal of the stored lines is seen, the session is killed from the
        // administrator's side, so the link breaks in the middle of the save.
        ProformaStore::setStatementObserver([this](const QString& sql) {
            if (sql.startsWith(QStringLiteral("delete from proforma_detay")))
                m_fx.killSession();
        });
        DialogHook::clearLog();
        // The save goes through its QAction, the way a button click reaches it.
        page->action(QStringLiteral("a_proforma_kaydet"))->trigger();
        // Exactly one failure is reported, and its message names the MySQL server.
        QCOMPARE(m_failures.size(), 1);
        QVERIFY2(m_failures.first().contains(QStringLiteral("MySQL server")), qPrintable(m_failures.first()));
        QVERIFY(shown().isEmpty()); // no "Kayıt Tamamlandı !"
        QVERIFY(page->isEditState());
        QCOMPARE(page->editMode(), ProformaEditMode::Correcting);
        QCOMPARE(page->ust_bilgi()->text(ProformaHeaderGrid::Unvani), QStringLiteral("YARIM KALDI"));
        QCOMPARE(page->kalem_bilgileri()->lines(), typed);
        // The stored lines and title are as they were before this save, so the removal did not
        // last.
        QCOMPARE(storedLines(number), stored);
        QCOMPARE(m_fx.admin(QStringLiteral("select musteri_unvani from proforma where artis=%1").arg(number)),
            QStringLiteral("SAĞLAM"));

        // once the link is back, the same save goes through
        ProformaStore::setStatementObserver({});
        // Without the observer the same save stores both typed lines under the same number, which
        // shows as one comma between two entries.
        QCOMPARE(saveThroughPage(*page), number);
        QCOMPARE(storedLines(number).count(u','), 1);
    }

    // The commit of a new proforma reaches the server but its answer is lost, and the check
    // of what became of it fails too (the server out of reach): the save stays pending. The
    // dealer types on (another line, another title); the next "Kaydet" finds the first save
    // on the server and stores the later edits over it, under the same number.
    void lostCommitThenMoreEdits()
    {
        Connection& c = MyConnection1();
        const ConnectionSettings direct = c.settings();
        // A proxy in front of the test server's port can cut the link at a chosen moment.
        CutProxy proxy(TestDatabase::port());
        ConnectionSettings through = direct;
        through.port = proxy.port();
        through.ssl_ca.clear(); // the proxy follows plain links only
        c.setSettings(through);
        c.open();
        // Restores the direct settings and reopens the connection on scope exit, even when a check
        // returns early.
        struct Restore
        {
            Connection& c;
            ConnectionSettings settings;
            ~Restore()
            {
                c.setSettings(settings);
                c.open();
            }
        } restore { c, direct };

        auto page = makePage();
        newWithLine(*page, 14, 2);
        fillHeader(*page, QStringLiteral("İLK HALİ"));
        const int before = m_fx.count(QStringLiteral("select count(*) from proforma"));
        // A copy of the proxy settings named unreachable. The connection is switched to it during
        // the commit, so checking what became of the save cannot connect.
        ConnectionSettings unreachable = through;
        unreachable.port = 1;
        ProformaStore::setStatementObserver([&](const QString& sql) {
            // The update of kayit_damgasi is the statement treated here as the commit.
            if (sql.startsWith(QStringLiteral("update proforma set kayit_damgasi"))) {
                proxy.arm(1, CutProxy::Cut::AfterExecution); // the commit runs, its answer is lost
                c.setSettings(unreachable);
            }
        });
        DialogHook::clearLog();
        page->action(QStringLiteral("a_proforma_kaydet"))->trigger();
        // The observer is cleared at once, so the later save runs without cuts.
        ProformaStore::setStatementObserver({});
        QVERIFY(proxy.fired());
        QCOMPARE(m_failures.size(), 1);
        QVERIFY(shown().isEmpty());
        // The store keeps the save pending and the page stays in the edit state, while the server
        // already holds one more header row.
        QVERIFY(page->store().hasPendingSave());
        QVERIFY(page->isEditState());
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma")), before + 1);
        // The highest number is the row that the lost commit created.
        const qint64 number = m_fx.admin(QStringLiteral("select max(artis) from proforma")).toLongLong();

        // the failure handler's reconnect, then more edits
        c.setSettings(through);
        c.open();
        page->ust_bilgi()->setText(ProformaHeaderGrid::Unvani, QStringLiteral("SONRAKİ HALİ"));
        m_searchCode = m_fx.stock(15).at(0);
        DialogHook::queueAnswer(DialogAnswer::Ok, 1);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        page->ProformaFaturayaEkle1Click();
        QCOMPARE(page->kalem_bilgileri()->lines().size(), 2);

        DialogHook::clearLog();
        // The pending save is resolved under the same number: no new row is added, and the later
        // title and both lines are stored.
        QCOMPARE(saveThroughPage(*page), number);
        QCOMPARE(shown(), QStringList { QStringLiteral("Tmesaj_var: Kayıt Tamamlandı !") });
        QVERIFY(!page->store().hasPendingSave());
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma")), before + 1);
        QCOMPARE(m_fx.admin(QStringLiteral("select musteri_unvani from proforma where artis=%1").arg(number)),
            QStringLiteral("SONRAKİ HALİ"));
        QCOMPARE(storedLines(number).count(u','), 1);
    }

    // Header keys: the double quote, percent sign and apostrophe never reach a row, "ı"
    // becomes "I"; Enter walks down and leaves "Plaka" for the line grid.
    void headerKeys()
    {
        auto page = makePage();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->a_proforma_yeni_kayitExecute();
        ProformaHeaderGrid* h = page->ust_bilgi();
        h->focusRow(ProformaHeaderGrid::MusteriKodu);
        // Each character goes as its own key event carrying its text, as typing would send it.
        for (const QChar c : QStringLiteral("a\"b%c'dı"))
            QTest::sendKeyEvent(QTest::Click, h->lineEdit(ProformaHeaderGrid::MusteriKodu), Qt::Key_unknown,
                QString(c), Qt::NoModifier);
        // From a"b%c'dı the quote, percent sign and apostrophe are dropped and the rest is
        // upper-cased, ı becoming I.
        QCOMPARE(h->text(ProformaHeaderGrid::MusteriKodu), QStringLiteral("ABCDI"));
        QTest::keyClick(h->lineEdit(ProformaHeaderGrid::MusteriKodu), Qt::Key_Return);
        QCOMPARE(h->focusedRow(), ProformaHeaderGrid::Unvani);
        h->focusRow(ProformaHeaderGrid::Plaka);
        // Enter on the last header row, Plaka, moves focus to the line grid's table.
        QTest::keyClick(h->lineEdit(ProformaHeaderGrid::Plaka), Qt::Key_Return);
        QVERIFY(page->lineGrid()->table()->hasFocus());
    }
};

QTEST_MAIN(TestProformaPage)
#include "test_proforma_page.moc"
