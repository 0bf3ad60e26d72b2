// The "Arama" page as the user works it, over the search page fixture.
//
// Over 600 lines because its cases share the search page fixture and its loaded database; one unit,
// the page.

#include "catalogue/picker_popup.h"
#include "catalogue/result_grid_view.h"
#include "common/failure_funnel.h"
#include "data/failure.h"
#include "data/sql_text.h"
#include "search_page_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

// The "Arama" page with a logged-in customer: the keys of the criteria grid, keeping the OEM
// number apart, clearing, the rules that stop a search, the statement of every route as it
// reaches the server, the search log, pasted hostile text and the prices of the result.
class TestSearchPage final : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase and shared by every case, along with its loaded database.
    SearchPageFixture m_f;
    // A fresh page is made in init before each case and destroyed in cleanup.
    std::unique_ptr<CatalogueSearchPage> m_page;
    // The artis key of the hostile item inserted in initTestCase.
    qint64 m_hostile = 0;

    // the hostile item
    const QString m_hostileCode = QStringLiteral("ZQ'5\"0%_\\X9");
    const QString m_hostileName = QStringLiteral("ZORLU O'NEIL \"50%\" A_B \\ TEST");

    // Valid only while m_page exists, between init and cleanup.
    CriteriaGrid* grid() const { return m_page->bilgiler(); }
    QLineEdit* editor(CriteriaRow row) const { return grid()->editor(row); }

    // Row i gets "V<i>", so the delete cases can see exactly which rows were cleared and which
    // were edited.
    static CatalogueCriteria allRows()
    {
        CatalogueCriteria c;
        for (int i = 0; i < kCriteriaRowCount; ++i)
            criteria_row(c, static_cast<CriteriaRow>(i)) = QStringLiteral("V%1").arg(i);
        return c;
    }

    // The nine row texts in CriteriaRow order.
    static QStringList rowTexts(const CatalogueCriteria& c)
    {
        QStringList out;
        for (int i = 0; i < kCriteriaRowCount; ++i)
            out << criteria_row(c, static_cast<CriteriaRow>(i));
        return out;
    }

    // Summarises the five completion lists joined by '|'; the main-group list is reduced to
    // "groups" or empty because its items come from the fixture. Filled, it reads
    // "T|M|groups|A1|A2"; "T||groups||A2" means the model and sub-group 1 lists were emptied.
    QString lists() const
    {
        return QStringList { grid()->completionList(CriteriaRow::tdrk).join(u','),
            grid()->completionList(CriteriaRow::arac_model).join(u','),
            grid()->completionList(CriteriaRow::ana_urun_grubu).isEmpty() ? QString()
                                                                          : QStringLiteral("groups"),
            grid()->completionList(CriteriaRow::alt_urun_grubu1).join(u','),
            grid()->completionList(CriteriaRow::alt_urun_grubu2).join(u',') }
            .join(u'|');
    }

    // Gives each dependent list one known item; the main-group list keeps the fixture's items.
    void fillLists()
    {
        grid()->setCompletionList(CriteriaRow::tdrk, { QStringLiteral("T") });
        grid()->setCompletionList(CriteriaRow::arac_model, { QStringLiteral("M") });
        grid()->setCompletionList(CriteriaRow::alt_urun_grubu1, { QStringLiteral("A1") });
        grid()->setCompletionList(CriteriaRow::alt_urun_grubu2, { QStringLiteral("A2") });
    }

    // The statement a criteria search must send, built from the page's inputs.
    QString expectedStatement(const CatalogueCriteria& c, const QString& box)
    {
        // Builds the statement through criteria_search_statement; the group look-up queries the
        // server, so this needs the fixture database.
        CatalogueSearchInput in;
        in.criteria = c;
        // The search text has its symbols stripped, while the quick-search text is the box as
        // typed.
        in.searchText = strip_search_symbols(box);
        in.quickSearchText = box;
        in.groups = look_up_route_groups(MyConnection1(), route_group_lookup(c));
        in.passiveSupplierFilter = m_f.filter();
        in.customer = stock_query_customer(session_state());
        return criteria_search_statement(in);
    }

    // A text as the command-line client's batch output shows it (backslashes doubled).
    static QString batch(const QString& text)
    {
        QString out = text;
        // For example "A\B" becomes "A\\B", as the hostile texts appear in the log rows read back.
        return out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    }

    // Criteria and box first, then the run, as a user would fill the page before pressing Listele.
    void search(const CatalogueCriteria& c, const QString& box)
    {
        m_page->setCriteria(c);
        m_page->hizli_arama()->setText(box);
        m_page->a_sorgulaExecute();
    }

private slots:
    void initTestCase()
    {
        if (!m_f.create(QStringLiteral("test_search_page")))
            QSKIP("no test database server (run through scripts/test)");
        // Both values go through sql_quote; the stored procedure is called after the insert in the
        // same batch, before any case searches for the item.
        m_f.admin(
            QStringLiteral("insert into tb_kart_stok(stok_kodu, urun_adi, tedarikci, grubu, ozel1, ozel2, "
                           "fiyat1, aktif_pasif) values (%1, %2, 'BOSCH', 'FREN SİSTEMİ', 'X', 'Y', 10, 'A');"
                           "call pr_kart_memory_stok_yenile();")
                .arg(sql_quote(m_hostileCode), sql_quote(m_hostileName)));
        m_hostile = m_f.admin(QStringLiteral("select artis from tb_kart_stok where stok_kodu=%1")
                                  .arg(sql_quote(m_hostileCode)))
                        .toLongLong();
        // A positive key shows that the insert took place.
        QVERIFY(m_hostile > 0);
        // Later cases rely on the fixture's passive-supplier filter being a tedarikci<> condition.
        QVERIFY(m_f.filter().contains(QStringLiteral("tedarikci<>")));
    }

    void init()
    {
        // Dialog answers and the dialog log start empty for every case, and strict mode is set
        // again each time.
        DialogHook::reset();
        DialogHook::setStrict(true);
        // Clears any picker answerer and popup count left by the previous case.
        PickerPopup::reset_test_seam();
        m_page = m_f.makePage();
    }

    void cleanup()
    {
        // The page goes first, while the seams it may use are still set.
        m_page.reset();
        PickerPopup::reset_test_seam();
        DialogHook::reset();
        // The fixture forgets its wait-frame hook before the next page is made.
        m_f.forgetWaitFrame();
    }

    void layout()
    {
        QStringList captions;
        for (int i = 0; i < kCriteriaRowCount; ++i)
            captions << grid()->caption(static_cast<CriteriaRow>(i))->text();
        QCOMPARE(captions,
            QStringList({ "Stok Kodu", "OEM Kodu", "Ürün Adı", "Tedarikçi", "Araç Marka", "Araç Model ",
                "Ana Ürün Grubu", "Alt Ürün Grubu1", "Alt Ürün Grubu2" }));
        for (int i = 0; i < kCriteriaRowCount; ++i) {
            const auto row = static_cast<CriteriaRow>(i);
            // Ellipsis buttons exist from the supplier row (3) on; rows 6 to 8 are read-only.
            QCOMPARE(grid()->ellipsisButton(row) != nullptr, i >= 3);
            QCOMPARE(editor(row)->isReadOnly(), i >= 6);
        }
        QCOMPARE(editor(CriteriaRow::stok_kodu)->maxLength(), 30);
        QCOMPARE(editor(CriteriaRow::oem_no)->maxLength(), 30);
        QCOMPARE(editor(CriteriaRow::urun_adi)->maxLength(), 255);
        QCOMPARE(editor(CriteriaRow::ana_urun_grubu)->maxLength(), 100);
        QCOMPARE(m_page->listeleButton()->text(), QStringLiteral("Listele (F1)"));
        QCOMPARE(m_page->temizleButton()->text(), QStringLiteral("Temizle (F3)"));
        QVERIFY(!m_page->kampanyalar()->isChecked());
        QVERIFY(!m_page->yeni_urunler()->isChecked());
        QVERIFY(!m_page->acilimli_mod()->isChecked());
        // the pick lists of the main window complete the supplier and the group
        QCOMPARE(grid()->completionList(CriteriaRow::tdrk), m_f.tdrkItems());
        QCOMPARE(grid()->completionList(CriteriaRow::ana_urun_grubu), m_f.groupItems());
        // A non-empty list keeps the comparison above from passing on two empty lists.
        QVERIFY(!m_f.tdrkItems().isEmpty());
    }

    // Every typed character passes the filter; the upper-case rows hold upper case.
    void typedCharacters_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        // Typed "a\"b%c'çşıİğÜö-1" becomes "ABCCSIIGUO-1": quote, percent and apostrophe are
        // dropped and Turkish letters fold to ASCII capitals.
        QTest::newRow("stok_kodu") << int(CriteriaRow::stok_kodu) << "ABCCSIIGUO-1";
        QTest::newRow("oem_no") << int(CriteriaRow::oem_no) << "ABCCSIIGUO-1";
        QTest::newRow("urun_adi") << int(CriteriaRow::urun_adi) << "ABCCSIIGUO-1";
        QTest::newRow("tdrk") << int(CriteriaRow::tdrk) << "ABCCSIIGUO-1";
        // The vehicle rows keep a, b and c lower-case but still fold ç, ş and the other letters to
        // capitals.
        QTest::newRow("arac_marka keeps its case") << int(CriteriaRow::arac_marka) << "abcCSIIGUO-1";
        QTest::newRow("arac_model keeps its case") << int(CriteriaRow::arac_model) << "abcCSIIGUO-1";
        // Read-only rows take no typed characters at all.
        QTest::newRow("ana_urun_grubu is read-only") << int(CriteriaRow::ana_urun_grubu) << "";
        QTest::newRow("alt_urun_grubu2 is read-only") << int(CriteriaRow::alt_urun_grubu2) << "";
    }

    void typedCharacters()
    {
        QFETCH(int, row);
        QFETCH(QString, expected);
        QLineEdit* e = editor(static_cast<CriteriaRow>(row));
        grid()->focusRow(static_cast<CriteriaRow>(row));
        SearchPageFixture::type(e, QStringLiteral("a\"b%c'çşıİğÜö-1"));
        QCOMPARE(e->text(), expected);
        // a pasted text is not filtered (the statements quote it), but upper-cased
        if (!e->isReadOnly()) {
            e->clear();
            QApplication::clipboard()->setText(QStringLiteral("x\"%'"));
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            // Pasted quotes and percent signs stay; only the vehicle rows keep "x" lower-case.
            QCOMPARE(e->text(),
                row == int(CriteriaRow::arac_marka) || row == int(CriteriaRow::arac_model)
                    ? QStringLiteral("x\"%'")
                    : QStringLiteral("X\"%'"));
        }
    }

    // Delete clears the focused row and the rows that depend on it; on rows 0 to 2 it is the
    // ordinary editing key (and the OEM number is kept apart as for any edit).
    void deleteKey_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("expectedLists");
        const QString all = QStringLiteral("T|M|groups|A1|A2");
        // On rows 0 and 2 Delete removes the first character ("V0" becomes "0") and, like any edit
        // of the code or the name, empties the OEM number.
        QTest::newRow("0 stok_kodu") << 0 << QStringList { "0", "", "V2", "V3", "V4", "V5", "V6", "V7", "V8" }
                                     << all;
        // Editing the OEM number empties every other row and the model and sub-group 1 lists.
        QTest::newRow("1 oem_no") << 1 << QStringList { "", "1", "", "", "", "", "", "", "" }
                                  << QStringLiteral("T||groups||A2");
        QTest::newRow("2 urun_adi") << 2 << QStringList { "V0", "", "2", "V3", "V4", "V5", "V6", "V7", "V8" }
                                    << all;
        // From the supplier row on, Delete empties the whole row.
        QTest::newRow("3 tdrk") << 3 << QStringList { "V0", "V1", "V2", "", "V4", "V5", "V6", "V7", "V8" }
                                << all;
        // Emptying the brand also empties the model row and its list.
        QTest::newRow("4 arac_marka") << 4 << QStringList { "V0", "V1", "V2", "V3", "", "", "V6", "V7", "V8" }
                                      << QStringLiteral("T||groups|A1|A2");
        QTest::newRow("5 arac_model")
            << 5 << QStringList { "V0", "V1", "V2", "V3", "V4", "", "V6", "V7", "V8" } << all;
        // Emptying a group also empties the sub-groups below it.
        QTest::newRow("6 ana_urun_grubu")
            << 6 << QStringList { "V0", "V1", "V2", "V3", "V4", "V5", "", "", "" } << all;
        QTest::newRow("7 alt_urun_grubu1")
            << 7 << QStringList { "V0", "V1", "V2", "V3", "V4", "V5", "V6", "", "" } << all;
        QTest::newRow("8 alt_urun_grubu2")
            << 8 << QStringList { "V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "" } << all;
    }

    void deleteKey()
    {
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        QFETCH(QString, expectedLists);
        m_page->setCriteria(allRows());
        fillLists();
        const auto r = static_cast<CriteriaRow>(row);
        grid()->focusRow(r);
        // With the cursor at 0, Delete on the editable text rows removes the first character.
        editor(r)->setCursorPosition(0);
        QTest::keyClick(editor(r), Qt::Key_Delete);
        QCOMPARE(rowTexts(m_page->criteria()), expected);
        QCOMPARE(lists(), expectedLists);
        QVERIFY(editor(r)->hasFocus());
        QCOMPARE(grid()->focusedRow(), r);
        // Delete never runs a search.
        QVERIFY(m_page->lastStatement().isEmpty());
    }

    // Enter in the grid runs the search and goes no further.
    void enterInTheGridSearches()
    {
        CatalogueCriteria c;
        c.tdrk = QStringLiteral("BOSCH");
        m_page->setCriteria(c);
        grid()->focusRow(CriteriaRow::tdrk);
        QTest::keyClick(editor(CriteriaRow::tdrk), Qt::Key_Return);
        // An empty box is part of the statement built from these criteria.
        QCOMPARE(m_page->lastStatement(), expectedStatement(c, QString()));
        QVERIFY(!SearchPageFixture::resultKeys(*m_page).isEmpty());
        // After the search, focus moves to the result grid.
        QVERIFY(m_page->detailTabs()->resultGrid()->hasFocus());
    }

    void oemNumberIsKeptApart()
    {
        CatalogueCriteria c = allRows();
        c.oem_no.clear();
        c.kampanyalar = true;
        c.yeni_urunler = true;
        m_page->setCriteria(c);
        fillLists();
        grid()->focusRow(CriteriaRow::oem_no);
        SearchPageFixture::type(editor(CriteriaRow::oem_no), QStringLiteral("12"));
        CatalogueCriteria expected;
        expected.oem_no = QStringLiteral("12");
        // Typing an OEM number leaves only that number: every other row is emptied and both tick
        // boxes are cleared.
        QCOMPARE(m_page->criteria(), expected);
        QCOMPARE(lists(), QStringLiteral("T||groups||A2"));

        // a code or a name typed empties the OEM number
        for (const CriteriaRow row : { CriteriaRow::stok_kodu, CriteriaRow::urun_adi }) {
            grid()->setValue(CriteriaRow::oem_no, QStringLiteral("12"));
            grid()->focusRow(row);
            SearchPageFixture::type(editor(row), QStringLiteral("X"));
            QCOMPARE(grid()->value(CriteriaRow::oem_no), QString());
            QCOMPARE(grid()->value(row), QStringLiteral("X"));
        }
        // other rows leave it
        grid()->setValue(CriteriaRow::oem_no, QStringLiteral("12"));
        grid()->focusRow(CriteriaRow::arac_marka);
        SearchPageFixture::type(editor(CriteriaRow::arac_marka), QStringLiteral("FORD"));
        QCOMPARE(grid()->value(CriteriaRow::oem_no), QStringLiteral("12"));
        // The X typed on the first loop pass stays, because typing a name empties only the OEM
        // number.
        QCOMPARE(grid()->value(CriteriaRow::stok_kodu), QStringLiteral("X"));
    }

    // The ellipsis buttons open the picker of their row; a choice fills the row and empties the
    // OEM number, and the brand button empties the model even without a choice.
    void ellipsisButtonsPick()
    {
        const QString first
            = m_f.admin(QStringLiteral("select tedarikci from tedarikciler order by tedarikci limit 1"));
        QStringList offered;
        // The answerer records the captions offered and picks the first, so the choice is the
        // alphabetically first supplier.
        PickerPopup::set_answerer([&offered](const PickerPopup& popup) -> std::optional<int> {
            offered.clear();
            for (const PickerItem& item : popup.items())
                offered << item.caption;
            return 0;
        });
        CatalogueCriteria c;
        c.oem_no = QStringLiteral("12");
        m_page->setCriteria(c);
        QTest::mouseClick(grid()->ellipsisButton(CriteriaRow::tdrk), Qt::LeftButton);
        QCOMPARE(offered.value(0), first);
        QCOMPARE(grid()->value(CriteriaRow::tdrk), first);
        QCOMPARE(grid()->value(CriteriaRow::oem_no), QString());
        QVERIFY(editor(CriteriaRow::tdrk)->hasFocus());

        // A nullopt answer stands for closing the popup without a choice.
        PickerPopup::set_answerer([](const PickerPopup&) -> std::optional<int> { return std::nullopt; });
        grid()->setValue(CriteriaRow::arac_marka, QStringLiteral("FORD"));
        grid()->setValue(CriteriaRow::arac_model, QStringLiteral("FOCUS"));
        QTest::mouseClick(grid()->ellipsisButton(CriteriaRow::arac_marka), Qt::LeftButton);
        QCOMPARE(grid()->value(CriteriaRow::arac_marka), QStringLiteral("FORD"));
        QCOMPARE(grid()->value(CriteriaRow::arac_model), QString());
        // Two popups so far: the supplier and the brand.
        QCOMPARE(PickerPopup::popups_opened(), 2);
        // sub-group 2 needs a group and a sub-group 1: no popup
        QTest::mouseClick(grid()->ellipsisButton(CriteriaRow::alt_urun_grubu2), Qt::LeftButton);
        // With the group and sub-group 1 empty, the sub-group 2 button opens nothing.
        QCOMPARE(PickerPopup::popups_opened(), 2);
    }

    void clearing()
    {
        // A search first, so clearing has a result to empty.
        search({}, QStringLiteral("FREN"));
        QVERIFY(!SearchPageFixture::resultKeys(*m_page).isEmpty());
        CatalogueCriteria c = allRows();
        c.kampanyalar = true;
        c.yeni_urunler = true;
        m_page->setCriteria(c);
        fillLists();
        editor(CriteriaRow::tdrk)->setFocus();
        QTest::mouseClick(m_page->temizleButton(), Qt::LeftButton);
        QCOMPARE(m_page->criteria(), CatalogueCriteria());
        QCOMPARE(m_page->hizli_arama()->text(), QString());
        QVERIFY(m_page->klasik_arama()->result() == nullptr);
        QVERIFY(m_page->detay()->result() == nullptr);
        QCOMPARE(m_f.pageSelections, 1);
        // Clearing empties the model and both sub-group lists but keeps the supplier and
        // main-group lists.
        QCOMPARE(lists(), QStringLiteral("T||groups||"));
        QVERIFY(m_page->hizli_arama()->hasFocus());
        QVERIFY(m_page->detailTabs()->stockListTabSelected());
    }

    // The minimum length, taken from the box as typed; the model row alone is no criterion.
    void minimumLength_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("refused");
        // Blanks around "AB" do not count, and "..." passes as three characters although its
        // symbols would be stripped; a model row does not make up for a short box.
        QTest::newRow("two letters") << "AB"
                                     << "" << true;
        QTest::newRow("two letters and blanks") << "  AB  "
                                                << "" << true;
        QTest::newRow("model and two letters") << "AB"
                                               << "FOCUS" << true;
        QTest::newRow("three letters") << "ABC"
                                       << "" << false;
        QTest::newRow("three full stops") << "..."
                                          << "" << false;
    }

    void minimumLength()
    {
        QFETCH(QString, box);
        QFETCH(QString, model);
        QFETCH(bool, refused);
        search({}, QStringLiteral("FREN"));
        const QString before = m_page->lastStatement();
        QVERIFY(!SearchPageFixture::resultKeys(*m_page).isEmpty());
        CatalogueCriteria c;
        c.arac_model = model;
        if (refused)
            DialogHook::queueAnswer(DialogAnswer::Ok);
        m_page->listeleButton()->setFocus();
        search(c, box);
        if (refused) {
            QCOMPARE(DialogHook::log().size(), 1);
            QCOMPARE(DialogHook::log().at(0).kind, QStringLiteral("Tmesaj_var"));
            QVERIFY(DialogHook::log().at(0).text.endsWith(
                QStringLiteral("Arama İçin En Az 3 Karakter Girilmelidir !")));
            // A refused search sends no statement.
            QCOMPARE(m_page->lastStatement(), before);
            // the result grids are already empty
            QVERIFY(m_page->klasik_arama()->result() == nullptr);
            QVERIFY(m_page->hizli_arama()->hasFocus());
        } else {
            QVERIFY(DialogHook::log().isEmpty());
            QCOMPARE(m_page->lastStatement(), expectedStatement(c, box));
        }
    }

    // Nothing to search, or another page of the main window: nothing happens at all.
    void nothingToSearchKeepsTheResult()
    {
        search({}, QStringLiteral("FREN"));
        const QList<qint64> before = SearchPageFixture::resultKeys(*m_page);
        const QString statement = m_page->lastStatement();
        const int logRows = m_f.logRows();
        QVERIFY(!before.isEmpty());

        CatalogueCriteria blank;
        blank.tdrk = QStringLiteral("   ");
        // Criteria and a box holding only blanks: no search, no message, the result stays.
        search(blank, QStringLiteral("  "));
        QCOMPARE(SearchPageFixture::resultKeys(*m_page), before);
        QCOMPARE(m_page->lastStatement(), statement);
        QVERIFY(DialogHook::log().isEmpty());

        // With the page marked as not current, a search does nothing at all, not even a log row.
        m_f.current = false;
        search({}, QStringLiteral("DISK"));
        QCOMPARE(SearchPageFixture::resultKeys(*m_page), before);
        QCOMPARE(m_page->lastStatement(), statement);
        QCOMPARE(m_f.logRows(), logRows);
    }

    // The statement of each route as it reaches the server, the rows it brings and the row
    // it writes to the search log.
    void routes_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("kampanyalar");
        QTest::addColumn<QString>("condition"); // the rows expected, as an SQL condition; "" to skip
        QTest::addColumn<QString>("logText"); // "-" for no log row
        // Nine empty row texts, one for each criteria row.
        const QStringList none(kCriteriaRowCount);
        // Starts from the empty rows and fills in the pairs given.
        auto rows = [&none](std::initializer_list<std::pair<CriteriaRow, const char*>> values) {
            QStringList out = none;
            for (const auto& [row, value] : values)
                out[int(row)] = QString::fromUtf8(value);
            return out;
        };
        // Each word of the box becomes its own tex_text condition, joined with the supplier; the
        // log text joins the supplier and the box.
        QTest::newRow("text") << rows({ { CriteriaRow::tdrk, "BOSCH" } }) << "FREN DISK" << false
                              << "tex_text like '%FREN%' and tex_text like '%DISK%' and tedarikci='BOSCH'"
                              << "BOSCH FREN DISK";
        // "C-ELYSEE." is searched and logged as "CELYSEE".
        QTest::newRow("text, symbols removed") << none << "C-ELYSEE." << false << "tex_text like '%CELYSEE%'"
                                               << "CELYSEE";
        // The log text joins the code and the name with " - ".
        QTest::newRow("code and name")
            << rows({ { CriteriaRow::stok_kodu, "SKF" }, { CriteriaRow::urun_adi, "RULMAN" } }) << "" << false
            << "stok_kod_listesi like '%SKF%' and urun_adi like '%RULMAN%'"
            << "SKF - RULMAN";
        // Campaigns alone still write a log row, with an empty text; there is no row limit
        // (checked in routes).
        QTest::newRow("campaigns only") << none << "" << true << "kampanya='A'"
                                        << "";
        // No condition is checked, but the result must hold exactly kCatalogueRowLimit rows
        // (checked in routes).
        QTest::newRow("three full stops") << none << "..." << false << ""
                                          << "";
        // The OEM route ignores the code and the box and looks up the number without its blank;
        // the log keeps "4034 1904".
        QTest::newRow("OEM") << rows(
            { { CriteriaRow::oem_no, "4034 1904" }, { CriteriaRow::stok_kodu, "IGNORED" } })
                             << "XYZ" << false << "find_in_set(grup_id, fn_stok_oem_grubu('40341904'))"
                             << "4034 1904";
        // The vehicle route writes no log row.
        QTest::newRow("vehicle") << rows(
            { { CriteriaRow::arac_marka, "BMW" }, { CriteriaRow::arac_model, "X3" } })
                                 << "" << false << ""
                                 << "-";
        // Here the box text keeps its hyphen in the statement; routes checks that "C-ELYSEE"
        // appears only for this tag.
        QTest::newRow("vehicle, hyphen kept")
            << rows({ { CriteriaRow::arac_marka, "CITROEN" } }) << "C-ELYSEE" << false << ""
            << "-";
    }

    void routes()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, box);
        QFETCH(bool, kampanyalar);
        QFETCH(QString, condition);
        QFETCH(QString, logText);
        CatalogueCriteria c;
        for (int i = 0; i < kCriteriaRowCount; ++i)
            criteria_row(c, static_cast<CriteriaRow>(i)) = rows.at(i);
        c.kampanyalar = kampanyalar;
        const QString expected = expectedStatement(c, box);
        const int logRows = m_f.logRows();
        // Only the wait-frame steps of this search are recorded.
        m_f.waitFrame.clear();

        search(c, box);
        QCOMPARE(m_page->lastStatement(), expected);
        // " limit 1500" is in the statement exactly when campaigns are not ticked.
        QCOMPARE(m_page->lastStatement().contains(QStringLiteral(" limit 1500")), !kampanyalar);
        QCOMPARE(m_page->lastStatement().contains(QStringLiteral("C-ELYSEE")),
            QTest::currentDataTag() == QByteArray("vehicle, hyphen kept"));
        const QList<qint64> keys = SearchPageFixture::resultKeys(*m_page);
        QVERIFY(!keys.isEmpty());
        QVERIFY(keys.size() <= kCatalogueRowLimit || kampanyalar);
        if (!condition.isEmpty()) {
            // Active rows matching the condition and the passive-supplier filter must be exactly
            // the keys returned.
            const QSet<qint64> expectedKeys = m_f.adminKeys(
                QStringLiteral("select artis from vw_memory_stok where aktif_pasif='A' and %1 and %2")
                    .arg(condition, m_f.filter()));
            QCOMPARE(QSet<qint64>(keys.begin(), keys.end()), expectedKeys);
        }
        if (QTest::currentDataTag() == QByteArray("three full stops"))
            QCOMPARE(keys.size(), kCatalogueRowLimit);

        // the wait frame stood while the statement ran (the OEM look-up shows its own)
        QVERIFY(m_f.waitFrame.size() >= 2);
        // The last two steps must be show then hide; an OEM look-up may add its own steps before
        // them.
        QCOMPARE(m_f.waitFrame.mid(m_f.waitFrame.size() - 2), QStringList({ "show", "hide" }));
        QVERIFY(m_page->detailTabs()->stockListTabSelected());
        QVERIFY(m_page->detailTabs()->resultGrid()->hasFocus());

        if (logText == QStringLiteral("-")) {
            QCOMPARE(m_f.logRows(), logRows);
        } else {
            QCOMPARE(m_f.logRows(), logRows + 1);
            // A log row reads text|row count|customer id|H, for example "BOSCH FREN
            // DISK|<rows>|<paket_cari_id>|H".
            QCOMPARE(m_f.lastLogRow(),
                QStringLiteral("%1|%2|%3|H")
                    .arg(logText, QString::number(keys.size()),
                        QString::number(session_state().paket_cari_id)));
        }
    }

    // The search for a chosen suggestion: the group, or the exact name when there is none;
    // the criteria and the tick boxes play no part.
    void suggestionSearch()
    {
        // A group with more than one active item, so the group search must bring back several
        // rows.
        const qint64 group
            = m_f.admin(QStringLiteral(
                            "select grup_id from tb_kart_memory_stok where grup_id > 0 and aktif_pasif='A' "
                            "group by grup_id having count(*) > 1 limit 1"))
                  .toLongLong();
        CatalogueCriteria c;
        c.tdrk = QStringLiteral("NONE SUCH");
        c.kampanyalar = true;
        m_page->setCriteria(c);
        m_page->hizli_arama()->setText(QStringLiteral("ANY"));
        // The supplier that matches nothing, the campaign tick and "ANY" in the box must all leave
        // the result unchanged.
        m_page->run_catalogue_search(QStringLiteral("WHATEVER"), group, true);
        QCOMPARE(m_page->lastStatement(),
            *suggestion_search_statement(
                QStringLiteral("WHATEVER"), group, stock_query_customer(session_state())));
        QList<qint64> keys = SearchPageFixture::resultKeys(*m_page);
        QCOMPARE(QSet<qint64>(keys.begin(), keys.end()),
            m_f.adminKeys(
                QStringLiteral("select artis from tb_kart_memory_stok where grup_id=%1").arg(group)));
        QCOMPARE(m_f.lastLogRow(),
            QStringLiteral("WHATEVER|%1|%2|H").arg(keys.size()).arg(session_state().paket_cari_id));

        // With group -1 the exact name is searched and only the hostile item matches; the log text
        // shows its backslash doubled.
        m_page->run_catalogue_search(m_hostileName, -1, true);
        keys = SearchPageFixture::resultKeys(*m_page);
        QCOMPARE(keys, QList<qint64> { m_hostile });
        QCOMPARE(m_f.lastLogRow(),
            QStringLiteral("%1|1|%2|H")
                .arg(batch(m_hostileName), QString::number(session_state().paket_cari_id)));

        // no group and no name: nothing to run, the grids are empty
        const QString before = m_page->lastStatement();
        // A blank name without a group runs nothing and leaves the grids empty.
        m_page->run_catalogue_search(QStringLiteral("  "), -1, true);
        QCOMPARE(m_page->lastStatement(), before);
        QVERIFY(m_page->klasik_arama()->result() == nullptr);
    }

    // Pasted text with quotes, a backslash and "%" is searched as it stands, end to end.
    void pastedHostileText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("code") << int(CriteriaRow::stok_kodu) << m_hostileCode;
        QTest::newRow("name") << int(CriteriaRow::urun_adi) << QStringLiteral("O'NEIL \"50%\"");
        QTest::newRow("break-out attempt")
            << int(CriteriaRow::urun_adi) << QStringLiteral("X\") OR (1=1) OR (\"");
        // Row -1 stands for the quick-search box instead of a criteria row.
        QTest::newRow("box") << -1 << QStringLiteral("O'NEIL \"50%\"");
    }

    void pastedHostileText()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QLineEdit* e = row < 0 ? m_page->hizli_arama() : editor(static_cast<CriteriaRow>(row));
        e->setFocus();
        e->clear();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), text);
        QTest::mouseClick(m_page->listeleButton(), Qt::LeftButton);
        const QList<qint64> keys = SearchPageFixture::resultKeys(*m_page);
        // The break-out text is searched literally, so it matches no item.
        if (text.contains(QStringLiteral("1=1")))
            QVERIFY(keys.isEmpty());
        else
            QCOMPARE(keys, QList<qint64> { m_hostile });
        // A log row is written even when nothing is found, with a count of 0.
        QCOMPARE(m_f.lastLogRow(),
            QStringLiteral("%1|%2|%3|H")
                .arg(batch(text), QString::number(keys.size()),
                    QString::number(session_state().paket_cari_id)));
    }

    // The rows come priced for the customer as the server prices them.
    void resultIsPriced()
    {
        search({}, QStringLiteral("FREN DISK"));
        const ResultSet* r = m_page->klasik_arama()->result();
        QVERIFY(r && r->rowCount() > 0);
        // A row from the middle, not just the first.
        const int row = r->rowCount() / 2;
        const qint64 key = r->integer(row, r->columnIndex(QStringLiteral("artis")));
        const SessionState& s = session_state();
        // The pricing procedure is called directly with the session customer's fields, and its
        // tab-separated output is split into cells in the result's column order.
        const QStringList direct
            = m_f.admin(QStringLiteral(
                            "call pr_stok_sorgulama('select  artis',' from vw_memory_stok where artis=%1',"
                            "'%2','%3','%4','1')")
                            .arg(key)
                            .arg(s.musteri_grup_kodu1, s.ozel_kod5, s.cari_kodu))
                  .split(QLatin1Char('\t'));
        QVERIFY(direct.size() > 1 && direct.size() <= r->columnCount()); // trailing empty cells are trimmed
        for (const char* field : { "artis", "stok_kodu", "fiyat1", "fiyat1_para_maske", "fiyat_tl",
                 "fiyat_tl_kdv", "grid_tl_fiyati", "grid_tl_fiyati_kdvli", "musteri_iskontosu1",
                 "musteri_iskontosu2", "musteri_iskontosu3", "kampanya_iskontosu", "durum" }) {
            const int column = r->columnIndex(QString::fromLatin1(field));
            QVERIFY2(column >= 0, field);
            // Compared as text, so the model's fields must equal the server's output exactly.
            QCOMPARE(r->text(row, column), direct.at(column));
        }
        QVERIFY(r->number(row, r->columnIndex(QStringLiteral("grid_tl_fiyati_kdvli"))) > 0);
    }

    // The page and its result grid: a search switches the header filters off, "Açılımlı Mod"
    // wraps the cells, Page Up in the grid goes back to the box.
    void resultGridLinks()
    {
        search({}, QStringLiteral("FREN"));
        ResultGridView* view = m_page->detailTabs()->catalogueGrid();
        const int rows = view->shownRowCount();
        QVERIFY(rows > 1);
        // Filtering column 0 to row 0's stock code leaves one row; the next search must clear the
        // filter.
        view->setColumnFilter(0, m_page->klasik_arama()->displayText(0, 0));
        QCOMPARE(view->shownRowCount(), 1);
        m_page->a_sorgulaExecute();
        QVERIFY(view->columnFilters().isEmpty());
        QCOMPARE(view->shownRowCount(), rows);

        QVERIFY(!view->wrappedCells());
        // Açılımlı Mod turns on wrapping in both the catalogue and the equivalents grid.
        QTest::mouseClick(m_page->acilimli_mod(), Qt::LeftButton);
        QVERIFY(view->wrappedCells());
        QVERIFY(m_page->detailTabs()->equivalentsGrid()->wrappedCells());

        m_page->detailTabs()->resultGrid()->setFocus();
        // Page Up in the result grid returns focus to the quick-search box.
        QTest::keyClick(m_page->detailTabs()->resultGrid(), Qt::Key_PageUp);
        QVERIFY(m_page->hizli_arama()->hasFocus());
    }

    // A server error while the statement runs reaches the failure handler; the wait frame is
    // hidden again and the criteria stay.
    void serverErrorReachesTheHandler()
    {
        QStringList failures;
        // The sink records class names and is removed before the checks, so no later case reports
        // into this list.
        set_failure_sink([&failures](const QString& className, const QString&) { failures << className; });
        // The override adds an unknown column to the statement, so the server rejects it.
        m_f.filterOverride = QStringLiteral("(no_such_column=1)");
        CatalogueCriteria c;
        c.tdrk = QStringLiteral("BOSCH");
        m_page->setCriteria(c);
        m_page->hizli_arama()->setText(QStringLiteral("FREN"));
        m_f.waitFrame.clear();
        QTest::mouseClick(m_page->listeleButton(), Qt::LeftButton);
        set_failure_sink({});
        QCOMPARE(failures.size(), 1);
        // The wait frame is hidden again although the statement failed.
        QCOMPARE(m_f.waitFrame, QStringList({ "show", "hide" }));
        QCOMPARE(m_page->criteria(), c);
        QCOMPARE(m_page->hizli_arama()->text(), QStringLiteral("FREN"));
        QVERIFY(m_page->klasik_arama()->result() == nullptr);
        // Called directly, the same failure throws DatabaseError; through the button it reached
        // the sink.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_page->a_sorgulaExecute());
    }

    // F1 and the button run the same search from the box's text, symbols removed.
    void listeleUsesTheBox()
    {
        m_page->hizli_arama()->setText(QStringLiteral("ön/disk"));
        QTest::mouseClick(m_page->listeleButton(), Qt::LeftButton);
        QCOMPARE(m_page->lastStatement(), expectedStatement({}, QStringLiteral("ön/disk")));
        // The slash is removed and the lower-case text set directly stays as it is: "ön/disk" is
        // searched as "öndisk".
        QVERIFY(m_page->lastStatement().contains(QStringLiteral("öndisk")));
    }
};

// The page needs a full application because its widgets are clicked and focused.
QTEST_MAIN(TestSearchPage)
#include "test_search_page.moc"
