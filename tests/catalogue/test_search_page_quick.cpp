/*
 * Drives the quick-search box of a catalogue search page against a test database, with one
 * customer logged in. Each test gets a fresh page from the fixture. Keys and mouse events go in
 * through QTest, and the test then checks the box text, the suggestion query count, the suggestion
 * model and panel, and the statement the page last ran. Expected suggestions come from running
 * pr_hzl directly through the fixture's admin connection. Expected result keys come from admin
 * queries on tb_kart_memory_stok.
 */
#include "platform/deferred_call.h"
#include "search_page_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QFrame>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

// The quick-search box of the "Arama" page with a logged-in customer: its key filter, the
// suggestions from pr_hzl while typing, the panel's rules, the keys of the box and of the
// suggestion grid, and the search for a chosen suggestion.
class TestSearchPageQuick final : public QObject
{
    Q_OBJECT

private:
    // Holds the test database connection for the whole run; initTestCase must create it before any
    // page is made.
    SearchPageFixture m_f;
    // Rebuilt in init and destroyed in cleanup, so no box text, panel state or focus carries over
    // between tests.
    std::unique_ptr<CatalogueSearchPage> m_page;

    QuickSearch* quick() const { return m_page->quickSearch(); }
    QLineEdit* box() const { return m_page->hizli_arama(); }
    QTableView* suggestionGrid() const { return quick()->suggestionGrid(); }
    bool panelShown() const { return quick()->suggestionPanelVisible(); }

    // Lets the deferred suggestion query run.
    static void settle()
    {
        // Three passes let a deferred query that queues further events finish before the test
        // makes its checks.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QStringList shownSuggestions() const
    {
        QStringList out;
        const QAbstractItemModel* m = suggestionGrid()->model();
        // Reads column 0 of each row, which holds the suggestion name, in display order, so the
        // comparison also checks ordering.
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->index(i, 0).data().toString();
        return out;
    }

    // pr_hzl as the administrator runs it for the words: "name\tgroup" lines.
    QStringList serverSuggestions(const QStringList& words) const
    {
        QStringList conditions;
        for (const QString& w : words)
            conditions << QStringLiteral("(tex_text like \"% %1%\")").arg(w);
        const QString out
            = m_f.admin(QStringLiteral("call pr_hzl('%1')").arg(conditions.join(QStringLiteral(" and "))));
        // An empty result must become an empty list, because splitting an empty string would give
        // one empty row.
        return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    }

    static QStringList names(const QStringList& rows)
    {
        QStringList out;
        for (const QString& r : rows)
            out << r.section(QLatin1Char('\t'), 0, 0);
        return out;
    }

    // Types with suggestions on until the panel shows the suggestions of `text`.
    void typeWithSuggestions(const QString& text)
    {
        // Uses setChecked rather than a click, so turning suggestions on does not itself go
        // through the panel-closing path.
        quick()->redirectBox()->setChecked(true);
        box()->setFocus();
        QTest::keyClicks(box(), text);
        settle();
    }

private slots:
    void initTestCase()
    {
        // The suite skips rather than fails when no database server is reachable.
        if (!m_f.create(QStringLiteral("test_search_page_quick")))
            QSKIP("no test database server (run through scripts/test)");
    }

    void init()
    {
        DialogHook::reset();
        // In strict mode, any dialog the page raises unexpectedly is treated as a failure, and the
        // hook is reset around every test.
        DialogHook::setStrict(true);
        m_page = m_f.makePage();
    }

    void cleanup()
    {
        m_page.reset();
        DialogHook::reset();
        m_f.forgetWaitFrame();
    }

    void layout()
    {
        QCOMPARE(box()->objectName(), QStringLiteral("hizli_arama"));
        QVERIFY(box()->font().bold());
        QCOMPARE(quick()->redirectBox()->text(), QStringLiteral("Yönlendir"));
        QCOMPARE(quick()->redirectBox()->toolTip(),
            QStringLiteral("Bu Seçenek İşaretli ise Yardımcı Arama Çıkacaktır."));
        // Suggestions start switched off, which is why keyFilter and noSuggestionsWhenOff expect
        // no query.
        QVERIFY(!quick()->redirectBox()->isChecked());
        QVERIFY(!panelShown());
        QCOMPARE(quick()->closeButton()->text(), QStringLiteral("-"));
        QVERIFY(suggestionGrid()->horizontalHeader()->isHidden());
        QVERIFY(!suggestionGrid()->showGrid());
        QCOMPARE(suggestionGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Typed characters reach the box filtered and upper-cased.
    void keyFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Double quotes, percent signs and single quotes are dropped, and letters are upper-cased.
        QTest::newRow("quotes and percent") << "a\"b%c'd"
                                            << "ABCD";
        // Turkish letters of either case become plain capitals: ş→S, ç→C, ö→O, ğ→G, ü→U, and both
        // ı and İ→I.
        QTest::newRow("turkish letters") << "iışŞçÇöÖğĞüÜİ"
                                         << "IISSCCOOGGUUI";
        // Digits and the symbols -, /, . and * pass through unchanged.
        QTest::newRow("digits and symbols") << "x-1/2.5*"
                                            << "X-1/2.5*";
    }

    void keyFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        box()->setFocus();
        // Goes through the fixture's typing helper rather than QTest::keyClicks, because the data
        // holds non-ASCII characters.
        SearchPageFixture::type(box(), typed);
        QCOMPARE(box()->text(), expected);
        settle();
        // Yönlendir is unticked here, so even after settling, filtered typing must not query.
        QCOMPARE(quick()->suggestionQueryCount(), 0);
    }

    void noSuggestionsWhenOff()
    {
        box()->setFocus();
        QTest::keyClicks(box(), QStringLiteral("FREN DISK"));
        settle();
        QCOMPARE(quick()->suggestionQueryCount(), 0);
        // The suggestion model must not even be opened while suggestions are off.
        QVERIFY(!quick()->google().isOpen());
        QVERIFY(!panelShown());
    }

    // The third character sends the first query, which sees the text with that character.
    void typingShowsSuggestions()
    {
        quick()->redirectBox()->setChecked(true);
        box()->setFocus();
        QTest::keyClicks(box(), QStringLiteral("FR"));
        settle();
        // Two characters stay below the query threshold.
        QCOMPARE(quick()->suggestionQueryCount(), 0);
        QVERIFY(!panelShown());

        QTest::keyClick(box(), Qt::Key_E);
        // The query is only scheduled on the key and does not run until events are processed.
        QVERIFY(quick()->deferredQuery()->isPending());
        settle();
        QCOMPARE(quick()->suggestionQueryCount(), 1);
        QCOMPARE(quick()->google().sql(), quick_suggestion_statement(QStringLiteral("FRE")));
        QVERIFY(panelShown());
        QCOMPARE(shownSuggestions(), names(serverSuggestions({ QStringLiteral("FRE") })));
        QVERIFY(!shownSuggestions().isEmpty());

        // keys typed before the query runs fold into one query, on the text as it is then
        SearchPageFixture::type(box(), QStringLiteral(" dİ"));
        settle();
        QCOMPARE(quick()->suggestionQueryCount(), 2);
        QCOMPARE(quick()->google().sql(), quick_suggestion_statement(QStringLiteral("FRE DI")));
        QCOMPARE(
            shownSuggestions(), names(serverSuggestions({ QStringLiteral("FRE"), QStringLiteral("DI") })));
        QVERIFY(panelShown());
    }

    void deletingBackToTwoCharactersHides()
    {
        typeWithSuggestions(QStringLiteral("FREN"));
        QVERIFY(panelShown());
        QTest::keyClick(box(), Qt::Key_Backspace);
        settle();
        // Going from FREN to FRE still leaves three characters, so the panel and the model stay.
        QVERIFY(panelShown());
        QVERIFY(quick()->google().isOpen());
        // At FR the panel hides, the model closes and the grid empties, not just the panel.
        QTest::keyClick(box(), Qt::Key_Backspace);
        settle();
        QCOMPARE(box()->text(), QStringLiteral("FR"));
        QVERIFY(!panelShown());
        QVERIFY(!quick()->google().isOpen());
        QCOMPARE(suggestionGrid()->model()->rowCount(), 0);
    }

    void noSuggestionFoundHides()
    {
        // A word expected to match nothing: the query runs and leaves an open but empty model,
        // which alone must hide the panel.
        typeWithSuggestions(QStringLiteral("QQZZX"));
        QVERIFY(quick()->suggestionQueryCount() > 0);
        QVERIFY(quick()->google().isOpen());
        QCOMPARE(quick()->google().rowCount(), 0);
        QVERIFY(!panelShown());
    }

    void panelCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("unticking Yönlendir") << "untick";
        QTest::newRow("the - control") << "minus";
        QTest::newRow("Esc in the box") << "esc";
        QTest::newRow("focus elsewhere") << "focus";
    }

    void panelCloses()
    {
        QFETCH(QString, how);
        typeWithSuggestions(QStringLiteral("FREN"));
        QVERIFY(panelShown());
        // Each row closes the panel a different way; the last moves focus to a criteria row, away
        // from the box.
        if (how == QStringLiteral("untick"))
            QTest::mouseClick(quick()->redirectBox(), Qt::LeftButton);
        else if (how == QStringLiteral("minus"))
            QTest::mouseClick(quick()->closeButton(), Qt::LeftButton);
        else if (how == QStringLiteral("esc"))
            QTest::keyClick(box(), Qt::Key_Escape);
        else
            m_page->bilgiler()->focusRow(CriteriaRow::tdrk);
        QVERIFY(!panelShown());
        // Closing keeps the typed text and runs no search, so the last statement stays empty.
        QCOMPARE(box()->text(), QStringLiteral("FREN"));
        QVERIFY(m_page->lastStatement().isEmpty());
        // ticking again changes nothing until the next key
        if (how == QStringLiteral("untick")) {
            // Clicking again re-ticks the box but does not reopen the panel by itself.
            QTest::mouseClick(quick()->redirectBox(), Qt::LeftButton);
            QVERIFY(!panelShown());
            box()->setFocus();
            QTest::keyClick(box(), Qt::Key_Space);
            // Checked right after the key, without settle, so the panel reappears on the key
            // itself.
            QVERIFY(panelShown());
        }
    }

    // Down into the suggestions, Up from the first back into the box, Esc back as well.
    void arrowKeys()
    {
        typeWithSuggestions(QStringLiteral("FREN"));
        // More than two rows are needed for the Down/Up steps between rows 0 and 1.
        QVERIFY(suggestionGrid()->model()->rowCount() > 2);
        QTest::keyClick(box(), Qt::Key_Down);
        QVERIFY(suggestionGrid()->hasFocus());
        QVERIFY(panelShown());
        // Down from the box lands on the first row, not on any earlier current row.
        QCOMPARE(suggestionGrid()->currentIndex().row(), 0);
        QTest::keyClick(suggestionGrid(), Qt::Key_Down);
        QCOMPARE(suggestionGrid()->currentIndex().row(), 1);
        QTest::keyClick(suggestionGrid(), Qt::Key_Up);
        QCOMPARE(suggestionGrid()->currentIndex().row(), 0);
        QVERIFY(suggestionGrid()->hasFocus());
        // Up on row 0 hands focus back to the box but leaves the panel open; Esc in the grid,
        // below, returns focus and also hides the panel.
        QTest::keyClick(suggestionGrid(), Qt::Key_Up);
        QVERIFY(box()->hasFocus());
        QVERIFY(panelShown());
        QTest::keyClick(box(), Qt::Key_Down);
        QTest::keyClick(suggestionGrid(), Qt::Key_Escape);
        QVERIFY(box()->hasFocus());
        QVERIFY(!panelShown());
        // Down with the panel hidden stays in the box
        QTest::keyClick(box(), Qt::Key_Down);
        QVERIFY(box()->hasFocus());
        // the mouse entering the suggestion grid gives it the focus
        typeWithSuggestions(QStringLiteral(" "));
        QVERIFY(panelShown());
        // A synthetic enter event at (5,5) in local, scene and global coordinates is enough to
        // move focus to the grid.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(suggestionGrid(), &enter);
        QVERIFY(suggestionGrid()->hasFocus());
        QVERIFY(panelShown());
    }

    // Choosing runs the search for the suggestion: by group when it has one, else by name.
    void choosingASuggestion_data()
    {
        QTest::addColumn<bool>("withGroup");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("group, Enter") << true << false;
        QTest::newRow("exact name, Enter") << false << false;
        QTest::newRow("group, double click") << true << true;
        QTest::newRow("exact name, double click") << false << true;
    }

    void choosingASuggestion()
    {
        QFETCH(bool, withGroup);
        QFETCH(bool, byMouse);
        typeWithSuggestions(QStringLiteral("FREN DIS"));
        const QStringList server = serverSuggestions({ QStringLiteral("FREN"), QStringLiteral("DIS") });
        QCOMPARE(shownSuggestions(), names(server));
        int row = -1;
        // Takes the first server row whose second field, the group, is positive when withGroup is
        // set, or zero or unparsable otherwise. For example, "X\t0" counts as no group.
        for (int i = 0; i < server.size() && row < 0; ++i)
            if ((server.at(i).section(QLatin1Char('\t'), 1).toLongLong() > 0) == withGroup)
                row = i;
        QVERIFY(row >= 0);
        const QString name = server.at(row).section(QLatin1Char('\t'), 0, 0);
        const qint64 group = server.at(row).section(QLatin1Char('\t'), 1).toLongLong();
        // Captured before choosing, so the log check below can require exactly one new row.
        const int logRows = m_f.logRows();

        if (byMouse) {
            const QModelIndex index = suggestionGrid()->model()->index(row, 0);
            // Scrolling and checking that the row's centre is inside the viewport ensure the
            // clicks land on the chosen row.
            suggestionGrid()->scrollTo(index);
            const QRect rect = suggestionGrid()->visualRect(index);
            QVERIFY(suggestionGrid()->viewport()->rect().contains(rect.center()));
            // A plain click comes first, so the double click acts on a row that is already
            // current.
            QTest::mouseClick(suggestionGrid()->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(suggestionGrid()->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            // The first Down enters the grid at row 0, so `row` further presses reach the chosen
            // row.
            QTest::keyClick(box(), Qt::Key_Down);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(suggestionGrid(), Qt::Key_Down);
            QTest::keyClick(suggestionGrid(), Qt::Key_Return);
        }
        QCOMPARE(m_page->lastStatement(),
            *suggestion_search_statement(name, group, stock_query_customer(session_state())));
        QVERIFY(m_page->lastStatement().contains(
            withGroup ? QStringLiteral("grup_id=") : QStringLiteral("urun_adi=")));
        QVERIFY(!panelShown());
        const QList<qint64> keys = SearchPageFixture::resultKeys(*m_page);
        QVERIFY(!keys.isEmpty());
        const QString expected = withGroup
            ? QStringLiteral("select artis from tb_kart_memory_stok where grup_id=%1").arg(group)
            : QStringLiteral("select artis from tb_kart_memory_stok where urun_adi='%1'").arg(name);
        // Compared as sets, so the order and any duplicate keys in the result grid do not matter.
        QCOMPARE(QSet<qint64>(keys.begin(), keys.end()), m_f.adminKeys(expected));
        QCOMPARE(m_f.logRows(), logRows + 1);
        QCOMPARE(m_f.lastLogRow(),
            QStringLiteral("%1|%2|%3|H")
                .arg(name, QString::number(keys.size()), QString::number(session_state().paket_cari_id)));
        QVERIFY(m_page->detailTabs()->resultGrid()->hasFocus());
    }

    // Enter in the box: the search of the box's words; Page Down to the results; Page Up to
    // the criteria.
    void keysOfTheBox()
    {
        typeWithSuggestions(QStringLiteral("FREN"));
        QVERIFY(panelShown());
        // Enter searches the box's words even while the panel is open, and closes the panel.
        QTest::keyClick(box(), Qt::Key_Return);
        QVERIFY(!panelShown());
        QVERIFY(m_page->detailTabs()->stockListTabSelected());
        QVERIFY(m_page->detailTabs()->resultGrid()->hasFocus());
        CatalogueSearchInput in;
        // The box text fills both the general search text and the quick-search text of the
        // expected criteria input.
        in.searchText = QStringLiteral("FREN");
        in.quickSearchText = QStringLiteral("FREN");
        in.passiveSupplierFilter = m_f.filter();
        in.customer = stock_query_customer(session_state());
        QCOMPARE(m_page->lastStatement(), criteria_search_statement(in));
        QVERIFY(!SearchPageFixture::resultKeys(*m_page).isEmpty());

        box()->setFocus();
        QTest::keyClick(box(), Qt::Key_PageDown);
        QVERIFY(m_page->detailTabs()->resultGrid()->hasFocus());

        // A value is set first so that selecting its whole text can be checked after Page Up.
        m_page->bilgiler()->setValue(CriteriaRow::stok_kodu, QStringLiteral("ABC"));
        box()->setFocus();
        QTest::keyClick(box(), Qt::Key_PageUp);
        QLineEdit* code = m_page->bilgiler()->editor(CriteriaRow::stok_kodu);
        QVERIFY(code->hasFocus());
        QCOMPARE(code->selectedText(), QStringLiteral("ABC"));
        QCOMPARE(m_page->bilgiler()->focusedRow(), CriteriaRow::stok_kodu);
    }

    // Ctrl+F: the "Arama" page and the box.
    void goToQuickSearch()
    {
        m_page->bilgiler()->focusRow(CriteriaRow::urun_adi);
        m_page->hizli_aramaya_gecis();
        // The fixture counts page selections. Exactly one means the Arama page was selected once
        // before the box took focus.
        QCOMPARE(m_f.pageSelections, 1);
        QVERIFY(box()->hasFocus());
    }

    // The deferred refresh the main window may call runs the same query.
    void loadQuickSuggestions()
    {
        // setText with Yönlendir unticked does not query, so only the explicit load counts.
        box()->setText(QStringLiteral("DISK"));
        m_page->load_quick_suggestions();
        QCOMPARE(quick()->suggestionQueryCount(), 1);
        QCOMPARE(shownSuggestions(), names(serverSuggestions({ QStringLiteral("DISK") })));
        box()->setText(QStringLiteral("DI"));
        m_page->load_quick_suggestions();
        // With only two characters, the load runs no query, leaving the count at 1, and closes the
        // model.
        QCOMPARE(quick()->suggestionQueryCount(), 1);
        QVERIFY(!quick()->google().isOpen());
    }
};

QTEST_MAIN(TestSearchPageQuick)
#include "test_search_page_quick.moc"
