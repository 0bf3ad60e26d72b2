/*
 * Seeds one stock item whose code, name, supplier and group hold apostrophes, double quotes,
 * wildcards and backslashes, rebuilds the memory tables and opens the shared MyConnection1 as
 * customer 120.01.001, so that session_state() describes that customer. Each slot then fills a
 * CatalogueSearchInput through input(), turns it into SQL with the builder functions, runs it over
 * the customer's connection and compares the artis keys with a query written by hand over the
 * admin connection. initTestCase must run first: input(), keys() and column() all rely on the open
 * connection, the opened customer and m_filter. Only passiveSupplierNamesWithSymbols changes data
 * after setup, and it undoes that change itself.
 */
#include "catalogue/catalogue_query_builder.h"
#include "catalogue/catalogue_route_groups.h"
#include "catalogue/detail_statements.h"
#include "catalogue/picker_statements.h"
#include "common/server_helpers.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "data/text_utils.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QScopeGuard>
#include <QSet>
#include <QTest>

// The statements of the catalogue query builder run on the reference database: typed values
// with quotes, backslashes and wildcards are found as they were typed, every route and picker
// statement is accepted by the server, and the look-ups feed the routes.
class TestCatalogueSearch final : public QObject
{
    Q_OBJECT

private:
    // Gives the admin path; the tests read its text result with rows split by newline and fields
    // by tab.
    TestDatabase m_db;
    // The passive-supplier condition, built once in initTestCase and copied by input() into every
    // search; slots clear it when their reference query has no supplier condition.
    QString m_filter;
    // artis of the hostile item; it stays 0 until initTestCase finds the item by its code.
    qint64 m_hostile = 0;

    // the hostile item
    const QString m_code = QStringLiteral("ZQ'5\"0%_\\X9");
    // Its quoted "50%" part is typed as a name and as a suggestion prefix below, so the name must
    // survive quoting as stored.
    const QString m_name = QStringLiteral("ZORLU O'NEIL \"50%\" A_B \\ TEST");
    // The scope guard in passiveSupplierNamesWithSymbols writes this value back to the item after
    // each row.
    const QString m_supplier = QStringLiteral("O'NEIL \"Q\" \\S");
    const QString m_group = QStringLiteral("GR\"UP'1\\");

    // Runs a statement over the customer's connection and keeps the artis keys as a set, so
    // comparisons ignore row order and duplicate keys.
    static QSet<qint64> keys(const QString& statement)
    {
        Query q(MyConnection1());
        q.setSql(statement);
        q.open();
        QSet<qint64> out;
        for (q.first(); !q.eof(); q.next())
            out.insert(q.integer(QStringLiteral("artis")));
        return out;
    }

    // Reads one key per line from the admin result; empty lines are skipped, so an empty result
    // gives an empty set.
    QSet<qint64> adminKeys(const QString& sql) const
    {
        QSet<qint64> out;
        const QStringList lines = m_db.adminSql(sql).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& l : lines)
            out.insert(l.toLongLong());
        return out;
    }

    // Values of the named column in row order, over the customer's connection.
    static QStringList column(const QString& statement, const QString& name)
    {
        Query q(MyConnection1());
        q.setSql(statement);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.text(name);
        return out;
    }

    // searchText is the quick text with its symbols stripped. The groups come from a route-group
    // lookup run against the database, so each call issues a query. The customer comes from the
    // session that open_customer filled.
    CatalogueSearchInput input(const CatalogueCriteria& criteria, const QString& quick = {}) const
    {
        CatalogueSearchInput in;
        in.criteria = criteria;
        in.quickSearchText = quick;
        in.searchText = strip_search_symbols(quick);
        in.groups = look_up_route_groups(MyConnection1(), route_group_lookup(criteria));
        in.passiveSupplierFilter = m_filter;
        in.customer = stock_query_customer(session_state());
        return in;
    }

    // the passive-supplier condition as the main window builds it
    static QString passiveSupplierFilter()
    {
        // The commas of the global list become " and ", joining its conditions into one; value(0)
        // gives an empty string when there is no row.
        const QString all
            = column(QStringLiteral("select replace(pasif_tedarikci_listesi(),\",\",\" and \") as liste"),
                QStringLiteral("liste"))
                  .value(0);
        const QString own = column(
            QStringLiteral("select fn_cari_pasif_tedarikci_listesi(%1) veri").arg(session_state().cari_artis),
            QStringLiteral("veri"))
                                .value(0);
        // A blank global list leaves the customer's own list alone; otherwise both are joined with
        // " and ".
        return trim_text(all).isEmpty() ? own : all + QStringLiteral(" and ") + own;
    }

    // The reference for the campaign route: active campaign items whose supplier is passive
    // neither for everybody nor for this customer. The collate clause makes the memory table's
    // supplier compare under utf8mb4_turkish_ci in both subqueries.
    QSet<qint64> expectedCampaignItems() const
    {
        return adminKeys(QStringLiteral(
            "select m.artis from tb_kart_memory_stok m where m.aktif_pasif='A' and m.kampanya='A' and "
            "m.tedarikci collate utf8mb4_turkish_ci not in (select tedarikci from tb_kart_tedarikci where "
            "aktif_pasif='P') and "
            "m.tedarikci collate utf8mb4_turkish_ci not in (select tedarikci from "
            "tb_kart_cari_pasif_tedarikci where cari_artis=%1)")
                             .arg(session_state().cari_artis));
    }

private slots:
    // The hostile item is inserted with sql_quote and the memory tables are rebuilt, because every
    // search reads tb_kart_memory_stok.
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_catalogue_search"), 2000))
            QSKIP("no test database server (run through scripts/test)");
        m_db.adminSql(
            QStringLiteral("insert into tb_kart_stok(stok_kodu, urun_adi, tedarikci, grubu, ozel1, ozel2, "
                           "fiyat1, aktif_pasif) values (%1, %2, %3, %4, 'X', 'Y', 10, 'A');"
                           "call pr_kart_memory_stok_yenile();")
                .arg(sql_quote(m_code), sql_quote(m_name), sql_quote(m_supplier), sql_quote(m_group)));
        // Finding the item again by its quoted code shows that the stored value matches the typed
        // one; a miss gives 0 and fails the check below.
        m_hostile = m_db.adminSql(QStringLiteral("select artis from tb_kart_stok where stok_kodu=%1")
                                      .arg(sql_quote(m_code)))
                        .toLongLong();
        QVERIFY(m_hostile > 0);

        // Later slots use this connection and session; the builders read the customer from
        // session_state().
        MyConnection1().setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        MyConnection1().open();
        reset_session_state();
        open_customer(MyConnection1(), session_state(),
            m_db.adminSql(QStringLiteral("select artis from cari where cari_kodu='120.01.001'"))
                .toLongLong());
        QCOMPARE(session_state().cari_kodu, QStringLiteral("120.01.001"));

        // Without at least one tedarikci<> condition the passive-supplier checks would pass
        // without testing anything.
        m_filter = passiveSupplierFilter();
        QVERIFY(m_filter.contains(QStringLiteral("tedarikci<>")));
    }

    void typedValuesAreFoundAsTyped_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::newRow("code") << int(CriteriaRow::stok_kodu) << m_code;
        // The code split into two words in reverse order, each word still holding quotes,
        // wildcards or a backslash.
        QTest::newRow("code words") << int(CriteriaRow::stok_kodu) << QStringLiteral("0%_\\X9 ZQ'5\"");
        QTest::newRow("name") << int(CriteriaRow::urun_adi) << QStringLiteral("O'NEIL \"50%\" A_B");
        QTest::newRow("supplier") << int(CriteriaRow::tdrk) << m_supplier;
        QTest::newRow("group") << int(CriteriaRow::ana_urun_grubu) << m_group;
    }

    // Only one criterion is set per row, and the result must be exactly the hostile item: an
    // unescaped quote would break the statement, and an unescaped wildcard would match other
    // items.
    void typedValuesAreFoundAsTyped()
    {
        QFETCH(int, row);
        QFETCH(QString, value);
        CatalogueCriteria c;
        criteria_row(c, static_cast<CriteriaRow>(row)) = value;
        QCOMPARE(keys(criteria_search_statement(input(c))), QSet<qint64> { m_hostile });
    }

    // "%" and "_" typed into a code match themselves only.
    void wildcardsMatchLiterally_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("percent") << QStringLiteral("%");
        QTest::newRow("underscore") << QStringLiteral("_");
        QTest::newRow("backslash") << QStringLiteral("\\");
    }

    // The passive filter is cleared so both sides apply the same conditions. instr is a plain
    // substring test with no wildcards, so it is the reference: "_" must find only the codes that
    // hold an underscore.
    void wildcardsMatchLiterally()
    {
        QFETCH(QString, value);
        CatalogueCriteria c;
        c.stok_kodu = value;
        CatalogueSearchInput in = input(c);
        in.passiveSupplierFilter.clear();
        const QSet<qint64> found = keys(criteria_search_statement(in));
        QVERIFY(found.contains(m_hostile));
        QCOMPARE(found,
            adminKeys(QStringLiteral("select artis from tb_kart_memory_stok where aktif_pasif='A' and "
                                     "instr(stok_kod_listesi, %1) > 0")
                          .arg(sql_quote(value))));
    }

    void breakOutAttemptsFindNothing_data()
    {
        QTest::addColumn<QString>("value");
        // Each value ends a quoted literal early, ends with a backslash or holds control
        // characters; searched as text, none of them should match any item.
        QTest::newRow("double quote") << QStringLiteral("X\") or (1=1) or (\"");
        QTest::newRow("apostrophe") << QStringLiteral("X'),'','','','1'); select 1; -- ");
        QTest::newRow("backslash at the end") << QStringLiteral("QQZZ\\");
        QTest::newRow("nul and line breaks")
            << QStringLiteral("X") + QChar(0) + QStringLiteral("Y\r\nZ\x1aW");
    }

    void breakOutAttemptsFindNothing()
    {
        QFETCH(QString, value);
        // Every criterion row is tried on its own, and each must find nothing.
        for (int i = 0; i < kCriteriaRowCount; ++i) {
            if (static_cast<CriteriaRow>(i) == CriteriaRow::arac_model)
                continue; // no criterion on its own
            CatalogueCriteria c;
            criteria_row(c, static_cast<CriteriaRow>(i)) = value;
            const CatalogueSearchInput in = input(c);
            QVERIFY2(
                keys(criteria_search_statement(in)).isEmpty(), qPrintable(criteria_search_statement(in)));
        }
        QVERIFY(
            keys(*suggestion_search_statement(value, -1, stock_query_customer(session_state()))).isEmpty());
        QVERIFY(column(quick_suggestion_statement(value), QStringLiteral("urun_adi")).isEmpty());
        const QString shortValue = value.left(20); // the codes are at most 30 characters
        // Every customer field gets the hostile value. The quick search FREN must still find
        // items, so these values neither break nor empty the statement.
        StockQueryCustomer hostileCustomer { shortValue, shortValue, shortValue };
        CatalogueSearchInput in = input(CatalogueCriteria(), QStringLiteral("FREN"));
        in.customer = hostileCustomer;
        QVERIFY(!keys(criteria_search_statement(in)).isEmpty());
    }

    void suggestionsFindTheName()
    {
        // A prefix of the name, quotes included, must appear among the quick suggestions.
        QVERIFY(column(
            quick_suggestion_statement(QStringLiteral("ZORLU O'NEIL \"50%\"")), QStringLiteral("urun_adi"))
                    .contains(m_name));
        QCOMPARE(keys(*suggestion_search_statement(m_name, -1, stock_query_customer(session_state()))),
            QSet<qint64> { m_hostile });
        const qint64 group
            = m_db.adminSql(QStringLiteral("select grup_id from tb_kart_stok where grup_id > 0 "
                                           "and aktif_pasif='A' limit 1"))
                  .toLongLong();
        // With no text and a group, the suggestions equal all memory items of that group; the
        // reference has no active-item condition.
        QCOMPARE(keys(*suggestion_search_statement(QString(), group, stock_query_customer(session_state()))),
            adminKeys(QStringLiteral("select artis from tb_kart_memory_stok where grup_id=%1").arg(group)));
    }

    void passiveSuppliersAreLeftOut()
    {
        CatalogueCriteria c;
        c.kampanyalar = true;
        // The campaign criterion alone; the non-empty check keeps the set comparison from passing
        // on two empty sets.
        const QSet<qint64> found = keys(criteria_search_statement(input(c)));
        QVERIFY(!found.isEmpty());
        QCOMPARE(found, expectedCampaignItems());
    }

    // A passive supplier's name is carried in the condition the server writes: whatever its
    // symbols, every search keeps working and still leaves that supplier out.
    void passiveSupplierNamesWithSymbols_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("backslash at the end") << QStringLiteral("A\\");
        QTest::newRow("double quote") << QStringLiteral("B\"");
        QTest::newRow("apostrophe") << QStringLiteral("C'");
        QTest::newRow("backslash before a quote") << QStringLiteral("D\\\"E");
    }

    void passiveSupplierNamesWithSymbols()
    {
        // The supplier row, the stock row and the memory row are all changed, so no rebuild is
        // needed before searching.
        QFETCH(QString, name);
        // the hostile item's supplier becomes passive under the new name, for everybody
        m_db.adminSql(
            QStringLiteral("insert into tb_kart_tedarikci(tedarikci, aktif_pasif) values (%1, 'P');"
                           "update tb_kart_stok set tedarikci=%1, kampanya='A' where artis=%2;"
                           "update tb_kart_memory_stok set tedarikci=%1, kampanya='A' where artis=%2")
                .arg(sql_quote(name))
                .arg(m_hostile));
        // The guard runs on every exit, including a failed QVERIFY that returns early. It deletes
        // the passive supplier, writes back the item's supplier and sets kampanya to 'P' in both
        // tables.
        const auto restore = qScopeGuard([&] {
            m_db.adminSql(
                QStringLiteral("delete from tb_kart_tedarikci where tedarikci=%1;"
                               "update tb_kart_stok set tedarikci=%2, kampanya='P' where artis=%3;"
                               "update tb_kart_memory_stok set tedarikci=%2, kampanya='P' where artis=%3")
                    .arg(sql_quote(name), sql_quote(m_supplier))
                    .arg(m_hostile));
        });
        // Built again after the change, so the filter carries the new name as the server writes
        // it.
        const QString filter = passiveSupplierFilter();
        QVERIFY(filter.contains(QStringLiteral("tedarikci<>")));

        CatalogueCriteria c;
        c.kampanyalar = true;
        CatalogueSearchInput in = input(c);
        in.passiveSupplierFilter = filter;
        const QSet<qint64> found = keys(criteria_search_statement(in));
        QVERIFY(!found.isEmpty());
        // The item is a campaign item of a passive supplier, so finding it would mean that the
        // name's symbols broke the condition.
        QVERIFY(!found.contains(m_hostile));
        QCOMPARE(found, expectedCampaignItems());
    }

    void turkishLettersAsTyped_data()
    {
        QTest::addColumn<QString>("where"); // route or dialog
        QTest::addColumn<int>("row"); // the criterion that carries the value
        QTest::addColumn<QString>("stored"); // the value as the catalogue spells it
        QTest::newRow("vehicle route, name") << "vehicle" << int(CriteriaRow::urun_adi) << "ÖN FREN DİSKİ";
        QTest::newRow("vehicle route, one word") << "vehicle" << int(CriteriaRow::urun_adi) << "DİSKİ";
        QTest::newRow("vehicle route, supplier") << "vehicle" << int(CriteriaRow::tdrk) << "LEMFÖRDER";
        QTest::newRow("text route, supplier") << "text" << int(CriteriaRow::tdrk) << "LEMFÖRDER";
        QTest::newRow("text route, supplier with Ş") << "text" << int(CriteriaRow::tdrk) << "ŞAHİN OTO";
        QTest::newRow("stock search dialog, name")
            << "dialog" << int(CriteriaRow::urun_adi) << "ÖN FREN DİSKİ";
    }

    // The key filter turns the Turkish letters into plain ones (İ into I, Ö into O...), so what
    // the user types for a name or supplier spelt with them must find what the name as the
    // catalogue spells it finds.
    void turkishLettersAsTyped()
    {
        QFETCH(QString, where);
        QFETCH(int, row);
        QFETCH(QString, stored);
        // typed != stored makes sure each row really holds letters that the filter changes.
        const QString typed = filter_typed_text(stored);
        QVERIFY(typed != stored);
        QString brand;
        // The vehicle route needs a brand; the query takes the brand with the most active items
        // whose name or supplier holds the stored text.
        if (where == QLatin1String("vehicle")) {
            const QString column = row == int(CriteriaRow::tdrk) ? QStringLiteral("m.tedarikci")
                                                                 : QStringLiteral("m.urun_adi");
            brand = m_db.adminSql(
                QStringLiteral("select a.marka from tb_kart_memory_stok_araclar a join tb_kart_memory_stok m "
                               "on m.artis=a.stok_artis where m.aktif_pasif='A' and %1 like %2 "
                               "group by a.marka order by count(*) desc limit 1")
                    .arg(column, sql_quote(QLatin1Char('%') + stored + QLatin1Char('%'))));
            QVERIFY(!brand.isEmpty());
        }
        // The dialog uses the stock search statement. The routes set the criterion, plus the
        // brand, which stays empty on the text route.
        const auto found = [&](const QString& value) {
            if (where == QLatin1String("dialog"))
                return keys(*stock_search_statement(QString(), value));
            CatalogueCriteria c;
            c.arac_marka = brand;
            criteria_row(c, static_cast<CriteriaRow>(row)) = value;
            return keys(criteria_search_statement(input(c)));
        };
        const QSet<qint64> asStored = found(stored);
        QVERIFY(!asStored.isEmpty());
        QCOMPARE(found(typed), asStored);
    }

    void oemRoute()
    {
        const QStringList oem
            = m_db.adminSql(QStringLiteral("select o.oem_no, m.grup_id from tb_kart_stok_oem o join "
                                           "tb_kart_memory_stok m on m.artis=o.stok_artis where "
                                           "m.aktif_pasif='A' limit 1"))
                  .split(QLatin1Char('\t'));
        QCOMPARE(oem.size(), 2);
        CatalogueCriteria c;
        // The blanks around the OEM number check that typed spaces do not stop the match.
        c.oem_no = QLatin1Char(' ') + oem.at(0) + QLatin1Char(' ');
        c.stok_kodu = QStringLiteral("NOTHING-LIKE-THIS"); // ignored on this route
        CatalogueSearchInput in = input(c);
        in.passiveSupplierFilter.clear();
        // The group lookup for the OEM number must include the group of the item that carries it.
        QVERIFY(in.groups.split(QLatin1Char(',')).contains(oem.at(1)));
        const QSet<qint64> found = keys(criteria_search_statement(in));
        QVERIFY(!found.isEmpty());
        // An unknown OEM number yields the group list 9999999999, and the search then finds
        // nothing.
        c.oem_no = QStringLiteral("NO-SUCH-OEM-000");
        QCOMPARE(input(c).groups, QStringLiteral("9999999999"));
        QVERIFY(keys(criteria_search_statement(input(c))).isEmpty());
    }

    void vehicleRouteAndChain()
    {
        const QStringList vehicle
            = m_db.adminSql(QStringLiteral(
                                "select a.marka, a.ortak_model_adi, a.motor_hacmi, m.grubu, m.ozel1 from "
                                "tb_kart_memory_stok_araclar a join tb_kart_memory_stok m on "
                                "m.artis=a.stok_artis where m.aktif_pasif='A' and m.grubu<>'' and "
                                "m.ozel1<>'' limit 1"))
                  .split(QLatin1Char('\t'));
        QCOMPARE(vehicle.size(), 5);
        const QString brand = vehicle.at(0);
        const QString model = vehicle.at(1);

        CatalogueCriteria c;
        c.arac_marka = brand;
        CatalogueSearchInput in = input(c);
        in.passiveSupplierFilter.clear();
        const QSet<qint64> byBrand = keys(criteria_search_statement(in));
        QVERIFY(!byBrand.isEmpty());
        c.arac_model = model;
        in = input(c);
        in.passiveSupplierFilter.clear();
        const QSet<qint64> byModel = keys(criteria_search_statement(in));
        QVERIFY(!byModel.isEmpty());
        // QSet::contains(QSet) holds only when every key is present, so adding the model can only
        // narrow the brand's result.
        QVERIFY(byBrand.contains(byModel));
        // The model stays set, but no brand matches, so the search must find nothing.
        c.arac_marka = QStringLiteral("NO SUCH BRAND");
        QVERIFY(keys(criteria_search_statement(input(c))).isEmpty());

        // the chain of the "Araç" page
        QVERIFY(column(vehicle_models_statement(brand), QStringLiteral("model")).contains(model));
        QVERIFY(column(vehicle_engines_statement(brand, model), QStringLiteral("motor_hacmi"))
                    .contains(vehicle.at(2)));
        QVERIFY(column(vehicle_product_groups_statement(brand, model, vehicle.at(2)), QStringLiteral("grubu"))
                    .contains(vehicle.at(3)));
        QVERIFY(column(vehicle_sub_groups_statement(brand, model, vehicle.at(3)), QStringLiteral("ozel1"))
                    .contains(vehicle.at(4)));
        // The chain search uses the brand, model, group and sub-group of the chosen row; the empty
        // argument adds nothing to the chain.
        const QString chain = vehicle_chain_search_statement(
            brand, model, vehicle.at(3), vehicle.at(4), QString(), stock_query_customer(session_state()));
        QVERIFY(!keys(chain).isEmpty());
    }

    void pickerPopupsRun()
    {
        CatalogueCriteria c;
        c.arac_marka = column(
            QStringLiteral("select marka from tb_kart_memory_stok_araclar limit 1"), QStringLiteral("marka"))
                           .value(0);
        c.ana_urun_grubu = m_group;
        c.alt_urun_grubu1 = QStringLiteral("X");
        // Each picker must prepare from the same criteria, and its query, run with its bound
        // parameters, must return at least one row and have the column the popup reads.
        for (const PickerTag tag : { PickerTag::arac_marka, PickerTag::arac_model, PickerTag::tdrk,
                 PickerTag::ana_urun_grubu, PickerTag::alt_urun_grubu1, PickerTag::alt_urun_grubu2 }) {
            CatalogueCriteria prepared = c;
            QVERIFY(prepare_picker_popup(tag, prepared));
            const PickerPopupQuery popup = picker_popup_query(tag, prepared);
            Query q(MyConnection1());
            q.setSql(popup.sql);
            for (const auto& [name, value] : popup.params)
                q.setParam(name, value);
            q.open();
            QVERIFY2(!q.isEmpty(), qPrintable(popup.sql));
            QVERIFY(q.hasField(popup.valueColumn));
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogueSearch)
#include "test_catalogue_search.moc"
