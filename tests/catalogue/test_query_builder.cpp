// The catalogue's statement builders: the call of every search route for each kind of login.
//
// Over 600 lines because it is the case table of one unit, the catalogue's statement builder, route
// by route.

#include "catalogue/catalogue_criteria.h"
#include "catalogue/catalogue_query_builder.h"
#include "catalogue/catalogue_route_groups.h"
#include "catalogue/picker_statements.h"
#include "catalogue/quick_suggestion_rules.h"
#include "data/text_utils.h"
#include "session/session_state.h"

#include <QFile>
#include <QTest>
#include <optional>

// Registers the value types the data-driven tests carry, because QTest::addColumn and QFETCH can
// only move types that QMetaType knows. The two std::optional registrations let a row expect "no
// statement" or "no lists to empty" as a value distinct from an empty one.
Q_DECLARE_METATYPE(CatalogueCriteria)
Q_DECLARE_METATYPE(CatalogueRoute)
Q_DECLARE_METATYPE(RouteGroupLookup)
Q_DECLARE_METATYPE(PickerTag)
Q_DECLARE_METATYPE(CompletionListsToEmpty)
Q_DECLARE_METATYPE(SuggestionPanelChange)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<CompletionListsToEmpty>)

namespace {

// The customer behind every expected call. Its three values appear, in this same order, as the
// third to fifth arguments of pr_stok_sorgulama. customerOfSession shows that stock_query_customer
// builds the same triple from musteri_grup_kodu1, ozel_kod5 and cari_kodu.
const StockQueryCustomer kCustomer { QStringLiteral("BAYI1"), QStringLiteral("K5"),
    QStringLiteral("120.01.001") };
// A passive-supplier filter that is already SQL text. The expected statements show it pasted
// unchanged after the aktif_pasif condition, (1=1) included, so rows can recognise it by its exact
// text.
const QString kPassive = QStringLiteral(R"((tedarikci<>"ABC") and (tedarikci<>"XYZ") and (1=1))");

// The whole call for the test customer, quantity 1.
QString call(const QString& selectList, const QString& rest)
{
    // The select list and the item query are pasted between the quotes without escaping. Callers
    // must therefore pass them in the form they take inside the statement, with any doubled
    // backslashes already written. The customer and the final '1' are fixed to kCustomer.
    return QStringLiteral("call pr_stok_sorgulama('") + selectList + QStringLiteral("','") + rest
        + QStringLiteral("','BAYI1','K5','120.01.001','1')");
}

// ---- a reader of MySQL literals, as the server reads the statement --------------------------

// Reads the quoted literal starting at `pos` (on its opening quote) with MySQL's escapes;
// `pos` ends after the closing quote. Empty when the literal is not closed.
std::optional<QString> readLiteral(const QString& text, qsizetype& pos)
{
    // The quote character is whatever sits at pos, so the same reader handles the single-quoted
    // call arguments and the double-quoted literals inside the item query.
    const QChar quote = text.at(pos++);
    QString out;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c == u'\\') {
            // A backslash as the last character has nothing to escape, so the literal counts as
            // unclosed rather than ending on a stray backslash.
            if (pos >= text.size())
                return std::nullopt;
            const QChar e = text.at(pos++);
            switch (e.unicode()) {
            case u'0':
                out += QChar(0);
                break;
            case u'n':
                out += QLatin1Char('\n');
                break;
            case u'r':
                out += QLatin1Char('\r');
                break;
            case u't':
                out += QLatin1Char('\t');
                break;
            case u'b':
                out += QLatin1Char('\b');
                break;
            case u'Z':
                out += QChar(0x1a);
                break;
            // For \% and \_ the backslash is kept in the value, so a LIKE pattern still sees an
            // escaped wildcard. For example, "50\%" reads as 50\% and not 50%.
            case u'%':
                out += QStringLiteral("\\%");
                break; // kept for LIKE
            case u'_':
                out += QStringLiteral("\\_");
                break;
            default:
                out += e;
            }
        } else if (c == quote) {
            // A doubled quote inside the literal is one quote character and does not end the
            // literal. For example, 'O''NEIL' reads as O'NEIL.
            if (pos < text.size() && text.at(pos) == quote) {
                out += quote;
                ++pos;
            } else {
                return out;
            }
        } else {
            out += c;
        }
    }
    // The text ran out before a closing quote, so the statement would not parse as one literal.
    return std::nullopt;
}

// The arguments of "call {procedure}('...','...',...)" as the server receives them; empty
// when the statement is anything else (a second statement, an unquoted argument, ...).
std::optional<QStringList> callArguments(const QString& statement, const QString& procedure)
{
    // The prefix must match exactly: lower-case "call", one space, and the parenthesis directly
    // after the procedure name.
    const QString head = QStringLiteral("call ") + procedure + QLatin1Char('(');
    if (!statement.startsWith(head))
        return std::nullopt;
    QStringList args;
    // Arguments must follow each other with no blanks. Each must open with a single quote at once,
    // so an unquoted or spaced argument makes the whole parse fail.
    qsizetype pos = head.size();
    while (true) {
        if (pos >= statement.size() || statement.at(pos) != u'\'')
            return std::nullopt;
        const std::optional<QString> arg = readLiteral(statement, pos);
        if (!arg)
            return std::nullopt;
        args << *arg;
        if (pos >= statement.size())
            return std::nullopt;
        // After each literal only ',' (another argument) or ')' may follow. For example, "call
        // p('a','b')" yields [a, b], while "call p('a') x" fails.
        const QChar sep = statement.at(pos++);
        if (sep == u')')
            return pos == statement.size() ? std::optional<QStringList>(args) : std::nullopt;
        if (sep != u',')
            return std::nullopt;
    }
}

// SQL text split into its skeleton (every double-quoted literal replaced by "?") and the
// literals' values.
struct Split
{
    // The SQL with each double-quoted literal replaced by one '?', so tests can compare the fixed
    // shape apart from the values.
    QString skeleton;
    // The decoded values of those literals, in the order they appear in the text.
    QStringList literals;
};
// Only double-quoted literals are cut out. Single quotes and backslashes outside them stay in the
// skeleton. For example, (tedarikci="A") and (x like "%B%") gives the skeleton (tedarikci=?) and
// (x like ?) with literals [A, %B%]. An unclosed literal makes the whole split empty.
std::optional<Split> splitLiterals(const QString& sql)
{
    Split s;
    qsizetype pos = 0;
    while (pos < sql.size()) {
        if (sql.at(pos) == u'"') {
            const std::optional<QString> lit = readLiteral(sql, pos);
            if (!lit)
                return std::nullopt;
            s.skeleton += QLatin1Char('?');
            s.literals << *lit;
        } else {
            s.skeleton += sql.at(pos++);
        }
    }
    return s;
}

// Fills seven rows with padded and symbol-bearing text so routes show their handling. " AB 12 "
// splits into the words AB and 12, and "FREN-BALATA." loses its symbols on the text route but
// keeps them on the vehicle route. oem_no and arac_marka stay empty, so the route is Text.
CatalogueCriteria textCriteria()
{
    CatalogueCriteria c;
    c.stok_kodu = QStringLiteral(" AB 12 ");
    c.urun_adi = QStringLiteral("FREN-BALATA.");
    c.tdrk = QStringLiteral(" BOSCH ");
    c.ana_urun_grubu = QStringLiteral("FREN");
    c.alt_urun_grubu1 = QStringLiteral("BALATA");
    c.alt_urun_grubu2 = QStringLiteral("ON");
    c.arac_model = QStringLiteral("CLIO");
    return c;
}

} // namespace

namespace QTest {
// Lets QCOMPARE print a std::optional<QString> on failure. qstrdup allocates with new[], which is
// what QTest expects, since it deletes the returned buffer after printing.
template<> char* toString(const std::optional<QString>& value)
{
    return value ? QTest::toString(*value) : qstrdup("(none)");
}
} // namespace QTest

// Each private slot is a test function, and a slot named x_data supplies the rows for slot x. Most
// tests call pure builders, so a failure names the exact statement text that differs.
class TestQueryBuilder final : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init before every test function. customerOfSession writes to session_state(), and
    // resetting here keeps those values out of the tests that follow.
    void init() { reset_session_state(); }

    // ---- the criteria rules ------------------------------------------------------------

    void route_data()
    {
        // The rows build on one criteria value, each adding to the previous one. A blank brand or
        // blank OEM must count as absent, and a set OEM must win over a set brand.
        QTest::addColumn<CatalogueCriteria>("criteria");
        QTest::addColumn<CatalogueRoute>("route");
        CatalogueCriteria c;
        QTest::newRow("nothing") << c << CatalogueRoute::Text;
        c.stok_kodu = QStringLiteral("AB");
        c.arac_model = QStringLiteral("CLIO");
        QTest::newRow("model without brand") << c << CatalogueRoute::Text;
        c.arac_marka = QStringLiteral(" \t");
        QTest::newRow("blank brand") << c << CatalogueRoute::Text;
        c.arac_marka = QStringLiteral("RENAULT");
        QTest::newRow("brand") << c << CatalogueRoute::Vehicle;
        c.oem_no = QStringLiteral(" 1K0 ");
        QTest::newRow("oem wins over brand") << c << CatalogueRoute::Oem;
        c.oem_no = QStringLiteral("   ");
        QTest::newRow("blank oem") << c << CatalogueRoute::Vehicle;
    }

    void route()
    {
        QFETCH(CatalogueCriteria, criteria);
        QFETCH(CatalogueRoute, route);
        QCOMPARE(catalogue_route(criteria), route);
    }

    // empty means there is no criterion and a blank box. tooShort means the trimmed box holds
    // fewer than three characters and no criterion counts. Length is counted in QChars before
    // symbols are stripped, so "..." and three Turkish letters both pass the threshold.
    void emptyAndTooShort_data()
    {
        QTest::addColumn<CatalogueCriteria>("criteria");
        QTest::addColumn<QString>("quick");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("tooShort");
        CatalogueCriteria none;
        QTest::newRow("nothing at all") << none << "" << true << true;
        QTest::newRow("blanks in the box") << none << "   " << true << true;
        QTest::newRow("two characters") << none << "AB" << false << true;
        QTest::newRow("two characters between blanks") << none << "  AB  " << false << true;
        QTest::newRow("three characters") << none << "ABC" << false << false;
        QTest::newRow("three full stops count as typed") << none << "..." << false << false;
        QTest::newRow("three turkish letters") << none << "ŞİĞ" << false << false;
        CatalogueCriteria c = none;
        c.arac_model = QStringLiteral("CLIO");
        // arac_model on its own does not count as a criterion. Even with an empty box the search
        // is therefore too short, but it is not empty.
        QTest::newRow("model alone is no criterion") << c << "A" << false << true;
        QTest::newRow("model alone, empty box") << c << "" << false << true;
        c = none;
        c.kampanyalar = true;
        QTest::newRow("campaigns only") << c << "" << false << false;
        c = none;
        c.yeni_urunler = true;
        QTest::newRow("new items only") << c << "" << false << false;
        // Runs through every criteria row except arac_model. A non-blank value alone must make the
        // search neither empty nor too short, and a blank value must count as nothing.
        for (int i = 0; i < kCriteriaRowCount; ++i) {
            const auto row = static_cast<CriteriaRow>(i);
            if (row == CriteriaRow::arac_model)
                continue;
            c = none;
            // criteria_row returns a reference into c, so this assignment sets the chosen row. c
            // is reset from none first so that only one row is filled.
            criteria_row(c, row) = QStringLiteral("X");
            QTest::addRow("row %d alone", i) << c << "" << false << false;
            // The same row is now only blanks, with "AB" in the box. The result must match two
            // typed characters with no criterion, which proves row values are trimmed before they
            // count.
            criteria_row(c, row) = QStringLiteral("  ");
            QTest::addRow("row %d blank", i) << c << "AB" << false << true;
        }
    }

    void emptyAndTooShort()
    {
        QFETCH(CatalogueCriteria, criteria);
        QFETCH(QString, quick);
        QFETCH(bool, empty);
        QFETCH(bool, tooShort);
        // Both predicates are checked on the same input, so every row pins the pair. A row may be
        // non-empty yet too short, as "AB" shows.
        QCOMPARE(catalogue_search_is_empty(criteria, quick), empty);
        QCOMPARE(catalogue_search_too_short(criteria, quick), tooShort);
    }

    void tooShortMessage()
    {
        // The text is compared character for character, and the "3" in it matches the
        // three-character threshold used in emptyAndTooShort_data.
        QCOMPARE(catalogue_search_too_short_message(),
            QStringLiteral("Arama İçin En Az 3 Karakter Girilmelidir !"));
    }

    void oemKeptApart()
    {
        CatalogueCriteria c = textCriteria();
        c.arac_marka = QStringLiteral("RENAULT");
        c.kampanyalar = true;
        c.yeni_urunler = true;
        c.oem_no = QStringLiteral("1K0");
        // An OEM change clears every other row and both boxes, keeping only oem_no. The returned
        // flags are compared positionally against {true, false, true}.
        const CompletionListsToEmpty lists = criteria_after_oem_change(c);
        CatalogueCriteria expected;
        expected.oem_no = QStringLiteral("1K0");
        QCOMPARE(c, expected);
        QCOMPARE(lists, (CompletionListsToEmpty { true, false, true }));

        c.stok_kodu = QStringLiteral("AB");
        // Going the other way, typing a code or name clears oem_no and keeps what was typed. The
        // OEM search and the other criteria are never filled together.
        criteria_after_code_or_name_change(c);
        QVERIFY(c.oem_no.isEmpty());
        QCOMPARE(c.stok_kodu, QStringLiteral("AB"));
    }

    void deleteKey_data()
    {
        // row is an index in CriteriaRow order; the names list in deleteKey gives the order this
        // test assumes. cleared names the rows that must become empty. lists is nullopt for an
        // ordinary key and an engaged value when the delete key empties rows.
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<std::optional<CompletionListsToEmpty>>("lists");
        const std::optional<CompletionListsToEmpty> none;
        // Engaged, but with default flags. This differs from none: the key was handled, yet no
        // completion list needs emptying.
        const std::optional<CompletionListsToEmpty> noLists = CompletionListsToEmpty {};
        QTest::newRow("stock code: ordinary key") << 0 << QStringList() << none;
        QTest::newRow("oem: ordinary key") << 1 << QStringList() << none;
        QTest::newRow("name: ordinary key") << 2 << QStringList() << none;
        QTest::newRow("supplier") << 3 << QStringList { "tdrk" } << noLists;
        // Deleting the brand also clears the model, and it is the only row shown that asks for a
        // list to be emptied (the third flag). Group and sub-group 1 likewise clear the rows below
        // them.
        QTest::newRow("brand") << 4 << QStringList { "arac_marka", "arac_model" }
                               << std::optional<CompletionListsToEmpty>(
                                      CompletionListsToEmpty { false, false, true });
        QTest::newRow("model") << 5 << QStringList { "arac_model" } << noLists;
        QTest::newRow("group") << 6 << QStringList { "ana_urun_grubu", "alt_urun_grubu1", "alt_urun_grubu2" }
                               << noLists;
        QTest::newRow("sub-group 1") << 7 << QStringList { "alt_urun_grubu1", "alt_urun_grubu2" } << noLists;
        QTest::newRow("sub-group 2") << 8 << QStringList { "alt_urun_grubu2" } << noLists;
        // Index 9 lies past the nine named rows, so nothing is cleared and nullopt comes back.
        QTest::newRow("outside the grid") << 9 << QStringList() << none;
    }

    void deleteKey()
    {
        QFETCH(int, row);
        QFETCH(QStringList, cleared);
        QFETCH(std::optional<CompletionListsToEmpty>, lists);
        // These names must follow CriteriaRow order. names.at(i) also requires kCriteriaRowCount
        // to be no more than nine.
        const QStringList names { "stok_kodu", "oem_no", "urun_adi", "tdrk", "arac_marka", "arac_model",
            "ana_urun_grubu", "alt_urun_grubu1", "alt_urun_grubu2" };
        CatalogueCriteria c;
        for (int i = 0; i < kCriteriaRowCount; ++i)
            criteria_row(c, static_cast<CriteriaRow>(i)) = QStringLiteral("V%1").arg(i);
        QCOMPARE(criteria_after_delete_key(c, row), lists);
        for (int i = 0; i < kCriteriaRowCount; ++i) {
            const QString value = criteria_row(c, static_cast<CriteriaRow>(i));
            // Each row must be empty exactly when it is listed, so an extra clear fails the test
            // just as a missing one does.
            QCOMPARE(value.isEmpty(), cleared.contains(names.at(i)));
        }
    }

    void clearAll()
    {
        CatalogueCriteria c = textCriteria();
        c.kampanyalar = true;
        c.yeni_urunler = true;
        // Clearing all resets every row and both boxes to a default CatalogueCriteria and asks for
        // all three completion lists to be emptied.
        QCOMPARE(cleared_criteria(c), (CompletionListsToEmpty { true, true, true }));
        QCOMPARE(c, CatalogueCriteria());
    }

    // ---- the customer and the select lists ---------------------------------------------

    void customerOfSession()
    {
        SessionState& s = session_state();
        s.cari_kodu = QStringLiteral("120.01.001");
        s.musteri_grup_kodu1 = QStringLiteral("BAYI1");
        s.ozel_kod5 = QStringLiteral("K5");
        // paket_cari_id has no part in the result: the customer still equals kCustomer, which
        // holds only the three codes.
        s.paket_cari_id = 77;
        QCOMPARE(stock_query_customer(s), kCustomer);

        // a sales representative works for the chosen customer: the same arguments
        s.is_sales_rep = true;
        // Setting the sales-representative fields changes nothing in the arguments. The call below
        // still carries BAYI1, K5 and 120.01.001.
        s.dis_plasiyer_kodu = QStringLiteral("P01");
        CatalogueSearchInput in;
        in.searchText = QStringLiteral("FREN");
        in.customer = stock_query_customer(s);
        // Only searchText is set, with empty criteria, so the text route turns FREN into a single
        // tex_text condition.
        QCOMPARE(criteria_search_statement(in),
            QStringLiteral(R"(call pr_stok_sorgulama('select  artis',' from vw_memory_stok  where )"
                           R"((tex_text like "%FREN%") and (aktif_pasif="A") limit 1500','BAYI1','K5',)"
                           R"('120.01.001','1'))"));
    }

    void selectListsMatchTheServer()
    {
        // The two spaces in "select  artis" matter. The server compares p_secim with binary
        // equality, so even one missing space would be refused.
        QCOMPARE(stock_select_list_text(StockSelectList::Artis), QStringLiteral("select  artis"));
        QCOMPARE(
            stock_select_list_text(StockSelectList::DistinctArtis), QStringLiteral("select distinct artis"));
        QCOMPARE(catalogue_select_list(CatalogueRoute::Text), StockSelectList::Artis);
        QCOMPARE(catalogue_select_list(CatalogueRoute::Oem), StockSelectList::Artis);
        // Only the vehicle route uses the distinct select list. The Text and Oem routes share the
        // plain one.
        QCOMPARE(catalogue_select_list(CatalogueRoute::Vehicle), StockSelectList::DistinctArtis);

        // pr_stok_sorgulama accepts exactly these two select lists
        QFile routines(qEnvironmentVariable("DERVANI_SOURCE_DIR")
            + QStringLiteral("/server/db/schema/130_catalogue_query_routines.sql"));
        // The schema file is found through an environment variable pointing at the source tree. If
        // opening fails, the file name is printed so a wrong path is easy to see.
        QVERIFY2(routines.open(QIODevice::ReadOnly), qPrintable(routines.fileName()));
        const QString sql = QString::fromUtf8(routines.readAll());
        // Checks only that the procedure's SQL holds these two exact binary comparisons, which
        // ties the client's two select lists to the server's.
        QVERIFY(sql.contains(QStringLiteral("binary p_secim <> binary 'select  artis'")));
        QVERIFY(sql.contains(QStringLiteral("binary p_secim <> binary 'select distinct artis'")));
    }

    // ---- criteria searches -------------------------------------------------------------

    void criteriaSearch_data()
    {
        // groups and passive are pasted into the statement as given: groups into grup_id in(...)
        // and passive after aktif_pasif. On the text route, conditions come in this order:
        // tex_text words, stok_kod_listesi words, urun_adi, tdrk, grubu, ozel1, ozel2, kampanya,
        // yeni_urun, aktif_pasif, passive filter, limit.
        QTest::addColumn<CatalogueCriteria>("criteria");
        QTest::addColumn<QString>("quick");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("passive");
        QTest::addColumn<QString>("statement");

        const QString artis = QStringLiteral("select  artis");
        const QString distinct = QStringLiteral("select distinct artis");
        CatalogueCriteria none;

        // text route
        QTest::newRow("text words")
            << none << "FREN BALATA"
            << ""
            << ""
            << QStringLiteral(
                   R"(call pr_stok_sorgulama('select  artis',' from vw_memory_stok  where )"
                   R"((tex_text like "%FREN%") and (tex_text like "%BALATA%") and (aktif_pasif="A") )"
                   R"(limit 1500','BAYI1','K5','120.01.001','1'))");
        QTest::newRow("text words with passive suppliers")
            << none << "FREN BALATA"
            << "" << kPassive
            << call(artis,
                   R"( from vw_memory_stok  where (tex_text like "%FREN%") and (tex_text like "%BALATA%") )"
                   R"(and (aktif_pasif="A") and (tedarikci<>"ABC") and (tedarikci<>"XYZ") and (1=1) limit 1500)");
        // A passive filter of only blanks adds nothing, not even an empty condition.
        QTest::newRow("blank passive filter left out")
            << none << "FREN"
            << ""
            << "  "
            << call(artis,
                   R"( from vw_memory_stok  where (tex_text like "%FREN%") and (aktif_pasif="A") limit 1500)");
        // "..." is stripped to nothing before it reaches searchText, so no tex_text condition
        // remains and only aktif_pasif filters.
        QTest::newRow("three full stops: all active items")
            << none << "..."
            << ""
            << "" << call(artis, R"( from vw_memory_stok  where (aktif_pasif="A") limit 1500)");
        // Words are split on single spaces, so two spaces leave an empty word that becomes like
        // "%%" and matches every row.
        QTest::newRow("two blanks: an empty word")
            << none << "FREN  BALATA"
            << ""
            << ""
            << call(artis,
                   R"( from vw_memory_stok  where (tex_text like "%FREN%") and (tex_text like "%%") )"
                   R"(and (tex_text like "%BALATA%") and (aktif_pasif="A") limit 1500)");
        QTest::newRow("hyphen removed from the text")
            << none << "A-B"
            << ""
            << ""
            << call(artis,
                   R"( from vw_memory_stok  where (tex_text like "%AB%") and (aktif_pasif="A") limit 1500)");
        // strip_search_symbols removes the hyphen but not its blanks, so " ON - ARKA " becomes ON,
        // an empty word and ARKA.
        QTest::newRow("hyphen between blanks leaves an empty word")
            << none << " ON - ARKA "
            << ""
            << ""
            << call(artis,
                   R"( from vw_memory_stok  where (tex_text like "%ON%") and (tex_text like "%%") )"
                   R"(and (tex_text like "%ARKA%") and (aktif_pasif="A") limit 1500)");
        CatalogueCriteria c = none;
        c.kampanyalar = true;
        // The rows with kampanyalar set end without "limit 1500". The row with only yeni_urunler,
        // below, keeps the limit.
        QTest::newRow("campaigns only: no row limit")
            << c << ""
            << "" << kPassive
            << call(artis,
                   R"( from vw_memory_stok  where (kampanya="A") and (aktif_pasif="A") and )"
                   R"((tedarikci<>"ABC") and (tedarikci<>"XYZ") and (1=1))");
        c = none;
        c.yeni_urunler = true;
        QTest::newRow("new items with text")
            << c << "FREN"
            << ""
            << ""
            << call(artis,
                   R"( from vw_memory_stok  where (tex_text like "%FREN%") and (yeni_urun="E") )"
                   R"(and (aktif_pasif="A") limit 1500)");
        c = textCriteria();
        // textCriteria traced: " AB 12 " gives two stok_kod_listesi words, and "FREN-BALATA."
        // becomes FRENBALATA matched against fn_ozel_karakterleri_kaldir(urun_adi). " BOSCH " is
        // trimmed. CLIO adds no condition on this route.
        QTest::newRow("every text criterion in order")
            << c << "DISK"
            << "" << kPassive
            << call(artis,
                   R"( from vw_memory_stok  where (tex_text like "%DISK%") and )"
                   R"((stok_kod_listesi like "%AB%") and (stok_kod_listesi like "%12%") and )"
                   R"((fn_ozel_karakterleri_kaldir(urun_adi) like "%FRENBALATA%") and (tedarikci="BOSCH") and )"
                   R"((grubu="FREN") and (ozel1="BALATA") and (ozel2="ON") and (aktif_pasif="A") and )"
                   R"((tedarikci<>"ABC") and (tedarikci<>"XYZ") and (1=1) limit 1500)");
        c.kampanyalar = true;
        c.yeni_urunler = true;
        QTest::newRow("every text criterion and both boxes")
            << c << ""
            << ""
            << ""
            << call(artis,
                   R"( from vw_memory_stok  where (stok_kod_listesi like "%AB%") and )"
                   R"((stok_kod_listesi like "%12%") and (fn_ozel_karakterleri_kaldir(urun_adi) like "%FRENBALATA%") )"
                   R"(and (tedarikci="BOSCH") and (grubu="FREN") and (ozel1="BALATA") and (ozel2="ON") and )"
                   R"((kampanya="A") and (yeni_urun="E") and (aktif_pasif="A"))");
        c = none;
        c.urun_adi = QStringLiteral("ON - ARKA");
        c.stok_kodu = QStringLiteral("AB  12");
        // The same single-space splitting applies to the code and the name. Two spaces in the code
        // and " - " in the name each leave an empty word.
        QTest::newRow("empty words in code and name")
            << c << ""
            << ""
            << ""
            << call(artis,
                   R"( from vw_memory_stok  where (stok_kod_listesi like "%AB%") and )"
                   R"((stok_kod_listesi like "%%") and (stok_kod_listesi like "%12%") and )"
                   R"((fn_ozel_karakterleri_kaldir(urun_adi) like "%ON%") and )"
                   R"((fn_ozel_karakterleri_kaldir(urun_adi) like "%%") and )"
                   R"((fn_ozel_karakterleri_kaldir(urun_adi) like "%ARKA%") and (aktif_pasif="A") limit 1500)");
        c = none;
        c.urun_adi = QStringLiteral("./-");
        // A name made only of symbols strips to nothing and adds no condition at all.
        QTest::newRow("name of symbols only gives no condition")
            << c << ""
            << ""
            << "" << call(artis, R"( from vw_memory_stok  where (aktif_pasif="A") limit 1500)");
        c = none;
        c.stok_kodu = QStringLiteral("AB_12");
        // Trace: the statement holds AB\\\\_12. Reading the single-quoted argument leaves AB\\_12,
        // and reading the double-quoted literal leaves %AB\_12%, so LIKE matches a literal
        // underscore.
        QTest::newRow("underscore in a code is matched literally")
            << c << ""
            << ""
            << ""
            << call(artis,
                   " from vw_memory_stok  where (stok_kod_listesi like \"%AB\\\\\\\\_12%\") and "
                   R"((aktif_pasif="A") limit 1500)");

        // OEM route
        c = textCriteria();
        // On the OEM route, text, box text, code, name, supplier and groups rows are all ignored.
        // The matching comes only from the groups list, with kampanya and yeni_urun placed before
        // aktif_pasif and grup_id after it.
        c.oem_no = QStringLiteral(" 1K0 615 301 ");
        c.arac_marka = QStringLiteral("RENAULT");
        QTest::newRow("oem ignores every other criterion")
            << c << "FREN"
            << "17,42"
            << ""
            << QStringLiteral(
                   R"(call pr_stok_sorgulama('select  artis',' from vw_memory_stok  where )"
                   R"((aktif_pasif="A") and (grup_id in(17,42)) limit 1500','BAYI1','K5','120.01.001','1'))");
        c.kampanyalar = true;
        c.yeni_urunler = true;
        QTest::newRow("oem with both boxes and passive suppliers")
            << c << ""
            << "17" << kPassive
            << call(artis,
                   R"( from vw_memory_stok  where (kampanya="A") and (yeni_urun="E") and (aktif_pasif="A") )"
                   R"(and (grup_id in(17)) and (tedarikci<>"ABC") and (tedarikci<>"XYZ") and (1=1))");
        c = none;
        c.oem_no = QStringLiteral("000");
        QTest::newRow("oem without a group")
            << c << ""
            << "9999999999"
            << ""
            << call(artis,
                   R"( from vw_memory_stok  where (aktif_pasif="A") and (grup_id in(9999999999)) limit 1500)");
        // An empty groups list produces the same statement as the list "9999999999" in the row
        // above.
        QTest::newRow("oem with a null group matches nothing")
            << c << ""
            << ""
            << ""
            << call(artis,
                   R"( from vw_memory_stok  where (aktif_pasif="A") and (grup_id in(9999999999)) limit 1500)");

        // vehicle route
        c = none;
        // The vehicle route reads tb_kart_memory_stok with the distinct select list. The brand
        // itself appears in no condition, and negative ids such as -8 pass through.
        c.arac_marka = QStringLiteral("RENAULT");
        QTest::newRow("brand alone")
            << c << ""
            << "3,5,-8"
            << ""
            << QStringLiteral(
                   R"(call pr_stok_sorgulama('select distinct artis',' from tb_kart_memory_stok  where )"
                   R"((grup_id in(3,5,-8)) and (aktif_pasif="A") limit 1500','BAYI1','K5','120.01.001','1'))");
        // Unlike the text route, the vehicle route reads quickSearchText, trimmed but with its
        // hyphen kept, and matches A-B as typed.
        QTest::newRow("brand keeps the hyphen of the typed text")
            << c << " A-B "
            << "3"
            << ""
            << call(distinct,
                   R"( from tb_kart_memory_stok  where (tex_text like "%A-B%") and (grup_id in(3)) )"
                   R"(and (aktif_pasif="A") limit 1500)");
        c = textCriteria();
        c.arac_marka = QStringLiteral(" RENAULT ");
        c.urun_adi = QStringLiteral(" FREN-BALATA. ");
        c.kampanyalar = true;
        c.yeni_urunler = true;
        // Vehicle order: tex_text words, code words, urun_adi matched as trimmed text with its
        // symbols, tdrk, group rows, grup_id, boxes, aktif_pasif, passive filter. Both boxes are
        // set, so there is no limit.
        QTest::newRow("every vehicle criterion in order")
            << c << "DISK  ON"
            << "3,5" << kPassive
            << call(distinct,
                   R"( from tb_kart_memory_stok  where (tex_text like "%DISK%") and (tex_text like "%%") )"
                   R"(and (tex_text like "%ON%") and (stok_kod_listesi like "%AB%") and )"
                   R"((stok_kod_listesi like "%12%") and (urun_adi like "%FREN-BALATA.%") and )"
                   R"((tedarikci="BOSCH") and (grubu="FREN") and (ozel1="BALATA") and (ozel2="ON") and )"
                   R"((grup_id in(3,5)) and (kampanya="A") and (yeni_urun="E") and (aktif_pasif="A") and )"
                   R"((tedarikci<>"ABC") and (tedarikci<>"XYZ") and (1=1))");
        c = none;
        c.arac_marka = QStringLiteral("NOBRAND");
        QTest::newRow("brand without a group")
            << c << ""
            << "9999999999"
            << ""
            << call(distinct,
                   R"( from tb_kart_memory_stok  where (grup_id in(9999999999)) and (aktif_pasif="A") limit 1500)");
    }

    // Each row is checked twice: the exact text, then the structure. The structure check requires
    // one call with six single-quoted arguments whose item query splits into double-quoted
    // literals with no ';' left in its SQL.
    void criteriaSearch()
    {
        QFETCH(CatalogueCriteria, criteria);
        QFETCH(QString, quick);
        QFETCH(QString, groups);
        QFETCH(QString, passive);
        QFETCH(QString, statement);
        CatalogueSearchInput in;
        in.criteria = criteria;
        in.quickSearchText = quick;
        // searchText receives the box text with symbols stripped, while quickSearchText keeps the
        // raw text. The rows therefore test strip_search_symbols and the builder together.
        in.searchText = strip_search_symbols(quick); // as the F1 action passes it
        in.groups = groups;
        in.passiveSupplierFilter = passive;
        in.customer = kCustomer;
        QCOMPARE(criteria_search_statement(in), statement);
        // every statement is one call whose item query the server can split into literals
        const std::optional<QStringList> args = callArguments(statement, QStringLiteral("pr_stok_sorgulama"));
        QVERIFY(args);
        QCOMPARE(args->size(), 6);
        QVERIFY(splitLiterals(args->at(1)));
        // A ';' outside every literal would start another statement once the server runs the item
        // query. Any ';' must therefore sit inside a literal.
        QVERIFY(!splitLiterals(args->at(1))->skeleton.contains(QLatin1Char(';')));
    }

    // Pasted text with quotes, backslashes, wildcards, NUL and line breaks stays inside its own
    // literal: the server reads the call's six arguments and, inside the item query, the
    // literals holding exactly the typed value (as LIKE text where it is matched with LIKE).
    void hostileInputStaysOneLiteral_data()
    {
        // value is what is typed. likeText is what the LIKE literal must hold after both quote
        // layers are read: backslashes doubled, and % and _ each preceded by a backslash. For
        // example, 50% becomes 50\%. Every other value arrives unchanged.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("likeText");
        QTest::newRow("double quote") << "O\"NEIL"
                                      << "O\"NEIL";
        QTest::newRow("apostrophe") << "O'NEIL"
                                    << "O'NEIL";
        QTest::newRow("backslash") << "A\\B"
                                   << "A\\\\B";
        QTest::newRow("backslash before quote") << "A\\'"
                                                << "A\\\\'";
        QTest::newRow("percent") << "50%"
                                 << "50\\%";
        QTest::newRow("underscore") << "A_B"
                                    << "A\\_B";
        QTest::newRow("nul") << QStringLiteral("A") + QChar(0) + QStringLiteral("B")
                             << QStringLiteral("A") + QChar(0) + QStringLiteral("B");
        QTest::newRow("line breaks") << "A\r\nB"
                                     << "A\r\nB";
        QTest::newRow("ctrl z") << QStringLiteral("A") + QChar(0x1a) + QStringLiteral("B")
                                << QStringLiteral("A") + QChar(0x1a) + QStringLiteral("B");
        // None of these values contains a blank, so as quick-search text each stays a single word
        // and yields a single literal.
        QTest::newRow("statement break-out") << "X\"),'');drop/**/table/**/siparis;--"
                                             << "X\"),'');drop/**/table/**/siparis;--";
        QTest::newRow("turkish") << "ŞİĞÜÖÇı"
                                 << "ŞİĞÜÖÇı";
    }

    void hostileInputStaysOneLiteral()
    {
        QFETCH(QString, value);
        QFETCH(QString, likeText);
        CatalogueSearchInput in;
        // The value goes into one LIKE row and two equality rows.
        in.criteria.stok_kodu = value;
        in.criteria.tdrk = value;
        in.criteria.ana_urun_grubu = value;
        // The customer gets the value with suffixes 2 and 3, so arguments swapped between
        // positions would be caught.
        in.customer = StockQueryCustomer { value, value + QLatin1Char('2'), value + QLatin1Char('3') };
        // The text is (tedarikci<>"O'NEIL\\"). Its literal decodes to O'NEIL followed by one
        // backslash, which checks that filter text with an apostrophe and a backslash survives the
        // single-quote layer unchanged.
        const QString filter = QStringLiteral("(tedarikci<>\"O'NEIL\\\\\")");
        in.passiveSupplierFilter = filter;

        const std::optional<QStringList> args
            = callArguments(criteria_search_statement(in), QStringLiteral("pr_stok_sorgulama"));
        QVERIFY(args);
        // args->at(1) is compared with itself, so this pins the other five arguments: the select
        // list, the three customer values exactly as given, and "1".
        QCOMPARE(*args,
            (QStringList { QStringLiteral("select  artis"), args->at(1), value, value + QLatin1Char('2'),
                value + QLatin1Char('3'), QStringLiteral("1") }));
        const std::optional<Split> rest = splitLiterals(args->at(1));
        QVERIFY(rest);
        // Exactly five '?' mean each typed value became exactly one literal and none of its
        // characters leaked into the SQL. Even the "A" of aktif_pasif is a literal.
        QCOMPARE(rest->skeleton,
            QStringLiteral(" from vw_memory_stok  where (stok_kod_listesi like ?) and (tedarikci=?) and "
                           "(grubu=?) and (aktif_pasif=?) and (tedarikci<>?) limit 1500"));
        QCOMPARE(rest->literals,
            (QStringList { QLatin1Char('%') + likeText + QLatin1Char('%'), value, value, QStringLiteral("A"),
                QStringLiteral("O'NEIL\\") }));
        // the server-made filter arrives as it was made
        QVERIFY(args->at(1).endsWith(filter + QStringLiteral(" limit 1500")));

        // on the vehicle route the typed quick-search text is matched as typed
        CatalogueSearchInput v;
        // A brand sends the search down the vehicle route. The brand yields no condition, so the
        // only typed text in the skeleton is the tex_text literal.
        v.criteria.arac_marka = value;
        v.quickSearchText = value;
        v.groups = QStringLiteral("3");
        v.customer = kCustomer;
        const std::optional<QStringList> vargs
            = callArguments(criteria_search_statement(v), QStringLiteral("pr_stok_sorgulama"));
        QVERIFY(vargs);
        QCOMPARE(vargs->size(), 6);
        const std::optional<Split> vrest = splitLiterals(vargs->at(1));
        QVERIFY(vrest);
        QCOMPARE(vrest->skeleton,
            QStringLiteral(" from tb_kart_memory_stok  where (tex_text like ?) and "
                           "(grup_id in(3)) and (aktif_pasif=?) limit 1500"));
        QCOMPARE(vrest->literals.first(), QLatin1Char('%') + likeText + QLatin1Char('%'));

        // a chosen suggestion's exact name
        const std::optional<QString> s = suggestion_search_statement(value, -1, kCustomer);
        QVERIFY(s);
        const std::optional<QStringList> sargs = callArguments(*s, QStringLiteral("pr_stok_sorgulama"));
        QVERIFY(sargs);
        QCOMPARE(sargs->size(), 6);
        QCOMPARE(splitLiterals(sargs->at(1))->skeleton,
            QStringLiteral(" from vw_memory_stok where urun_adi=? limit 1500"));
        QCOMPARE(splitLiterals(sargs->at(1))->literals, QStringList { value });

        // the suggestion query
        const std::optional<QStringList> hargs
            = callArguments(quick_suggestion_statement(value), QStringLiteral("pr_hzl"));
        QVERIFY(hargs);
        QCOMPARE(hargs->size(), 1);
        QCOMPARE(splitLiterals(hargs->at(0))->skeleton, QStringLiteral("(tex_text like ?)"));
        QCOMPARE(splitLiterals(hargs->at(0))->literals,
            QStringList { QStringLiteral("% ") + likeText + QLatin1Char('%') });
    }

    void hostileTextExactForm()
    {
        // the escapes as they stand in the statement: once for the double-quoted literal, once
        // more for the single-quoted argument that carries it
        CatalogueSearchInput in;
        in.criteria.tdrk = QStringLiteral("O\"N'E\\IL");
        // Customer values go through the argument layer alone: B'1 becomes 'B\'1', C\1 becomes
        // 'C\\1', and an empty QString becomes ''.
        in.customer = StockQueryCustomer { QStringLiteral("B'1"), QString(), QStringLiteral("C\\1") };
        QCOMPARE(criteria_search_statement(in),
            QStringLiteral(R"(call pr_stok_sorgulama('select  artis',' from vw_memory_stok  where )"
                           "(tedarikci=\"O\\\\\"N\\\\\\'E\\\\\\\\IL\") and (aktif_pasif=\"A\") limit 1500',"
                           "'B\\'1','','C\\\\1','1')"));
    }

    // ---- the search log ----------------------------------------------------------------

    void searchLogText_data()
    {
        // log is nullopt when no log line is written. Otherwise it is the non-empty criteria
        // values, trimmed and joined by " - ", then one space, then the search text. With no
        // criteria only the text is written.
        QTest::addColumn<CatalogueCriteria>("criteria");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<std::optional<QString>>("log");
        CatalogueCriteria c;
        c.stok_kodu = QStringLiteral("ABC");
        c.urun_adi = QStringLiteral("FREN");
        QTest::newRow("two criteria and a text")
            << c << "ON" << std::optional<QString>(QStringLiteral("ABC - FREN ON"));
        // With criteria but no text, the separating space still ends the log line.
        QTest::newRow("criteria without text")
            << c << "" << std::optional<QString>(QStringLiteral("ABC - FREN "));
        CatalogueCriteria none;
        QTest::newRow("text only") << none << "FREN BALATA"
                                   << std::optional<QString>(QStringLiteral("FREN BALATA"));
        c = none;
        c.stok_kodu = QStringLiteral(" AB ");
        c.tdrk = QStringLiteral("BOSCH");
        c.ana_urun_grubu = QStringLiteral("FREN");
        c.alt_urun_grubu2 = QStringLiteral("ON");
        c.arac_model = QStringLiteral("CLIO");
        // The order follows neither the struct nor CriteriaRow: here it is code, group, sub-group
        // 2, supplier, model.
        QTest::newRow("row order") << c << "DISK"
                                   << std::optional<QString>(
                                          QStringLiteral("AB - FREN - ON - BOSCH - CLIO DISK"));
        c = none;
        c.oem_no = QStringLiteral(" 1K0 615 ");
        c.stok_kodu = QStringLiteral("AB");
        // With an OEM number, the log is that number untrimmed, and the code and text are ignored.
        QTest::newRow("oem number") << c << "FREN" << std::optional<QString>(QStringLiteral(" 1K0 615 "));
        c = none;
        c.arac_marka = QStringLiteral("RENAULT");
        QTest::newRow("vehicle route writes none") << c << "FREN" << std::optional<QString>();
    }

    void searchLogText()
    {
        QFETCH(CatalogueCriteria, criteria);
        QFETCH(QString, searchText);
        QFETCH(std::optional<QString>, log);
        QCOMPARE(criteria_search_log_text(criteria, searchText), log);
    }

    // ---- route group look-ups ------------------------------------------------------------

    void routeGroupLookup_data()
    {
        // The rows build on one criteria value. The text route needs no lookup (default value). A
        // brand, then a model, then an OEM each take over, and values are trimmed while inner
        // spaces stay, as in "1K0 615".
        QTest::addColumn<CatalogueCriteria>("criteria");
        QTest::addColumn<RouteGroupLookup>("lookup");
        CatalogueCriteria c;
        c.stok_kodu = QStringLiteral("AB");
        QTest::newRow("text") << c << RouteGroupLookup {};
        c.arac_marka = QStringLiteral(" RENAULT ");
        QTest::newRow("brand") << c
                               << RouteGroupLookup { RouteGroupLookup::Kind::VehicleBrand, "RENAULT", {} };
        c.arac_model = QStringLiteral(" CLIO ");
        QTest::newRow("model") << c
                               << RouteGroupLookup { RouteGroupLookup::Kind::VehicleModel, "RENAULT",
                                      "CLIO" };
        c.oem_no = QStringLiteral(" 1K0 615 ");
        QTest::newRow("oem") << c << RouteGroupLookup { RouteGroupLookup::Kind::Oem, "1K0 615", {} };
    }

    void routeGroupLookup()
    {
        QFETCH(CatalogueCriteria, criteria);
        QFETCH(RouteGroupLookup, lookup);
        QCOMPARE(route_group_lookup(criteria), lookup);
    }

    // ---- quick search ------------------------------------------------------------------

    void suggestionSearch_data()
    {
        // A group of 0 or more selects by grup_id and ignores the text, and group 0 still counts.
        // With -1, the untrimmed text is matched by exact urun_adi.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("group");
        QTest::addColumn<std::optional<QString>>("statement");
        QTest::newRow("group")
            << "FREN BALATA" << qint64(42)
            << std::optional<QString>(QStringLiteral(
                   R"(call pr_stok_sorgulama('select  artis',' from vw_memory_stok where grup_id=42 limit 1500',)"
                   R"('BAYI1','K5','120.01.001','1'))"));
        QTest::newRow("group zero") << "" << qint64(0)
                                    << std::optional<QString>(call(QStringLiteral("select  artis"),
                                           QStringLiteral(
                                               " from vw_memory_stok where grup_id=0 limit 1500")));
        QTest::newRow("exact name")
            << "ON FREN BALATASI" << qint64(-1)
            << std::optional<QString>(call(QStringLiteral("select  artis"),
                   QStringLiteral(R"( from vw_memory_stok where urun_adi="ON FREN BALATASI" limit 1500)")));
        QTest::newRow("exact name unchanged")
            << " ON-FREN " << qint64(-1)
            << std::optional<QString>(call(QStringLiteral("select  artis"),
                   QStringLiteral(R"( from vw_memory_stok where urun_adi=" ON-FREN " limit 1500)")));
        // With no group and only blank text there is no statement to run, so the result is
        // nullopt.
        QTest::newRow("no group and no name") << "  " << qint64(-1) << std::optional<QString>();
    }

    void suggestionSearch()
    {
        QFETCH(QString, text);
        QFETCH(qint64, group);
        QFETCH(std::optional<QString>, statement);
        QCOMPARE(suggestion_search_statement(text, group, kCustomer), statement);
    }

    void suggestionQuery_data()
    {
        // Each word becomes (tex_text like "% word%"), joined by and. The text is trimmed of
        // blanks and tabs, but symbols are kept, unlike the text route.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement");
        QTest::newRow("two words")
            << "FREN BALATA"
            << R"(call pr_hzl('(tex_text like "% FREN%") and (tex_text like "% BALATA%")'))";
        QTest::newRow("trimmed") << "  FREN \t"
                                 << R"(call pr_hzl('(tex_text like "% FREN%")'))";
        QTest::newRow("symbols kept") << "AB-12.5"
                                      << R"(call pr_hzl('(tex_text like "% AB-12.5%")'))";
        QTest::newRow("two blanks")
            << "ON  FREN"
            << R"(call pr_hzl('(tex_text like "% ON%") and (tex_text like "% %") and (tex_text like "% FREN%")'))";
        // Trace: the statement holds 50\\\\%\\\\_X. The argument layer leaves 50\\%\\_X, and the
        // literal layer leaves 50\%\_X, so % and _ match themselves.
        QTest::newRow("wildcards literal") << "50%_X"
                                           << "call pr_hzl('(tex_text like \"% 50\\\\\\\\%\\\\\\\\_X%\")')";
    }

    void suggestionQuery()
    {
        QFETCH(QString, text);
        QFETCH(QString, statement);
        QCOMPARE(quick_suggestion_statement(text), statement);
    }

    void suggestionTrigger_data()
    {
        // lengthBefore is the box length before the new character. The rows show suggestions start
        // once it reaches 2, the third character, and only while on is true.
        QTest::addColumn<int>("lengthBefore");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("triggered");
        QTest::newRow("first character") << 0 << true << false;
        QTest::newRow("second character") << 1 << true << false;
        QTest::newRow("third character") << 2 << true << true;
        QTest::newRow("longer") << 7 << true << true;
        QTest::newRow("suggestions off") << 7 << false << false;
    }

    void suggestionTrigger()
    {
        QFETCH(int, lengthBefore);
        QFETCH(bool, on);
        QFETCH(bool, triggered);
        QCOMPARE(quick_suggestion_triggered(lengthBefore, on), triggered);
    }

    void suggestionPanel_data()
    {
        // The rows show Hide when focus is elsewhere, the text is shorter than three, or there are
        // no rows. They show Keep when suggestions are closed or off, even with zero rows, so
        // those checks come before the row count.
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("rows");
        QTest::addColumn<SuggestionPanelChange>("change");
        QTest::newRow("focus elsewhere") << false << 5 << true << true << 3 << SuggestionPanelChange::Hide;
        QTest::newRow("too short") << true << 2 << true << true << 3 << SuggestionPanelChange::Hide;
        QTest::newRow("rows") << true << 3 << true << true << 1 << SuggestionPanelChange::Show;
        QTest::newRow("no rows") << true << 3 << true << true << 0 << SuggestionPanelChange::Hide;
        QTest::newRow("suggestions closed") << true << 5 << true << false << 0 << SuggestionPanelChange::Keep;
        QTest::newRow("suggestions off") << true << 5 << false << true << 3 << SuggestionPanelChange::Keep;
    }

    void suggestionPanel()
    {
        QFETCH(bool, focused);
        QFETCH(int, length);
        QFETCH(bool, on);
        QFETCH(bool, open);
        QFETCH(int, rows);
        QFETCH(SuggestionPanelChange, change);
        QCOMPARE(suggestion_panel_change(focused, length, on, open, rows), change);
    }

    // ---- vehicle chain and picker popup --------------------------------------------------

    void vehicleChain()
    {
        // These are plain selects, not wrapped in a call. Brand and model are trimmed before they
        // go into double-quoted literals.
        QCOMPARE(vehicle_models_statement(QStringLiteral(" RENAULT ")),
            QStringLiteral(R"(select model from olusturulan_modeller where )"
                           R"(marka_artis=fn_arac_marka_artis("RENAULT") order by model)"));
        QCOMPARE(vehicle_engines_statement(QStringLiteral("RENAULT"), QStringLiteral(" CLIO ")),
            QStringLiteral(
                R"(select motor_hacmi from vw_stok_arac_listesi where(motor_hacmi is not null) and )"
                R"((trim(motor_hacmi)<>"") and (marka="RENAULT") and (model="CLIO") group by )"
                R"(motor_hacmi order by motor_hacmi)"));
        QCOMPARE(vehicle_product_groups_statement(
                     QStringLiteral("RENAULT"), QStringLiteral("CLIO"), QStringLiteral("1.5 DCI")),
            QStringLiteral(R"(select grubu from vw_stok_arac_listesi where(grubu is not null) and )"
                           R"((trim(grubu)<>"") and (marka="RENAULT") and (model="CLIO") and )"
                           R"((motor_hacmi="1.5 DCI") group by grubu order by grubu)"));
        QCOMPARE(vehicle_sub_groups_statement(
                     QStringLiteral("RENAULT"), QStringLiteral("CLIO"), QStringLiteral("FREN")),
            QStringLiteral(R"(select ozel1 from vw_stok_arac_listesi where(ozel1 is not null) and )"
                           R"((trim(ozel1)<>"") and (grubu="FREN") and (marka="RENAULT") and (model="CLIO") )"
                           R"(group by ozel1 order by ozel1)"));
        // a pasted quote in a list value stays in its literal
        QCOMPARE(vehicle_models_statement(QStringLiteral("A\"B'C")),
            QStringLiteral(R"(select model from olusturulan_modeller where )"
                           "marka_artis=fn_arac_marka_artis(\"A\\\"B\\'C\") order by model"));
    }

    void vehicleChainSearch_data()
    {
        // Only the passive filter varies. It is placed right after aktif_pasif, before the vehicle
        // and group conditions.
        QTest::addColumn<QString>("passive");
        QTest::addColumn<QString>("statement");
        QTest::newRow("no passive suppliers")
            << ""
            << R"(call pr_stok_sorgulama('select  artis',' from vw_stok_arac_listesi  where (aktif_pasif="A") and )"
               R"((marka="RENAULT") and (model="CLIO") and (grubu="FREN") and (ozel1="BALATA") group by stok_kodu )"
               R"(order by puan_orani desc','BAYI1','K5','120.01.001','1'))";
        QTest::newRow("passive suppliers")
            << kPassive
            << call(QStringLiteral("select  artis"),
                   R"( from vw_stok_arac_listesi  where (aktif_pasif="A") and (tedarikci<>"ABC") and )"
                   R"((tedarikci<>"XYZ") and (1=1) and (marka="RENAULT") and (model="CLIO") and (grubu="FREN") )"
                   R"(and (ozel1="BALATA") group by stok_kodu order by puan_orani desc)");
    }

    void vehicleChainSearch()
    {
        QFETCH(QString, passive);
        QFETCH(QString, statement);
        // The padded inputs come out trimmed. This statement has no row limit and always ends with
        // group by stok_kodu order by puan_orani desc.
        QCOMPARE(vehicle_chain_search_statement(QStringLiteral(" RENAULT"), QStringLiteral("CLIO "),
                     QStringLiteral("FREN"), QStringLiteral(" BALATA "), passive, kCustomer),
            statement);
    }

    void pickerPopup_data()
    {
        // Parameters are bound by name, and the values are not trimmed: "RENAULT " keeps its
        // trailing blank. d_bos is bound to an empty string. Rows that do not open carry empty
        // sql, params and column, which the test never reads.
        QTest::addColumn<PickerTag>("tag");
        QTest::addColumn<CatalogueCriteria>("criteria");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("column");
        CatalogueCriteria none;
        CatalogueCriteria full;
        full.arac_marka = QStringLiteral("RENAULT ");
        full.ana_urun_grubu = QStringLiteral("FREN");
        full.alt_urun_grubu1 = QStringLiteral("BALATA");
        QTest::newRow("brand")
            << PickerTag::arac_marka << none << true
            << R"(select DISTINCT marka from tb_kart_memory_stok_araclar where ifnull(marka,"")<>"" order by marka)"
            << QStringList() << "marka";
        QTest::newRow("model without brand")
            << PickerTag::arac_model << none << false << "" << QStringList() << "";
        QTest::newRow("model") << PickerTag::arac_model << full << true
                               << "select DISTINCT ortak_model_adi from tb_kart_memory_stok_araclar where "
                                  "marka=:d_marka order by ortak_model_adi"
                               << QStringList { "d_marka=RENAULT " } << "ortak_model_adi";
        QTest::newRow("supplier") << PickerTag::tdrk << none << true
                                  << "select tedarikci from tedarikciler order by tedarikci" << QStringList()
                                  << "tedarikci";
        QTest::newRow("group")
            << PickerTag::ana_urun_grubu << none << true
            << "select DISTINCT grubu from tb_kart_memory_stok where grubu<>:d_bos order by grubu"
            << QStringList { "d_bos=" } << "grubu";
        QTest::newRow("sub-group 1 without group")
            << PickerTag::alt_urun_grubu1 << none << false << "" << QStringList() << "";
        QTest::newRow("sub-group 1") << PickerTag::alt_urun_grubu1 << full << true
                                     << "select DISTINCT ozel1 from tb_kart_memory_stok where grubu=:d_grubu "
                                        "and ozel1<>:d_bos order by ozel1"
                                     << QStringList { "d_grubu=FREN", "d_bos=" } << "ozel1";
        CatalogueCriteria groupOnly;
        groupOnly.ana_urun_grubu = QStringLiteral("FREN");
        // Sub-group 2 needs sub-group 1; a group alone is not enough. Likewise the model needs a
        // brand and sub-group 1 needs a group.
        QTest::newRow("sub-group 2 without sub-group 1")
            << PickerTag::alt_urun_grubu2 << groupOnly << false << "" << QStringList() << "";
        QTest::newRow("sub-group 2")
            << PickerTag::alt_urun_grubu2 << full << true
            << "select DISTINCT ozel2 from tb_kart_memory_stok where grubu=:d_grubu and ozel1=:d_ozel1 and "
               "ozel2<>:d_bos order by ozel2"
            << QStringList { "d_grubu=FREN", "d_ozel1=BALATA", "d_bos=" } << "ozel2";
    }

    void pickerPopup()
    {
        QFETCH(PickerTag, tag);
        QFETCH(CatalogueCriteria, criteria);
        QFETCH(bool, opens);
        QFETCH(QString, sql);
        QFETCH(QStringList, params);
        QFETCH(QString, column);
        // prepare_picker_popup can change the criteria and returns whether the popup opens. Only a
        // popup that opens has a query to check.
        QCOMPARE(prepare_picker_popup(tag, criteria), opens);
        if (!opens)
            return;
        const PickerPopupQuery query = picker_popup_query(tag, criteria);
        QCOMPARE(query.sql, sql);
        QStringList actual;
        // Parameters are compared as name=value in their given order, so a reorder fails the test.
        for (const auto& [name, value] : query.params)
            actual << name + QLatin1Char('=') + value;
        QCOMPARE(actual, params);
        QCOMPARE(query.valueColumn, column);
    }

    void brandButtonEmptiesModel()
    {
        CatalogueCriteria c;
        c.arac_marka = QStringLiteral("RENAULT");
        c.arac_model = QStringLiteral("CLIO");
        // Opening the brand picker empties the model and leaves the brand itself as it was.
        QVERIFY(prepare_picker_popup(PickerTag::arac_marka, c));
        QVERIFY(c.arac_model.isEmpty());
        QCOMPARE(c.arac_marka, QStringLiteral("RENAULT"));
    }

    void pickerColumns_data()
    {
        // picker_item_starts_column says whether item i begins a new column. Groups and brands use
        // columns of 16 and suppliers columns of 26. For example, 33 brands split into 16, 16 and
        // 1.
        QTest::addColumn<PickerTag>("tag");
        QTest::addColumn<int>("items");
        QTest::addColumn<QList<int>>("columnSizes");
        QTest::newRow("16 groups") << PickerTag::ana_urun_grubu << 16 << QList<int> { 16 };
        QTest::newRow("17 groups") << PickerTag::ana_urun_grubu << 17 << QList<int> { 16, 1 };
        QTest::newRow("33 brands") << PickerTag::arac_marka << 33 << QList<int> { 16, 16, 1 };
        QTest::newRow("26 suppliers") << PickerTag::tdrk << 26 << QList<int> { 26 };
        QTest::newRow("30 suppliers") << PickerTag::tdrk << 30 << QList<int> { 26, 4 };
        QTest::newRow("none") << PickerTag::alt_urun_grubu1 << 0 << QList<int> {};
    }

    void pickerColumns()
    {
        QFETCH(PickerTag, tag);
        QFETCH(int, items);
        QFETCH(QList<int>, columnSizes);
        QList<int> sizes;
        for (int i = 0; i < items; ++i) {
            // Item 0 always opens a column here, so sizes.last() never runs on an empty list,
            // whatever the function returns for 0.
            if (i == 0 || picker_item_starts_column(i, tag))
                sizes << 0;
            ++sizes.last();
        }
        QCOMPARE(sizes, columnSizes);
    }

    void pickedValue_data()
    {
        QTest::addColumn<PickerTag>("tag");
        QTest::addColumn<QStringList>("changed"); // row=value after the pick, for the rows that change
        // changed lists only the rows that differ from V, in row order. Every pick clears oem_no,
        // writes X into its own row and clears the rows below it: the model for the brand, both
        // sub-groups for the group.
        QTest::newRow("brand") << PickerTag::arac_marka
                               << QStringList { "oem_no=", "arac_marka=X", "arac_model=" };
        QTest::newRow("model") << PickerTag::arac_model << QStringList { "oem_no=", "arac_model=X" };
        QTest::newRow("supplier") << PickerTag::tdrk << QStringList { "oem_no=", "tdrk=X" };
        QTest::newRow("group") << PickerTag::ana_urun_grubu
                               << QStringList { "oem_no=", "ana_urun_grubu=X",
                                      "alt_urun_grubu1=", "alt_urun_grubu2=" };
        QTest::newRow("sub-group 1") << PickerTag::alt_urun_grubu1
                                     << QStringList { "oem_no=", "alt_urun_grubu1=X", "alt_urun_grubu2=" };
        QTest::newRow("sub-group 2") << PickerTag::alt_urun_grubu2
                                     << QStringList { "oem_no=", "alt_urun_grubu2=X" };
    }

    void pickedValue()
    {
        QFETCH(PickerTag, tag);
        QFETCH(QStringList, changed);
        const QStringList names { "stok_kodu", "oem_no", "urun_adi", "tdrk", "arac_marka", "arac_model",
            "ana_urun_grubu", "alt_urun_grubu1", "alt_urun_grubu2" };
        CatalogueCriteria c;
        for (int i = 0; i < kCriteriaRowCount; ++i)
            criteria_row(c, static_cast<CriteriaRow>(i)) = QStringLiteral("V");
        c.kampanyalar = true;
        // kampanyalar is set beforehand so the test can show that a pick leaves the boxes alone.
        apply_picked_value(c, tag, QStringLiteral("X"));
        QStringList actual;
        for (int i = 0; i < kCriteriaRowCount; ++i) {
            const QString value = criteria_row(c, static_cast<CriteriaRow>(i));
            if (value != QStringLiteral("V"))
                actual << names.at(i) + QLatin1Char('=') + value;
        }
        QCOMPARE(actual, changed);
        QVERIFY(c.kampanyalar);
    }
};

// Builds main without a QApplication, since none of these tests needs one. The moc include
// supplies the meta-object code for the Q_OBJECT class defined in this file.
QTEST_APPLESS_MAIN(TestQueryBuilder)
#include "test_query_builder.moc"
