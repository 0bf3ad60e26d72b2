// The catalogue's server side as the client uses it: the priced item query with the
// statements the search, the pickers, the detail tabs and the basket build, its prices
// against the rules of server/db/PRICING.md (computed here independently, in exact integer
// arithmetic, from the tables), the checks of the dynamic parts, the suggestions, the group
// look-ups, the pick lists, the pictures and the search log.
//
// Over 600 lines because its cases share one loaded reference database (each test program loads its
// own, so a split would load it again for each part) and the pricing rules computed here.

#include "catalogue/catalogue_query_builder.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "test_database.h"

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cstdlib>

namespace {

// The three values the item query prices with, filled by customer(). pricing() looks up the first
// discount by the group and the item's grubu. It looks up the second and third by the special code
// and the customer code, each with the item's tedarikci.
struct Customer
{
    // musteri_grup_kodu1 of the customer's cari row. It is empty when the row has none, and then
    // pricing() counts no group discount.
    QString group;
    // ozel_kod5 of the same cari row. The special-code discount table is looked up with it.
    QString special;
    QString code;
};

// A single-quoted procedure argument's text for a plain value (backslash and apostrophe
// escaped).
QString argument(const QString& value)
{
    // Backslashes are doubled before apostrophes are escaped. In the other order, the backslash
    // put before each apostrophe would be doubled again. For example, a'b becomes a\'b, and a\b
    // becomes a\\b.
    QString out = value;
    out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    out.replace(QLatin1String("'"), QLatin1String("\\'"));
    return out;
}

// A double-quoted literal as the client writes it inside a single-quoted argument.
QString lit(const QString& value)
{
    // The rests built with this go into call() unchanged. Each literal therefore has to survive
    // the call's own single-quoted argument, which is the level passed to sql_quote.
    return sql_quote(value, SqlQuoteLevel::InsideSingleQuoted);
}

// The word conditions of the search: every blank-separated word of the value (empty words
// included) must occur in the column.
QString words(const QString& column, const QString& value)
{
    QStringList parts;
    // Splitting keeps empty parts. "A  B" with two blanks gives A, an empty word and B, so there
    // are three conditions. The middle one is like "%%", which wordSearch_data checks does not
    // narrow the result.
    const QStringList list = value.split(QLatin1Char(' '));
    for (const QString& w : list)
        parts << QLatin1Char('(') + column + QLatin1String(" like ")
                + lit(QLatin1Char('%') + w + QLatin1Char('%')) + QLatin1Char(')');
    // The conditions are joined with and, so every word must occur; their order in the typed text
    // does not matter.
    return parts.join(QLatin1String(" and "));
}

// Builds the statement the client sends. The select list and the rest go in as they are, so they
// must already fit a single-quoted argument; only the three customer values pass through
// argument(). The quantity is also inserted without escaping, which lets rejectsBadQuantity hand
// over texts such as 1+1 for the procedure to judge.
QString call(const QString& selectList, const QString& rest, const Customer& c,
    const QString& quantity = QStringLiteral("1"))
{
    return QStringLiteral("call pr_stok_sorgulama('%1','%2','%3','%4','%5','%6')")
        .arg(selectList, rest, argument(c.group), argument(c.special), argument(c.code), quantity);
}

// The exact select list the procedure accepts. The two blanks matter: rejectsForeignSelectList
// expects "select artis" with one blank to be refused.
const QString kSelect = QStringLiteral("select  artis");
// The other accepted form. The basket line, the equivalents tab, the pictures and the vehicle
// route send this one.
const QString kSelectDistinct = QStringLiteral("select distinct artis");

// The search text of a product name as the client types it: Turkish letters written as
// plain Latin letters, upper case; and without the symbols strip_search_symbols removes.
QString folded(const QString& text)
{
    // Example: balatası becomes BALATASI and Ön Fren becomes ON FREN. A fixed letter table is used
    // instead of locale upper-casing, so the dotted and dotless i and the circumflex letters all
    // end as plain Latin letters.
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'ı':
        case u'i':
        case u'İ':
        case u'î':
        case u'Î':
            out += QLatin1Char('I');
            break;
        case u'ş':
        case u'Ş':
            out += QLatin1Char('S');
            break;
        case u'ğ':
        case u'Ğ':
            out += QLatin1Char('G');
            break;
        case u'ü':
        case u'Ü':
        case u'û':
        case u'Û':
            out += QLatin1Char('U');
            break;
        case u'ö':
        case u'Ö':
            out += QLatin1Char('O');
            break;
        case u'ç':
        case u'Ç':
            out += QLatin1Char('C');
            break;
        case u'â':
        case u'Â':
            out += QLatin1Char('A');
            break;
        // Every other character goes through QChar::toUpper, so digits, blanks and symbols pass
        // unchanged; stripped() removes the symbols afterwards where the search needs it.
        default:
            out += c.toUpper();
        }
    }
    return out;
}

// Removes the eight symbols wherever they occur and keeps blanks. CADDY 1.0 becomes CADDY 10, and
// MERCEDES-BENZ becomes MERCEDESBENZ.
QString stripped(QString text)
{
    for (const QChar c : { u'?', u'+', u'-', u'_', u'/', u'*', u'\\', u'.' })
        text.remove(c);
    return text;
}

// A decimal text as an integer count of 10^-scale units, exactly.
qint64 scaled(const QString& text, int scale)
{
    // A leading minus is taken off and reapplied to the result, so the digit parsing never sees
    // it. Example: -0.5 at scale 2 gives -50.
    QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    QString fraction = t.section(QLatin1Char('.'), 1);
    // Trailing zeros beyond the scale are dropped before the check. So 25.000000 at scale 2 is
    // accepted as 2500, while 1.005 at scale 2 ends the program through qFatal.
    while (fraction.size() > scale && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > scale)
        qFatal("%s has more than %d decimals", qPrintable(text), scale);
    bool wholeOk = false;
    bool fractionOk = false;
    const QString whole = t.section(QLatin1Char('.'), 0, 0);
    // A text such as .5 has an empty whole part, which is read as 0.
    qint64 value = (whole.isEmpty() ? QStringLiteral("0") : whole).toLongLong(&wholeOk);
    // The fraction is padded on the right to the scale. For 2.5 at scale 6, the 5 becomes 500000.
    // At scale 0 the empty fraction is not checked.
    const qint64 part = fraction.leftJustified(scale, QLatin1Char('0')).toLongLong(&fractionOk);
    if (!wholeOk || (scale > 0 && !fractionOk))
        qFatal("not a decimal: %s", qPrintable(text));
    // The whole part is multiplied by 10 once per decimal before the fraction is added. For 2.5 at
    // scale 6 this gives 2000000 + 500000 = 2500000.
    for (int i = 0; i < scale; ++i)
        value *= 10;
    value += part;
    return negative ? -value : value;
}

// a / b rounded to an integer, halves away from zero (b > 0).
qint64 roundDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero, so the remainder takes the sign of a. Comparing twice
    // its magnitude with b then rounds halves outward. 7/2 gives 3 remainder 1, rounded to 4. -7/2
    // gives -3 remainder -1, rounded to -4. 5/4 stays 1.
    qint64 q = a / b;
    const qint64 r = a % b;
    if (2 * std::llabs(r) >= b)
        q += a < 0 ? -1 : 1;
    return q;
}

// Money in hundredths written the Turkish way: "1.234,50".
QString turkishMoney(qint64 cents)
{
    // The sign is taken off first, so both parts are built from magnitudes. 123450 gives 1.234,50,
    // and -5 gives -0,05.
    const bool negative = cents < 0;
    QString digits = QString::number(std::llabs(cents) / 100);
    // Dots go in from the right, three digits apart, so the earlier insert positions stay valid.
    // 1234567 becomes 1234.567, then 1.234.567.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return (negative ? QStringLiteral("-") : QString()) + digits + QLatin1Char(',')
        + QStringLiteral("%1").arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
}

// The display text of a price given in ten-thousandths: two decimals and the currency's sign
// (the lira's for "TL") while that fits 10 characters, else whole units; the blank before the
// sign goes last.
QString priceDisplay(qint64 tenThousandths, const QString& symbol)
{
    // Only the code TL is replaced by the lira sign; any other symbol is shown as given.
    const QString sign = symbol == QLatin1String("TL") ? QStringLiteral("₺") : symbol;
    // The amount is first rounded to hundredths. 99999950 ten-thousandths gives 1000000 cents,
    // written 10.000,00.
    QString text = turkishMoney(roundDiv(tenThousandths, 100));
    // If the text plus a blank and the sign exceeds 10 characters, whole units are used, rounded
    // again from the original amount. 10.000,00 € would be 11 characters, so 99999950 becomes
    // 10000, written 10.000.
    if (text.size() + 1 + sign.size() > 10) {
        text = QString::number(roundDiv(tenThousandths, 10000));
        for (qsizetype i = text.size() - 3; i > 0; i -= 3)
            text.insert(i, QLatin1Char('.'));
    }
    // When even the whole units are too wide with the blank, the blank is left out. 1234567.0000
    // lira gives 1.234.567, so the text becomes 1.234.567₺ at exactly 10 characters.
    return text.size() + 1 + sign.size() > 10 ? text + sign : text + QLatin1Char(' ') + sign;
}

using Row = QMap<QString, QString>;

} // namespace

class TestCatalogueServer final : public QObject
{
    Q_OBJECT

private:
    // The reference database, created once in initTestCase. Its adminSql answers are the
    // independent side of the comparisons, and its port and name drive the separate rebuild
    // process.
    TestDatabase m_db;
    // The client-side connection that every statement under test runs on. It is opened with the
    // settings of representative PLS01.
    Connection m_connection;
    Customer m_customer; // 120.01.001: group A, special code BAYI
    QString m_filter; // the passive-supplier condition of that customer
    // words of a brake-pad item's name: "ARKA FREN BALATASI TAKIMI {brand} {model} {engine}"
    QString m_sampleBrand;
    // The brand, the model and the engine are cut in initTestCase from the last three
    // blank-separated words of the sample name. The engine matched _._ there, so it carries the
    // dot that stripped() removes.
    QString m_sampleModel;
    QString m_sampleEngine;

    // Runs a statement on m_connection and reads every row into maps keyed by lower-cased column
    // name, all values as text. A failing statement leaves this method as the DatabaseError that
    // expectError catches.
    QList<Row> rows(const QString& sql)
    {
        Query q(m_connection);
        q.setSql(sql);
        q.open();
        QList<Row> out;
        const QStringList names = q.fieldNames();
        for (q.first(); !q.eof(); q.next()) {
            Row r;
            for (const QString& n : names)
                r.insert(n.toLower(), q.text(n));
            out << r;
        }
        return out;
    }

    // Row is a QMap, so first() is the column whose lower-cased name sorts first. That suits the
    // single-column statements every caller passes. No rows give a null string.
    QString value(const QString& sql)
    {
        const QList<Row> r = rows(sql);
        return r.isEmpty() ? QString() : r.first().first();
    }

    // Collects the artis column of each row; a row without it counts as 0. Duplicates collapse, so
    // the set comparisons check which items came back, not their order or count.
    static QSet<qint64> keys(const QList<Row>& list)
    {
        QSet<qint64> out;
        for (const Row& r : list)
            out.insert(r.value(QStringLiteral("artis")).toLongLong());
        return out;
    }

    // The reference side: the admin answer is read as one number per line, with empty lines
    // skipped. Each line must therefore hold a single numeric column.
    QSet<qint64> adminKeys(const QString& sql) const
    {
        QSet<qint64> out;
        const QStringList lines = m_db.adminSql(sql).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& l : lines)
            out.insert(l.toLongLong());
        return out;
    }

    // One admin answer row split at tabs into its columns. An empty answer gives a single empty
    // element, which the size checks in pricing and pictures catch.
    QStringList adminRow(const QString& sql) const { return m_db.adminSql(sql).split(QLatin1Char('\t')); }

    // Missing values read as empty strings through QStringList::value. A code without a group or
    // special code, such as PLS01 in pricing_data, then prices without those discounts.
    Customer customer(const QString& code) const
    {
        const QStringList r = adminRow(
            QStringLiteral("select musteri_grup_kodu1, ozel_kod5 from cari where cari_kodu='%1'").arg(code));
        return { r.value(0), r.value(1), code };
    }

    // The condition the main window builds from the two passive-supplier functions.
    QString passiveFilter(const QString& code)
    {
        // The first function gives comma-separated conditions. Replacing the commas with and turns
        // them into one condition, to which the customer's own list from the second function is
        // appended.
        QString filter
            = value(QStringLiteral("select replace(pasif_tedarikci_listesi(),\",\",\" and \") as liste"));
        const QString cariArtis
            = m_db.adminSql(QStringLiteral("select artis from cari where cari_kodu='%1'").arg(code));
        const QString veri
            = value(QStringLiteral("select fn_cari_pasif_tedarikci_listesi(%1) veri").arg(cariArtis));
        // When the shared list is blank, only the customer's own conditions remain, so the result
        // never starts with a dangling and.
        return filter.trimmed().isEmpty() ? veri : filter + QLatin1String(" and ") + veri;
    }

    // Active items of active suppliers that the customer buys, as the searches list them.
    QString visible(const QString& alias = QStringLiteral("s")) const
    {
        // The admin-side condition the searches are compared with: the item is active, its
        // supplier is active in tb_kart_tedarikci, and it is not among 120.01.001's passive
        // suppliers. The customer code is fixed, so this fits results priced for m_customer only.
        return QStringLiteral(
            "%1.aktif_pasif='A' and %1.tedarikci in (select tedarikci from tb_kart_tedarikci "
            "where aktif_pasif='A') and %1.tedarikci not in (select p.tedarikci from "
            "tb_kart_cari_pasif_tedarikci p join cari c on c.artis=p.cari_artis where "
            "c.cari_kodu='120.01.001')")
            .arg(alias);
    }

    // Builds a text search's rest the way the main window does: the given conditions, then the
    // active test and m_filter, all joined with and, over vw_memory_stok. The 1500 limit is left
    // off where every matching item must be compared.
    QString textRoute(const QStringList& conditions, bool limit = true) const
    {
        QStringList all = conditions;
        all << QStringLiteral("(aktif_pasif=\"A\")") << m_filter;
        return QStringLiteral(" from vw_memory_stok ") + QStringLiteral(" where ")
            + all.join(QLatin1String(" and ")) + (limit ? QStringLiteral(" limit 1500") : QString());
    }

    // Passes only when the statement throws a DatabaseError whose message contains the given part.
    // A different message fails with that message shown; no error at all fails with the statement
    // text.
    void expectError(const QString& sql, const QString& messagePart)
    {
        try {
            rows(sql);
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
            return;
        }
        QFAIL(qPrintable(QStringLiteral("no error for: ") + sql));
    }

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips the whole class, so without a reachable test server no test
        // runs.
        if (!m_db.create(QStringLiteral("test_catalogue_server"), 2000))
            QSKIP("no test database server (run through scripts/test)");
        // The worked example of server/db/PRICING.md as an item of its own.
        m_db.adminSql(QStringLiteral("insert into tb_kart_stok(stok_kodu, urun_adi, tedarikci, grubu, ozel1, "
                                     "ozel2, fiyat1, fiyat1_para_id, "
                                     "kdv, kampanya, aktif_pasif) values ('TEST-ORNEK-1', 'ÖRNEK ÖN FREN "
                                     "BALATASI', 'VALEO', 'FREN SİSTEMİ', "
                                     "'FREN BALATASI', 'ÖN FREN BALATASI', 40, 3, 20, 'P', 'A');"
                                     "call pr_kart_memory_stok_yenile();"));
        // a representative who may see every customer: the searches price for several customers
        m_connection.setSettings(m_db.userSettings(QStringLiteral("PLS01")));
        // Opened before the first client query: passiveFilter below runs its statements through
        // value() on this connection.
        m_connection.open();
        m_customer = customer(QStringLiteral("120.01.001"));
        // The filter and pricing expectations are written for a group A customer. A failure here
        // ends the run before any test starts.
        QCOMPARE(m_customer.group, QStringLiteral("A"));
        // Tests append this to their rests so that client results line up with visible() on the
        // admin side.
        m_filter = passiveFilter(QStringLiteral("120.01.001"));
        // Picks the lowest-artis visible item whose name contains BALATASI TAKIMI and ends in a
        // three-character word with a dot in the middle. That word is used as the engine size.
        const QString sample = m_db.adminSql(
            QStringLiteral(
                "select urun_adi from tb_kart_stok s where urun_adi like '%BALATASI TAKIMI % % _._' and ")
            + visible() + QStringLiteral(" order by artis limit 1"));
        QVERIFY2(!sample.isEmpty(), "no brake-pad item with an engine in its name");
        // section with negative indexes counts from the end. For a name ending in brand, model and
        // engine, -3, -2 and -1 give those three words.
        m_sampleBrand = sample.section(QLatin1Char(' '), -3, -3);
        m_sampleModel = sample.section(QLatin1Char(' '), -2, -2);
        m_sampleEngine = sample.section(QLatin1Char(' '), -1, -1);
    }

    // Checks the exact condition text built for m_customer. Then checks that a second customer's
    // own passive supplier comes last, and that its search drops both the shared and its own
    // passive suppliers.
    void passiveSupplierConditionsCombine()
    {
        QCOMPARE(m_filter,
            QStringLiteral("(tedarikci<>\"CORTECO\") and (tedarikci<>\"ÖZTÜRK KAUÇUK\") and "
                           "(tedarikci<>\"SWAG\") and (1=1)"));
        const QString other = passiveFilter(QStringLiteral("120.01.002"));
        QVERIFY2(other.endsWith(QLatin1String(" and (tedarikci<>\"DELPHI\")")), qPrintable(other));
        // This search is priced for 120.01.002, so its rest uses that customer's own filter rather
        // than m_filter.
        const QList<Row> list = rows(call(kSelect, QStringLiteral(" from vw_memory_stok  where ") + other,
            customer(QStringLiteral("120.01.002"))));
        QVERIFY(!list.isEmpty());
        for (const Row& r : list)
            QVERIFY(!QStringList({ QStringLiteral("DELPHI"), QStringLiteral("SWAG"),
                                     QStringLiteral("CORTECO"), QStringLiteral("ÖZTÜRK KAUÇUK") })
                         .contains(r.value(QStringLiteral("tedarikci"))));
    }

    // A FREN word search whose first row must carry every listed column. A renamed or dropped
    // column fails with its name as the message.
    void resultRowHasEveryColumnTheClientReads()
    {
        const QList<Row> list = rows(call(
            kSelect, textRoute({ words(QStringLiteral("tex_text"), QStringLiteral("FREN")) }), m_customer));
        QVERIFY(!list.isEmpty());
        const QStringList columns = {
            // result grid, information rows, detail tabs
            QStringLiteral("artis"),
            QStringLiteral("stok_kodu"),
            QStringLiteral("urun_adi"),
            QStringLiteral("resim_varmi"),
            QStringLiteral("resim_tablo_adi"),
            QStringLiteral("tedarikci"),
            QStringLiteral("birimi"),
            QStringLiteral("kampanya_goruntu"),
            QStringLiteral("fiyat_goruntu"),
            QStringLiteral("fiyat1"),
            QStringLiteral("fiyat1_para_maske"),
            QStringLiteral("fiyat_tl"),
            QStringLiteral("fiyat_tl_kdv"),
            QStringLiteral("grid_tl_fiyati"),
            QStringLiteral("grid_tl_fiyati_kdvli"),
            QStringLiteral("durum"),
            QStringLiteral("musteri_iskontosu1"),
            QStringLiteral("musteri_iskontosu2"),
            QStringLiteral("musteri_iskontosu3"),
            QStringLiteral("musteri_iskontosu4"),
            QStringLiteral("kampanya_iskontosu"),
            QStringLiteral("kampanya"),
            QStringLiteral("yeni_urun"),
            QStringLiteral("stok_bakiye"),
            QStringLiteral("raf_yeri"),
            QStringLiteral("grup_id"),
            QStringLiteral("paket_stok_id"),
            QStringLiteral("teknik_resim_varmi"),
            QStringLiteral("eski_numara_varmi"),
            QStringLiteral("esdeger_varmi"),
            QStringLiteral("oem_kod_varmi"),
            QStringLiteral("arac_varmi"),
            QStringLiteral("stok_ozellik_varmi"),
            QStringLiteral("stok_bilgi_paylasimi_varmi"),
            // the priced row of a basket line
            QStringLiteral("kdv"),
            QStringLiteral("fiyat1_para_id"),
            QStringLiteral("kur"),
            QStringLiteral("kampanya_fiyati"),
            QStringLiteral("kampanya_doviz_id"),
            QStringLiteral("d_net_doviz_fiyati1"),
            QStringLiteral("d_net_doviz_fiyati2"),
            QStringLiteral("d_net_doviz_fiyati3"),
            QStringLiteral("d_net_doviz_fiyati4"),
            QStringLiteral("brut_tutar"),
            QStringLiteral("grid_net_fiyat_kdvli"),
            QStringLiteral("kdv_tutar"),
            QStringLiteral("minumum_siparis_adedi"),
            QStringLiteral("puan_orani"),
        };
        for (const QString& c : columns)
            QVERIFY2(list.first().contains(c), qPrintable(c));
        // Every row, whatever the text matched, must be active and have one of the four stock
        // states.
        for (const Row& r : list) {
            QVERIFY(QStringList({ QStringLiteral("Yok"), QStringLiteral("Var"), QStringLiteral("Yolda"),
                                    QStringLiteral("Sipariş Üzerine") })
                        .contains(r.value(QStringLiteral("durum"))));
            QCOMPARE(r.value(QStringLiteral("aktif_pasif")), QStringLiteral("A"));
        }
    }

    // Each typed text must give exactly the visible items whose name holds both BALATASI and the
    // sample brand; wordSearch replaces {brand}. The doubled blank yields an empty word, and the
    // lower-case row is sent unchanged, so the search text comparison must accept it.
    void wordSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("two words") << "BALATASI {brand}";
        QTest::newRow("any order") << "{brand} BALATASI";
        QTest::newRow("empty word between two blanks") << "BALATASI  {brand}";
        QTest::newRow("pasted Turkish lower case") << "balatası {brand}";
    }

    // The quick-search words match in the searchable text, every word anywhere in it.
    void wordSearch()
    {
        QFETCH(QString, typed);
        typed.replace(QLatin1String("{brand}"), m_sampleBrand);
        const QList<Row> list
            = rows(call(kSelect, textRoute({ words(QStringLiteral("tex_text"), typed) }), m_customer));
        // The reference set matches urun_adi for the two words on the admin side, independent of
        // how tex_text is built.
        const QSet<qint64> expected = adminKeys(
            QStringLiteral(
                "select artis from tb_kart_stok s where urun_adi like '%BALATASI%' and urun_adi like '%")
            + m_sampleBrand + QStringLiteral("%' and ") + visible());
        QVERIFY(!expected.isEmpty());
        QCOMPARE(keys(list), expected);
    }

    // € never occurs in the search text, so its word condition, and with it the whole search,
    // matches nothing.
    void wordWithLetterOutsideTheSearchTextFindsNothing()
    {
        QVERIFY(rows(
            call(kSelect, textRoute({ words(QStringLiteral("tex_text"), QStringLiteral("FREN€ BALATASI")) }),
                m_customer))
                    .isEmpty());
    }

    // The product-name criterion goes through fn_ozel_karakterleri_kaldir: symbols and the
    // Turkish letters of the name do not hinder the match.
    void productNameCriterionIgnoresSymbols()
    {
        // e.g. "CADDY 1.0" typed, "CADDY 10" after the client strips the symbols
        const QString typed = stripped(m_sampleModel + QLatin1Char(' ') + m_sampleEngine).trimmed();
        // The engine word came from the _._ pattern with a dot, so this confirms stripped()
        // removed it before the text is sent.
        QVERIFY(!typed.contains(QLatin1Char('.')));
        // Model and engine are single words, so the parts at 0 and 1 are the whole typed text.
        const QStringList typedWords = typed.split(QLatin1Char(' '));
        const QList<Row> list = rows(call(kSelect,
            textRoute({ words(QStringLiteral("fn_ozel_karakterleri_kaldir(urun_adi)"), typed) }),
            m_customer));
        QSet<qint64> expected;
        // The expected set is computed client-side: each visible item's name is folded and
        // stripped, then must contain both typed words. The last comparison of the test shows the
        // server function gives the same form.
        const QStringList lines
            = m_db.adminSql(QStringLiteral("select artis, urun_adi from tb_kart_stok s where ") + visible())
                  .split(QLatin1Char('\n'));
        for (const QString& l : lines) {
            const QString name = stripped(folded(l.section(QLatin1Char('\t'), 1)));
            if (name.contains(typedWords.at(0)) && name.contains(typedWords.at(1)))
                expected.insert(l.section(QLatin1Char('\t'), 0, 0).toLongLong());
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(keys(list), expected);
        // The function itself gives the same form.
        QCOMPARE(value(QStringLiteral("select fn_ozel_karakterleri_kaldir(\"Ön Fren-Balatası 1.6 ışık\") a")),
            QStringLiteral("ON FRENBALATASI 16 ISIK"));
    }

    void stockCodeCriterionFindsCodesAndOldNumbers()
    {
        // Takes the first visible item with an old number. Its stok_kodu and that old number, each
        // searched through stok_kod_listesi, must find this one item and no other.
        const QStringList item = adminRow(QStringLiteral("select s.artis, s.stok_kodu, e.eski_numara from "
                                                         "tb_kart_stok s join tb_kart_stok_eski_numara e "
                                                         "on e.stok_artis=s.artis where ")
            + visible() + QStringLiteral(" order by s.artis limit 1"));
        for (const QString& code : { item.at(1), item.at(2) }) {
            const QList<Row> list = rows(
                call(kSelect, textRoute({ words(QStringLiteral("stok_kod_listesi"), code) }), m_customer));
            QCOMPARE(keys(list), QSet<qint64>({ item.at(0).toLongLong() }));
        }
    }

    // The OEM route: the number in any spelling gives the groups of the items that carry it;
    // the search lists the visible items of those groups.
    void oemRoute()
    {
        // An OEM number containing a blank, so that spellings with and without blanks can be
        // compared.
        const QString oem = m_db.adminSql(QStringLiteral(
            "select oem_no from tb_kart_stok_oem where oem_no like '% %' order by artis limit 1"));
        QVERIFY(oem.contains(QLatin1Char(' ')));
        // The client's form: symbols and blanks removed. A second spelling with a leading blank,
        // lower case and a trailing dot must give the same group list, so the function normalises
        // these differences itself.
        QString cleaned = stripped(oem);
        cleaned.remove(QLatin1Char(' '));
        const QString groups
            = value(QStringLiteral("select fn_stok_oem_grubu(%1) a").arg(sql_quote(cleaned)));
        QCOMPARE(value(QStringLiteral("select fn_stok_oem_grubu(%1) a")
                           .arg(sql_quote(QLatin1Char(' ') + oem.toLower() + QLatin1String(".")))),
            groups);
        // The comma-separated answer as a set, so the comparison ignores order.
        const QSet<qint64> groupSet = [&] {
            QSet<qint64> s;
            for (const QString& g : groups.split(QLatin1Char(',')))
                s.insert(g.toLongLong());
            return s;
        }();
        // Groups as the tables define them: the grup_id of each item carrying the number, or minus
        // its artis when it has no group.
        QCOMPARE(groupSet,
            adminKeys(QStringLiteral("select distinct if(s.grup_id>0, s.grup_id, -s.artis) from "
                                     "tb_kart_stok_oem o join tb_kart_stok s "
                                     "on s.artis=o.stok_artis where o.oem_no='%1'")
                          .arg(oem)));

        // The OEM route's own rest: the group list goes straight into in(...), followed by the
        // active test and m_filter.
        const QString rest = QStringLiteral(
            " from vw_memory_stok  where (aktif_pasif=\"A\") and (grup_id in(%1)) and %2 limit 1500")
                                 .arg(groups, m_filter);
        const QList<Row> list = rows(call(kSelect, rest, m_customer));
        QCOMPARE(keys(list),
            adminKeys(
                QStringLiteral(
                    "select s.artis from tb_kart_stok s where if(s.grup_id>0, s.grup_id, -s.artis) in (")
                + groups + QStringLiteral(") and ") + visible()));
    }

    // Unknown numbers and names, an empty OEM number, a brand without models and an unknown model.
    // Each must give the same no-match answer.
    void groupLookUpsWithoutAnswer_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("unknown OEM number") << "select fn_stok_oem_grubu(\"YOK 123 456\") a";
        QTest::newRow("empty OEM number") << "select fn_stok_oem_grubu(\"\") a";
        QTest::newRow("unknown brand") << "select fn_arac_marka_grubu(\"TRABANT\") a";
        QTest::newRow("brand without models") << "select fn_arac_marka_grubu(\"ISUZU\") a";
        QTest::newRow("unknown model") << "select fn_arac_marka_ortak_model_grubu(\"FORD\",\"MUSTANG\") a";
    }

    // A look-up that finds nothing gives a group list that matches nothing, never an empty
    // or null text that would break "grup_id in(...)".
    void groupLookUpsWithoutAnswer()
    {
        QFETCH(QString, sql);
        const QString groups = value(sql);
        QCOMPARE(groups, QStringLiteral("9999999999"));
        QVERIFY(
            rows(call(kSelect,
                     QStringLiteral(" from vw_memory_stok  where (grup_id in(%1)) limit 1500").arg(groups),
                     m_customer))
                .isEmpty());
    }

    void vehicleGroups_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("condition");
        QTest::newRow("brand") << "select fn_arac_marka_grubu(\"FORD\") a"
                               << "b.marka='FORD'";
        QTest::newRow("brand and model") << "select fn_arac_marka_ortak_model_grubu(\"FORD\",\"FOCUS\") a"
                                         << "b.marka='FORD' and om.model='FOCUS'";
    }

    void vehicleGroups()
    {
        QFETCH(QString, sql);
        QFETCH(QString, condition);
        QSet<qint64> groups;
        // The answer is split at commas and compared as a set with the groups reached from
        // tb_kart_stok_arac through motor, model and brand. Items without a group count as minus
        // their artis.
        for (const QString& g : value(sql).split(QLatin1Char(',')))
            groups.insert(g.toLongLong());
        QCOMPARE(groups,
            adminKeys(
                QStringLiteral("select distinct if(s.grup_id>0, s.grup_id, -s.artis) from tb_kart_stok s "
                               "join tb_kart_stok_arac a on a.stok_artis=s.artis join tb_kart_arac_motor mo "
                               "on mo.artis=a.motor_artis "
                               "join olusturulan_modeller om on om.artis=mo.model_artis join "
                               "tb_kart_arac_marka b on b.artis=om.marka_artis "
                               "where ")
                + condition));
    }

    // The vehicle route keeps the typed symbols ("MERCEDES-BENZ"); the text route matches the
    // same items by the stripped word.
    void vehicleRouteAndTextRouteAgreeOnSymbols()
    {
        // The brand's groups are looked up with the hyphen kept, as the vehicle route sends it.
        const QString groups = value(QStringLiteral("select fn_arac_marka_grubu(\"MERCEDES-BENZ\") a"));
        // The vehicle route's rest reads tb_kart_memory_stok directly and filters by the
        // unstripped brand as a word as well as by its groups.
        const QString vehicleRest
            = QStringLiteral(" from tb_kart_memory_stok  where %1 and (grup_id in(%2)) and "
                             "(aktif_pasif=\"A\") and %3 limit 1500")
                  .arg(words(QStringLiteral("tex_text"), QStringLiteral("MERCEDES-BENZ")), groups, m_filter);
        const QSet<qint64> vehicle = keys(rows(call(kSelectDistinct, vehicleRest, m_customer)));
        // The text route searches the same brand with the hyphen removed.
        const QSet<qint64> text = keys(rows(call(kSelect,
            textRoute({ words(QStringLiteral("tex_text"), stripped(QStringLiteral("MERCEDES-BENZ"))) }),
            m_customer)));
        QVERIFY(!text.isEmpty());
        const QSet<qint64> named = adminKeys(
            QStringLiteral("select artis from tb_kart_stok s where urun_adi like '%MERCEDES-BENZ%' and ")
            + visible());
        // Both sets must equal the visible items whose urun_adi contains MERCEDES-BENZ as written,
        // so neither route may lose or add items because of the symbol.
        QCOMPARE(text, named);
        QCOMPARE(vehicle, named);
    }

    // The "Araç" page: brand, model, engine, group, sub-group, then the search by sub-group,
    // one row per stock code, the best points rate first.
    void vehicleChain()
    {
        // The model picker for FORD, compared as an exact list in name order. ISUZU has none, and
        // an unknown brand gives artis 0.
        const QStringList models = [&] {
            QStringList out;
            for (const Row& r :
                rows(QStringLiteral("select model from olusturulan_modeller where "
                                    "marka_artis=fn_arac_marka_artis(\"FORD\") order by model")))
                out << r.value(QStringLiteral("model"));
            return out;
        }();
        QCOMPARE(models,
            QStringList({ QStringLiteral("COURIER"), QStringLiteral("FIESTA"), QStringLiteral("FOCUS"),
                QStringLiteral("MONDEO"), QStringLiteral("TRANSIT"), QStringLiteral("TRANSIT CONNECT") }));
        QVERIFY(rows(QStringLiteral("select model from olusturulan_modeller where "
                                    "marka_artis=fn_arac_marka_artis(\"ISUZU\") order by model"))
                    .isEmpty());
        QCOMPARE(value(QStringLiteral("select fn_arac_marka_artis(\"YOK\") a")), QStringLiteral("0"));

        // Each picker narrows by the choices before it and lists distinct non-blank values in
        // order. The first value of each is taken for the next step.
        const QList<Row> engines = rows(QStringLiteral(
            "select motor_hacmi from vw_stok_arac_listesi where(motor_hacmi is not null) and "
            "(trim(motor_hacmi)<>\"\") and "
            "(marka=\"FORD\") and (model=\"FOCUS\") group by motor_hacmi order by motor_hacmi"));
        QVERIFY(!engines.isEmpty());
        const QString engine = engines.first().value(QStringLiteral("motor_hacmi"));
        const QList<Row> groups
            = rows(QStringLiteral("select grubu from vw_stok_arac_listesi where(grubu is not null) and "
                                  "(trim(grubu)<>\"\") and (marka=\"FORD\") and "
                                  "(model=\"FOCUS\") and (motor_hacmi=\"%1\") group by grubu order by grubu")
                       .arg(engine));
        QVERIFY(!groups.isEmpty());
        const QString group = groups.first().value(QStringLiteral("grubu"));
        const QList<Row> subGroups
            = rows(QStringLiteral("select ozel1 from vw_stok_arac_listesi where(ozel1 is not null) and "
                                  "(trim(ozel1)<>\"\") and (grubu=\"%1\") and "
                                  "(marka=\"FORD\") and (model=\"FOCUS\") group by ozel1 order by ozel1")
                       .arg(group));
        QVERIFY(!subGroups.isEmpty());
        const QString subGroup = subGroups.first().value(QStringLiteral("ozel1"));

        // The search of the chosen sub-group, grouped by stok_kodu so each code appears once, and
        // sorted by puan_orani with the highest first.
        const QString rest = QStringLiteral(" from vw_stok_arac_listesi ") + QStringLiteral(" where ")
            + QStringLiteral("(aktif_pasif=\"A\") and ") + m_filter
            + QStringLiteral(" and (marka=%1) and (model=%2) and (grubu=%3) and (ozel1=%4)")
                  .arg(lit(QStringLiteral("FORD")), lit(QStringLiteral("FOCUS")), lit(group), lit(subGroup))
            + QStringLiteral(" group by stok_kodu order by puan_orani desc");
        const QList<Row> list = rows(call(kSelect, rest, m_customer));
        QVERIFY(!list.isEmpty());
        QSet<QString> codes;
        // previous starts above any expected points rate, so the first row always passes the
        // descending check.
        double previous = 1e9;
        for (const Row& r : list) {
            QCOMPARE(r.value(QStringLiteral("grubu")), group);
            QCOMPARE(r.value(QStringLiteral("ozel1")), subGroup);
            QVERIFY(!codes.contains(r.value(QStringLiteral("stok_kodu"))));
            codes.insert(r.value(QStringLiteral("stok_kodu")));
            const double points = r.value(QStringLiteral("puan_orani")).toDouble();
            QVERIFY(points <= previous);
            previous = points;
        }
        // The result must be exactly the visible FORD FOCUS items of the chosen group and
        // sub-group. The engine chosen above only narrowed the group picker; neither the search
        // nor the reference filters on it.
        QCOMPARE(keys(list),
            adminKeys(QStringLiteral("select distinct s.artis from tb_kart_stok s join tb_kart_stok_arac a "
                                     "on a.stok_artis=s.artis "
                                     "join tb_kart_arac_motor mo on mo.artis=a.motor_artis join "
                                     "olusturulan_modeller om on om.artis=mo.model_artis "
                                     "join tb_kart_arac_marka b on b.artis=om.marka_artis where "
                                     "b.marka='FORD' and om.model='FOCUS' and "
                                     "s.grubu='%1' and s.ozel1='%2' and ")
                          .arg(group, subGroup)
                + visible()));
    }

    // The picker queries of the criteria rows and the pick lists of the main window.
    void pickLists()
    {
        // hizli_acilis gives the pick lists as one row of newline-joined texts. The supplier list
        // must have one entry per active supplier, include ŞAHİN OTO and leave out SWAG.
        const Row opening
            = rows(QStringLiteral("select tedarikciler,araclar,urun_grubu from hizli_acilis limit 1"))
                  .value(0);
        const QStringList suppliers = opening.value(QStringLiteral("tedarikciler")).split(QLatin1Char('\n'));
        QCOMPARE(suppliers.size(),
            m_db.adminSql(QStringLiteral("select count(*) from tb_kart_tedarikci where aktif_pasif='A'"))
                .toInt());
        QVERIFY(suppliers.contains(QStringLiteral("ŞAHİN OTO")));
        QVERIFY(!suppliers.contains(QStringLiteral("SWAG")));
        QVERIFY(opening.value(QStringLiteral("araclar"))
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("FORD")));
        QVERIFY(opening.value(QStringLiteral("urun_grubu"))
                    .split(QLatin1Char('\n'))
                    .contains(QStringLiteral("FREN SİSTEMİ")));

        // The supplier picker's view must give the same names in the same order, which also shows
        // the opening list is sorted by name.
        QStringList pickerSuppliers;
        for (const Row& r : rows(QStringLiteral("select tedarikci from tedarikciler order by tedarikci")))
            pickerSuppliers << r.value(QStringLiteral("tedarikci"));
        QCOMPARE(pickerSuppliers, suppliers);

        // Brand and model pickers read tb_kart_memory_stok_araclar. The test expects at least ten
        // non-blank brands, and every FIAT model from a fixed set.
        const QList<Row> brands
            = rows(QStringLiteral("select DISTINCT marka from tb_kart_memory_stok_araclar where "
                                  "ifnull(marka,\"\")<>\"\" order by marka"));
        QVERIFY(brands.size() >= 10);
        // The same Query object runs three statements in turn, each with its :d_ parameters bound
        // by name before open.
        Query q(m_connection);
        q.setSql(QStringLiteral("select DISTINCT ortak_model_adi from tb_kart_memory_stok_araclar where "
                                "marka=:d_marka order by ortak_model_adi"));
        q.setParam(QStringLiteral("d_marka"), QStringLiteral("FIAT"));
        q.open();
        QVERIFY(q.rowCount() > 0);
        for (q.first(); !q.eof(); q.next())
            QVERIFY(
                QStringList({ QStringLiteral("DOBLO"), QStringLiteral("LINEA"), QStringLiteral("EGEA"),
                                QStringLiteral("PUNTO"), QStringLiteral("FIORINO"), QStringLiteral("PALIO") })
                    .contains(q.text(QStringLiteral("ortak_model_adi"))));

        q.setSql(QStringLiteral("select DISTINCT ozel2 from tb_kart_memory_stok where grubu=:d_grubu and "
                                "ozel1=:d_ozel1 and ozel2<>:d_bos order by ozel2"));
        q.setParam(QStringLiteral("d_grubu"), QStringLiteral("FREN SİSTEMİ"));
        q.setParam(QStringLiteral("d_ozel1"), QStringLiteral("FREN BALATASI"));
        // An empty string for :d_bos keeps blank ozel2 values out of the list.
        q.setParam(QStringLiteral("d_bos"), QString());
        q.open();
        // Exactly two ozel2 values exist under FREN SİSTEMİ and FREN BALATASI. No first() is
        // called after open, and the test reads the value sorting first from there.
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(q.text(QStringLiteral("ozel2")), QStringLiteral("ARKA FREN BALATASI"));
    }

    // The equivalents tab: the active items of the focused item's group, or the item itself.
    void equivalents()
    {
        // Takes the first visible item whose group has more than one active item, so the tab has
        // at least two rows to order.
        const QStringList grouped = adminRow(
            QStringLiteral("select s.artis, s.grup_id from tb_kart_stok s where s.grup_id>0 and ") + visible()
            + QStringLiteral(" and (select count(*) from tb_kart_stok x where x.grup_id=s.grup_id and "
                             "x.aktif_pasif='A')>1 "
                             "order by s.artis limit 1"));
        // Fetches that item through the item query by its stok_kodu, as the grid's focused row
        // would be.
        const Row focused = rows(
            call(kSelect,
                QStringLiteral(" from vw_memory_stok where stok_kodu=\"%1\"")
                    .arg(m_db.adminSql(
                        QStringLiteral("select stok_kodu from tb_kart_stok where artis=") + grouped.at(0))),
                m_customer))
                                .value(0);
        QCOMPARE(focused.value(QStringLiteral("grup_id")), grouped.at(1));
        QCOMPARE(focused.value(QStringLiteral("esdeger_varmi")), QStringLiteral("E"));

        // The tab's statement: active items of the same group under m_filter, grup_id -1 excluded,
        // best points rate first.
        const QString rest = QStringLiteral("from tb_kart_memory_stok  where(aktif_pasif=\"A\") and ")
            + m_filter
            + QStringLiteral(" and (grup_id<>-1) and (grup_id=%1) order by puan_orani desc limit 1500")
                  .arg(focused.value(QStringLiteral("grup_id")));
        const QList<Row> list = rows(call(kSelectDistinct, rest, m_customer));
        QVERIFY(list.size() >= 2);
        double previous = 1e9;
        for (const Row& r : list) {
            QCOMPARE(r.value(QStringLiteral("grup_id")), focused.value(QStringLiteral("grup_id")));
            QVERIFY(r.value(QStringLiteral("puan_orani")).toDouble() <= previous);
            previous = r.value(QStringLiteral("puan_orani")).toDouble();
        }
        // Besides sharing the group and descending in puan_orani, the rows must be exactly the
        // group's visible items.
        QCOMPARE(keys(list),
            adminKeys(QStringLiteral("select s.artis from tb_kart_stok s where s.grup_id=") + grouped.at(1)
                + QStringLiteral(" and ") + visible()));

        // Without a group the item lists itself.
        const QString single
            = m_db.adminSql(QStringLiteral("select s.artis from tb_kart_stok s where s.grup_id=0 and ")
                + visible() + QStringLiteral(" order by s.artis limit 1"));
        // For an item with grup_id 0, the statement is narrowed to its own artis instead and must
        // give that single row, flagged H.
        const QList<Row> alone = rows(call(kSelectDistinct,
            QStringLiteral("from tb_kart_memory_stok  where(aktif_pasif=\"A\") and ") + m_filter
                + QStringLiteral(" and (artis=%1) order by puan_orani desc limit 1500").arg(single),
            m_customer));
        QCOMPARE(alone.size(), 1);
        QCOMPARE(alone.first().value(QStringLiteral("grup_id")), QStringLiteral("0"));
        QCOMPARE(alone.first().value(QStringLiteral("esdeger_varmi")), QStringLiteral("H"));
    }

    void detailFlagsFollowTheTables()
    {
        const QList<Row> list
            = rows(call(kSelect, QStringLiteral(" from vw_memory_stok  where (artis<=300)"), m_customer));
        // Exactly 300 rows means every artis from 1 to 300 comes through the view.
        QCOMPARE(list.size(), 300);
        const QSet<qint64> oem
            = adminKeys(QStringLiteral("select distinct stok_artis from tb_kart_stok_oem"));
        const QSet<qint64> old
            = adminKeys(QStringLiteral("select distinct stok_artis from tb_kart_stok_eski_numara"));
        const QSet<qint64> vehicle
            = adminKeys(QStringLiteral("select distinct stok_artis from tb_kart_stok_arac"));
        const QSet<qint64> criteria
            = adminKeys(QStringLiteral("select distinct stok_artis from tb_kart_stok_ozellik"));
        // An item counts as having a picture when it appears in either picture table.
        const QSet<qint64> picture = adminKeys(QStringLiteral(
            "select stok_artis from tb_kart_stok_resim_1 union select stok_artis from tb_kart_stok_resim_2"));
        const auto flag = [](bool b) { return b ? QStringLiteral("E") : QStringLiteral("H"); };
        for (const Row& r : list) {
            const qint64 a = r.value(QStringLiteral("artis")).toLongLong();
            QCOMPARE(r.value(QStringLiteral("oem_kod_varmi")), flag(oem.contains(a)));
            QCOMPARE(r.value(QStringLiteral("eski_numara_varmi")), flag(old.contains(a)));
            QCOMPARE(r.value(QStringLiteral("arac_varmi")), flag(vehicle.contains(a)));
            QCOMPARE(r.value(QStringLiteral("stok_ozellik_varmi")), flag(criteria.contains(a)));
            QCOMPARE(r.value(QStringLiteral("resim_varmi")), flag(picture.contains(a)));
            // resim_tablo_adi holds a name exactly when the item has a picture.
            QCOMPARE(r.value(QStringLiteral("resim_tablo_adi")).isEmpty(), !picture.contains(a));
        }
    }

    // Every priced column against the rules, for customers of every group and several
    // quantities, over items of every currency, VAT rate, campaign and discount case.
    void pricing_data()
    {
        // Each row is a customer code and a quantity text. 2.5 tests a fractional quantity, PLS01
        // a code without discounts by group or special code, and 0 that every amount scaled by the
        // quantity comes out 0.
        QTest::addColumn<QString>("cariKodu");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("group A, special code, own discounts, 1") << "120.01.001"
                                                                 << "1";
        QTest::newRow("group A, special code, own discounts, 3") << "120.01.001"
                                                                 << "3";
        QTest::newRow("group B, special code, 2.5") << "120.01.002"
                                                    << "2.5";
        QTest::newRow("group C, special code, 7") << "120.01.003"
                                                  << "7";
        QTest::newRow("group A, own discount on one supplier, 12") << "120.01.004"
                                                                   << "12";
        QTest::newRow("no group, 1") << "PLS01"
                                     << "1";
        QTest::newRow("quantity 0") << "120.01.001"
                                    << "0";
    }

    void pricing()
    {
        QFETCH(QString, cariKodu);
        QFETCH(QString, quantity);
        const Customer c = customer(cariKodu);
        // Each condition picks the lowest-artis item of tb_kart_stok satisfying it. They cover the
        // three currency ids, campaigns in two of them, several suppliers, VAT 10, two groups, and
        // the item added in initTestCase.
        const QStringList conditions = {
            "fiyat1_para_id=1",
            "fiyat1_para_id=2",
            "fiyat1_para_id=3",
            "kampanya='A' and fiyat1_para_id=3",
            "kampanya='A' and fiyat1_para_id=2",
            "tedarikci='BOSCH'",
            "tedarikci='VALEO'",
            "tedarikci='ŞAHİN OTO'",
            "tedarikci='TRW'",
            "kdv=10",
            "grubu='MOTOR'",
            "grubu='FREN SİSTEMİ'",
            "stok_kodu='TEST-ORNEK-1'",
        };
        // the discount tables, read as they are
        const auto table = [&](const QString& sql) {
            // Each admin line becomes an entry keyed by its first two columns, the code and the
            // group or supplier, with the rate text as value.
            QMap<QPair<QString, QString>, QString> out;
            for (const QString& l : m_db.adminSql(sql).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                out.insert({ l.section(QLatin1Char('\t'), 0, 0), l.section(QLatin1Char('\t'), 1, 1) },
                    l.section(QLatin1Char('\t'), 2, 2));
            return out;
        };
        const auto groupRates = table(
            QStringLiteral("select musteri_grup_kodu, grubu, iskonto from tb_kart_musteri_grup_iskonto"));
        const auto specialRates
            = table(QStringLiteral("select ozel_kod, tedarikci, iskonto from tb_kart_ozel_kod_iskonto"));
        const auto customerRates
            = table(QStringLiteral("select cari_kodu, tedarikci, iskonto from tb_kart_cari_iskonto"));
        // Returns a rate in hundredths of a percent. It tries the exact pair first, then the
        // code's row with an empty second column as its default, else 0. An empty customer value
        // gives 0 at once. Example: 25.00 gives 2500.
        const auto rate = [](const QMap<QPair<QString, QString>, QString>& t, const QString& code,
                              const QString& key) -> qint64 {
            if (code.isEmpty())
                return 0;
            if (t.contains({ code, key }))
                return scaled(t.value({ code, key }), 2);
            return t.contains({ code, QString() }) ? scaled(t.value({ code, QString() }), 2) : 0;
        };
        // Quantity in millionths: 2.5 gives 2500000, and 3 gives 3000000.
        const qint64 m = scaled(quantity, 6);

        for (const QString& condition : conditions) {
            // The item's inputs come straight from the tables. A missing exchange row counts as
            // kur 1 and missing balances as 0. The code below reads the columns by position, so
            // their order must stay.
            const QStringList in = adminRow(QStringLiteral(
                "select s.stok_kodu, s.fiyat1, s.fiyat1_para_id, coalesce(k.kur, 1), s.kdv, s.grubu, "
                "s.tedarikci, s.kampanya, "
                "s.kampanya_iskontosu, k.sembol, k.para_maske, coalesce(b.bakiye, 0), coalesce(b.yoldaki, "
                "0), s.siparis_uzerine "
                "from tb_kart_stok s left join doviz_kurlari k on k.para_id=s.fiyat1_para_id "
                "left join tb_kart_stok_bakiye b on b.stok_artis=s.artis where s.%1 order by s.artis limit 1")
                                                .arg(condition));
            // Fourteen columns also rule out an empty answer, which would split into one empty
            // element.
            QVERIFY2(in.size() == 14, qPrintable(condition));
            const QString code = in.at(0);
            // f and k are in ten-thousandths, v and the rates in hundredths, so 10000 stands for
            // 100 percent in the factors below.
            const qint64 f = scaled(in.at(1), 4);
            const qint64 k = scaled(in.at(3), 4);
            const qint64 v = scaled(in.at(4), 2);
            const qint64 i1 = rate(groupRates, c.group, in.at(5));
            const qint64 i2 = rate(specialRates, c.special, in.at(6));
            const qint64 i3 = rate(customerRates, c.code, in.at(6));
            // The campaign rate counts only while kampanya is A; a stored rate on an item without
            // a campaign is ignored.
            const qint64 kmp = in.at(7) == QLatin1String("A") ? scaled(in.at(8), 2) : 0;

            // The four discounts apply in turn, each rounded to ten-thousandths of the item's
            // currency. With f 400000 and rates 2500, 500, 400 and 0, the chain gives 300000,
            // 285000, 273600 and 273600.
            const qint64 d1 = roundDiv(f * (10000 - i1), 10000);
            const qint64 d2 = roundDiv(d1 * (10000 - i2), 10000);
            const qint64 d3 = roundDiv(d2 * (10000 - i3), 10000);
            const qint64 d4 = roundDiv(d3 * (10000 - kmp), 10000);
            // f times k has eight decimals; dividing by 1000000 leaves lira in hundredths. The
            // worked example's fiyat_tl of 1486.00 from f 400000 needs k 371500, a kur of 37.15.
            const qint64 fiyatTl = roundDiv(f * k, 1000000);
            const qint64 fiyatTlKdv = roundDiv(fiyatTl * (10000 + v), 10000);
            // The discounted unit price in lira hundredths: 273600 times 371500 over 1000000 is
            // 101642.4, rounded to 101642, or 1016.42.
            const qint64 birimNet = roundDiv(d4 * k, 1000000);
            const qint64 birimNetKdv = roundDiv(birimNet * (10000 + v), 10000);
            // Line amounts scale the unit prices by the quantity in millionths and are rounded
            // once. For quantity 3, 101642 gives a net of 304926; VAT at 20 percent gives 60985.2,
            // rounded to 60985.
            const qint64 brut = roundDiv(fiyatTl * m, 1000000);
            const qint64 net = roundDiv(birimNet * m, 1000000);
            const qint64 vat = roundDiv(net * v, 10000);
            // The campaign price stays in the item's own currency. f times the remaining share
            // over 1000000 gives hundredths, so the display check multiplies it by 100 to get
            // ten-thousandths again.
            const qint64 campaignPrice = kmp > 0 ? roundDiv(f * (10000 - kmp), 1000000) : 0;

            // the basket line's statement
            const QList<Row> list = rows(call(kSelectDistinct,
                QStringLiteral(" from vw_memory_stok where stok_kodu=%1").arg(lit(code)), c, quantity));
            // Exactly one row for the code, priced for the row's customer and quantity.
            QCOMPARE(list.size(), 1);
            const Row& r = list.first();
            const QString what = code + QLatin1Char(' ') + condition;
            // Numbers are compared after scaling, so the server's count of decimals does not
            // matter. A non-zero digit beyond the scale makes scaled end the run.
            QVERIFY2(scaled(r.value(QStringLiteral("fiyat1")), 4) == f, qPrintable(what));
            QCOMPARE(r.value(QStringLiteral("fiyat1_para_id")), in.at(2));
            QCOMPARE(r.value(QStringLiteral("fiyat1_para_maske")), in.at(10));
            QCOMPARE(scaled(r.value(QStringLiteral("kur")), 4), k);
            QCOMPARE(scaled(r.value(QStringLiteral("kdv")), 2), v);
            QCOMPARE(scaled(r.value(QStringLiteral("musteri_iskontosu1")), 2), i1);
            QCOMPARE(scaled(r.value(QStringLiteral("musteri_iskontosu2")), 2), i2);
            QCOMPARE(scaled(r.value(QStringLiteral("musteri_iskontosu3")), 2), i3);
            // No discount table feeds musteri_iskontosu4 here, so it must be 0 for every case.
            QCOMPARE(scaled(r.value(QStringLiteral("musteri_iskontosu4")), 2), 0);
            QCOMPARE(scaled(r.value(QStringLiteral("kampanya_iskontosu")), 2), kmp);
            QCOMPARE(scaled(r.value(QStringLiteral("d_net_doviz_fiyati1")), 4), d1);
            QCOMPARE(scaled(r.value(QStringLiteral("d_net_doviz_fiyati2")), 4), d2);
            QCOMPARE(scaled(r.value(QStringLiteral("d_net_doviz_fiyati3")), 4), d3);
            QCOMPARE(scaled(r.value(QStringLiteral("d_net_doviz_fiyati4")), 4), d4);
            QCOMPARE(scaled(r.value(QStringLiteral("fiyat_tl")), 2), fiyatTl);
            QCOMPARE(scaled(r.value(QStringLiteral("fiyat_tl_kdv")), 2), fiyatTlKdv);
            QCOMPARE(scaled(r.value(QStringLiteral("grid_net_fiyat_kdvli")), 2), birimNetKdv);
            QCOMPARE(scaled(r.value(QStringLiteral("brut_tutar")), 2), brut);
            QCOMPARE(scaled(r.value(QStringLiteral("grid_tl_fiyati")), 2), net);
            QCOMPARE(scaled(r.value(QStringLiteral("kdv_tutar")), 2), vat);
            QCOMPARE(scaled(r.value(QStringLiteral("grid_tl_fiyati_kdvli")), 2), net + vat);
            QCOMPARE(scaled(r.value(QStringLiteral("kampanya_fiyati")), 2), campaignPrice);
            // Without a campaign, the campaign currency id reads 0 and the campaign display text
            // is empty.
            QCOMPARE(r.value(QStringLiteral("kampanya_doviz_id")), kmp > 0 ? in.at(2) : QStringLiteral("0"));
            QCOMPARE(r.value(QStringLiteral("fiyat_goruntu")), priceDisplay(f, in.at(9)));
            QCOMPARE(r.value(QStringLiteral("kampanya_goruntu")),
                kmp > 0 ? priceDisplay(campaignPrice * 100, in.at(9)) : QString());
            QCOMPARE(scaled(r.value(QStringLiteral("miktar")), 6), m);
            // A positive bakiye gives Var; otherwise a positive yoldaki gives Yolda; otherwise
            // siparis_uzerine E gives Sipariş Üzerine; otherwise the state is Yok.
            const QString state = scaled(in.at(11), 4) > 0 ? QStringLiteral("Var")
                : scaled(in.at(12), 4) > 0                 ? QStringLiteral("Yolda")
                : in.at(13) == QLatin1String("E")          ? QStringLiteral("Sipariş Üzerine")
                                                           : QStringLiteral("Yok");
            QCOMPARE(r.value(QStringLiteral("durum")), state);
            QCOMPARE(scaled(r.value(QStringLiteral("stok_bakiye")), 4), scaled(in.at(11), 4));
        }
    }

    // The display texts fit the basket's field of 10 characters: the widest list and campaign
    // prices of the demo data in each currency, and the edges of the rule.
    void displayTextsFitTheirField_data()
    {
        // amount is the server function's input as a decimal text with four places. Each row pins
        // one branch of priceDisplay.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lira, two decimals") << "1247.0800"
                                            << "TL"
                                            << "1.247,08 ₺";
        // 9999.9949 rounds down to 999999 cents. 9.999,99 € is exactly 10 characters, so the
        // decimals stay.
        QTest::newRow("euro, last with decimals") << "9999.9949"
                                                  << "€"
                                                  << "9.999,99 €";
        // 9999.9950 rounds up to 1000000 cents. 10.000,00 € would be 11 characters, so whole units
        // are shown.
        QTest::newRow("euro, rounds up to 10.000") << "9999.9950"
                                                   << "€"
                                                   << "10.000 €";
        QTest::newRow("euro, whole units") << "10105.7600"
                                           << "€"
                                           << "10.106 €";
        QTest::newRow("dollar, whole units") << "123456.4900"
                                             << "$"
                                             << "123.456 $";
        // 1.234.567,00 ₺ is too wide, and 1.234.567 ₺ would still be 11 characters, so the blank
        // goes.
        QTest::newRow("lira, millions without the blank") << "1234567.0000"
                                                          << "TL"
                                                          << "1.234.567₺";
        QTest::newRow("zero") << "0.0000"
                              << "TL"
                              << "0,00 ₺";
    }
    void displayTextsFitTheirField()
    {
        QFETCH(QString, amount);
        QFETCH(QString, symbol);
        QFETCH(QString, shown);
        // The server's fn_fiyat_goruntu and the test's priceDisplay must both give the expected
        // text, so they agree on each edge.
        QCOMPARE(
            m_db.adminSql(QStringLiteral("select fn_fiyat_goruntu(%1, %2)").arg(amount, lit(symbol))), shown);
        QCOMPARE(priceDisplay(scaled(amount, 4), symbol), shown);
    }

    void widestDemoPricesFit_data()
    {
        QTest::addColumn<int>("currency");
        QTest::addColumn<bool>("campaign");
        // the demo's campaigns are on dollar and euro items
        for (int currency : { 1, 2, 3 })
            QTest::addRow("currency %d, list price", currency) << currency << false;
        for (int currency : { 2, 3 })
            QTest::addRow("currency %d, campaign price", currency) << currency << true;
    }
    void widestDemoPricesFit()
    {
        QFETCH(int, currency);
        QFETCH(bool, campaign);
        // Active items of one currency, limited to those with a positive campaign rate when the
        // campaign price is the one shown.
        const QString where
            = QStringLiteral("fiyat1_para_id=%1 and aktif_pasif='A'%2")
                  .arg(currency)
                  .arg(campaign ? QStringLiteral(" and kampanya='A' and kampanya_iskontosu>0") : QString());
        // The item with the highest fiyat1 under that condition, with ties broken by artis.
        const QString code = m_db.adminSql(QStringLiteral("select stok_kodu from tb_kart_stok where %1 "
                                                          "order by fiyat1 desc, artis limit 1")
                                               .arg(where));
        QVERIFY2(!code.isEmpty(), qPrintable(where));
        const Customer c = customer(QStringLiteral("120.01.001"));
        const Row r = rows(
            call(kSelectDistinct, QStringLiteral(" from vw_memory_stok where stok_kodu=%1").arg(lit(code)), c,
                QStringLiteral("1")))
                          .value(0);
        const QString column
            = campaign ? QStringLiteral("kampanya_goruntu") : QStringLiteral("fiyat_goruntu");
        const QString shown = r.value(column);
        // The shown text must be non-empty and at most 10 characters; the item code is printed
        // with it on failure.
        QVERIFY2(!shown.isEmpty() && shown.size() <= 10, qPrintable(code + QLatin1Char(' ') + shown));
        const QString symbol = m_db.adminSql(
            QStringLiteral("select sembol from doviz_kurlari where para_id=%1").arg(currency));
        // Both amounts reach priceDisplay in ten-thousandths; kampanya_fiyati has two decimals and
        // is multiplied by 100.
        const qint64 amount = campaign ? scaled(r.value(QStringLiteral("kampanya_fiyati")), 2) * 100
                                       : scaled(r.value(QStringLiteral("fiyat1")), 4);
        QCOMPARE(shown, priceDisplay(amount, symbol));
        qInfo("%s %s: %s", qPrintable(code), qPrintable(column), qPrintable(shown));
    }

    // The worked example of PRICING.md, figure by figure.
    void pricingWorkedExample()
    {
        // Quantity 3 for m_customer, whose rates for this VALEO item in FREN SİSTEMİ are 25.00 by
        // group, 5.00 by special code and 4.00 of its own.
        const Row r = rows(
            call(kSelectDistinct, QStringLiteral(" from vw_memory_stok where stok_kodu=\"TEST-ORNEK-1\""),
                m_customer, QStringLiteral("3")))
                          .value(0);
        QCOMPARE(r.value(QStringLiteral("musteri_iskontosu1")), QStringLiteral("25.00"));
        QCOMPARE(r.value(QStringLiteral("musteri_iskontosu2")), QStringLiteral("5.00"));
        QCOMPARE(r.value(QStringLiteral("musteri_iskontosu3")), QStringLiteral("4.00"));
        QCOMPARE(r.value(QStringLiteral("d_net_doviz_fiyati1")), QStringLiteral("30.0000"));
        QCOMPARE(r.value(QStringLiteral("d_net_doviz_fiyati2")), QStringLiteral("28.5000"));
        QCOMPARE(r.value(QStringLiteral("d_net_doviz_fiyati3")), QStringLiteral("27.3600"));
        QCOMPARE(r.value(QStringLiteral("d_net_doviz_fiyati4")), QStringLiteral("27.3600"));
        // 40 times the kur gives 1486.00; with VAT at 20 percent that is 1783.20.
        QCOMPARE(r.value(QStringLiteral("fiyat_tl")), QStringLiteral("1486.00"));
        QCOMPARE(r.value(QStringLiteral("fiyat_tl_kdv")), QStringLiteral("1783.20"));
        // grid_net_fiyat, the unit net in lira without VAT, is compared only here. 273600 times
        // the kur gives 1016.42, and with VAT 1219.70.
        QCOMPARE(r.value(QStringLiteral("grid_net_fiyat")), QStringLiteral("1016.42"));
        QCOMPARE(r.value(QStringLiteral("grid_net_fiyat_kdvli")), QStringLiteral("1219.70"));
        // Three units: the gross is 3 times 1486.00. The net is 3 times 1016.42, and its VAT of
        // 609.85 is rounded from 609.852.
        QCOMPARE(r.value(QStringLiteral("brut_tutar")), QStringLiteral("4458.00"));
        QCOMPARE(r.value(QStringLiteral("grid_tl_fiyati")), QStringLiteral("3049.26"));
        QCOMPARE(r.value(QStringLiteral("kdv_tutar")), QStringLiteral("609.85"));
        QCOMPARE(r.value(QStringLiteral("grid_tl_fiyati_kdvli")), QStringLiteral("3659.11"));
        // 40,00 € is 7 characters, well inside the field, so the decimals stay. There is no
        // campaign, so the campaign text is empty.
        QCOMPARE(r.value(QStringLiteral("fiyat_goruntu")), QStringLiteral("40,00 €"));
        QCOMPARE(r.value(QStringLiteral("kampanya_goruntu")), QString());
    }

    // A supplier with a special-code discount and an own discount of the customer gets both;
    // supplier names match whatever their letter case (Turkish letters included).
    void discountsOfOneSupplierFromBothTables_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("special");
        QTest::addColumn<QString>("own");
        QTest::newRow("special code discount added") << "insert into tb_kart_ozel_kod_iskonto(ozel_kod, "
                                                        "tedarikci, iskonto) values ('BAYI', 'VALEO', 6.00)"
                                                     << "VALEO"
                                                     << "6.00"
                                                     << "4.00";
        // The own discount is inserted in lower case while the query names ŞAHİN OTO, so the rate
        // must be found despite letter case. The expected special-code rate of 3.00 comes from
        // rows already in the tables.
        QTest::newRow("own discount added in lower case")
            << "insert into tb_kart_cari_iskonto(cari_kodu, tedarikci, iskonto) values ('120.01.001', 'şahin "
               "oto', 1.50)"
            << "ŞAHİN OTO"
            << "3.00"
            << "1.50";
    }

    void discountsOfOneSupplierFromBothTables()
    {
        QFETCH(QString, added);
        QFETCH(QString, supplier);
        QFETCH(QString, special);
        QFETCH(QString, own);
        // The row is added just before the query and deleted right after it, before any check. A
        // failing comparison therefore cannot leave it behind for later tests.
        m_db.adminSql(added);
        const QList<Row> list = rows(call(kSelect,
            QStringLiteral(" from tb_kart_memory_stok where tedarikci = %1 limit 5").arg(lit(supplier)),
            m_customer));
        m_db.adminSql(QStringLiteral(
            "delete from tb_kart_ozel_kod_iskonto where ozel_kod = 'BAYI' and tedarikci = 'VALEO';"
            "delete from tb_kart_cari_iskonto where cari_kodu = '120.01.001' and tedarikci = 'ŞAHİN OTO'"));
        // Five rows of that supplier, each carrying both the special-code and the own rate.
        QCOMPARE(list.size(), 5);
        for (const Row& r : list) {
            QCOMPARE(r.value(QStringLiteral("musteri_iskontosu2")), special);
            QCOMPARE(r.value(QStringLiteral("musteri_iskontosu3")), own);
        }
    }

    // "Kampanyalar" alone: every visible campaign item, no row limit; "Yeni Ürünler": new items.
    void campaignAndNewItems_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("flag");
        QTest::newRow("campaigns") << "(kampanya=\"A\")"
                                   << "kampanya"
                                   << "A";
        QTest::newRow("new items") << "(yeni_urun=\"E\")"
                                   << "yeni_urun"
                                   << "E";
    }

    void campaignAndNewItems()
    {
        QFETCH(QString, condition);
        QFETCH(QString, column);
        QFETCH(QString, flag);
        // No limit is used, so the whole list is compared with the visible items carrying the
        // flag.
        const QList<Row> list = rows(call(kSelect, textRoute({ condition }, false), m_customer));
        QCOMPARE(keys(list),
            adminKeys(
                QStringLiteral("select s.artis from tb_kart_stok s where s.%1='%2' and ").arg(column, flag)
                + visible()));
        QVERIFY(!list.isEmpty());
        for (const Row& r : list) {
            QCOMPARE(r.value(column), flag);
            const bool campaign = r.value(QStringLiteral("kampanya")) == QLatin1String("A");
            // In every row, the campaign display, price and rate are present exactly when kampanya
            // is A. New items without a campaign must show none of them.
            QCOMPARE(!r.value(QStringLiteral("kampanya_goruntu")).isEmpty(), campaign);
            QCOMPARE(r.value(QStringLiteral("kampanya_fiyati")).toDouble() > 0, campaign);
            QCOMPARE(r.value(QStringLiteral("kampanya_iskontosu")).toDouble() > 0, campaign);
        }
    }

    // Select lists that differ from the two accepted ones only in blanks, case, extra columns, a
    // subquery or emptiness. Each must be refused.
    void rejectsForeignSelectList_data()
    {
        QTest::addColumn<QString>("selectList");
        QTest::newRow("one blank") << "select artis";
        QTest::newRow("more columns") << "select  artis, stok_kodu";
        QTest::newRow("upper case") << "SELECT  artis";
        QTest::newRow("trailing blank") << "select distinct artis ";
        QTest::newRow("all columns") << "select *";
        QTest::newRow("subquery") << "select  (select count(*) from cari) as artis";
        QTest::newRow("empty") << "";
    }

    // Every variant is sent with a rest that is otherwise accepted, so only the select list can
    // cause the error.
    void rejectsForeignSelectList()
    {
        QFETCH(QString, selectList);
        expectError(
            call(argument(selectList),
                QStringLiteral(" from vw_memory_stok  where (aktif_pasif=\"A\") limit 10"), m_customer),
            QStringLiteral("seçim listesi geçersiz"));
    }

    void rejectsStatementSeparator_data()
    {
        QTest::addColumn<QString>("rest");
        QTest::newRow("second statement")
            << " from vw_memory_stok  where (aktif_pasif=\"A\") limit 10; delete from cari";
        QTest::newRow("trailing separator") << " from vw_memory_stok  where (aktif_pasif=\"A\");";
        QTest::newRow("after a literal")
            << " from vw_memory_stok  where (urun_adi<>\"A;B\"); delete from cari";
        // Inside the call's single-quoted argument, the doubled backslash reaches the procedure as
        // one. It sees "A\"", a literal whose inner quote is escaped, and must still find the
        // separator after it.
        QTest::newRow("after an escaped quote")
            << " from vw_memory_stok  where (urun_adi<>\"A\\\\\"\"); delete from cari";
        // A separator inside a comment is refused as well.
        QTest::newRow("in a comment") << " from vw_memory_stok  where (aktif_pasif=\"A\") /* ; */";
    }

    void rejectsStatementSeparator()
    {
        QFETCH(QString, rest);
        // Counting cari before and after shows that the appended delete never ran, whatever error
        // text came back.
        const QString before = m_db.adminSql(QStringLiteral("select count(*) from cari"));
        expectError(call(kSelect, rest, m_customer), QStringLiteral("birden fazla komut"));
        QCOMPARE(m_db.adminSql(QStringLiteral("select count(*) from cari")), before);
    }

    void acceptsSeparatorInsideLiterals_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::newRow("double-quoted") << lit(QStringLiteral("A;B"));
        // Inside the call's argument, \' arrives as an apostrophe, so the procedure sees a
        // single-quoted literal holding A;B.
        QTest::newRow("single-quoted") << QStringLiteral("\\'A;B\\'");
        QTest::newRow("with an escaped quote") << lit(QStringLiteral("A\";B"));
        // A doubled quote inside a double-quoted literal, with the semicolon after it still inside
        // the value.
        QTest::newRow("with a doubled quote") << QStringLiteral("\"A\"\";B\"");
    }

    void acceptsSeparatorInsideLiterals()
    {
        QFETCH(QString, literal);
        const QList<Row> list = rows(call(kSelect,
            QStringLiteral(" from vw_memory_stok  where (urun_adi<>%1) and (artis<=5)").arg(literal),
            m_customer));
        // All five of the first items come back, so the semicolon was read as part of the value
        // and the statement ran whole.
        QCOMPARE(list.size(), 5);
    }

    void rejectsBadQuantity_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("decimal comma") << "1,5";
        QTest::newRow("expression") << "1+1";
    }

    // The quantity reaches the procedure as written. Letters, an empty text, a decimal comma and
    // an expression must all be refused with the same message.
    void rejectsBadQuantity()
    {
        QFETCH(QString, quantity);
        expectError(
            call(kSelect, QStringLiteral(" from vw_memory_stok  where (artis<=5)"), m_customer, quantity),
            QStringLiteral("miktarı geçersiz"));
    }

    void acceptsQuantityInExponentForm()
    {
        const Row r = rows(call(kSelect, QStringLiteral(" from vw_memory_stok  where (artis=1)"), m_customer,
                               QStringLiteral("2.5E1")))
                          .value(0);
        // 2.5E1 is read as 25 and given back with six decimals.
        QCOMPARE(r.value(QStringLiteral("miktar")), QStringLiteral("25.000000"));
    }

    // The item query runs with a reader's rights only: no server files, no other databases.
    void itemQueryRunsWithoutAdministratorRights()
    {
        // load_file needs file rights and yields NULL without them. The second condition is then
        // never true, and exactly artis 1 to 3 come back.
        const QList<Row> list = rows(call(kSelect,
            QStringLiteral(" from vw_memory_stok  where (artis<=3) or (artis=length(load_file(%1)))")
                .arg(lit(QStringLiteral("/etc/passwd"))),
            m_customer));
        QCOMPARE(keys(list), QSet<qint64>({ 1, 2, 3 }));
        // Reading a system table must be denied outright, not merely come back empty.
        expectError(
            call(kSelect, QStringLiteral(" from vw_memory_stok  where artis in (select 1 from mysql.user)"),
                m_customer),
            QStringLiteral("denied"));
    }

    // Suggestions: names of active items whose words start with the typed words; the group
    // when all matching items of the name share one, else -1. Choosing one runs the
    // suggestion search of the group or of the exact name.
    void suggestions()
    {
        // The blank before each word in the patterns asks for a blank before it in tex_text, so
        // FREN and BA must begin words.
        const QString conditions
            = QStringLiteral("(tex_text like \"% FREN%\") and (tex_text like \"% BA%\")");
        // pr_hzl takes the conditions as its only single-quoted argument; the procedure returns at
        // most 25 distinct names.
        const QList<Row> list = rows(QStringLiteral("call pr_hzl('") + conditions + QStringLiteral("')"));
        QVERIFY(!list.isEmpty());
        QVERIFY(list.size() <= 25);
        bool sawGroup = false;
        bool sawNoGroup = false;
        QSet<QString> names;
        for (const Row& r : list) {
            const QString name = r.value(QStringLiteral("urun_adi"));
            QVERIFY(!names.contains(name));
            names.insert(name);
            const QStringList nameWords = folded(name).split(QLatin1Char(' '));
            QVERIFY(nameWords.contains(QStringLiteral("FREN")));
            QVERIFY(std::any_of(nameWords.cbegin(), nameWords.cend(),
                [](const QString& w) { return w.startsWith(QLatin1String("BA")); }));
            // The groups of active items with exactly this name, an ungrouped item counting as
            // minus its artis. One positive value gives that group; several values or one
            // ungrouped item give -1.
            const QStringList groups
                = m_db.adminSql(QStringLiteral("select distinct if(grup_id>0, grup_id, -artis) from "
                                               "tb_kart_stok where aktif_pasif='A' and urun_adi=%1")
                                    .arg(sql_quote(name)))
                      .split(QLatin1Char('\n'));
            const qint64 expected
                = groups.size() == 1 && groups.first().toLongLong() > 0 ? groups.first().toLongLong() : -1;
            QCOMPARE(r.value(QStringLiteral("grup_id")).toLongLong(), expected);

            // the search a choice runs
            const qint64 group = r.value(QStringLiteral("grup_id")).toLongLong();
            // A choice with a group searches by grup_id, one without by the exact name, and every
            // row found must match it.
            const QString condition = group < 0 ? QStringLiteral("urun_adi=%1").arg(lit(name))
                                                : QStringLiteral("grup_id=%1").arg(group);
            const QList<Row> found = rows(call(kSelect,
                QStringLiteral(" from vw_memory_stok where %1 limit 1500").arg(condition), m_customer));
            QVERIFY(!found.isEmpty());
            for (const Row& f : found) {
                if (group < 0)
                    QCOMPARE(f.value(QStringLiteral("urun_adi")), name);
                else
                    QCOMPARE(f.value(QStringLiteral("grup_id")).toLongLong(), group);
            }
            (group < 0 ? sawNoGroup : sawGroup) = true;
        }
        // Both kinds must occur for these words; otherwise one branch of the choice would go
        // untested.
        QVERIFY(sawGroup);
        QVERIFY(sawNoGroup);
        // The suggestion procedure refuses a second statement the same way the item query does.
        // Unmatched words and € find nothing.
        expectError(QStringLiteral("call pr_hzl('(tex_text like \"% FREN%\"); delete from cari')"),
            QStringLiteral("birden fazla komut"));
        QVERIFY(
            rows(QStringLiteral("call pr_hzl('(tex_text like \"% XYZQW%\") and (tex_text like \"% %\")')"))
                .isEmpty());
        QVERIFY(rows(QStringLiteral("call pr_hzl('(tex_text like \"% FREN€%\")')")).isEmpty());
    }

    // The suggestions answered from the word look-ups, from the items of the name and
    // supplier pairs (all of them, or only those that can change the first 25 names), or by
    // reading every item (the look-ups' limits set so that each way is taken) are the
    // suggestions a reading of every item gives, in the same order.
    void suggestions_match_a_full_reading_data()
    {
        QTest::addColumn<QString>("text");
        // a stock code's start with its hyphen; an OEM number's inner word; an old number with
        // its dot and without it
        const QString code
            = adminRow(QStringLiteral("select left(stok_kodu, 6) from tb_kart_stok where stok_kodu like "
                                      "'%-%' and aktif_pasif='A' order by artis limit 1"))
                  .value(0);
        // The second blank-separated word of the first OEM number that has a blank.
        const QString oemWord
            = adminRow(QStringLiteral("select substring_index(substring_index(oem_no, ' ', 2), ' ', -1) from "
                                      "tb_kart_stok_oem where oem_no like '% %' "
                                      "order by artis limit 1"))
                  .value(0);
        // The first seven upper-cased characters of an old number containing a dot; the texts
        // include it with and without its symbols.
        const QString oldNumber
            = adminRow(QStringLiteral("select left(upper(eski_numara), 7) from tb_kart_stok_eski_numara "
                                      "where eski_numara like '%.%' order by artis limit 1"))
                  .value(0);
        QVERIFY(!code.isEmpty() && !oemWord.isEmpty() && !oldNumber.isEmpty());
        const QString brand = folded(m_sampleBrand);
        // Partial and whole words, single characters, lower case, the sample brand at both ends,
        // codes and numbers, the LIKE wildcards _ and %, Turkish letters, and a text that finds
        // nothing.
        const QStringList texts = {
            QStringLiteral("FREN BA"),
            QStringLiteral("FREN B"),
            QStringLiteral("FRE"),
            QStringLiteral("ON F"),
            QStringLiteral("TERMOSTAT"),
            QStringLiteral("A"),
            QStringLiteral("1"),
            QStringLiteral("fren ba"),
            QStringLiteral("FREN ") + brand.left(3),
            brand + QStringLiteral(" BALATA"),
            code,
            code + QStringLiteral(" FREN"),
            oemWord,
            QStringLiteral("FREN ") + oemWord.left(2),
            oldNumber,
            stripped(oldNumber),
            QStringLiteral("C3 1.2"),
            QStringLiteral("VALEO ORNEK"),
            QStringLiteral("FREN_BA"),
            QStringLiteral("FREN%"),
            QStringLiteral("ÖN FREN"),
            QStringLiteral("ZZZZ"),
        };
        for (const QString& t : texts)
            QTest::newRow(qPrintable(t)) << t;
    }

    void suggestions_match_a_full_reading()
    {
        QFETCH(QString, text);
        // quick_suggestion_statement is the client's builder. Its call pr_hzl('...') text is cut
        // back to the bare conditions here.
        const QString statement = quick_suggestion_statement(text);
        // the conditions as the procedure gets them: the argument's own escapes undone
        QString conditions = statement.mid(QStringLiteral("call pr_hzl('").size());
        // chop(2) removes the closing apostrophe and parenthesis.
        conditions.chop(2);
        // Escaped apostrophes are undone before doubled backslashes, giving the text the procedure
        // receives and the admin reading below runs.
        conditions.replace(QLatin1String("\\'"), QLatin1String("'"));
        conditions.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        // The reference: the memory table read in full, one row per name with its single positive
        // group or -1. The rows are ordered by best puan_orani and then name, at most 25, and
        // trimmed to match the joined output.
        const QString expected
            = m_db.adminSql(QStringLiteral(
                                "select m.urun_adi, if(count(distinct m.grup_id) = 1 and min(m.grup_id) > 0, "
                                "min(m.grup_id), -1) "
                                "from tb_kart_memory_stok m where (m.aktif_pasif = 'A') and (%1) "
                                "group by m.urun_adi order by max(m.puan_orani) desc, m.urun_adi limit 25")
                                .arg(conditions))
                  .trimmed();
        struct Limits
        {
            const char* way;
            int candidates;
            int reading;
        };
        // Each pair of limits steers the procedure down one way of answering, named by l.way. Each
        // time, the output must match the reference in content and order.
        for (const Limits& l : { Limits { "look-ups", 20000, 200000 }, Limits { "some pairs", 40, 1000000 },
                 Limits { "bounded pairs", 0, 1000000 }, Limits { "reading", 0, 0 } }) {
            // The limits live in tb_kart_katalog_ayar, so they apply to the whole database until
            // restored.
            m_db.adminSql(QStringLiteral(
                "update tb_kart_katalog_ayar set oneri_aday_siniri = %1, oneri_okuma_siniri = %2")
                              .arg(l.candidates)
                              .arg(l.reading));
            QStringList got;
            for (const Row& r : rows(statement))
                got << r.value(QStringLiteral("urun_adi")) + QLatin1Char('\t')
                        + r.value(QStringLiteral("grup_id"));
            QVERIFY2(got.join(QLatin1Char('\n')) == expected,
                qPrintable(QStringLiteral("%1 (%2):\n%3\n--- expected:\n%4")
                               .arg(text, QLatin1String(l.way), got.join(QLatin1Char('\n')), expected)));
        }
        // Puts back the values of the first pass.
        m_db.adminSql(QStringLiteral(
            "update tb_kart_katalog_ayar set oneri_aday_siniri = 20000, oneri_okuma_siniri = 200000"));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("format");
        // The stored uzantisi value, and the format name QImage decodes the bytes with.
        QTest::newRow("JPEG") << "jpg" << QByteArray("JPG");
        QTest::newRow("bitmap") << "bmp" << QByteArray("BMP");
    }

    void pictures()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, format);
        // The first memory-table item with a picture of that kind in either picture table, with
        // its resim_tablo_adi and stok_kodu.
        const QStringList item = adminRow(
            QStringLiteral("select m.artis, m.resim_tablo_adi, m.stok_kodu from tb_kart_memory_stok m join "
                           "(select stok_artis, uzantisi from tb_kart_stok_resim_1 union all select "
                           "stok_artis, uzantisi from tb_kart_stok_resim_2) r "
                           "on r.stok_artis=m.artis where r.uzantisi='%1' order by m.artis limit 1")
                .arg(kind));
        QCOMPARE(item.size(), 3);
        // The item query for that code must flag the picture and name the same table.
        const Row priced = rows(
            call(kSelectDistinct,
                QStringLiteral(" from vw_memory_stok where stok_kodu=%1").arg(lit(item.at(2))), m_customer))
                               .value(0);
        QCOMPARE(priced.value(QStringLiteral("resim_varmi")), QStringLiteral("E"));
        QCOMPARE(priced.value(QStringLiteral("resim_tablo_adi")), item.at(1));

        Query q(m_connection);
        // pr_resim_ac takes the trimmed table name and the artis, and must give one row with the
        // extension and the picture bytes.
        q.setSql(QStringLiteral("call pr_resim_ac(\"%1\",%2)")
                     .arg(priced.value(QStringLiteral("resim_tablo_adi")).trimmed(), item.at(0)));
        q.open();
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.text(QStringLiteral("uzantisi")), kind);
        QImage image;
        // The stored bytes must decode in the given format as an 8 by 8 image.
        QVERIFY(image.loadFromData(q.blob(QStringLiteral("resim")), format.constData()));
        QCOMPARE(image.size(), QSize(8, 8));
    }

    // Each case must give an empty result: a table that is not a picture table, a name carrying
    // backticks and an always-true condition, and an artis with no picture.
    void noPicture_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("not a picture table") << "cari"
                                             << "1";
        QTest::newRow("name with a quote") << "tb_kart_stok_resim_1` where 1=1 or `x"
                                           << "1";
        QTest::newRow("item without a picture") << "tb_kart_stok_resim_1"
                                                << "-5";
    }

    void noPicture()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        Query q(m_connection);
        // The table name goes in quoted through sql_quote, and the key as a bare number.
        q.setSql(QStringLiteral("call pr_resim_ac(%1,%2)").arg(sql_quote(table), key));
        q.open();
        QCOMPARE(q.rowCount(), 0);
    }

    // An item with an activated customer note shows the notes tab after the search tables
    // are rebuilt.
    void productNoteFlag()
    {
        // Confirms that the aktif column exists, since the insert below names it.
        QCOMPARE(m_db.adminSql(QStringLiteral(
                     "select count(*) from information_schema.columns where table_schema=database() "
                     "and table_name='tb_kart_stok_bilgi_paylasimi' and column_name='aktif'")),
            QStringLiteral("1"));
        // The stok_kodu of artis 7 and 8, one per line, in artis order.
        const QStringList codes
            = m_db.adminSql(QStringLiteral(
                                "select stok_kodu from tb_kart_stok where artis in (7, 8) order by artis"))
                  .split(QLatin1Char('\n'));
        // One note active (E) and one not (H), then a rebuild so the search tables reflect them.
        m_db.adminSql(QStringLiteral(
            "insert into tb_kart_stok_bilgi_paylasimi(stok_kodu, aktif) values ('%1', 'E'), ('%2', 'H');"
            "call pr_kart_memory_stok_yenile();")
                          .arg(codes.at(0), codes.at(1)));
        const QList<Row> list = rows(
            call(kSelect, QStringLiteral(" from vw_memory_stok  where (artis in (7, 8))"), m_customer));
        // The notes are deleted and the tables rebuilt before any check, so later tests find them
        // as they were even if a check fails.
        m_db.adminSql(
            QStringLiteral("delete from tb_kart_stok_bilgi_paylasimi where stok_kodu in ('%1', '%2');"
                           "call pr_kart_memory_stok_yenile();")
                .arg(codes.at(0), codes.at(1)));
        // The checks take the first row as artis 7, whose note is active, and the second as artis
        // 8.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).value(QStringLiteral("stok_bilgi_paylasimi_varmi")), QStringLiteral("E"));
        QCOMPARE(list.at(1).value(QStringLiteral("stok_bilgi_paylasimi_varmi")), QStringLiteral("H"));
    }

    // The rebuild fills the search tables without their secondary indexes; when it fails
    // half-way the indexes are back, and a rebuild that succeeds keeps them as they were.
    void rebuildKeepsTheIndexes()
    {
        // Lists every index column of the two memory tables as table.index:column in a fixed
        // order, so two readings compare as plain text.
        const QString indexes = QStringLiteral(
            "select group_concat(concat(table_name, '.', index_name, ':', column_name) order by table_name, "
            "index_name, "
            "seq_in_index) from information_schema.statistics where table_schema = database() "
            "and table_name in ('tb_kart_memory_stok', 'tb_kart_memory_stok_araclar')");
        const QString before = m_db.adminSql(indexes);
        // Two known secondary indexes must exist before the rebuild.
        QVERIFY(before.contains(QLatin1String("tb_kart_memory_stok_araclar.ix_memory_araclar_marka:marka")));
        QVERIFY(before.contains(QLatin1String("tb_kart_memory_stok.ix_memory_kampanya:kampanya")));

        // a registered picture table that does not exist makes the rebuild fail after the
        // items are filled and before the fitments are
        m_db.adminSql(QStringLiteral(
            "insert into tb_kart_resim_tablolari(tablo_adi) values ('tb_kart_stok_resim_yok')"));
        // The failing rebuild runs as a separate mariadb client process against the test server's
        // port and database; its error text is read from standard error.
        QProcess rebuild;
        rebuild.start(QStringLiteral("mariadb"),
            { QStringLiteral("--no-defaults"), QStringLiteral("-h127.0.0.1"),
                QStringLiteral("-P") + QString::number(m_db.port()), QStringLiteral("-uroot"),
                m_db.dataName(), QStringLiteral("-e"), QStringLiteral("call pr_kart_memory_stok_yenile()") });
        // Waits at most 120000 milliseconds for the process to end.
        rebuild.waitForFinished(120000);
        const QString error = QString::fromUtf8(rebuild.readAllStandardError());
        // The index list as the failed rebuild left it.
        const QString afterFailure = m_db.adminSql(indexes);
        // The bad registration is removed and a successful rebuild is run before any check, so
        // later tests see complete tables.
        m_db.adminSql(
            QStringLiteral("delete from tb_kart_resim_tablolari where tablo_adi = 'tb_kart_stok_resim_yok';"
                           "call pr_kart_memory_stok_yenile()"));
        QVERIFY2(error.contains(QLatin1String("tb_kart_stok_resim_yok")), qPrintable(error));
        // After the failure and after the successful rebuild, the index list must equal the one
        // before. The memory table must again have one row per tb_kart_stok row.
        QCOMPARE(afterFailure, before);
        QCOMPARE(m_db.adminSql(indexes), before);
        QCOMPARE(m_db.adminSql(QStringLiteral("select count(*) from tb_kart_memory_stok")),
            m_db.adminSql(QStringLiteral("select count(*) from tb_kart_stok")));
    }

    void searchLog()
    {
        Query q(m_connection);
        // Parameters are bound by name, and the call runs through execSql rather than open.
        q.setSql(QStringLiteral("call pr_arama_sonucu(:d_arama,:d_sayi,:d_paket_cari_id,:d_pls)"));
        q.setParam(QStringLiteral("d_arama"), QStringLiteral("ABC - FREN ON"));
        q.setParam(QStringLiteral("d_sayi"), 12);
        q.setParam(QStringLiteral("d_paket_cari_id"), 1001);
        q.setParam(QStringLiteral("d_pls"), QStringLiteral("H"));
        q.execSql();
        // The newest log row must hold the search text, 12, 1001 and H as given. The ip_adres <>
        // '' test reads 1 when an address was recorded.
        const QStringList row
            = adminRow(QStringLiteral("select arama, sonuc_sayisi, paket_cari_id, plasiyermi, ip_adres <> '' "
                                      "from tb_kart_arama_gecmisi order by artis desc limit 1"));
        QCOMPARE(row,
            QStringList({ QStringLiteral("ABC - FREN ON"), QStringLiteral("12"), QStringLiteral("1001"),
                QStringLiteral("H"), QStringLiteral("1") }));
    }
};

// QTEST_MAIN supplies main. QtTest runs initTestCase first, then the private slots in declaration
// order, each _data slot filling the rows of its test.
QTEST_MAIN(TestCatalogueServer)
#include "test_catalogue_server.moc"
