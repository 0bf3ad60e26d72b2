/*
 * Qt Test cases for the basket record layer: the field table and name lookup, how a BasketLine
 * stores, cuts and reads values, how apply_priced_row fills a line from a priced result row, how
 * compute_basket_totals rounds and skips lines, and BasketTable as a grid model. pricedRows and
 * lineWith build the inputs, and each slot makes its own line or table, so no state passes between
 * slots. Each slot that ends in _data feeds the slot of the same name without it, row by row
 * through QFETCH and QTEST. The table cases cover the cursor, the before-delete handler, signals
 * sent while controls are disabled, finding the focused line again, clipboard text, and the cell
 * roles, flags and tooltips.
 */
#include "basket/basket_entry.h"
#include "basket/basket_line.h"
#include "basket/basket_pricing.h"
#include "basket/basket_table.h"
#include "data/result_set.h"

#include <QSignalSpy>
#include <QTest>

// The basket record: its fields, how a line keeps values, how a priced row fills it, the
// sub-totals over the lines, and the table with its cursor and delete handler.
class TestBasketRecord final : public QObject
{
    Q_OBJECT

private:
    using F = BasketField;

    // A priced row as pr_stok_sorgulama returns it (text protocol), with chosen overrides.
    static std::unique_ptr<ResultSet> pricedRows(const QList<QHash<QString, QByteArray>>& overrides)
    {
        // Every column as text bytes, the way the server's text protocol delivers them; an
        // override replaces a value by column name.
        const QHash<QString, QByteArray> base = {
            { "artis", "17" },
            { "stok_kodu", "BSH-0001" },
            { "urun_adi", "FREN BALATASI ÖN" },
            { "birimi", "ADET" },
            { "tedarikci", "BOSCH" },
            { "kdv", "20.00" },
            { "fiyat1", "12.5000" },
            { "fiyat1_para_id", "3" },
            { "fiyat1_para_maske", "EUR" },
            { "kur", "35.1000" },
            { "fiyat_tl", "438.75" },
            { "kampanya_fiyati", "0.00" },
            { "kampanya_doviz_id", "0" },
            { "kampanya_goruntu", "" },
            { "fiyat_goruntu", "12,50 €" },
            { "kampanya_iskontosu", "0.00" },
            { "musteri_iskontosu1", "20.00" },
            { "musteri_iskontosu2", "5.00" },
            { "musteri_iskontosu3", "0.00" },
            { "d_net_doviz_fiyati1", "10.0000" },
            { "d_net_doviz_fiyati2", "9.5000" },
            { "d_net_doviz_fiyati3", "9.5000" },
            { "d_net_doviz_fiyati4", "9.5000" },
            { "brut_tutar", "1316.25" },
            { "grid_tl_fiyati", "1000.35" },
            { "grid_tl_fiyati_kdvli", "1200.42" },
            { "grid_net_fiyat_kdvli", "400.14" },
            { "kdv_tutar", "200.07" },
            { "durum", "Var" },
            { "stok_bakiye", "12.0000" },
            { "paket_stok_id", "500017" },
            { "minumum_siparis_adedi", "2.0000" },
            { "puan_orani", "44.50" },
        };
        // QHash keys come in no fixed order, so they are sorted to give the result set a stable
        // column order.
        QStringList names = base.keys();
        names.sort();
        QList<QList<QByteArray>> rows;
        // One result row per override hash, so an empty list gives a result set with no rows.
        for (const auto& o : overrides) {
            QList<QByteArray> row;
            for (const QString& n : names)
                row << o.value(n, base.value(n));
            rows << row;
        }
        return ResultSet::fromRows(names, rows);
    }

    // Sets only the send mark, gross amount, discount amount and VAT amount, which are the values
    // the totals cases vary.
    static BasketLine lineWith(const QString& send, double tutar, double iskonto, double kdv)
    {
        BasketLine l;
        l.setText(F::gonderilsinmi, send);
        l.setNumber(F::tutar, tutar);
        l.setNumber(F::iskonto_yapilmis_tutar, iskonto);
        l.setNumber(F::kdv_tutar, kdv);
        return l;
    }

private slots:
    void fieldsInOrderAndByNameAnyCase()
    {
        const auto& fields = basket_fields();
        // The field table has exactly 44 entries, and the loop below also checks that each enum
        // value equals its index, so fields[f] finds field f.
        QCOMPARE(int(fields.size()), 44);
        QCOMPARE(QString::fromLatin1(fields.front().name), QStringLiteral("stok_artis"));
        QCOMPARE(QString::fromLatin1(fields[36].name), QStringLiteral("mevcut_Stok"));
        QCOMPARE(QString::fromLatin1(fields.back().name), QStringLiteral("liste_fiyati_goruntu"));
        for (int i = 0; i < 44; ++i)
            QCOMPARE(int(fields[size_t(i)].field), i);
        // The lookup ignores case: "MEVCUT_STOK" finds mevcut_Stok, whose stored name has mixed
        // case.
        QCOMPARE(basket_field_by_name(u"MEVCUT_STOK"), std::optional<BasketField>(F::mevcut_Stok));
        QCOMPARE(basket_field_by_name(u"Gonderilsinmi"), std::optional<BasketField>(F::gonderilsinmi));
        // A name that is only a prefix of a field name finds nothing.
        QVERIFY(!basket_field_by_name(u"gonderilsin"));
    }

    void textsAreCutToTheirLength_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        // The 12-character input is cut to its first 10 characters, so this field holds 10.
        QTest::newRow("display text of 12") << "kampanya_fiyati_goruntu"
                                            << "1.234.567,89"
                                            << "1.234.567,";
        QTest::newRow("display text of 10") << "liste_fiyati_goruntu"
                                            << "123.456,78"
                                            << "123.456,78";
        // The currency mask keeps 5 characters and the send mark keeps 1.
        QTest::newRow("currency mark") << "liste_fiyati_para_maskesi"
                                       << "EURO12"
                                       << "EURO1";
        QTest::newRow("send mark") << "gonderilsinmi"
                                   << "EH"
                                   << "E";
        QTest::newRow("Turkish letters are single bytes") << "stok_kodu"
                                                          << "ĞÜŞİÖÇğüşıöç"
                                                          << "ĞÜŞİÖÇğüşıöç";
        // A character the stored text cannot hold becomes '?', and the rest is kept.
        QTest::newRow("outside the code page") << "tedarikci" << QString::fromUtf8("Ω BOSCH") << "? BOSCH";
        QTest::newRow("lira sign kept") << "liste_fiyati_goruntu"
                                        << "1.247,08 ₺"
                                        << "1.247,08 ₺";
        // 11 characters go in: Ω becomes '?', and the cut to 10 then drops the trailing ₺.
        QTest::newRow("lira sign, others as before") << "liste_fiyati_goruntu"
                                                     << "Ω1.234.567₺"
                                                     << "?1.234.567";
        QTest::newRow("euro sign") << "kampanya_fiyati_goruntu"
                                   << "10.106 €"
                                   << "10.106 €";
    }

    void textsAreCutToTheirLength()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, stored);
        BasketLine line;
        // setValue takes the field by name and returns true for a known field.
        QVERIFY(line.setValue(field, value));
        QCOMPARE(line.value(field).toString(), stored);
    }

    void emptyFieldsReadAsZero()
    {
        BasketLine line;
        QVERIFY(line.isEmpty(F::isk4));
        QCOMPARE(line.number(F::isk4), 0.0);
        QCOMPARE(line.text(F::stok_kodu), QString());
        // value() by name gives an invalid QVariant for a field never set, while number() and
        // text() give 0 and an empty string.
        QVERIFY(!line.value(u"isk5").isValid());
        line.setNumber(F::artis, 41.6);
        // An integer field rounds rather than truncates, so 41.6 reads 42.
        QCOMPARE(line.integer(F::artis), 42); // integer fields hold integers
        line.setNumber(F::miktar, 2.5);
        QCOMPARE(line.number(F::miktar), 2.5);
    }

    // The priced row fills the line; the client's own arithmetic is the currency amount and
    // the discount amount, unrounded.
    void pricedRowFillsTheLine_data()
    {
        QTest::addColumn<QByteArray>("campaign");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("dovizTutar");
        // With a campaign price of 0 or below, the currency amount is the list price times the
        // quantity: 12.5 × 3 = 37.5.
        QTest::newRow("no campaign: list price") << QByteArray("0.00") << 3.0 << 37.5;
        QTest::newRow("negative campaign: list price") << QByteArray("-1.00") << 3.0 << 37.5;
        // A positive campaign price replaces the list price: 11.10 × 3.
        QTest::newRow("campaign price") << QByteArray("11.10") << 3.0 << 11.1 * 3;
        // A campaign of "0" with quantity 0.1 gives 12.5 × 0.1 = 1.25.
        QTest::newRow("fraction") << QByteArray("0") << 0.1 << 12.5 * 0.1;
    }

    void pricedRowFillsTheLine()
    {
        QFETCH(QByteArray, campaign);
        QFETCH(double, quantity);
        QFETCH(double, dovizTutar);
        const auto priced = pricedRows({ { { "kampanya_fiyati", campaign } } });
        BasketLine line;
        // Fills the line from row 0 of the result set, with the quantity given separately.
        apply_priced_row(line, *priced, 0, quantity);
        QCOMPARE(line.number(F::doviz_tutar), dovizTutar);
        // The discount amount is brut_tutar minus grid_tl_fiyati, 1316.25 − 1000.35. It is
        // compared as the same unrounded double expression.
        QCOMPARE(line.number(F::iskonto_yapilmis_tutar), 1316.25 - 1000.35);
        // The row's "artis" fills stok_artis, while the line's own artis stays empty, as the loop
        // below checks.
        QCOMPARE(line.integer(F::stok_artis), 17);
        QCOMPARE(line.text(F::stok_kodu), QStringLiteral("BSH-0001"));
        QCOMPARE(line.text(F::birim), QStringLiteral("ADET"));
        // Both the list price and the customer's list price come from fiyat1.
        QCOMPARE(line.number(F::liste_fiyati), 12.5);
        QCOMPARE(line.number(F::musteri_liste_fiyati), 12.5);
        QCOMPARE(line.integer(F::liste_fiyati_para_id), 3);
        QCOMPARE(line.text(F::liste_fiyati_para_maskesi), QStringLiteral("EUR"));
        QCOMPARE(line.number(F::doviz_kuru), 35.1);
        QCOMPARE(line.number(F::liste_fiyati_tl), 438.75);
        QCOMPARE(line.number(F::isk1), 20.0);
        QCOMPARE(line.number(F::isk2), 5.0);
        // isk_hesap1 to isk_hesap4 come from d_net_doviz_fiyati1 to d_net_doviz_fiyati4.
        QCOMPARE(line.number(F::isk_hesap1), 10.0);
        QCOMPARE(line.number(F::isk_hesap4), 9.5);
        QCOMPARE(line.number(F::tutar), 1316.25);
        QCOMPARE(line.number(F::kdv_tutar), 200.07);
        // The unit net price comes from grid_net_fiyat_kdvli, and the VAT-inclusive total from
        // grid_tl_fiyati_kdvli.
        QCOMPARE(line.number(F::birim_net_fiyat), 400.14);
        QCOMPARE(line.number(F::toplam_net_tutar_tl_kdv_dahil), 1200.42);
        // The package quantity comes from minumum_siparis_adedi.
        QCOMPARE(line.number(F::koli_miktari), 2.0);
        QCOMPARE(line.text(F::mevcut_Stok), QStringLiteral("Var"));
        QCOMPARE(line.number(F::bakiye), 12.0);
        QCOMPARE(line.integer(F::paket_stok_id), 500017);
        QCOMPARE(line.number(F::puan_orani), 44.5);
        QCOMPARE(line.text(F::liste_fiyati_goruntu), QStringLiteral("12,50 €"));
        // not filled: they stay empty and read 0
        for (F f :
            { F::isk4, F::isk5, F::isk_hesap5, F::isk_hesap6, F::isk_hesap7, F::miktar, F::artis, F::isk6 })
            QVERIFY2(line.isEmpty(f), qPrintable(basket_field_name(f)));
    }

    void totals_data()
    {
        QTest::addColumn<QList<BasketLine>>("lines");
        QTest::addColumn<qint64>("tutari");
        QTest::addColumn<qint64>("iskonto");
        QTest::addColumn<qint64>("araToplam");
        QTest::addColumn<qint64>("kdv");
        QTest::addColumn<qint64>("yekun");
        QTest::newRow("no line") << QList<BasketLine>() << 0LL << 0LL << 0LL << 0LL << 0LL;
        // Totals are kept as integer ten-thousandths: 10.123456 rounds to 101235.
        QTest::newRow("rounded to the ten-thousandth") << QList<BasketLine> { lineWith("E", 10.123456, 0, 0) }
                                                       << 101235LL << 0LL << 101235LL << 0LL << 101235LL;
        // Yekün from the rounded Ara Toplam: 10.00004 + 0.00004 would round to 10.0001
        QTest::newRow("yekun from the rounded ara toplam")
            << QList<BasketLine> { lineWith("E", 10.00004, 0, 0.00004) } << 100000LL << 0LL << 100000LL << 0LL
            << 100000LL;
        // Only the "E" lines count. Gross is 100 + 10.5 = 110.5 and discount is 20 + 0.5 = 20.5,
        // so the sub-total is 90. VAT is 16 + 2 = 18, so the grand total is 108, each times 10000.
        QTest::newRow("H lines count nowhere") << QList<BasketLine> { lineWith("E", 100, 20, 16),
            lineWith("H", 50, 5, 9), lineWith("E", 10.5, 0.5, 2) }
                                               << 1105000LL << 205000LL << 900000LL << 180000LL << 1080000LL;
        // When every line is "H", all five totals are zero, as for an empty list.
        QTest::newRow("all lines H") << QList<BasketLine> { lineWith("H", 100, 20, 16),
            lineWith("H", 1, 0, 0) } << 0LL
                                     << 0LL << 0LL << 0LL << 0LL;
    }

    void totals()
    {
        QFETCH(QList<BasketLine>, lines);
        // units() exposes each Currency total as its integer count of ten-thousandths.
        const BasketTotals t = compute_basket_totals(lines);
        QTEST(t.tutari.units(), "tutari");
        QTEST(t.iskonto.units(), "iskonto");
        QTEST(t.ara_toplam.units(), "araToplam");
        QTEST(t.kdv_toplam.units(), "kdv");
        QTEST(t.yekun.units(), "yekun");
    }

    // The cursor follows appends and deletions; a failing before-delete handler keeps the line.
    void tableCursorAndDeleteHandler()
    {
        BasketTable table;
        // The table is opened before it is used, and close() is checked at the end.
        table.open();
        QVERIFY(!table.hasLines());
        // An empty table has no current row, which it reports as -1.
        QCOMPARE(table.currentRow(), -1);
        QStringList deleted;
        // The handler gets the line before it is removed. A throw stops the removal and reaches
        // the caller, as the HATA line shows below.
        table.setBeforeDelete([&](const BasketLine& l) {
            if (l.text(F::stok_kodu) == QLatin1String("HATA"))
                throw std::runtime_error("server refused");
            deleted << l.text(F::stok_kodu);
        });
        for (const char* code : { "A", "HATA", "C" }) {
            BasketLine l;
            l.setText(F::stok_kodu, QString::fromLatin1(code));
            table.append(l);
        }
        // Each append moves the cursor to the new line, so after three appends it is on row 2.
        QCOMPARE(table.currentRow(), 2);
        table.remove(0);
        QCOMPARE(deleted, QStringList { QStringLiteral("A") });
        QCOMPARE(table.lineCount(), 2);
        // The handler refuses HATA: the exception escapes remove() and the line count stays at 2.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, table.remove(0));
        QCOMPARE(table.lineCount(), 2);
        // Passing false skips the handler, so the refused line goes anyway.
        table.remove(0, false); // without the handler
        QCOMPARE(table.lineCount(), 1);
        table.remove(0);
        // Removing the last line puts the cursor back to -1, while the table stays open.
        QCOMPARE(table.currentRow(), -1);
        QVERIFY(table.isOpen());
        table.append(BasketLine());
        // Closing drops the lines, so the count is 0 even though one was just appended.
        table.close();
        QCOMPARE(table.lineCount(), 0);
        QVERIFY(!table.isOpen());
    }

    // A detached table tells the grid, once it is attached again, only what changed: lines
    // appended as new rows, lines changed as changed; only a removal resets it. Meanwhile the
    // grid keeps the rows it knew.
    void detachedTableAnnouncesWhatChanged_data()
    {
        QTest::addColumn<int>("appended");
        QTest::addColumn<int>("posted"); // the row posted to, -1: none
        QTest::addColumn<bool>("removes");
        QTest::addColumn<int>("resets");
        QTest::addColumn<int>("insertions");
        QTest::addColumn<int>("changes");
        QTest::newRow("nothing") << 0 << -1 << false << 0 << 0 << 0;
        QTest::newRow("25 appended") << 25 << -1 << false << 0 << 1 << 0;
        QTest::newRow("appended and one posted") << 3 << 1 << false << 0 << 1 << 1;
        QTest::newRow("a new line posted") << 3 << 4 << false << 0 << 1 << 0;
        QTest::newRow("one removed") << 2 << -1 << true << 1 << 0 << 0;
    }
    void detachedTableAnnouncesWhatChanged()
    {
        QFETCH(int, appended);
        QFETCH(int, posted);
        QFETCH(bool, removes);
        BasketTable table;
        table.open();
        for (int i = 0; i < 3; ++i)
            table.append(BasketLine());
        // The spies start after the three initial appends, so only what happens inside the
        // detached scope is counted.
        QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
        QSignalSpy insertions(&table, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
        {
            // While this guard lives, the model keeps reporting the rows it had. Its end sends
            // what changed, as checked after the block.
            BasketTable::ControlsDisabled detached(table);
            for (int i = 0; i < appended; ++i)
                table.append(BasketLine());
            if (posted >= 0) {
                BasketLine l;
                l.setText(F::stok_kodu, QStringLiteral("YENI"));
                // post replaces the line at that row; row 4 lies among the lines appended in this
                // scope.
                table.post(posted, l);
            }
            if (removes)
                table.remove(0, false);
            // Views still see the three rows they knew, whatever was appended or removed.
            QCOMPARE(table.rowCount(), 3);
        }
        QCOMPARE(table.rowCount(), 3 + appended - (removes ? 1 : 0));
        QTEST(int(resets.size()), "resets");
        QTEST(int(insertions.size()), "insertions");
        QTEST(int(changes.size()), "changes");
        if (!insertions.isEmpty()) {
            // A single rowsInserted covers all new lines, from row 3 to 2 + appended; with 25
            // appended that is rows 3 to 27.
            QCOMPARE(insertions.at(0).at(1).toInt(), 3);
            QCOMPARE(insertions.at(0).at(2).toInt(), 2 + appended);
        }
        // A post to an existing row is reported as a dataChanged at that row. A post to a row
        // appended in the same scope is covered by the insertion alone.
        if (!changes.isEmpty())
            QCOMPARE(changes.at(0).at(0).toModelIndex().row(), posted);
        // After the guard ends, the cursor is on the last line.
        QCOMPARE(table.currentRow(), table.lineCount() - 1);
    }

    // The line that had the focus, found again in a rebuilt basket.
    void focusedLineFoundAgain_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("found");
        // A matching artis key wins: key 12 finds row 2, even though the first "B" is at row 1.
        QTest::newRow("by its mirror key") << 12 << "B" << 0 << 2;
        QTest::newRow("by its stock, key gone") << 99 << "C" << 0 << 3;
        // With no key match, the first line with the same stock code is taken; the row hint 3 is
        // ignored.
        QTest::newRow("by its stock, no key") << -1 << "B" << 3 << 1;
        // When neither key nor code matches, the hinted row is used, and a hint past the end gives
        // the last row, 3.
        QTest::newRow("by its place") << 99 << "YOK" << 2 << 2;
        QTest::newRow("the last when shorter") << 99 << "YOK" << 9 << 3;
    }
    void focusedLineFoundAgain()
    {
        QFETCH(int, key);
        QFETCH(QString, code);
        QFETCH(int, row);
        BasketTable table;
        table.open();
        // An empty table yields -1 for any focused line.
        QCOMPARE(find_focused_line(table, BasketLine(), 0), -1);
        const QList<std::pair<const char*, int>> lines
            = { { "A", 10 }, { "B", 11 }, { "B", 12 }, { "C", 13 } };
        for (const auto& [c, k] : lines) {
            BasketLine l;
            l.setText(F::stok_kodu, QString::fromLatin1(c));
            l.setNumber(F::artis, k);
            table.append(l);
        }
        BasketLine focused;
        focused.setText(F::stok_kodu, code);
        focused.setNumber(F::artis, key);
        QTEST(find_focused_line(table, focused, row), "found");
    }

    // The lines as text for the clipboard: the captions, then the lines, tab-separated.
    void linesAsText()
    {
        BasketTable table;
        table.open();
        for (const char* code : { "ABC-1", "DEF\t2" }) {
            BasketLine l;
            l.setText(F::stok_kodu, QString::fromLatin1(code));
            l.setText(F::urun_adi, QStringLiteral("FREN BALATASI\nÖN"));
            l.setText(F::liste_fiyati_goruntu, QStringLiteral("1.247,08 ₺"));
            l.setNumber(F::miktar, 2);
            l.setNumber(F::tutar, 1234.5);
            l.setText(F::gonderilsinmi, QString::fromLatin1(code[0] == 'A' ? "E" : "H"));
            table.append(l);
        }
        // Rows are written in the order listed, so row 1 comes before row 0. Index 7, beyond the
        // two rows, adds no line.
        const QStringList lines = basket_lines_text(table, { 1, 0, 7 }).split(QLatin1Char('\n'));
        // Every line ends with a newline, so the split leaves an empty last element.
        QCOMPARE(lines.size(), 4); // captions, two lines, the end
        QCOMPARE(lines.at(0),
            QStringLiteral("Stok Kodu\tÜrün Adı\tTedarikçi\tBirim\tKampanya Fiyatı\tListe Fiyatı\t"
                           "Liste Fiyatı TL\tMiktar\tBirim Net Fiyat (TL-Kdv Dahil)\tBrüt Tutar (TL)\t"
                           "Toplam Net Tutar (TL-Kdv Dahil)\tGönder"));
        // Tabs and newlines inside a value become spaces so the cell layout holds. Amounts use a
        // dot for thousands and a comma for decimals, and empty fields leave empty cells.
        QCOMPARE(
            lines.at(1), QStringLiteral("DEF 2\tFREN BALATASI ÖN\t\t\t\t1.247,08 ₺\t\t2\t\t1.234,50\t\tH"));
        QCOMPARE(lines.at(2).section(QLatin1Char('\t'), 0, 0), QStringLiteral("ABC-1"));
        // Column 11 is "Gönder", holding the line's send mark.
        QCOMPARE(lines.at(2).section(QLatin1Char('\t'), 11, 11), QStringLiteral("E"));
        QCOMPARE(lines.at(3), QString());
    }

    // The grid's cells: formats, the red flag below quantity 1, the "Gönder" box as the only
    // thing a user can change, posted at once and announced.
    void tableAsGridModel()
    {
        BasketTable table;
        table.open();
        BasketLine l;
        l.setNumber(F::miktar, 0.5);
        l.setNumber(F::tutar, -1234.5);
        l.setText(F::gonderilsinmi, QStringLiteral("E"));
        table.append(l);
        const QModelIndex tutar = table.index(0, BasketTable::columnOf(F::tutar));
        // The display text is formatted with a dot for thousands and two decimals, and
        // RawValueRole gives the stored double.
        QCOMPARE(tutar.data().toString(), QStringLiteral("-1.234,50"));
        QCOMPARE(tutar.data(BasketTable::RawValueRole).toDouble(), -1234.5);
        // A quantity of 0.5 is shown rounded to "1".
        QCOMPARE(table.index(0, BasketTable::columnOf(F::miktar)).data().toString(), QStringLiteral("1"));
        // The below-one flag belongs to the whole line, so even the amount cell reports it for
        // quantity 0.5.
        QVERIFY(tutar.data(BasketTable::BelowOneRole).toBool());
        // Vertical header labels are 1-based row numbers.
        QCOMPARE(table.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        // The grid caption breaks onto two lines, while the clipboard caption uses a space.
        QCOMPARE(table.headerData(BasketTable::columnOf(F::birim_net_fiyat), Qt::Horizontal).toString(),
            QStringLiteral("Birim Net Fiyat\n(TL-Kdv Dahil)"));

        const QModelIndex send = table.index(0, BasketTable::columnOf(F::gonderilsinmi));
        QCOMPARE(send.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Only the send column is user-checkable, and no cell is editable.
        QVERIFY(table.flags(send) & Qt::ItemIsUserCheckable);
        QVERIFY(!(table.flags(tutar) & Qt::ItemIsUserCheckable));
        QVERIFY(!(table.flags(tutar) & Qt::ItemIsEditable));
        QSignalSpy toggled(&table, &BasketTable::sendMarkToggled);
        // Unchecking writes "H" into the line at once and emits sendMarkToggled once.
        QVERIFY(table.setData(send, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(table.line(0).text(F::gonderilsinmi), QStringLiteral("H"));
        QCOMPARE(toggled.count(), 1);
        // setData on any other cell refuses and returns false.
        QVERIFY(!table.setData(tutar, 5, Qt::EditRole));

        // a price text rounded to fit its field tells the exact amount
        BasketLine priced;
        priced.setNumber(F::liste_fiyati, 10105.76);
        priced.setText(F::liste_fiyati_para_maskesi, QStringLiteral("EUR"));
        priced.setNumber(F::liste_fiyati_para_id, 3);
        priced.setText(F::liste_fiyati_goruntu, QStringLiteral("10.106 €"));
        priced.setNumber(F::grid_kmp_fiyati, 9095.1875);
        priced.setNumber(F::kampanya_grid_doviz_id, 3);
        priced.setText(F::kampanya_fiyati_goruntu, QStringLiteral("9.095 €"));
        table.append(priced);
        // The tooltip shows the full amount to two decimals with the currency mask, where the cell
        // text shows 10.106.
        QCOMPARE(
            table.index(1, BasketTable::columnOf(F::liste_fiyati_goruntu)).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Liste fiyatı: 10.105,76 EUR"));
        // The campaign tooltip keeps all four decimals, 9.095,1875.
        QCOMPARE(table.index(1, BasketTable::columnOf(F::kampanya_fiyati_goruntu))
                     .data(Qt::ToolTipRole)
                     .toString(),
            QStringLiteral("Kampanya fiyatı: 9.095,1875 EUR"));
        // A line with no campaign display text gets no tooltip in that column.
        QVERIFY(!table.index(0, BasketTable::columnOf(F::kampanya_fiyati_goruntu))
                     .data(Qt::ToolTipRole)
                     .isValid());
    }
};

// A GUI-less application is enough, since no widget is shown here.
QTEST_GUILESS_MAIN(TestBasketRecord)
#include "test_basket_record.moc"
