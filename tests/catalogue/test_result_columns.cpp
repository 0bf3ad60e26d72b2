/*
 * Tests the catalogue's number formatting, the column definitions of the catalogue and equivalents
 * grids, the information panel rows, the detail-tab flags, and the text of the SQL statements and
 * page requests built for the detail tabs and the stock search. The anonymous-namespace helpers
 * turn result_grid_columns into ordered name lists, or look up one definition by name, so each
 * slot can compare whole lists at once. Most checks come in pairs: a _data slot registers typed
 * columns and named rows, and the slot of the same name QFETCHes one row at a time, so QTest
 * reports each row on its own. The slots share no state; each one calls the free functions again.
 */
#include "catalogue/catalogue_columns.h"
#include "catalogue/detail_statements.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

// QTest stores row values in QVariant, so std::optional<QString> must be a declared metatype
// before stockSearchStatement_data can use it as a column type and stockSearchStatement can QFETCH
// it.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Keeps every column, hidden and sales-rep-only ones included, in the order result_grid_columns
// gives, so a comparison with an expected list also checks the column order.
QStringList names(ResultGrid grid)
{
    QStringList out;
    for (const ResultColumnDef& c : result_grid_columns(grid))
        out << c.name;
    return out;
}

// Keeps only the columns whose visible(salesRep) is true; comparing the lists for false and for
// true shows which columns only a sales rep sees.
QStringList shown(ResultGrid grid, bool salesRep)
{
    QStringList out;
    for (const ResultColumnDef& c : result_grid_columns(grid))
        if (c.visible(salesRep))
            out << c.name;
    return out;
}

// Precondition: the name must exist in the grid, because the index is passed straight to at(); the
// assertion stops a misspelt name in debug builds before a negative index reaches the list.
const ResultColumnDef& column(ResultGrid grid, const char* name)
{
    const int index = result_column_index(grid, QString::fromLatin1(name));
    Q_ASSERT(index >= 0);
    return result_grid_columns(grid).at(index);
}

} // namespace

// Number texts, column definitions of both grids, the information panel rows, the flags of
// the detail tabs, and the statements and addresses of the detail tabs and the stock search.
class TestResultColumns final : public QObject
{
    Q_OBJECT

private slots:
    // The server's decimal texts through the grid patterns: thousands ".", decimal ",", two
    // decimals rounded half away from zero on the exact digits, a blank where the section ends
    // in one, and a number rounding to zero written with the first section.
    void patternOfDecimalText_data()
    {
        // A null or empty expected text means the formatter writes nothing for that input;
        // QCOMPARE on QString counts null and empty as equal.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        // The three built-in patterns are UTF-16 constants; the rows show how they differ: blanks
        // puts a trailing blank after both signs, negBlank puts one only after negatives, and
        // plain puts none.
        const QString blanks = QString::fromUtf16(kPatternWithBlanks);
        const QString negBlank = QString::fromUtf16(kPatternNegativeBlank);
        const QString plain = QString::fromUtf16(kPatternPlain);
        QTest::newRow("zero") << blanks << QByteArray("0") << QStringLiteral("0,00 ");
        QTest::newRow("server decimal") << blanks << QByteArray("1234.50") << QStringLiteral("1.234,50 ");
        QTest::newRow("negative") << blanks << QByteArray("-1234.5") << QStringLiteral("-1.234,50 ");
        QTest::newRow("millions") << blanks << QByteArray("1234567.891") << QStringLiteral("1.234.567,89 ");
        // Rounding works on the decimal digits of the text, so an exact half cent rounds up to
        // 0,01, while 0.004999 in the next row stays at 0,00.
        QTest::newRow("half up") << blanks << QByteArray("0.005") << QStringLiteral("0,01 ");
        QTest::newRow("just below half") << blanks << QByteArray("0.004999") << QStringLiteral("0,00 ");
        // -0.004 rounds to zero and is then written with the positive section, so no minus sign is
        // left in front of 0,00.
        QTest::newRow("negative to zero") << blanks << QByteArray("-0.004") << QStringLiteral("0,00 ");
        // 999.995 rounds up to 1000.00; the carry runs through every integer digit and adds a new
        // thousands group, giving 1.000,00.
        QTest::newRow("carry into thousands")
            << blanks << QByteArray("999.995") << QStringLiteral("1.000,00 ");
        QTest::newRow("negative carry") << blanks << QByteArray("-999.995") << QStringLiteral("-1.000,00 ");
        QTest::newRow("integer") << blanks << QByteArray("12") << QStringLiteral("12,00 ");
        // A text with no integer digits still gets the leading 0 that the pattern requires.
        QTest::newRow("fraction only") << blanks << QByteArray(".5") << QStringLiteral("0,50 ");
        QTest::newRow("leading zeros") << blanks << QByteArray("000123.4") << QStringLiteral("123,40 ");
        QTest::newRow("four decimals") << blanks << QByteArray("33.8219") << QStringLiteral("33,82 ");
        // A null byte array stands for an SQL NULL cell and gives no text at all, not 0,00.
        QTest::newRow("null cell") << blanks << QByteArray() << QString();
        // Exponent notation is read as a value: 1.5E3 is 1500, written as 1.500,00.
        QTest::newRow("exponent text") << blanks << QByteArray("1.5E3") << QStringLiteral("1.500,00 ");
        // Text that does not parse as a number gives no text, unlike general_number_text, which
        // passes such text through.
        QTest::newRow("no number") << blanks << QByteArray("abc") << QString();
        // With negBlank, 1234.5 uses the first section and gets no blank, while -15.5 in the next
        // row uses the negative section and ends in one.
        QTest::newRow("positive, no blank") << negBlank << QByteArray("1234.5") << QStringLiteral("1.234,50");
        QTest::newRow("negative, blank") << negBlank << QByteArray("-15.5") << QStringLiteral("-15,50 ");
        QTest::newRow("zero, no blank") << negBlank << QByteArray("0.00") << QStringLiteral("0,00");
        QTest::newRow("panel negative") << plain << QByteArray("-0.5") << QStringLiteral("-0,50");
        QTest::newRow("panel thousands")
            << plain << QByteArray("1481481.48") << QStringLiteral("1.481.481,48");
        // A pattern with one section still formats negatives: the minus is put before that
        // section's output, -2 giving -2,0000.
        QTest::newRow("no negative section")
            << QStringLiteral("#,##0.0000") << QByteArray("-2") << QStringLiteral("-2,0000");
        QTest::newRow("four decimals pattern")
            << QStringLiteral("#,##0.0000") << QByteArray("1234.5") << QStringLiteral("1.234,5000");
        // The '#' decimals are optional: 2.5 keeps one decimal, 2.004 rounds to 2.00 and loses
        // both zeros and the comma, and 2.005 rounds half up to 2,01.
        QTest::newRow("optional decimals")
            << QStringLiteral("0.##") << QByteArray("2.5") << QStringLiteral("2,5");
        QTest::newRow("optional decimals dropped")
            << QStringLiteral("0.##") << QByteArray("2.004") << QStringLiteral("2");
        QTest::newRow("optional decimals rounded")
            << QStringLiteral("0.##") << QByteArray("2.005") << QStringLiteral("2,01");
        QTest::newRow("no thousands")
            << QStringLiteral("0.00") << QByteArray("1234.5") << QStringLiteral("1234,50");
        // Half away from zero also holds with no decimals: -2.5 becomes -3, not -2.
        QTest::newRow("whole number half")
            << QStringLiteral("0") << QByteArray("-2.5") << QStringLiteral("-3");
        // A lone '#' requires no digit, so zero is written as no text at all.
        QTest::newRow("zero with #") << QStringLiteral("#") << QByteArray("0") << QString();
        // Text in apostrophes is copied as a literal after the number, without the apostrophes.
        QTest::newRow("quoted literal")
            << QStringLiteral("0.00' TL'") << QByteArray("5") << QStringLiteral("5,00 TL");
        // The zero section is chosen after rounding: 0.001 rounds to 0,00, so the third section's
        // literal text replaces the number.
        QTest::newRow("zero section")
            << QStringLiteral("0.00;-0.00;'yok'") << QByteArray("0.001") << QStringLiteral("yok");
    }

    // Besides the formatted text, pattern() must return the constructor's text unchanged.
    void patternOfDecimalText()
    {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        const NumberPattern p(pattern);
        QCOMPARE(p.formatDecimal(text), expected);
        QCOMPARE(p.pattern(), pattern);
    }

    // Floating-point values go through their shortest decimal text, so a value the user reads
    // as 1.005 rounds as 1.005.
    void patternOfDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << 1234.5 << QStringLiteral("1.234,50 ");
        // 0.1 + 0.2 is the double whose shortest text is 0.30000000000000004, which rounds to
        // 0,30.
        QTest::newRow("binary fraction") << 0.1 + 0.2 << QStringLiteral("0,30 ");
        // The double closest to 1.005 lies a little below it, so rounding the binary value would
        // give 1,00; the shortest text "1.005" is rounded instead and gives 1,01.
        QTest::newRow("shortest text rounds") << 1.005 << QStringLiteral("1,01 ");
        // Negative zero takes the positive section, with no minus sign.
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("0,00 ");
        // A large value is written out with all its digits and thousands groups, never in exponent
        // form.
        QTest::newRow("large") << 1e20 << QStringLiteral("100.000.000.000.000.000.000,00 ");
        // -0.125 is exact in binary, so it is a true half and rounds away from zero to -0,13.
        QTest::newRow("negative") << -0.125 << QStringLiteral("-0,13 ");
        // Non-finite values skip the pattern: they come out as INF, -INF or NAN with no trailing
        // blank.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("INF");
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QStringLiteral("-INF");
        QTest::newRow("not a number") << std::nan("") << QStringLiteral("NAN");
    }

    void patternOfDouble()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        // The UTF-16 constant is given straight to the NumberPattern constructor, with no QString
        // built first.
        QCOMPARE(NumberPattern(kPatternWithBlanks).format(value), expected);
    }

    // A number without display format: the shortest text, decimal comma, no separators.
    void generalNumberText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        // Trailing zeros are dropped, and the decimal comma goes with them when no decimals
        // remain.
        QTest::newRow("whole") << QByteArray("10.00") << QStringLiteral("10");
        QTest::newRow("half") << QByteArray("12.50") << QStringLiteral("12,5");
        QTest::newRow("negative") << QByteArray("-0.5000") << QStringLiteral("-0,5");
        QTest::newRow("zero") << QByteArray("0.0000") << QStringLiteral("0");
        // A negative zero loses its sign.
        QTest::newRow("negative zero") << QByteArray("-0.00") << QStringLiteral("0");
        QTest::newRow("leading zeros") << QByteArray("007") << QStringLiteral("7");
        QTest::newRow("no thousands") << QByteArray("1234567.5") << QStringLiteral("1234567,5");
        QTest::newRow("null") << QByteArray() << QString();
        // Very small or very large values keep exponent form with a capital E, unlike the
        // patterned output, which writes 1e20 out in full.
        QTest::newRow("exponent") << QByteArray("1e-6") << QStringLiteral("1E-6");
        QTest::newRow("big exponent") << QByteArray("1e20") << QStringLiteral("1E20");
        // The value is cut to 15 significant digits: 0.12345678901234567 rounds at its 16th digit,
        // 5, giving 0,123456789012346.
        QTest::newRow("more than 15 digits")
            << QByteArray("0.12345678901234567") << QStringLiteral("0,123456789012346");
        // Text that is not a number is returned as it is.
        QTest::newRow("text stays") << QByteArray("ABC") << QStringLiteral("ABC");
    }

    void generalNumberText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QCOMPARE(general_number_text(text), expected);
    }

    // The double overload also rounds to 15 significant digits, so 0.1 + 0.2 gives 0,3, while the
    // patterned formatter above works from the shortest text 0.30000000000000004.
    void generalNumberOfDouble()
    {
        QCOMPARE(general_number_text(1234.5), QStringLiteral("1234,5"));
        QCOMPARE(general_number_text(0.1 + 0.2), QStringLiteral("0,3"));
        QCOMPARE(general_number_text(-3.0), QStringLiteral("-3"));
    }

    // Both grids: every column in its order, the captions with their line breaks, the widths
    // and the hidden columns.
    void catalogueColumns()
    {
        // This list is every column of the catalogue grid in display order, including columns that
        // neither kind of user sees.
        const QStringList expected = {
            QStringLiteral("klasik_arama_stok_kodu"),
            QStringLiteral("klasik_arama_urun_adi"),
            QStringLiteral("klasik_arama_resim"),
            QStringLiteral("klasik_arama_tedarikci"),
            QStringLiteral("klasik_arama_birim"),
            QStringLiteral("klasik_arama_kampanya_fiyati"),
            QStringLiteral("klasik_arama_liste_fiyati"),
            QStringLiteral("klasik_arama_liste_fiyati_tl"),
            QStringLiteral("klasik_arama_kdvsiz_net_maliyet"),
            QStringLiteral("klasik_arama_net_maliyet"),
            QStringLiteral("klasik_arama_stok_durumu"),
            QStringLiteral("klasik_arama_isk1"),
            QStringLiteral("klasik_arama_isk2"),
            QStringLiteral("klasik_arama_isk3"),
            QStringLiteral("klasik_arama_kampanya_orani"),
            QStringLiteral("klasik_arama_yeni_urun"),
            QStringLiteral("klasik_arama_mevcut_stok"),
            QStringLiteral("klasik_kampanya_urun"),
            QStringLiteral("cxGridDBTableView17Column2"),
        };
        QCOMPARE(names(ResultGrid::Catalogue), expected);
        // A customer does not see these four columns.
        QStringList customer = expected;
        for (const char* n : { "klasik_arama_birim", "klasik_arama_yeni_urun", "klasik_arama_mevcut_stok",
                 "klasik_kampanya_urun" })
            customer.removeAll(QString::fromLatin1(n));
        QCOMPARE(shown(ResultGrid::Catalogue, false), customer);
        // A sales rep sees the customer's columns plus the stock-balance column just before the
        // last one, so the other three removed columns are hidden for both kinds of user.
        QStringList rep = customer;
        rep.insert(rep.indexOf(QStringLiteral("cxGridDBTableView17Column2")),
            QStringLiteral("klasik_arama_mevcut_stok"));
        QCOMPARE(shown(ResultGrid::Catalogue, true), rep);

        // This column's width equals its minimum width, so it cannot be narrowed below its
        // starting size.
        const auto& code = column(ResultGrid::Catalogue, "klasik_arama_stok_kodu");
        QCOMPARE(code.width, 120);
        QCOMPARE(code.minWidth, 120);
        QCOMPARE(column(ResultGrid::Catalogue, "klasik_arama_urun_adi").width, 416);
        const auto& picture = column(ResultGrid::Catalogue, "klasik_arama_resim");
        QCOMPARE(picture.kind, CellKind::PictureIcon);
        QCOMPARE(picture.caption, QStringLiteral("Resim"));
        QCOMPARE(picture.width, 40);
        const auto& campaign = column(ResultGrid::Catalogue, "klasik_arama_kampanya_fiyati");
        // The caption keeps its CRLF line break, while headerText() turns it into a single LF for
        // the header.
        QCOMPARE(campaign.caption, QStringLiteral("Kampanya\r\nFiyatı"));
        QCOMPARE(campaign.headerText(), QStringLiteral("Kampanya\nFiyatı"));
        // The column name and the field it reads differ; this column shows a display field the
        // query has already prepared.
        QCOMPARE(campaign.field, QStringLiteral("kampanya_goruntu"));
        QVERIFY(campaign.alignment & Qt::AlignRight);
        const auto& list = column(ResultGrid::Catalogue, "klasik_arama_liste_fiyati");
        QCOMPARE(list.field, QStringLiteral("fiyat_goruntu"));
        // The catalogue list price is shown as plain text read from a display field, with
        // priceHint set.
        QVERIFY(list.priceHint);
        QCOMPARE(list.kind, CellKind::Text);
        const auto& listTl = column(ResultGrid::Catalogue, "klasik_arama_liste_fiyati_tl");
        // The pattern text is compared exactly as stored, sections and trailing blanks included;
        // this column has a trailing blank in both sections.
        QCOMPARE(listTl.pattern, QStringLiteral(",0.00 ;-,0.00 "));
        QCOMPARE(listTl.kind, CellKind::PatternNumber);
        // Here only the negative section ends in a blank.
        QCOMPARE(column(ResultGrid::Catalogue, "klasik_arama_kdvsiz_net_maliyet").pattern,
            QStringLiteral(",0.00;-,0.00 "));
        const auto& net = column(ResultGrid::Catalogue, "klasik_arama_net_maliyet");
        // The caption has a blank before the CRLF, and it is kept as is.
        QCOMPARE(net.caption, QStringLiteral("Kdvli Net \r\nTL Maliyet"));
        QCOMPARE(net.field, QStringLiteral("grid_tl_fiyati_kdvli"));
        QCOMPARE(net.pattern, QStringLiteral(",0.00;-,0.00 "));
        const auto& state = column(ResultGrid::Catalogue, "klasik_arama_stok_durumu");
        QCOMPARE(state.kind, CellKind::StockStateIcon);
        QCOMPARE(state.width, 56);
        QCOMPARE(column(ResultGrid::Catalogue, "klasik_arama_isk2").caption, QStringLiteral("İsk2\r\n%"));
        QCOMPARE(column(ResultGrid::Catalogue, "klasik_arama_kampanya_orani").caption,
            QStringLiteral("Kmp\r\n(%)"));
        // The stock-balance column uses balance colouring and is limited to sales reps.
        const auto& bky = column(ResultGrid::Catalogue, "klasik_arama_mevcut_stok");
        QCOMPARE(bky.caption, QStringLiteral("Bky"));
        QCOMPARE(bky.colouring, CellColouring::Balance);
        QVERIFY(bky.salesRepOnly);
        // The last column has no colouring, yet its width is still fixed.
        QCOMPARE(column(ResultGrid::Catalogue, "cxGridDBTableView17Column2").colouring, CellColouring::None);
        QCOMPARE(column(ResultGrid::Catalogue, "cxGridDBTableView17Column2").width, 50);
        // the row colouring on every other shown column
        for (const ResultColumnDef& c : result_grid_columns(ResultGrid::Catalogue))
            if (c.visible(true) && c.caption != QLatin1String("Bky") && c.caption != QLatin1String("Raf"))
                QVERIFY2(c.colouring == CellColouring::Row, qPrintable(c.name));
    }

    // Checks the equivalents grid the same way: names in order, then selected widths, fields,
    // patterns and flags.
    void equivalentsColumns()
    {
        const QStringList expected = {
            QStringLiteral("esdeger_stok_kodu"),
            QStringLiteral("esdeger_urun_adi"),
            QStringLiteral("esdeger_resim"),
            QStringLiteral("esdeger_tedarikci"),
            QStringLiteral("esdeger_birim"),
            QStringLiteral("cxGridDBColumn225"),
            QStringLiteral("esdeger_liste_fiyati"),
            QStringLiteral("esdeger_liste_fiyati_tl"),
            QStringLiteral("cxGridDBTableView18Column4"),
            QStringLiteral("esdeger_net_maliyet"),
            QStringLiteral("esdeger_stok_durumu"),
            QStringLiteral("esdeger_isk1"),
            QStringLiteral("esdeger_isk2"),
            QStringLiteral("esdeger_isk3"),
            QStringLiteral("cxGridDBTableView18Column1"),
            QStringLiteral("esdeger_kampanya"),
            QStringLiteral("cxGridDBColumn239"),
            QStringLiteral("esdeger_mevcut_stok"),
            QStringLiteral("cxGridDBTableView18Column2"),
        };
        QCOMPARE(names(ResultGrid::Equivalents), expected);
        // Unlike the catalogue, the equivalents list price reads the raw price field and formats
        // it through a pattern, with no priceHint.
        const auto& list = column(ResultGrid::Equivalents, "esdeger_liste_fiyati");
        QCOMPARE(list.field, QStringLiteral("fiyat1"));
        QCOMPARE(list.pattern, QStringLiteral(",0.00 ;-,0.00 "));
        QVERIFY(!list.priceHint);
        QCOMPARE(column(ResultGrid::Equivalents, "esdeger_urun_adi").width, 409);
        QCOMPARE(column(ResultGrid::Equivalents, "cxGridDBTableView18Column4").caption,
            QStringLiteral("Kdvsiz Net TL Maliyet"));
        const auto& isk4 = column(ResultGrid::Equivalents, "cxGridDBTableView18Column1");
        QCOMPARE(isk4.caption, QStringLiteral("İsk4 %"));
        QCOMPARE(isk4.field, QStringLiteral("musteri_iskontosu4"));
        // The fourth discount column cannot take focus and is right-aligned.
        QVERIFY(!isk4.focusable);
        QVERIFY(isk4.alignment & Qt::AlignRight);
        QCOMPARE(column(ResultGrid::Equivalents, "esdeger_mevcut_stok").width, 31);
        // This column is defined but hidden.
        QVERIFY(column(ResultGrid::Equivalents, "cxGridDBColumn239").hidden);
        // The catalogue's last column belongs only to the catalogue grid; the equivalents grid
        // ends in a column of its own.
        QVERIFY(!names(ResultGrid::Equivalents).contains(QStringLiteral("cxGridDBTableView17Column2")));
        // Only the Bky column is excused from row colouring in this grid.
        for (const ResultColumnDef& c : result_grid_columns(ResultGrid::Equivalents))
            if (c.visible(true) && c.caption != QLatin1String("Bky"))
                QVERIFY2(c.colouring == CellColouring::Row, qPrintable(c.name));
    }

    void panelRowsAndFlags()
    {
        QStringList catalogue;
        QStringList fields;
        // Collects each panel row's catalogue name and field in order, so the comparison below
        // also checks the row order.
        for (const InfoPanelRowDef& r : info_panel_rows()) {
            catalogue << r.catalogueName;
            fields << r.field;
        }
        QCOMPARE(catalogue,
            QStringList({ QStringLiteral("klasik_liste_fiyati"), QStringLiteral("klasik_para_birimi"),
                QStringLiteral("klasik_liste_fiyati_tl"), QStringLiteral("klasik_tl_liste_fiyati_kdv_dahil"),
                QStringLiteral("klasik_kdvli_net_tl_maliyet"), QStringLiteral("klasik_isk1"),
                QStringLiteral("klasik_isk2"), QStringLiteral("klasik_isk3"), QStringLiteral("klasik_isk4"),
                QStringLiteral("klasik_kmp") }));
        // The ninth row, the fourth discount, reads no field.
        QCOMPARE(fields.at(8), QString());
        // The last row also carries a name for the equivalents panel.
        QCOMPARE(info_panel_rows().at(9).equivalentsName, QStringLiteral("esdeger_urun_kmp"));
        QCOMPARE(info_panel_title(), QStringLiteral("Ürünün Bilgileri ( Açma Kapatma  F12 )"));
        // Toggling the panel height: 0 opens to 65 and 65 closes to 0, but a partly open height
        // such as 40 opens fully to 65 rather than closing.
        QCOMPARE(toggled_info_panel_height(0), 65);
        QCOMPARE(toggled_info_panel_height(65), 0);
        QCOMPARE(toggled_info_panel_height(40), 65);
        // There are seven flags, and the loop below requires each flag's tab name to resolve
        // through detail_tab_by_name.
        QCOMPARE(detail_tab_flags().size(), 7);
        QCOMPARE(detail_tab_flags().at(2).flag, QStringLiteral("esdeger_varmi"));
        QCOMPARE(detail_tab_flags().at(2).tabName, QStringLiteral("esdeger_urun_karsiliklari"));
        for (const DetailTabFlag& f : detail_tab_flags())
            QVERIFY2(detail_tab_by_name(f.tabName).has_value(), qPrintable(f.tabName));
    }

    // Every field the grids, panels and tabs read is a column of the priced item query.
    void fieldsReadAreReturned()
    {
        // This list of the priced item query's result columns is kept by hand in the test; it must
        // grow when the query returns a new column that a grid, panel or tab reads.
        const QStringList returned = {
            QStringLiteral("artis"),
            QStringLiteral("stok_kodu"),
            QStringLiteral("urun_adi"),
            QStringLiteral("resim_varmi"),
            QStringLiteral("resim_tablo_adi"),
            QStringLiteral("tedarikci"),
            QStringLiteral("birimi"),
            QStringLiteral("grubu"),
            QStringLiteral("ozel1"),
            QStringLiteral("ozel2"),
            QStringLiteral("kdv"),
            QStringLiteral("fiyat1"),
            QStringLiteral("fiyat1_para_id"),
            QStringLiteral("fiyat1_para_maske"),
            QStringLiteral("kur"),
            QStringLiteral("fiyat_goruntu"),
            QStringLiteral("fiyat_tl"),
            QStringLiteral("fiyat_tl_kdv"),
            QStringLiteral("kampanya"),
            QStringLiteral("kampanya_fiyati"),
            QStringLiteral("kampanya_doviz_id"),
            QStringLiteral("kampanya_goruntu"),
            QStringLiteral("kampanya_iskontosu"),
            QStringLiteral("musteri_iskontosu1"),
            QStringLiteral("musteri_iskontosu2"),
            QStringLiteral("musteri_iskontosu3"),
            QStringLiteral("musteri_iskontosu4"),
            QStringLiteral("grid_tl_fiyati"),
            QStringLiteral("grid_tl_fiyati_kdvli"),
            QStringLiteral("durum"),
            QStringLiteral("stok_bakiye"),
            QStringLiteral("raf_yeri"),
            QStringLiteral("yeni_urun"),
            QStringLiteral("grup_id"),
            QStringLiteral("paket_stok_id"),
            QStringLiteral("teknik_resim_varmi"),
            QStringLiteral("eski_numara_varmi"),
            QStringLiteral("esdeger_varmi"),
            QStringLiteral("oem_kod_varmi"),
            QStringLiteral("arac_varmi"),
            QStringLiteral("stok_ozellik_varmi"),
            QStringLiteral("stok_bilgi_paylasimi_varmi"),
        };
        // Each field read must be in the list; returned columns that nothing reads are allowed.
        for (const QString& f : result_row_fields_read())
            QVERIFY2(returned.contains(f), qPrintable(f));
    }

    // The equivalents: every active item of the group, or the item itself without a group.
    void equivalentsStatement_data()
    {
        QTest::addColumn<qint64>("group");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The statement is a procedure call whose select, from and where parts are single-quoted
        // arguments, so values inside use double quotes, and an apostrophe in a filter is escaped
        // with a backslash, as the last row shows.
        const QString head
            = QStringLiteral("call pr_stok_sorgulama('select distinct artis','from tb_kart_memory_stok "
                             " where(aktif_pasif=\"A\")");
        // The tail holds the sort order, the 1500-row limit, the three customer values in order,
        // and a final '1'.
        const QString tail
            = QStringLiteral(" order by puan_orani desc limit 1500','BAYI','K5','120.01.001','1')");
        // With a group id, two conditions are added: the group must not be -1 and must equal the
        // given id.
        QTest::newRow("group") << qint64(4711) << QString()
                               << head + QStringLiteral(" and (grup_id<>-1) and (grup_id=4711)") + tail;
        // A group of 0 means no group, so only the item itself is matched by its own id, 77.
        QTest::newRow("no group") << qint64(0) << QString()
                                  << head + QStringLiteral(" and (artis=77)") + tail;
        // The caller's filter comes before the group conditions, after a single " and ".
        QTest::newRow("group, filter") << qint64(4711) << QStringLiteral("(tedarikci<>\"ABC\") and (1=1)")
                                       << head
                + QStringLiteral(" and (tedarikci<>\"ABC\") and (1=1) and (grup_id<>-1) and (grup_id=4711)")
                + tail;
        QTest::newRow("no group, filter") << qint64(0) << QStringLiteral("(1=1)")
                                          << head + QStringLiteral(" and (1=1) and (artis=77)") + tail;
        // A filter of blanks only is treated as no filter.
        QTest::newRow("blank filter")
            << qint64(0) << QStringLiteral("  ") << head + QStringLiteral(" and (artis=77)") + tail;
        // an apostrophe in a filter stays inside the procedure's argument
        QTest::newRow("filter with apostrophe") << qint64(5) << QStringLiteral("(tedarikci<>\"O'NEIL\")")
                                                << head
                + QStringLiteral(" and (tedarikci<>\"O\\'NEIL\") and (grup_id<>-1) and (grup_id=5)") + tail;
    }

    void equivalentsStatement()
    {
        QFETCH(qint64, group);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        // These three customer values appear in the tail in the same order.
        const StockQueryCustomer customer { QStringLiteral("BAYI"), QStringLiteral("K5"),
            QStringLiteral("120.01.001") };
        QCOMPARE(equivalents_statement(group, 77, filter, customer), expected);
    }

    // The six portal tabs: the encoding statement and the page.
    void detailPageRequests_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("secondKey");
        // The stock code is trimmed before it is encoded: " BSH-11 " becomes "BSH-11".
        QTest::newRow("bilgi paylasimi") << int(DetailTab::StokBilgiPaylasimi)
                                         << QStringLiteral("select fn_web_cari_kod_sifrele(\"BSH-11\") sonuc")
                                         << QStringLiteral("/stok_bilgi_paylasimi.aspx?kod=") << QString();
        // These tabs encode the item's second value, 7, instead of the stock code.
        QTest::newRow("oem") << int(DetailTab::OemNumaralar)
                             << QStringLiteral("select fn_web_cari_kod_sifrele(\"7\") sonuc")
                             << QStringLiteral("/stok_oem.aspx?kod=") << QString();
        QTest::newRow("araclar") << int(DetailTab::KullanildigiAraclar)
                                 << QStringLiteral("select fn_web_cari_kod_sifrele(\"7\") sonuc")
                                 << QStringLiteral("/stok_araclar.aspx?kod=") << QString();
        // This tab is the only one that needs two values: it also encodes the country code passed
        // in, and its address gets a second key for it.
        QTest::newRow("parca kriterleri")
            << int(DetailTab::ParcaKriterleri)
            << QStringLiteral(
                   "select fn_web_cari_kod_sifrele(\"7\") sonuc,fn_web_cari_kod_sifrele(\"TR\") ulke_kodu")
            << QStringLiteral("/stok_parca_kriterleri.aspx?kod=") << QStringLiteral("&ulke_kodu=");
        // These tabs encode the item's third value, 11.
        QTest::newRow("teknik") << int(DetailTab::TeknikBilgiler)
                                << QStringLiteral("select fn_web_cari_kod_sifrele(\"11\") sonuc")
                                << QStringLiteral("/teknik_bilgiler.aspx?kod=") << QString();
        QTest::newRow("eski numaralar") << int(DetailTab::EskiNumaralari)
                                        << QStringLiteral("select fn_web_cari_kod_sifrele(\"11\") sonuc")
                                        << QStringLiteral("/stok_eski_numaralari.aspx?kod=") << QString();
    }

    void detailPageRequests()
    {
        QFETCH(int, tab);
        QFETCH(QString, sql);
        QFETCH(QString, path);
        QFETCH(QString, secondKey);
        // The code is padded with blanks so the rows also check the trimming.
        const DetailItemValues item { QStringLiteral(" BSH-11 "), 7, 11 };
        // The tab travels through the test data as an int and is cast back to the enum here.
        const auto request = detail_page_request(static_cast<DetailTab>(tab), item, QStringLiteral("TR"));
        QVERIFY(request);
        QCOMPARE(request->sql(), sql);
        QCOMPARE(request->path, path);
        QCOMPARE(request->secondKey, secondKey);
        // The first alias must be sonuc, the name of the encoded result in the select.
        QCOMPARE(request->aliases().first(), QStringLiteral("sonuc"));
    }

    // The two grid tabs show rows instead of a page, so no request is built for them, whatever the
    // item.
    void gridTabsHaveNoPage()
    {
        const DetailItemValues item { QStringLiteral("X"), 1, 2 };
        QVERIFY(!detail_page_request(DetailTab::StokListesi, item, {}));
        QVERIFY(!detail_page_request(DetailTab::EsdegerUrunKarsiliklari, item, {}));
    }

    // The stock search dialog: the whole trimmed text is one pattern.
    void stockSearchStatement_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("expected");
        const QString head
            = QStringLiteral("select artis,stok_kodu,urun_adi from tb_kart_memory_stok where ");
        // When both texts are empty or blank there is nothing to search, and no statement is
        // returned.
        QTest::newRow("both empty") << QString() << QStringLiteral("   ") << std::optional<QString>();
        // Each text is trimmed and wrapped in % on both sides.
        QTest::newRow("code") << QStringLiteral(" BSH ") << QString()
                              << std::optional<QString>(head + QStringLiteral("(stok_kodu like \"%BSH%\")"));
        // A name of several words stays one pattern; it is not split into separate conditions.
        QTest::newRow("name of two words")
            << QString() << QStringLiteral("FREN BALATA")
            << std::optional<QString>(head + QStringLiteral("(urun_adi like \"%FREN BALATA%\")"));
        // With both texts filled in, the code condition comes first, joined to the name condition
        // by " and ".
        QTest::newRow("both") << QStringLiteral("BSH") << QStringLiteral("FREN")
                              << std::optional<QString>(head
                                     + QStringLiteral(
                                         "(stok_kodu like \"%BSH%\") and (urun_adi like \"%FREN%\")"));
        // Pasted special characters are escaped inside the double-quoted pattern: the quote gets
        // one backslash, while % and _ get two, so the stored text reads A\"B\\%\\_.
        QTest::newRow("pasted quote and wildcard")
            << QStringLiteral("A\"B%_") << QString()
            << std::optional<QString>(head + QStringLiteral("(stok_kodu like \"%A\\\"B\\\\%\\\\_%\")"));
    }

    void stockSearchStatement()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, expected);
        // QCOMPARE compares the optionals, so an empty optional only matches when no statement is
        // built.
        QCOMPARE(stock_search_statement(code, name), expected);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication with no GUI; the class is declared in
// this source file, so the moc output is included here.
QTEST_GUILESS_MAIN(TestResultColumns)
#include "test_result_columns.moc"
