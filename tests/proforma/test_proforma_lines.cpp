/*
 * Checks, without a server or any window, the parts the proforma page is built from. It covers the
 * SQL text the statement builders produce for lines, headers, searches and repricing calls, the
 * five footer totals taken from lines or from footer sums, and the editing rules and display texts
 * of the line table model. Two helpers build ProformaLine values: line() fills only the amounts
 * the totals read, and stockLine() builds a fully priced line whose figures come back digit for
 * digit in the expected statements. Data-driven cases pair each input with the exact text
 * expected, so a change in argument order, trimming or escaping shows up as a string mismatch.
 */
#include "proforma/kalem_bilgileri_model.h"
#include "proforma/proforma_line.h"
#include "proforma/proforma_statements.h"
#include "proforma/proforma_totals.h"

#include <QSignalSpy>
#include <QTest>

// The proforma's logic without windows and without a server: the statements the page sends,
// the five totals and the line table.
class TestProformaLines final : public QObject
{
    Q_OBJECT

private:
    // Builds a line that carries only what the totals read: the TL amount, the fourth net
    // foreign-currency figure and the VAT amount, with a stock code set and every other field left
    // at its default.
    static ProformaLine line(double tl, double net, double kdv)
    {
        ProformaLine l;
        l.stok_kodu = QStringLiteral("X");
        l.tl_tutar = tl;
        l.d_net_doviz_fiyati4 = net;
        l.kdv_tutar = kdv;
        return l;
    }

    // A complete priced line whose values turn up in the expected statements below. Quantity 3,
    // discounts 22.5/5/1.25/0, list price 177.26, VAT 20 and rate 34.25 become the eight arguments
    // of pr_proforma_duzeltme, and the trailing blank of the code shows whether a statement trims
    // it.
    static ProformaLine stockLine()
    {
        ProformaLine l;
        l.stok_artis = 575;
        l.stok_kodu = QStringLiteral("GTS-1 ");
        l.stok_adi = QStringLiteral("TRİGER SETİ");
        l.miktar = 3;
        l.birimi = QStringLiteral("SET");
        l.kdv = 20;
        l.standart_liste_fiyati = 177.26;
        l.kur = 34.25;
        l.isk1 = 22.5;
        l.isk2 = 5;
        l.isk3 = 1.25;
        l.isk4 = 0;
        l.stok_paket_id = 500575;
        l.tedarikci = QStringLiteral("GATES");
        l.tl_tutar = 18213.48;
        return l;
    }

private slots:
    // The worked example: two lines give Tutar 150, İsk 30, A.Top. 120, Kdv 21.6, Yekün 141.6.
    void totalsOfTwoLines()
    {
        // Traced through: Tutar is the TL sum 100+50=150, A.Top. the net sum 80+40=120, İsk their
        // difference 150-120=30, Kdv the VAT sum 14.4+7.2=21.6, and Yekün 120+21.6=141.6.
        const ProformaTotals t = recompute_proforma_totals({ line(100, 80, 14.4), line(50, 40, 7.2) });
        QCOMPARE(t.alt_toplam, 150.0);
        QCOMPARE(t.alt_iskonto, 30.0);
        QCOMPARE(t.alt_ara_toplam, 120.0);
        QCOMPARE(t.alt_kdv_tutar, 21.6);
        QCOMPARE(t.alt_yekun, 141.6);
        // Four-decimal text uses a comma as the decimal sign, so 141.6 shows as "141,6000".
        QCOMPARE(KalemBilgileriModel::fourDecimalsText(t.alt_yekun), QStringLiteral("141,6000"));
    }

    void totalsWithoutValues_data()
    {
        QTest::addColumn<QList<ProformaLine>>("lines");
        // An empty list must give totals equal to a default-constructed ProformaTotals.
        QTest::newRow("no line") << QList<ProformaLine>();
        // the row opened for typing holds no number: every sum is empty
        QTest::newRow("only the row for typing") << QList<ProformaLine> { blank_proforma_line() };
    }

    void totalsWithoutValues()
    {
        QFETCH(QList<ProformaLine>, lines);
        // Both routes are checked: the totals must equal the defaults, and each footer sum must
        // hold no value at all, which keeps an empty sum apart from a sum of 0.
        QCOMPARE(recompute_proforma_totals(lines), ProformaTotals());
        const ProformaFooterSums sums = proforma_footer_sums(lines);
        QVERIFY(!sums.tl_tutar && !sums.net_tutar && !sums.kdv_tutar);
    }

    // A sum without a value counts as 0, and İsk is 0 (not Tutar) when sum 1 has none.
    void totalsFromSums()
    {
        ProformaFooterSums sums;
        sums.tl_tutar = 200;
        const ProformaTotals t = recompute_proforma_totals(1, sums);
        QCOMPARE(t.alt_toplam, 200.0);
        QCOMPARE(t.alt_iskonto, 0.0);
        QCOMPARE(t.alt_ara_toplam, 200.0);
        QCOMPARE(t.alt_yekun, 200.0);
    }

    // The entered value takes the place of its own argument; the others come from the line.
    void correctionCall_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("call");
        // The rows show the argument order of pr_proforma_duzeltme: quantity, the four discounts,
        // list price, VAT rate, exchange rate. From stockLine() these are 3, 22.5, 5, 1.25, 0,
        // 177.26, 20 and 34.25, and 7.5 replaces exactly one of them per row.
        QTest::newRow("miktar") << int(ProformaNumberField::Miktar)
                                << QStringLiteral(
                                       "call pr_proforma_duzeltme(7.5,22.5,5,1.25,0,177.26,20,34.25)");
        QTest::newRow("isk1") << int(ProformaNumberField::Isk1)
                              << QStringLiteral("call pr_proforma_duzeltme(3,7.5,5,1.25,0,177.26,20,34.25)");
        QTest::newRow("isk2") << int(ProformaNumberField::Isk2)
                              << QStringLiteral(
                                     "call pr_proforma_duzeltme(3,22.5,7.5,1.25,0,177.26,20,34.25)");
        QTest::newRow("isk3") << int(ProformaNumberField::Isk3)
                              << QStringLiteral("call pr_proforma_duzeltme(3,22.5,5,7.5,0,177.26,20,34.25)");
        QTest::newRow("isk4") << int(ProformaNumberField::Isk4)
                              << QStringLiteral(
                                     "call pr_proforma_duzeltme(3,22.5,5,1.25,7.5,177.26,20,34.25)");
        // Fiyat takes the sixth place: the list price 177.26 gives way to 7.5.
        QTest::newRow("fiyat") << int(ProformaNumberField::Fiyat)
                               << QStringLiteral("call pr_proforma_duzeltme(3,22.5,5,1.25,0,7.5,20,34.25)");
        // Kdv takes the seventh place; the exchange rate 34.25 is the same in every row.
        QTest::newRow("kdv") << int(ProformaNumberField::Kdv)
                             << QStringLiteral("call pr_proforma_duzeltme(3,22.5,5,1.25,0,177.26,7.5,34.25)");
    }

    void correctionCall()
    {
        QFETCH(int, field);
        QFETCH(QString, call);
        // The field travels through the data table as an int and is cast back to
        // ProformaNumberField here; 7.5 is the entered value in every row.
        QCOMPARE(proforma_correction_call(stockLine(), static_cast<ProformaNumberField>(field), 7.5), call);
    }

    void stockCall()
    {
        EnteredDiscounts d;
        d.isk = { 10, 2.5, 0, 0 };
        // The code is trimmed (" GTS-1 " becomes GTS-1), the quantity and each discount go as
        // quoted texts ('3', '10', '2.5'), and the group "A" sits in double quotes.
        QCOMPARE(proforma_stock_call(QStringLiteral(" GTS-1 "), QStringLiteral("A"), 3, d),
            QStringLiteral("call pr_proforma_stok('select distinct artis',' from vw_memory_stok "
                           "where(stok_kodu=\"GTS-1\")',"
                           "\"A\",'0','3','10','2.5','0','0')"));
        // a quote or backslash in the code stays inside its literal
        const QString odd = proforma_stock_call(QStringLiteral("A\"B'C\\"), QString(), 1, EnteredDiscounts());
        QVERIFY(odd.startsWith(
            QStringLiteral("call pr_proforma_stok('select distinct artis',' from vw_memory_stok "
                           "where(stok_kodu=\"A\\\\\"B\\\\\\'C\\\\\\\\\")',\"\",'0','1'")));
    }

    // One statement for all lines, a text line per line, the row for typing left out; no
    // statement without lines.
    void linesStatement()
    {
        ProformaLine second = stockLine();
        second.stok_kodu = QStringLiteral("B\"2");
        // The blank row between the two lines must vanish from the statement, and the second
        // line's code B"2 checks quote escaping inside a row.
        const QString sql = proforma_insert_lines(42, { stockLine(), blank_proforma_line(), second });
        // Split on CRLF the statement gives four text lines: the column list ending in values, the
        // first row, a line holding only the comma between rows, and the second row.
        const QStringList textLines = sql.split(QStringLiteral("\r\n"));
        QCOMPARE(textLines.size(), 4);
        QVERIFY(textLines.at(0).startsWith(
            QStringLiteral("insert into proforma_detay(proforma_artis,stok_artis,stok_kodu,urun_adi,")));
        QVERIFY(textLines.at(0).endsWith(QStringLiteral("doviz_tutar_kdvsiz,tl_tutar)values")));
        // Values follow stockLine's fields from stok_artis to tedarikci after the proforma number
        // 42, with the code trimmed and texts in double quotes; tl_tutar closes the row.
        QVERIFY(textLines.at(1).startsWith(QStringLiteral(
            "(42,575,\"GTS-1\",\"TRİGER SETİ\",3,\"SET\",20,177.26,34.25,22.5,5,1.25,0,500575,\"GATES\",")));
        QVERIFY(textLines.at(1).endsWith(QStringLiteral(",18213.48)")));
        QCOMPARE(textLines.at(2), QStringLiteral(","));
        QVERIFY(textLines.at(3).startsWith(QStringLiteral("(42,575,\"B\\\"2\",")));
        // An empty list and a list holding only the row for typing both give no statement at all.
        QCOMPARE(proforma_insert_lines(42, {}), QString());
        QCOMPARE(proforma_insert_lines(42, { blank_proforma_line() }), QString());
    }

    // Texts trimmed and quoted; the note keeps its quote, backslash and line break escaped.
    void headerStatements()
    {
        ProformaHeader h;
        // A valid date is written as year, month and day joined by dots; the invalid QDate set
        // further down becomes tarih=null.
        h.fatura_tarihi = QDate(2026, 1, 31);
        h.musteri_kodu = QStringLiteral(" MS-1 ");
        h.unvani = QStringLiteral("YILDIZ LTD.");
        h.plaka = QStringLiteral("34 AB 1");
        h.fatura_notu = QStringLiteral("A \"B\" \\ C\nD");
        // The braces fill Tutar, İsk, A.Top., Kdv, Yekün in that order, but the insert lists kdv
        // before ara_toplam, so 21.6 comes ahead of 120 among the values.
        ProformaTotals t { 150, 30, 120, 21.6, 141.6 };
        // Header fields left empty (address, tax office, tax number) still appear as "", 1001
        // fills paket_cari_id, the code loses its outer blanks and the title keeps its inner one.
        QCOMPARE(proforma_insert_header(h, t, 1001),
            QStringLiteral(
                "insert into proforma(tarih,adres,cari_kodu,aciklama,vergi_dairesi,vergi_no,plaka_no,tutar,"
                "iskonto,kdv,ara_toplam,yekun,musteri_unvani,paket_cari_id)values(\"2026.01.31\",\"\",\"MS-"
                "1\","
                "\"A \\\"B\\\" \\\\ C\\nD\",\"\",\"\",\"34 AB 1\",150,30,21.6,120,141.6,\"YILDIZ "
                "LTD.\",1001)"));
        h.fatura_tarihi = QDate();
        // The update writes the same columns with the same values and is limited to artis 7 of
        // package customer 1001, so a number belonging to another package customer matches no row.
        QCOMPARE(proforma_update_header(h, t, 7, 1001),
            QStringLiteral(
                "update proforma set tarih=null,adres=\"\",cari_kodu=\"MS-1\",aciklama=\"A \\\"B\\\" \\\\ "
                "C\\nD\","
                "vergi_dairesi=\"\",vergi_no=\"\",plaka_no=\"34 AB 1\",tutar=150,iskonto=30,kdv=21.6,"
                "ara_toplam=120,yekun=141.6,musteri_unvani=\"YILDIZ LTD.\",paket_cari_id=1001 "
                "where artis=7 and paket_cari_id=1001"));
    }

    void searchStatement_data()
    {
        QTest::addColumn<ProformaSearchFilter>("filter");
        QTest::addColumn<QString>("conditions");
        // With no filter only the package condition is left. Each condition sits in parentheses,
        // the conditions are joined by and, and the package condition comes last.
        QTest::newRow("all empty") << ProformaSearchFilter() << QStringLiteral("(paket_cari_id=1001)");
        ProformaSearchFilter code;
        code.cari_kodu = QStringLiteral(" MS ");
        // Text filters are trimmed and wrapped in % on both sides, so they match anywhere in the
        // column.
        QTest::newRow("code") << code << QStringLiteral("(cari_kodu like \"%MS%\") and (paket_cari_id=1001)");
        ProformaSearchFilter title;
        title.unvani = QStringLiteral("A_B%");
        // An underscore or percent sign in the typed text is escaped so that it matches itself;
        // the closing wildcard % follows the escaped one.
        QTest::newRow("title, pattern signs literal")
            << title << QStringLiteral("(musteri_unvani like \"%A\\\\_B\\\\%%\") and (paket_cari_id=1001)");
        ProformaSearchFilter plate;
        plate.plaka = QStringLiteral("34");
        QTest::newRow("plate") << plate
                               << QStringLiteral("(plaka_no like \"%34%\") and (paket_cari_id=1001)");
        ProformaSearchFilter number;
        number.kayit_no = 0;
        // 0 counts as a number and gives artis=0; only a kayit_no left unset drops the condition.
        QTest::newRow("number 0") << number << QStringLiteral("(artis=0) and (paket_cari_id=1001)");
        ProformaSearchFilter all = code;
        all.unvani = QStringLiteral("Y");
        all.plaka = QStringLiteral("06");
        all.kayit_no = 12;
        // With all four filters set, the conditions keep a fixed order: code, title, plate,
        // number, package.
        QTest::newRow("all") << all
                             << QStringLiteral(
                                    "(cari_kodu like \"%MS%\") and (musteri_unvani like \"%Y%\") and "
                                    "(plaka_no like \"%06%\") and (artis=12) and (paket_cari_id=1001)");
    }

    void searchStatement()
    {
        QFETCH(ProformaSearchFilter, filter);
        QFETCH(QString, conditions);
        // The frame around the conditions is fixed, including the double blank before where and
        // the ordering by title.
        QCOMPARE(proforma_search_statement(filter, 1001),
            QStringLiteral("select * from proforma  where ") + conditions
                + QStringLiteral(" order by musteri_unvani"));
    }

    // The line table: edits only while editable, text cells in Turkish upper case and cut to
    // their length, number cells only through the validator.
    void lineTableEdits()
    {
        KalemBilgileriModel model;
        model.appendLine(stockLine());
        const QModelIndex code = model.index(0, KalemBilgileriModel::StokKodu);
        const QModelIndex isk2 = model.index(0, KalemBilgileriModel::Isk2);
        const QModelIndex net = model.index(0, KalemBilgileriModel::NetTutar);
        // A fresh model is read-only: the flags lack ItemIsEditable and setData on the code cell
        // is refused.
        QVERIFY(!(model.flags(code) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(code, QStringLiteral("x")));

        model.setEditable(true);
        QVERIFY(model.flags(code) & Qt::ItemIsEditable);
        // Even once editable, the computed net amount and the TL price column stay read-only.
        QVERIFY(!(model.flags(net) & Qt::ItemIsEditable));
        QVERIFY(!(model.flags(model.index(0, KalemBilgileriModel::TlFiyati)) & Qt::ItemIsEditable));
        QVERIFY(model.setData(code, QStringLiteral("filtre ı-i")));
        QCOMPARE(model.line(0).stok_kodu, QStringLiteral("FİLTRE I-İ"));
        // Thirty characters typed into Birimi are cut to that column's twenty.
        QVERIFY(model.setData(model.index(0, KalemBilgileriModel::Birimi), QString(30, u'a')));
        QCOMPARE(model.line(0).birimi, QString(20, u'A'));

        // without a validator a number is refused; with one, it gets row, field and value
        QVERIFY(!model.setData(isk2, 7.5));
        int row = -1;
        ProformaNumberField field = ProformaNumberField::Miktar;
        double value = 0;
        // The validator only records its arguments, so the line check below shows what the model
        // itself wrote.
        model.setValidator([&](int r, ProformaNumberField f, double v) {
            row = r;
            field = f;
            value = v;
        });
        QVERIFY(model.setData(isk2, 7.5));
        QCOMPARE(row, 0);
        QCOMPARE(field, ProformaNumberField::Isk2);
        QCOMPARE(value, 7.5);
        QCOMPARE(model.line(0).isk2, 5.0); // the validator writes the line, not the model

        // the VAT rate is shown without decimals: a rate with decimals is refused unpriced
        const QModelIndex kdv = model.index(0, KalemBilgileriModel::Kdv);
        // 18.5 is refused before the validator runs: field and value still hold Isk2 and 7.5 from
        // the earlier call.
        QVERIFY(!model.setData(kdv, 18.5));
        QCOMPARE(field, ProformaNumberField::Isk2);
        QCOMPARE(value, 7.5);
        // A whole rate passes and reaches the validator with field Kdv and value 18.
        QVERIFY(model.setData(kdv, 18.0));
        QCOMPARE(field, ProformaNumberField::Kdv);
        QCOMPARE(value, 18.0);
    }

    void lineTableTexts()
    {
        KalemBilgileriModel model;
        ProformaLine l = stockLine();
        // A seven-digit net figure shows the number format: 1234567.891 displays as
        // "1.234.567,89", with dots grouping the thousands, a comma before the decimals and two
        // decimal places.
        l.d_net_doviz_fiyati4 = 1234567.891;
        model.appendLine(l);
        QCOMPARE(model.headerData(KalemBilgileriModel::NetTutar, Qt::Horizontal).toString(),
            QStringLiteral("Net Tutar"));
        QCOMPARE(
            model.index(0, KalemBilgileriModel::NetTutar).data().toString(), QStringLiteral("1.234.567,89"));
        // Kdv shows without decimals and Miktar with two, so 20 stays "20" while 3 becomes "3,00".
        QCOMPARE(model.index(0, KalemBilgileriModel::Kdv).data().toString(), QStringLiteral("20"));
        QCOMPARE(model.index(0, KalemBilgileriModel::Miktar).data().toString(), QStringLiteral("3,00"));
        // columnName gives the column's field name in the grid, cxgrid_tl_tutari for TlTutari.
        QCOMPARE(KalemBilgileriModel::columnName(KalemBilgileriModel::TlTutari),
            QStringLiteral("cxgrid_tl_tutari"));
    }

    // The row for typing gives way to an appended line; a second blank row is not added.
    void rowForTyping()
    {
        KalemBilgileriModel model;
        // The spy counts linesChanged over the whole sequence; only a lower bound of two is
        // checked, not an exact count.
        QSignalSpy changed(&model, &KalemBilgileriModel::linesChanged);
        // A second appendBlank returns the existing blank's row 0 instead of adding another, so
        // rowCount stays 1 while lineCount, which leaves the blank out, stays 0.
        QCOMPARE(model.appendBlank(), 0);
        QCOMPARE(model.appendBlank(), 0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.lineCount(), 0);
        // The blank row shows empty text in its amount cells, not 0.
        QCOMPARE(model.index(0, KalemBilgileriModel::TlTutari).data().toString(), QString());
        // appendLine takes over the blank's row 0, so there is still one row and the line count
        // rises to 1.
        QCOMPARE(model.appendLine(stockLine()), 0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.lineCount(), 1);
        QVERIFY(changed.count() >= 2);

        // a text typed into the row for typing makes it a line
        model.setEditable(true);
        // A new blank goes to row 1 after the real line; typing a product name into it clears its
        // blank flag, and it counts as a line.
        model.appendBlank();
        QVERIFY(model.setData(model.index(1, KalemBilgileriModel::UrunAdi), QStringLiteral("el işi")));
        QCOMPARE(model.lineCount(), 2);
        QVERIFY(!model.line(1).blank);
    }
};

// Runs without a GUI application, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestProformaLines)
#include "test_proforma_lines.moc"
