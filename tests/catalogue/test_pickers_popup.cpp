/*
 * Tests PickerPopup, which lists the values for one criteria row and writes the chosen value into
 * a CatalogueCriteria. initTestCase uses PickerFixture to add enough suppliers, groups,
 * sub-groups, brands and models that every list spills into a second column, and then logs in a
 * customer. Most tests call PickerPopup::choose and answer it through a test seam. set_answerer
 * returns an index chosen from the popup's items. drive_next shows the popup for real and drives
 * it with key and mouse events. init and cleanup reset the seam, so one test's answerer never
 * reaches the next test. layout and position call the popup's layout and placement directly,
 * without the database.
 */
#include "catalogue/catalogue_criteria.h"
#include "catalogue/picker_popup.h"
#include "catalogue/picker_statements.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/failure.h"
#include "session/session_state.h"
#include "test_pickers_fixture.h"
#include "test_site.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

// QtTest prints a failed QCOMPARE's operands through toString, and the string must be allocated
// with qstrdup. The first arg() call fills %1 to %9 with the nine strings; each later arg() fills
// the lowest marker still left, %10 and then %11, with the two flags.
char* toString(const CatalogueCriteria& c)
{
    const QString text = QStringLiteral("{%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11}")
                             .arg(c.stok_kodu, c.oem_no, c.urun_adi, c.tdrk, c.arac_marka, c.arac_model,
                                 c.ana_urun_grubu, c.alt_urun_grubu1, c.alt_urun_grubu2)
                             .arg(c.kampanyalar)
                             .arg(c.yeni_urunler);
    return qstrdup(text.toUtf8().constData());
}

// nullopt prints as nothing and a value prints in quotes, so a missing choice can be told apart
// from an empty caption.
char* toString(const std::optional<QString>& value)
{
    return qstrdup(value ? ("\"" + value->toUtf8() + "\"").constData() : "nothing");
}

// The tag is printed as its integer value next to the caption and the item's column and row.
char* toString(const PickerItem& item)
{
    return qstrdup(QStringLiteral("%1 tag %2 column %3 row %4")
                       .arg(item.caption)
                       .arg(static_cast<int>(item.tag))
                       .arg(item.column)
                       .arg(item.row)
                       .toUtf8()
                       .constData());
}

// The picker popup of the criteria grid's ellipsis buttons against the reference database,
// with a logged-in customer: the values of every row's button in columns of 16 (26 for
// suppliers), the preconditions, what a chosen value does to the criteria, and the popup
// driven with keys and the mouse.
class TestPickersPopup final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;
    // Created in initTestCase after the site exists, since PickerFixture keeps a reference to the
    // site's database.
    std::unique_ptr<PickerFixture> m_fixture;

    // The next popup is shown for real and driven by `driver`; one the driver left open is
    // closed, so that a failed check cannot hang the test.
    static void driveNext(std::function<void(PickerPopup*)> driver)
    {
        // The QPointer becomes null if the popup is destroyed while the driver runs, and then the
        // close is skipped. A driver that returns early from a failed QVERIFY leaves the popup
        // visible, and closing it here lets choose return.
        PickerPopup::drive_next([driver](PickerPopup* popup) {
            QPointer<PickerPopup> guard(popup);
            driver(popup);
            if (guard && guard->isVisible())
                guard->close();
        });
    }

    // Two-digit zero-padded suffixes keep alphabetical order equal to numeric order:
    // numbered("ALT", 3) gives "ALT 01", "ALT 02", "ALT 03".
    static QStringList numbered(const QString& prefix, int count)
    {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << prefix + QStringLiteral(" %1").arg(i, 2, 10, QLatin1Char('0'));
        return out;
    }

    // Every row filled, as a user could leave them before pressing a button.
    static CatalogueCriteria filledCriteria()
    {
        // Each field differs from the value pickedValue chooses for it (MARKA 01 vs 02, DETAY 05
        // vs 17 and so on), so every change can be seen.
        CatalogueCriteria c;
        c.stok_kodu = QStringLiteral("ABC");
        c.oem_no = QStringLiteral("1K0698151");
        c.urun_adi = QStringLiteral("FREN");
        c.tdrk = QStringLiteral("BOSCH");
        c.arac_marka = QStringLiteral("ZZ MARKA 01");
        c.arac_model = QStringLiteral("ZZ MODEL 03");
        c.ana_urun_grubu = QStringLiteral("ZZ GRUP 01");
        c.alt_urun_grubu1 = QStringLiteral("ALT 01");
        c.alt_urun_grubu2 = QStringLiteral("DETAY 05");
        c.kampanyalar = true;
        c.yeni_urunler = true;
        return c;
    }

    // Opens the popup of `tag` with an answerer that records the popup's items and gives
    // `answer` (a caption to choose, or nothing to close it).
    static std::optional<QString> chooseWith(PickerTag tag, CatalogueCriteria& criteria,
        const std::optional<QString>& answer, QList<PickerItem>* shown = nullptr)
    {
        // Returns the index of the first item whose caption equals answer. With no answer, or no
        // caption that matches, it returns nullopt, which acts like closing the popup. shown, when
        // given, receives the items before the answer is looked for.
        PickerPopup::set_answerer([answer, shown](const PickerPopup& popup) -> std::optional<int> {
            if (shown)
                *shown = popup.items();
            if (!answer)
                return std::nullopt;
            for (int i = 0; i < popup.items().size(); ++i)
                if (popup.items().at(i).caption == *answer)
                    return i;
            return std::nullopt;
        });
        return PickerPopup::choose(MyConnection1(), tag, criteria, nullptr);
    }

private slots:
    // Brings the database to fixed totals: 30 active suppliers, 17 main groups, 17 brands with
    // fitted items, 17 sub-groups 1 under the first new group, and 17 sub-groups 2 under its first
    // sub-group 1. Each total is one or more past a column boundary. The count checks make sure
    // that at least one row of each kind is added.
    void initTestCase()
    {
        if (!m_site.create(QStringLiteral("test_pickers_popup")))
            QSKIP("no test database server (run through scripts/test)");
        m_fixture = std::make_unique<PickerFixture>(m_site.db());
        PickerFixture& f = *m_fixture;

        // 30 active suppliers (26 + 4), one of them with an ampersand in its name
        const int suppliers = f.count(QStringLiteral("select count(*) from tedarikciler"));
        QVERIFY(suppliers < 30);
        f.addSupplier(QStringLiteral("ZZ A&B OTO"));
        // The ampersand supplier counts as one: with 5 existing suppliers, 1 + 24 new ones make
        // 30. The passive supplier added next must not appear in any list.
        const QStringList moreSuppliers = numbered(QStringLiteral("ZZ TEDARIKCI"), 30 - suppliers - 1);
        for (const QString& s : moreSuppliers)
            f.addSupplier(s);
        f.addSupplier(QStringLiteral("ZZ PASIF TEDARIKCI"), QStringLiteral("P"));

        // 17 main groups (16 + 1); the first new group has 17 sub-groups 1, the first of which
        // has 17 sub-groups 2
        const int groups
            = f.count(QStringLiteral("select count(distinct grubu) from tb_kart_stok where grubu<>''"));
        QVERIFY(groups < 17);
        const QStringList newGroups = numbered(QStringLiteral("ZZ GRUP"), 17 - groups);
        for (const QString& g : newGroups)
            f.addItem({ QStringLiteral("ZZG-") + g.right(2), QStringLiteral("BOSCH"), g, {}, {} });
        const QStringList subs = numbered(QStringLiteral("ALT"), 17);
        for (const QString& s : subs)
            f.addItem({ QStringLiteral("ZZA-") + s.right(2), QStringLiteral("BOSCH"), newGroups.first(), s,
                s == subs.first() ? QString() : QStringLiteral("DETAY X") });
        const QStringList details = numbered(QStringLiteral("DETAY"), 17);
        for (const QString& d : details)
            f.addItem({ QStringLiteral("ZZD-") + d.right(2), QStringLiteral("BOSCH"), newGroups.first(),
                subs.first(), d });

        // 17 brands with fitted items (16 + 1); the first new brand has 17 models
        const int brands
            = f.count(QStringLiteral("select count(distinct marka) from tb_kart_memory_stok_araclar"));
        QVERIFY(brands < 17);
        const QStringList newBrands = numbered(QStringLiteral("ZZ MARKA"), 17 - brands);
        const QStringList models = numbered(QStringLiteral("ZZ MODEL"), 17);
        for (const QString& b : newBrands) {
            // Only the first new brand gets 17 models; each other brand gets one model, and every
            // model gets one engine "1.6". ZZG-01, the first new group's item, is fitted to each
            // model so that the brands appear in the search table.
            const QStringList ms
                = b == newBrands.first() ? models : QStringList { QStringLiteral("ZZ TEK MODEL") };
            f.addVehicle(b, ms, { QStringLiteral("1.6") });
            for (const QString& m : ms)
                f.fit(QStringLiteral("ZZG-01"), b, m, QStringLiteral("1.6"));
        }
        // Everything queued above is run in one batch here, and the search tables are rebuilt in
        // the same call.
        f.refresh();

        // a logged-in customer
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.001")));
    }

    void init() { PickerPopup::reset_test_seam(); }
    void cleanup() { PickerPopup::reset_test_seam(); }

    // Column places of n values: a new column after every 16 values (26 for suppliers).
    void layout_data()
    {
        // Sixteen values fit in a column, or 26 for suppliers: 33 models give 16, 16, 1 and 53
        // suppliers give 26, 26, 1.
        QTest::addColumn<PickerTag>("tag");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("columns"); // values per column
        QTest::newRow("none") << PickerTag::ana_urun_grubu << 0 << QList<int> {};
        QTest::newRow("one") << PickerTag::ana_urun_grubu << 1 << QList<int> { 1 };
        QTest::newRow("16 groups") << PickerTag::ana_urun_grubu << 16 << QList<int> { 16 };
        QTest::newRow("17 groups") << PickerTag::ana_urun_grubu << 17 << QList<int> { 16, 1 };
        QTest::newRow("33 models") << PickerTag::arac_model << 33 << QList<int> { 16, 16, 1 };
        QTest::newRow("17 brands") << PickerTag::arac_marka << 17 << QList<int> { 16, 1 };
        QTest::newRow("17 sub-groups 2") << PickerTag::alt_urun_grubu2 << 17 << QList<int> { 16, 1 };
        QTest::newRow("26 suppliers") << PickerTag::tdrk << 26 << QList<int> { 26 };
        QTest::newRow("27 suppliers") << PickerTag::tdrk << 27 << QList<int> { 26, 1 };
        QTest::newRow("30 suppliers") << PickerTag::tdrk << 30 << QList<int> { 26, 4 };
        QTest::newRow("53 suppliers") << PickerTag::tdrk << 53 << QList<int> { 26, 26, 1 };
    }

    // The popup is built straight from a value list, so only the layout is tested, without any
    // query.
    void layout()
    {
        QFETCH(PickerTag, tag);
        QFETCH(int, count);
        QFETCH(QList<int>, columns);
        const QStringList values = numbered(QStringLiteral("V"), count);
        PickerPopup popup(tag, values);
        const QList<PickerItem>& items = popup.items();
        QCOMPARE(items.size(), count);
        QCOMPARE(popup.columnCount(), columns.size());
        QList<int> perColumn(columns.size(), 0);
        int expectedColumn = 0;
        int expectedRow = 0;
        for (int i = 0; i < items.size(); ++i) {
            // The row counter moves to the next column once it reaches the current column's size:
            // with 17 groups, item 16 gets column 1, row 0.
            if (expectedRow == columns.at(expectedColumn)) {
                ++expectedColumn;
                expectedRow = 0;
            }
            QCOMPARE(items.at(i), (PickerItem { values.at(i), tag, expectedColumn, expectedRow }));
            ++expectedRow;
            ++perColumn[items.at(i).column];
        }
        QCOMPARE(perColumn, columns);

        // on screen: columns side by side left to right, rows top to bottom, no overlap
        for (int i = 1; i < items.size(); ++i) {
            const QRect a = popup.itemRect(i - 1);
            const QRect b = popup.itemRect(i);
            if (items.at(i).column == items.at(i - 1).column) {
                QCOMPARE(b.left(), a.left());
                QCOMPARE(b.top(), a.bottom() + 1);
            } else {
                QVERIFY(b.left() > a.right());
                QCOMPARE(b.top(), popup.itemRect(0).top());
            }
            QVERIFY(QRect(QPoint(0, 0), popup.sizeHint()).contains(b));
        }
    }

    // Each button's values as the server gives them, in order, in their columns.
    void serverValues_data()
    {
        // Each row gives the criteria a button depends on, an administrator query for the expected
        // values in order, and the expected column sizes. The last row's query returns no rows,
        // because "ZZ GRUP 02" has only an item without a sub-group.
        QTest::addColumn<PickerTag>("tag");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("sub1");
        QTest::addColumn<QString>("expectedSql"); // the values, read by the administrator
        QTest::addColumn<QList<int>>("columns");

        QTest::newRow("Araç Marka: 17 brands")
            << PickerTag::arac_marka << QString() << QString() << QString()
            << QStringLiteral(
                   "select distinct b.marka from tb_kart_stok_arac sa join tb_kart_arac_motor mo on "
                   "mo.artis=sa.motor_artis join olusturulan_modeller om on om.artis=mo.model_artis "
                   "join tb_kart_arac_marka b on b.artis=om.marka_artis order by b.marka")
            << QList<int> { 16, 1 };
        QTest::newRow("Araç Model: 17 models of a brand")
            << PickerTag::arac_model << QStringLiteral("ZZ MARKA 01") << QString() << QString()
            << QStringLiteral("select model from olusturulan_modeller om join tb_kart_arac_marka b on "
                              "b.artis=om.marka_artis where b.marka='ZZ MARKA 01' order by model")
            << QList<int> { 16, 1 };
        QTest::newRow("Tedarikçi: 30 active suppliers")
            << PickerTag::tdrk << QString() << QString() << QString()
            << QStringLiteral(
                   "select tedarikci from tb_kart_tedarikci where aktif_pasif='A' order by tedarikci")
            << QList<int> { 26, 4 };
        QTest::newRow("Ana Ürün Grubu: 17 groups")
            << PickerTag::ana_urun_grubu << QString() << QString() << QString()
            << QStringLiteral("select distinct grubu from tb_kart_stok where grubu<>'' order by grubu")
            << QList<int> { 16, 1 };
        QTest::newRow("Alt Ürün Grubu1: 17 sub-groups of a group")
            << PickerTag::alt_urun_grubu1 << QString() << QStringLiteral("ZZ GRUP 01") << QString()
            << QStringLiteral(
                   "select distinct ozel1 from tb_kart_stok where grubu='ZZ GRUP 01' and ozel1<>'' "
                   "order by ozel1")
            << QList<int> { 16, 1 };
        QTest::newRow("Alt Ürün Grubu2: 17 sub-groups of a sub-group")
            << PickerTag::alt_urun_grubu2 << QString() << QStringLiteral("ZZ GRUP 01")
            << QStringLiteral("ALT 01")
            << QStringLiteral(
                   "select distinct ozel2 from tb_kart_stok where grubu='ZZ GRUP 01' and ozel1='ALT 01' "
                   "and ozel2<>'' order by ozel2")
            << QList<int> { 16, 1 };
        QTest::newRow("Alt Ürün Grubu1 of a group without sub-groups")
            << PickerTag::alt_urun_grubu1 << QString() << QStringLiteral("ZZ GRUP 02") << QString()
            << QStringLiteral("select 1 from dual where false") << QList<int> {};
    }

    // The column sizes must add up to the administrator's row count, so the data really crosses
    // the boundary the test is meant to check. The popup is closed without a choice, which opens
    // exactly one popup and leaves the criteria unchanged.
    void serverValues()
    {
        QFETCH(PickerTag, tag);
        QFETCH(QString, brand);
        QFETCH(QString, group);
        QFETCH(QString, sub1);
        QFETCH(QString, expectedSql);
        QFETCH(QList<int>, columns);

        const QStringList expected = m_fixture->column(expectedSql);
        int total = 0;
        for (int n : columns)
            total += n;
        QCOMPARE(expected.size(), total);

        CatalogueCriteria c;
        c.arac_marka = brand;
        c.ana_urun_grubu = group;
        c.alt_urun_grubu1 = sub1;
        const CatalogueCriteria before = c;
        QList<PickerItem> items;
        QCOMPARE(chooseWith(tag, c, std::nullopt, &items), std::nullopt);
        QCOMPARE(PickerPopup::popups_opened(), 1);
        QCOMPARE(c, before); // closed without a choice: nothing changes

        QStringList captions;
        QList<int> perColumn(columns.size(), 0);
        // Column is i / per and row is i % per: the 28th supplier (i = 27) goes to column 1, row
        // 1.
        const int per = tag == PickerTag::tdrk ? 26 : 16;
        for (int i = 0; i < items.size(); ++i) {
            captions << items.at(i).caption;
            QCOMPARE(items.at(i).tag, tag);
            QCOMPARE(items.at(i).column, i / per);
            QCOMPARE(items.at(i).row, i % per);
            ++perColumn[items.at(i).column];
        }
        QCOMPARE(captions, expected);
        QCOMPARE(perColumn, columns);
    }

    // A button whose row's precondition fails opens nothing and changes nothing; the brand
    // button empties the model even when its popup is closed without a choice.
    void preconditions_data()
    {
        // A blank brand or sub-group 1 ("   ", " ") counts as missing. Brand, supplier and main
        // group have no precondition.
        QTest::addColumn<PickerTag>("tag");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("sub1");
        QTest::addColumn<bool>("opens");

        QTest::newRow("model without brand")
            << PickerTag::arac_model << QString() << QString() << QString() << false;
        QTest::newRow("model with blank brand")
            << PickerTag::arac_model << QStringLiteral("   ") << QString() << QString() << false;
        QTest::newRow("model with brand")
            << PickerTag::arac_model << QStringLiteral("ZZ MARKA 01") << QString() << QString() << true;
        QTest::newRow("sub-group 1 without group")
            << PickerTag::alt_urun_grubu1 << QString() << QString() << QString() << false;
        QTest::newRow("sub-group 1 with group")
            << PickerTag::alt_urun_grubu1 << QString() << QStringLiteral("ZZ GRUP 01") << QString() << true;
        QTest::newRow("sub-group 2 without sub-group 1")
            << PickerTag::alt_urun_grubu2 << QString() << QStringLiteral("ZZ GRUP 01") << QStringLiteral(" ")
            << false;
        QTest::newRow("sub-group 2 without group")
            << PickerTag::alt_urun_grubu2 << QString() << QString() << QStringLiteral("ALT 01") << false;
        QTest::newRow("sub-group 2 with both")
            << PickerTag::alt_urun_grubu2 << QString() << QStringLiteral("ZZ GRUP 01")
            << QStringLiteral("ALT 01") << true;
        QTest::newRow("brand without anything")
            << PickerTag::arac_marka << QString() << QString() << QString() << true;
        QTest::newRow("supplier without anything")
            << PickerTag::tdrk << QString() << QString() << QString() << true;
        QTest::newRow("group without anything")
            << PickerTag::ana_urun_grubu << QString() << QString() << QString() << true;
    }

    // The other rows are filled so that anything emptied by mistake shows up. Only the brand
    // button empties the model, and it does so even though no value is chosen.
    void preconditions()
    {
        QFETCH(PickerTag, tag);
        QFETCH(QString, brand);
        QFETCH(QString, group);
        QFETCH(QString, sub1);
        QFETCH(bool, opens);

        CatalogueCriteria c;
        c.oem_no = QStringLiteral("OEM1");
        c.arac_marka = brand;
        c.arac_model = QStringLiteral("ZZ MODEL 02");
        c.ana_urun_grubu = group;
        c.alt_urun_grubu1 = sub1;
        c.alt_urun_grubu2 = QStringLiteral("DETAY 02");
        CatalogueCriteria expected = c;
        if (tag == PickerTag::arac_marka)
            expected.arac_model.clear();

        QCOMPARE(chooseWith(tag, c, std::nullopt), std::nullopt);
        QCOMPARE(PickerPopup::popups_opened(), opens ? 1 : 0);
        QCOMPARE(c, expected);
    }

    // A chosen value: `oem_no` is emptied, the row gets the value, the rows that depend on it
    // are emptied; nothing else changes.
    void pickedValue_data()
    {
        // Every row starts from filledCriteria, empties oem_no, sets the chosen value and empties
        // the rows that depend on it: the brand empties the model, the group empties both
        // sub-groups, and sub-group 1 empties sub-group 2. The ampersand caption is stored
        // unchanged.
        QTest::addColumn<PickerTag>("tag");
        QTest::addColumn<QString>("value");
        QTest::addColumn<CatalogueCriteria>("expected");

        CatalogueCriteria e = filledCriteria();
        e.oem_no.clear();
        e.arac_marka = QStringLiteral("ZZ MARKA 02");
        e.arac_model.clear();
        QTest::newRow("brand empties the model") << PickerTag::arac_marka << e.arac_marka << e;

        e = filledCriteria();
        e.oem_no.clear();
        e.arac_model = QStringLiteral("ZZ MODEL 17");
        QTest::newRow("model") << PickerTag::arac_model << e.arac_model << e;

        e = filledCriteria();
        e.oem_no.clear();
        e.tdrk = QStringLiteral("ZZ A&B OTO");
        QTest::newRow("supplier with an ampersand, as it is") << PickerTag::tdrk << e.tdrk << e;

        e = filledCriteria();
        e.oem_no.clear();
        e.ana_urun_grubu = QStringLiteral("ZZ GRUP 02");
        e.alt_urun_grubu1.clear();
        e.alt_urun_grubu2.clear();
        QTest::newRow("group empties both sub-groups") << PickerTag::ana_urun_grubu << e.ana_urun_grubu << e;

        e = filledCriteria();
        e.oem_no.clear();
        e.alt_urun_grubu1 = QStringLiteral("ALT 17");
        e.alt_urun_grubu2.clear();
        QTest::newRow("sub-group 1 empties sub-group 2")
            << PickerTag::alt_urun_grubu1 << e.alt_urun_grubu1 << e;

        e = filledCriteria();
        e.oem_no.clear();
        e.alt_urun_grubu2 = QStringLiteral("DETAY 17");
        QTest::newRow("sub-group 2") << PickerTag::alt_urun_grubu2 << e.alt_urun_grubu2 << e;
    }

    // choose returns the chosen caption as well as writing it into the criteria.
    void pickedValue()
    {
        QFETCH(PickerTag, tag);
        QFETCH(QString, value);
        QFETCH(CatalogueCriteria, expected);

        CatalogueCriteria c = filledCriteria();
        QList<PickerItem> items;
        QCOMPARE(chooseWith(tag, c, value, &items), std::optional<QString>(value));
        QCOMPARE(c, expected);
    }

    // The popup on screen, driven with keys: down the first column into the second, left and
    // right between the columns, Enter chooses.
    void keyboard()
    {
        // With 17 groups (16 + 1), from -1: 17 Downs reach 16; Right stays there; Left goes to 0;
        // Up wraps to 16; PageUp stays at 16, the top of its column; Home then PageDown ends at
        // 15, the bottom of the first column; Down, Left, Down ends at 1.
        CatalogueCriteria c = filledCriteria();
        QString seenCurrent;
        driveNext([&seenCurrent](PickerPopup* popup) {
            QVERIFY(popup->isVisible());
            QCOMPARE(popup->currentIndex(), -1);
            for (int i = 0; i < 17; ++i)
                QTest::keyClick(popup, Qt::Key_Down);
            // the 17th group is the first of the second column
            QCOMPARE(popup->currentIndex(), 16);
            QCOMPARE(popup->items().at(16).column, 1);
            QTest::keyClick(popup, Qt::Key_Right); // no third column
            QCOMPARE(popup->currentIndex(), 16);
            QTest::keyClick(popup, Qt::Key_Left);
            QCOMPARE(popup->currentIndex(), 0);
            QTest::keyClick(popup, Qt::Key_Up); // wraps to the last
            QCOMPARE(popup->currentIndex(), 16);
            QTest::keyClick(popup, Qt::Key_PageUp);
            QCOMPARE(popup->currentIndex(), 16);
            QTest::keyClick(popup, Qt::Key_Home);
            QTest::keyClick(popup, Qt::Key_PageDown);
            QCOMPARE(popup->currentIndex(), 15);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Left);
            QTest::keyClick(popup, Qt::Key_Down);
            seenCurrent = popup->items().at(popup->currentIndex()).caption;
            QTest::keyClick(popup, Qt::Key_Return);
        });
        const std::optional<QString> chosen
            = PickerPopup::choose(MyConnection1(), PickerTag::ana_urun_grubu, c, nullptr);
        // Read in the same order the popup lists them, so groups.at(1) is the caption at index 1.
        const QStringList groups = m_fixture->column(
            QStringLiteral("select distinct grubu from tb_kart_stok where grubu<>'' order by grubu"));
        QCOMPARE(seenCurrent, groups.at(1));
        QCOMPARE(chosen, std::optional<QString>(groups.at(1)));
        QCOMPARE(c.ana_urun_grubu, groups.at(1));
        QVERIFY(c.oem_no.isEmpty());
        QVERIFY(c.alt_urun_grubu1.isEmpty());
    }

    // Esc closes the popup without a choice; a letter jumps to the next value starting with it.
    void escapeAndLetters()
    {
        // "z" jumps to the first supplier starting with Z, and the next "z" moves on to the
        // following one. Escape returns nullopt and changes nothing, not even oem_no.
        CatalogueCriteria c = filledCriteria();
        const CatalogueCriteria before = c;
        driveNext([](PickerPopup* popup) {
            QTest::keyClicks(popup, QStringLiteral("z"));
            QCOMPARE(popup->items().at(popup->currentIndex()).caption, QStringLiteral("ZZ A&B OTO"));
            QTest::keyClicks(popup, QStringLiteral("z"));
            QCOMPARE(popup->items().at(popup->currentIndex()).caption, QStringLiteral("ZZ TEDARIKCI 01"));
            QTest::keyClick(popup, Qt::Key_Escape);
        });
        QCOMPARE(PickerPopup::choose(MyConnection1(), PickerTag::tdrk, c, nullptr), std::nullopt);
        QCOMPARE(c, before);
    }

    // A click on a value in the second column chooses it; a click outside closes the popup.
    void mouse()
    {
        // 30 suppliers make two columns (26, 4), so item 27 is row 1 of the second column. The
        // pointer is moved there before the click.
        CatalogueCriteria c = filledCriteria();
        driveNext([](PickerPopup* popup) {
            QCOMPARE(popup->columnCount(), 2);
            const QPoint centre = popup->itemRect(27).center();
            QTest::mouseMove(popup, centre);
            QTest::mouseClick(popup, Qt::LeftButton, {}, centre);
        });
        const std::optional<QString> chosen
            = PickerPopup::choose(MyConnection1(), PickerTag::tdrk, c, nullptr);
        const QStringList suppliers = m_fixture->column(QStringLiteral(
            "select tedarikci from tb_kart_tedarikci where aktif_pasif='A' order by tedarikci"));
        QCOMPARE(chosen, std::optional<QString>(suppliers.at(27)));
        QCOMPARE(c.tdrk, suppliers.at(27));

        c = filledCriteria();
        driveNext([](PickerPopup* popup) {
            // The point is outside the popup's own rectangle, below and to its right.
            QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(popup->width() + 20, popup->height() + 20));
            QVERIFY(!popup->isVisible());
        });
        QCOMPARE(PickerPopup::choose(MyConnection1(), PickerTag::tdrk, c, nullptr), std::nullopt);
        QCOMPARE(c, filledCriteria());
    }

    // A row without values opens no popup: nothing to wait for, nothing changes.
    void noValuesNoPopup()
    {
        // "NONE" is not a sub-group 1 under "ZZ GRUP 05", so there are no sub-group 2 values. The
        // watchdog closes any popup that does appear, so that the test cannot hang, and records
        // that it appeared.
        CatalogueCriteria c;
        c.ana_urun_grubu = QStringLiteral("ZZ GRUP 05");
        c.alt_urun_grubu1 = QStringLiteral("NONE");
        c.oem_no = QStringLiteral("X");
        const CatalogueCriteria before = c;
        bool popupShown = false;
        QTimer watchdog;
        QObject::connect(&watchdog, &QTimer::timeout, [&popupShown] {
            if (QWidget* w = QApplication::activePopupWidget()) {
                popupShown = true;
                w->close();
            }
        });
        watchdog.start(200);
        QCOMPARE(PickerPopup::choose(MyConnection1(), PickerTag::alt_urun_grubu2, c, nullptr), std::nullopt);
        QVERIFY(!popupShown);
        QCOMPARE(c, before);
    }

    // Where the popup opens.
    void position_data()
    {
        // Screen 1920x1080. With the pointer inside the button, the popup opens at pointer + (-5,
        // +5): (500, 300) gives (495, 305). With the pointer outside, it opens at the button's
        // left and bottom + 1: (490, 310). It is kept on screen: 1920 - 100 = 1820 and 1080 - 200
        // = 880, and 2 - 5 = -3 becomes 0.
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        const QSize small(100, 200);
        QTest::newRow("at the pointer over the button")
            << QPoint(500, 300) << QRect(490, 290, 20, 20) << small << QPoint(495, 305);
        QTest::newRow("no anchor") << QPoint(500, 300) << QRect() << small << QPoint(495, 305);
        QTest::newRow("button pressed by key: under the button")
            << QPoint(10, 10) << QRect(490, 290, 20, 20) << small << QPoint(490, 310);
        QTest::newRow("kept on the screen right and bottom")
            << QPoint(1900, 1000) << QRect() << small << QPoint(1820, 880);
        QTest::newRow("kept on the screen left") << QPoint(2, 300) << QRect() << small << QPoint(0, 305);
    }

    void position()
    {
        QFETCH(QPoint, cursor);
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(PickerPopup::popup_position(cursor, anchor, size, QRect(0, 0, 1920, 1080)), expected);
    }

    // A server error reaches the caller (and from there the application's failure handler).
    void serverErrorPropagates()
    {
        // Renaming the table makes the supplier query fail. It is renamed back before any check,
        // so a failed QVERIFY cannot leave the database broken for later tests. No popup opens and
        // the criteria stay as they were.
        m_site.db().adminSql(QStringLiteral("rename table tedarikciler to tedarikciler_yok"));
        CatalogueCriteria c = filledCriteria();
        bool failed = false;
        try {
            chooseWith(PickerTag::tdrk, c, QStringLiteral("BOSCH"));
        } catch (const Failure&) {
            failed = true;
        }
        m_site.db().adminSql(QStringLiteral("rename table tedarikciler_yok to tedarikciler"));
        QVERIFY(failed);
        QCOMPARE(PickerPopup::popups_opened(), 0);
        QCOMPARE(c, filledCriteria());
    }
};

// Runs the private slots in declaration order, calling init and cleanup around each test.
QTEST_MAIN(TestPickersPopup)
#include "test_pickers_popup.moc"
