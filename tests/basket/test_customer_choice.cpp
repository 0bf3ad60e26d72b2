/*
 * Tests the sales representative's customer choice against a test database server built by
 * TestSite, and skips the whole run when none is reachable. Each test logs in through m_site,
 * builds the dealer list, the main window or the basket list on the program's connection and
 * session, and compares what they show with rows read through adminSql. DialogHook is cleared and
 * set strict before each test, and message answers are queued before the action that raises them.
 * driveNext scripts a modal list from inside its own event loop. Because the basket list is a
 * non-modal top-level window, cleanup deletes any that are left over.
 */
#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_page.h"
#include "basket/basket_table.h"
#include "basket/dealer_list_model.h"
#include "basket/note_memo.h"
#include "basket/sales_rep_customers.h"
#include "basket/tbayi_listesi.h"
#include "basket/tplasiyer_sepeti.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/criteria_grid.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "cut_texts.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/deployment_settings.h"
#include "session/session_state.h"
#include "test_session.h"
#include "test_site.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <memory>

// The sales representative's customer choice on the real server: the dealer list and its
// filters, the refusals, the main window starting afresh for another customer (and not for
// the same one), and the list of customers whose basket the representative fills.
class TestCustomerChoice final : public QObject
{
    Q_OBJECT

private:
    // The single database site for every test here, created once in initTestCase; its db() also
    // gives the reference answers the tests compare against.
    TestSite m_site;

    // Each test starts from a representative's login that has no customer open yet (cari_artis 0),
    // which the tests after it take as their starting point.
    void loginRep(const QString& code)
    {
        QVERIFY(m_site.logInSalesRep(code));
        QVERIFY(session_state().is_sales_rep);
        QCOMPARE(session_state().cari_artis, qint64(0));
    }

    // Splits the newline-separated admin output into one entry per row; empty output gives an
    // empty list, not a list holding one empty string.
    QStringList adminList(const QString& sql)
    {
        const QString out = m_site.db().adminSql(sql);
        return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    }

    // Collects the codes in the model's row order, so a comparison with an ordered query checks
    // the order as well as the set.
    static QStringList listedCodes(const Tbayi_listesi& d)
    {
        QStringList codes;
        for (int row = 0; row < d.rows()->dealerCount(); ++row)
            codes << d.rows()->cariKodu(row);
        return codes;
    }

    // Going through key events rather than setText runs the field's own handling of each typed
    // character.
    static void typeText(QWidget* w, const QString& text)
    {
        // one key event per character, non-ASCII letters included
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Gives each recorded dialog as "kind: text" with the text trimmed, in the order the dialogs
    // were raised.
    QStringList shownTexts()
    {
        QStringList out;
        for (const DialogRecord& r : DialogHook::log())
            out << r.kind + QStringLiteral(": ") + r.text.trimmed();
        return out;
    }

    // A representative's main window asks for a customer while it opens, so callers queue that
    // answer before calling this; a window that is not exposed only raises a warning.
    std::unique_ptr<Tfiyat_ogrenme> openWindow()
    {
        auto w = std::make_unique<Tfiyat_ogrenme>(MyConnection1(), session_state(), program_window_parts());
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("main window not exposed");
        return w;
    }

    // The code is pasted into the literal as it is, so this is used only with the fixed test
    // codes; a code with no row reads as 0.
    qint64 artisOf(const QString& code)
    {
        return m_site.db()
            .adminSql(QStringLiteral("select artis from cari where cari_kodu='%1'").arg(code))
            .toLongLong();
    }

    // Counts the basket lines stored for a customer; the tests hold the basket table's line count
    // to this number.
    int mirrorLines(const QString& code)
    {
        return m_site.db()
            .adminSql(QStringLiteral("select count(*) from siparis_listesi where cari_kodu='%1'").arg(code))
            .toInt();
    }

private slots:
    void initTestCase()
    {
        // The web engine is switched off before any window is built, so panes that would show a
        // browser do not use it.
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_customer_choice")))
            QSKIP("no test database server (run through scripts/test)");
    }

    // Clears the dialog log and queued answers so that each test sees only its own dialogs.
    void init()
    {
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void cleanup()
    {
        DialogHook::reset();
        // Basket lists are non-modal top-level windows that can outlive a test, so they are
        // deleted here; later tests that look one up then find only their own.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tplasiyer_sepeti*>(w))
                delete w;
    }

    // A representative who sees only own customers lists exactly those, with all filters
    // empty; customers whose basket holds lines are marked.
    void ownCustomersOnly()
    {
        loginRep(QStringLiteral("PLS02"));
        // This representative may not see every customer, which limits the list to its own.
        QCOMPARE(session_state().tum_carileri_gorebilsinmi, QStringLiteral("H"));
        Tbayi_listesi d(PageContext { MyConnection1(), session_state() });
        d.listeleExecute();
        // The reference is every customer whose dis_plasiyer_artis is the artis of representative
        // P02, ordered by code to match the list.
        const QStringList expected
            = adminList(QStringLiteral("select c.cari_kodu from cari c join plasiyer p on "
                                       "p.artis=c.dis_plasiyer_artis where p.plasiyer_kodu='P02' "
                                       "order by c.cari_kodu"));
        // With fewer customers the comparison would prove little about the filter.
        QVERIFY(expected.size() >= 5);
        QCOMPARE(listedCodes(d), expected);
        // distinct makes a customer with many basket lines count once.
        const QStringList withBasket = adminList(QStringLiteral(
            "select distinct c.cari_kodu from cari c join siparis_listesi l on l.cari_kodu=c.cari_kodu "
            "where c.dis_plasiyer_kodu='P02' order by c.cari_kodu"));
        QVERIFY(!withBasket.isEmpty());
        for (int row = 0; row < d.rows()->dealerCount(); ++row)
            QCOMPARE(d.rows()->hasBasket(row), withBasket.contains(d.rows()->cariKodu(row)));
        // the navigator and the card of the first row
        QCOMPARE(d.navigator()->text(),
            QStringLiteral("Aktif Kayıt : 1 / Toplam Kayıt : %1").arg(expected.size()));
        // Column 1 of the card holds tel1.
        QCOMPARE(d.rows()->card(0).at(1),
            m_site.db().adminSql(
                QStringLiteral("select tel1 from cari where cari_kodu='%1'").arg(expected.first())));
        // Under each dealer row the model holds a card child, so index(0,0) under the first dealer
        // is a card.
        QVERIFY(DealerListModel::isCard(d.rows()->index(0, 0, d.rows()->index(0, 0))));

        // the window as it opens: every caption whole, "Tel1" and the other short columns
        // whole and inside the window
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTreeView* grid = d.Siparis_bilgileri();
        VERIFY_NOTHING_CUT(cut_headers(grid->header()));
        // Column 1 is left out here; Tel1 is the last column and is checked separately below for
        // its right edge.
        const QList<int> shortColumns = { 0, 2, 3, 4, 5, 6 };
        VERIFY_NOTHING_CUT(cut_cells(grid, grid->header(), shortColumns));
        const int tel1 = DealerListModel::ColumnCount - 1;
        QCOMPARE(grid->model()->headerData(tel1, Qt::Horizontal).toString(), QStringLiteral("Tel1"));
        // The right edge of Tel1 must lie inside the viewport, so that the column fits without
        // scrolling.
        QVERIFY(grid->header()->sectionViewportPosition(tel1) + grid->header()->sectionSize(tel1)
            <= grid->viewport()->width());
    }

    // Words of the title typed with two blanks between them, Turkish letters and a quote among
    // the keys: every word must occur, the empty word matches every title, and the typed
    // letters find the titles written with Turkish letters.
    void titleFilterWithTwoBlanks()
    {
        loginRep(QStringLiteral("PLS01"));
        Tbayi_listesi d(PageContext { MyConnection1(), session_state() });
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The title field has the focus when the list opens.
        QCOMPARE(d.focusWidget(), d.unvani());
        // The typed text holds a double quote, two blanks and ç; the field keeps "OTO  PARCA", so
        // the quote is dropped, letters are upper-cased, ç becomes C and both blanks remain.
        typeText(d.unvani(), QStringLiteral("oto\"  parça"));
        QCOMPARE(d.unvani()->text(), QStringLiteral("OTO  PARCA"));
        // Records whether the locked overlay is visible at the moment loading is signalled;
        // afterwards it must be hidden again.
        bool lockedWhileLoading = false;
        connect(
            &d, &Tbayi_listesi::loading, this, [&] { lockedWhileLoading = d.lockedState()->isVisible(); });
        QTest::keyClick(d.unvani(), Qt::Key_Return);
        QVERIFY(lockedWhileLoading);
        QVERIFY(!d.lockedState()->isVisible());
        // The two blanks split the text into three words; the empty middle word becomes "%%",
        // which matches every title.
        QVERIFY(d.lastStatement().contains(QStringLiteral(
            "(unvani like \"%OTO%\") and (unvani like \"%%\") and (unvani like \"%PARCA%\")")));
        // The reference uses the title's own Turkish letters, so equality shows that the typed
        // PARCA finds titles written with ç.
        const QStringList expected
            = adminList(QStringLiteral("select cari_kodu from cari where unvani like '%oto%' and unvani like "
                                       "'%parça%' order by cari_kodu"));
        QVERIFY(expected.size() >= 3);
        QCOMPARE(listedCodes(d), expected);
        // Once the list is filled, the focus moves to the grid.
        QCOMPARE(d.focusWidget(), d.Siparis_bilgileri());
        d.hide();
    }

    void listRefused()
    {
        loginRep(QStringLiteral("PLS01"));
        // The right to see one's own customers is taken away directly in the session, before the
        // list is asked for.
        session_state().carilerini_gorebilsinmi = QStringLiteral("H");
        DialogHook::queueAnswer(DialogAnswer::Ok);
        // The refusal shows one message, answered with the queued Ok, and returns no customer.
        QCOMPARE(a_bayi_secimiExecute(PageContext { MyConnection1(), session_state() }), std::nullopt);
        QCOMPARE(shownTexts(),
            QStringList { QStringLiteral(
                "Tmesaj_var: Cari Listenizi Görmeniz Engellenmiş. Sistem Yöneticinizle Görüşünüz !") });
        QCOMPARE(session_state().cari_artis, qint64(0));
    }

    // Before any customer was opened the list cannot be left without choosing one.
    void cannotLeaveWithoutACustomer()
    {
        loginRep(QStringLiteral("PLS02"));
        bool stayedOpen = false;
        // Runs when the list opens as a modal dialog; the steps below happen inside its event
        // loop.
        DialogHook::driveNext([&](QDialog* dialog) {
            auto* d = qobject_cast<Tbayi_listesi*>(dialog);
            QVERIFY(d);
            DialogHook::queueAnswer(DialogAnswer::Ok); // "Cari Belirtiniz !"
            // Escape with nothing chosen raises "Cari Belirtiniz !", which the queued Ok answers,
            // and the list stays open.
            QTest::keyClick(d, Qt::Key_Escape);
            stayedOpen = d->isVisible();
            d->bayi_kodu()->setText(QStringLiteral("120.02.003"));
            // F1 applies the code filter, leaving a single row, and Return on the grid chooses it
            // and closes the dialog.
            QTest::keyClick(d, Qt::Key_F1);
            QCOMPARE(d->rows()->dealerCount(), 1);
            QTest::keyClick(d->Siparis_bilgileri(), Qt::Key_Return);
        });
        const std::optional<qint64> chosen
            = a_bayi_secimiExecute(PageContext { MyConnection1(), session_state() });
        QVERIFY(stayedOpen);
        QVERIFY(shownTexts().contains(QStringLiteral("Tmesaj_var: Cari Belirtiniz !")));
        // the dialog answers with the customer; opening it is the caller's
        QCOMPARE(chosen, std::optional<qint64>(artisOf(QStringLiteral("120.02.003"))));
        QCOMPARE(session_state().cari_artis, qint64(0));
    }

    // The window of a representative opens with the choice; another customer makes the main
    // window start afresh for it, the same customer again changes nothing.
    void mainWindowFollowsTheChoice()
    {
        loginRep(QStringLiteral("PLS02"));
        // The answer carries the customer code that the list opened during construction returns.
        DialogHook::queueAnswer(DialogAnswer::Ok, QStringLiteral("120.02.001"));
        auto w = openWindow();
        const SessionState& s = session_state();
        QCOMPARE(s.cari_kodu, QStringLiteral("120.02.001"));
        QCOMPARE(w->windowTitle(), QStringLiteral("120.02.001 - Anadolu Fren Sistemleri Ltd. Şti."));
        BasketTable* sepet = w->basket()->sepet();
        // The basket table loads the chosen customer's stored lines.
        QCOMPARE(sepet->lineCount(), mirrorLines(QStringLiteral("120.02.001")));
        QVERIFY(sepet->lineCount() > 0);

        // the window as a representative leaves it after some work
        CatalogueSearchPage* search = w->searchPage();
        search->hizli_arama()->setText(QStringLiteral("FREN"));
        w->action(QStringLiteral("a_sorgula"))->trigger();
        QVERIFY(search->klasik_arama()->isOpen());
        CatalogueCriteria c = search->criteria();
        c.urun_adi = QStringLiteral("BALATA");
        c.tdrk = QStringLiteral("BOSCH");
        c.kampanyalar = true;
        search->setCriteria(c);
        search->hizli_arama()->setText(QStringLiteral("FREN"));
        w->basketPage()->orderNote()->setPlainText(QStringLiteral("NOT"));
        w->selectPage(QStringLiteral("sayfa_sepet_liste"));

        // the same customer again: nothing changes
        DialogHook::queueAnswer(DialogAnswer::Ok, QStringLiteral("120.02.001"));
        QCOMPARE(w->action(QStringLiteral("a_bayi_secimi"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
        w->action(QStringLiteral("a_bayi_secimi"))->trigger();
        // The queued answer was consumed, so the list was shown; choosing the same customer must
        // leave everything below untouched.
        QCOMPARE(DialogHook::pendingAnswers(), 0);
        QCOMPARE(search->criteria(), c);
        QCOMPARE(search->hizli_arama()->text(), QStringLiteral("FREN"));
        QVERIFY(search->klasik_arama()->isOpen());
        QCOMPARE(w->basketPage()->orderNote()->toPlainText(), QStringLiteral("NOT"));
        QCOMPARE(w->currentPageName(), QStringLiteral("sayfa_sepet_liste"));
        QCOMPARE(w->windowTitle(), QStringLiteral("120.02.001 - Anadolu Fren Sistemleri Ltd. Şti."));
        QCOMPARE(sepet->lineCount(), mirrorLines(QStringLiteral("120.02.001")));

        // another customer: everything starts afresh for it
        DialogHook::queueAnswer(DialogAnswer::Ok, QStringLiteral("120.02.003"));
        w->action(QStringLiteral("a_bayi_secimi"))->trigger();
        QCOMPARE(s.cari_kodu, QStringLiteral("120.02.003"));
        QCOMPARE(search->criteria(), CatalogueCriteria());
        QCOMPARE(search->hizli_arama()->text(), QString());
        QVERIFY(!search->kampanyalar()->isChecked());
        QVERIFY(!search->klasik_arama()->isOpen());
        QCOMPARE(w->currentPageName(), QStringLiteral("sayfa_klasik_arama"));
        QCOMPARE(
            w->windowTitle(), QStringLiteral("120.02.003 - Ege Şanzıman ve Debriyaj San. Tic. Ltd. Şti."));
        QCOMPARE(w->basketPage()->orderNote()->toPlainText(), QString());
        QCOMPARE(sepet->lineCount(), mirrorLines(QStringLiteral("120.02.003")));
        QVERIFY(sepet->lineCount() > 0);
        QCOMPARE(sepet->line(0).text(BasketField::gonderilsinmi), QStringLiteral("E"));

        // Closing the window asks a question, answered Yes.
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w->close();
    }

    // The customers whose basket the representative fills, each once however many lines; the
    // one taken up is opened with its basket; a code that no longer exists changes nothing.
    void salesRepBaskets()
    {
        loginRep(QStringLiteral("PLS02"));
        // Copies this representative's lines of 120.02.003 once more, so the customer holds
        // several lines, and adds a line for a code that has no cari row.
        m_site.db().adminSql(QStringLiteral(
            "insert into "
            "siparis_listesi(cari_kodu,stok_kodu,miktar,plasiyermi,terminal_no,plasiyer_kodu,gonderilsinmi) "
            "select cari_kodu,stok_kodu,1,'E',-1,'PLS02','E' from siparis_listesi where "
            "cari_kodu='120.02.003' "
            "and plasiyer_kodu='PLS02';"
            "insert into "
            "siparis_listesi(cari_kodu,stok_kodu,miktar,plasiyermi,terminal_no,plasiyer_kodu,gonderilsinmi) "
            "values('999.99.999','X',1,'E',-1,'PLS02','E')"));
        DialogHook::queueAnswer(DialogAnswer::Ok, QStringLiteral("120.02.001"));
        auto w = openWindow();
        w->basketPage()->orderNote()->setPlainText(QStringLiteral("NOT"));

        QCOMPARE(
            w->action(QStringLiteral("a_plasiyer_sepeti"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
        // The basket list opens as a top-level window that is not modal, so it is looked up among
        // the top-level widgets.
        w->action(QStringLiteral("a_plasiyer_sepeti"))->trigger();
        Tplasiyer_sepeti* list = nullptr;
        for (QWidget* tl : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<Tplasiyer_sepeti*>(tl))
                list = p;
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QVERIFY(!list->isModal());
        // The reference holds distinct codes; the listed codes are sorted because only the set is
        // asserted, not the list's order.
        const QStringList expected
            = adminList(QStringLiteral("select distinct cari_kodu from siparis_listesi where "
                                       "plasiyer_kodu='PLS02' and terminal_no=-1 order by cari_kodu"));
        QStringList listed;
        for (int row = 0; row < list->rowCount(); ++row)
            listed << list->cariKodu(row);
        listed.sort();
        QCOMPARE(listed, expected);
        QVERIFY(listed.contains(QStringLiteral("120.02.003")));
        // The customer has at least four lines yet appears in one row only.
        QVERIFY(mirrorLines(QStringLiteral("120.02.003")) >= 4);

        // a code that is gone: nothing changes, the window stays
        int goneRow = -1;
        int takenRow = -1;
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->cariKodu(row) == QLatin1String("999.99.999"))
                goneRow = row;
            if (list->cariKodu(row) == QLatin1String("120.02.003"))
                takenRow = row;
        }
        QVERIFY(goneRow >= 0 && takenRow >= 0);
        // The code with no cari row has no title.
        QCOMPARE(list->unvani(goneRow), QString());
        list->grid()->setCurrentIndex(list->grid()->model()->index(goneRow, 0));
        // Confirming the missing code leaves the list open and the session on its first customer.
        list->tamamExecute();
        QVERIFY(list->isVisible());
        QCOMPARE(session_state().cari_kodu, QStringLiteral("120.02.001"));

        // the customer taken up
        QPointer<Tplasiyer_sepeti> guard(list);
        list->grid()->setCurrentIndex(list->grid()->model()->index(takenRow, 0));
        QTest::keyClick(list->grid(), Qt::Key_Return);
        QCOMPARE(session_state().cari_kodu, QStringLiteral("120.02.003"));
        // Here the title is the customer's name alone, without the code in front.
        QCOMPARE(w->windowTitle(), QStringLiteral("Ege Şanzıman ve Debriyaj San. Tic. Ltd. Şti."));
        QCOMPARE(w->basket()->sepet()->lineCount(), mirrorLines(QStringLiteral("120.02.003")));
        QCOMPARE(w->basketPage()->orderNote()->toPlainText(), QString());
        QTRY_VERIFY(guard.isNull());

        DialogHook::queueAnswer(DialogAnswer::Yes);
        w->close();
    }

    // The window works on the connection and the session it is built with: a representative's
    // window on a test's own pair opens the chosen customer in that session, and then the one
    // taken up from the basket list; the program's pair stays closed and empty throughout.
    void windowOnItsOwnConnectionAndSession()
    {
        // The program's session is reset and its connection closed, so that any use of them during
        // this test would show in the checks at the end.
        m_site.resetSession();
        MyConnection1().close();
        TestSession own;
        // Copying the start-up session carries its folder and server settings into the test's own
        // session.
        own.session = session_state(); // the start-up's folder, address and host
        const QString code = QStringLiteral("PLS02");
        // The terminal number comes from the deployment settings of the program folder.
        const int terminal = read_deployment_settings(own.session.program_folder).terminal_no;
        QCOMPARE(
            connect_to_server(own.connection, own.session, { code, QStringLiteral("1234"), true, terminal }),
            LoginConnection::Opened);
        QCOMPARE(sales_rep_login(own.connection, own.session, code, QStringLiteral("1234"), code),
            LoginOutcome::Succeeded);
        // The customer to take up has to be one that holds basket lines, differs from the first
        // choice and still exists in cari.
        const QStringList withBasket
            = adminList(QStringLiteral("select distinct cari_kodu from siparis_listesi where "
                                       "plasiyer_kodu='PLS02' and terminal_no=-1 and cari_kodu<>'120.02.001' "
                                       "and cari_kodu in (select cari_kodu from cari) order by cari_kodu"));
        QVERIFY(!withBasket.isEmpty());
        const QString taken = withBasket.first();

        DialogHook::queueAnswer(DialogAnswer::Ok, QStringLiteral("120.02.001"));
        Tfiyat_ogrenme w(own.connection, own.session, program_window_parts());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(own.session.cari_kodu, QStringLiteral("120.02.001"));
        QCOMPARE(w.windowTitle(), QStringLiteral("120.02.001 - Anadolu Fren Sistemleri Ltd. Şti."));
        QCOMPARE(w.basket()->sepet()->lineCount(), mirrorLines(QStringLiteral("120.02.001")));

        w.action(QStringLiteral("a_plasiyer_sepeti"))->trigger();
        Tplasiyer_sepeti* list = nullptr;
        for (QWidget* tl : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<Tplasiyer_sepeti*>(tl))
                list = p;
        QVERIFY(list);
        int takenRow = -1;
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->cariKodu(row) == taken)
                takenRow = row;
        QVERIFY(takenRow >= 0);
        list->grid()->setCurrentIndex(list->grid()->model()->index(takenRow, 0));
        // Confirming in the list opens the customer in the window's own session, not in the
        // program's.
        list->tamamExecute();
        QCOMPARE(own.session.cari_kodu, taken);
        QCOMPARE(own.session.cari_artis, artisOf(taken));
        QCOMPARE(w.windowTitle(),
            m_site.db().adminSql(QStringLiteral("select unvani from cari where cari_kodu='%1'").arg(taken)));
        QCOMPARE(w.basket()->sepet()->lineCount(), mirrorLines(taken));

        // The program's connection stayed closed and its session holds no customer or
        // representative.
        QVERIFY(!MyConnection1().isOpen());
        QCOMPARE(session_state().cari_artis, qint64(0));
        QVERIFY(!session_state().is_sales_rep);
        DialogHook::queueAnswer(DialogAnswer::Yes);
        w.close();
    }

    // In a customer's session both keys do nothing.
    void customersSeeNeither()
    {
        // In a customer's session, choosing a customer returns nothing and the basket list is not
        // opened, no dialog is shown and the open customer stays the same.
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.002")));
        const qint64 before = session_state().cari_artis;
        QCOMPARE(a_bayi_secimiExecute(PageContext { MyConnection1(), session_state() }), std::nullopt);
        QCOMPARE(a_plasiyer_sepetiExecute(PageContext { MyConnection1(), session_state() }), nullptr);
        QCOMPARE(DialogHook::log().size(), 0);
        QCOMPARE(session_state().cari_artis, before);
        for (QWidget* tl : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<Tplasiyer_sepeti*>(tl));
    }
};

QTEST_MAIN(TestCustomerChoice)
#include "test_customer_choice.moc"
