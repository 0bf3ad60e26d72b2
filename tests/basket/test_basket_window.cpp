#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_grid.h"
#include "basket/basket_page.h"
#include "basket/basket_table.h"
#include "basket/quantity_field.h"
#include "basket/subtotal_grid.h"
#include "basket/tsiparis_ekle.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/result_grid_view.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The basket inside the main window after a customer's login: filled from the mirror when the
// window opens, the "Sepet" page's check on activation and behind the "Sepet" button and menu
// item, and the catalogue's ways into the add dialog.
class TestBasketWindow final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;
    std::unique_ptr<Tfiyat_ogrenme> m_window;

    Basket& basket() { return *m_window->basket(); }
    BasketTable& sepet() { return *m_window->basket()->sepet(); }

    QStringList mirrorCodes()
    {
        return m_site.db()
            .adminSql(QStringLiteral(
                "select stok_kodu from siparis_listesi where cari_kodu='120.01.001' order by artis"))
            .split(QLatin1Char('\n'));
    }

    QStringList basketCodes()
    {
        QStringList codes;
        for (const BasketLine& l : sepet().lines())
            codes << l.text(BasketField::stok_kodu);
        return codes;
    }

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_basket_window")))
            QSKIP("no test database server (run through scripts/test)");
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.001")));
        DialogHook::reset();
        DialogHook::setStrict(true);
        DialogHook::queueAnswer(DialogAnswer::Ok); // the customer's opening message
        m_window = std::make_unique<Tfiyat_ogrenme>(MyConnection1(), session_state(), program_window_parts());
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanupTestCase()
    {
        m_window.reset();
        DialogHook::reset();
    }

    // The demo customer finds the basket of the last session, in the mirror's order, with
    // its unticked line left out of the totals.
    void basketOfTheLastSession()
    {
        QCOMPARE(basketCodes(), mirrorCodes());
        QVERIFY(sepet().lineCount() >= 4);
        int unticked = 0;
        for (const BasketLine& l : sepet().lines())
            unticked += l.text(BasketField::gonderilsinmi) == QLatin1String("H");
        QCOMPARE(unticked, 1);
        QCOMPARE(m_window->basketPage()->subtotalGrid()->totals(), compute_basket_totals(sepet()));
        QVERIFY(m_window->basketPage()->subtotalGrid()->totals().yekun.units() > 0);
    }

    // The page's check runs when the page becomes active, by the button, the menu item or the
    // program; a representative's change shows up then.
    void activationFollowsTheMirror()
    {
        m_window->selectPage(QStringLiteral("sayfa_klasik_arama"));
        // a representative adds a line for this customer: the server marks the customer
        const QString code = m_site.db().adminSql(QStringLiteral(
            "select stok_kodu from tb_kart_stok where aktif_pasif='A' order by artis limit 1 offset 5"));
        m_site.db().adminSql(
            QStringLiteral("insert into siparis_listesi(cari_kodu,stok_kodu,miktar,plasiyermi,terminal_no,"
                           "plasiyer_kodu) values('120.01.001',%1,2,'E',-1,'PLS01')")
                .arg(sql_quote(code)));
        QVERIFY(!basketCodes().contains(code));
        m_window->quickButton(QStringLiteral("cxButton4"))->click();
        QCOMPARE(m_window->currentPageName(), QStringLiteral("sayfa_sepet_liste"));
        QCOMPARE(basketCodes(), mirrorCodes());
        QVERIFY(basketCodes().contains(code));
        QCOMPARE(m_site.db().adminSql(
                     QStringLiteral("select count(*) from tb_kart_sepet_islemi where kod='120.01.001'")),
            QStringLiteral("0"));

        // the menu item reaches the same check
        m_window->selectPage(QStringLiteral("sayfa_klasik_arama"));
        m_site.db().adminSql(
            QStringLiteral("delete from siparis_listesi where cari_kodu='120.01.001' and plasiyermi='E'"));
        m_window->action(QStringLiteral("Sepet1"))->trigger();
        QCOMPARE(m_window->currentPageName(), QStringLiteral("sayfa_sepet_liste"));
        QVERIFY(!basketCodes().contains(code));
    }

    // Double click on a catalogue row, Enter, the "Sepete Ekle" button and the equivalents'
    // popup item open the add dialog for the focused row.
    void catalogueIntoTheBasket()
    {
        CatalogueSearchPage* search = m_window->searchPage();
        m_window->selectPage(QStringLiteral("sayfa_klasik_arama"));
        search->hizli_arama()->setText(QStringLiteral("FREN"));
        m_window->action(QStringLiteral("a_sorgula"))->trigger();
        QVERIFY(search->klasik_arama()->rowCount() > 2);
        QVERIFY(search->sepeteEkleButton()->isEnabled());
        QVERIFY(
            search->detailTabs()->equivalentsGrid()->popupAction(QStringLiteral("SepeteEkle1"))->isEnabled());

        ResultGridView* results = search->detailTabs()->catalogueGrid();
        int row = 1;
        while (basketCodes().contains(search->klasik_arama()->text(row, QStringLiteral("stok_kodu"))))
            ++row;
        results->setFocusedRow(row);
        const QString chosen = search->klasik_arama()->text(row, QStringLiteral("stok_kodu"));
        const double minimum = search->klasik_arama()->number(row, QStringLiteral("minumum_siparis_adedi"));
        const int before = sepet().lineCount();
        DialogHook::driveNext([&](QDialog* d) {
            auto* dialog = qobject_cast<Tsiparis_ekle*>(d);
            QCOMPARE(dialog->stok_kodu()->text(), chosen);
            QTest::keyClicks(dialog->miktar(), QString::number(int(minimum) * 3));
            QTest::keyClick(dialog, Qt::Key_F2);
        });
        results->table()->setFocus();
        QTest::keyClick(results->table(), Qt::Key_Return);
        QCOMPARE(DialogHook::pendingDrivers(), 0);
        QVERIFY(basketCodes().contains(chosen));
        QCOMPARE(sepet().lineCount(), before + 1);
        QCOMPARE(sepet().line(before).number(BasketField::miktar), int(minimum) * 3.0);
        QCOMPARE(basketCodes(), mirrorCodes());

        // the button on the same row: a queued answer stands for the typed quantity
        DialogHook::queueAnswer(DialogAnswer::Ok, QString::number(int(minimum)));
        DialogHook::queueAnswer(DialogAnswer::No);
        search->sepeteEkleButton()->click();
        QCOMPARE(DialogHook::log().last().text.left(14), QStringLiteral("Sepette Zaten "));
        QCOMPARE(DialogHook::pendingAnswers(), 0);
    }

    void equivalentsIntoTheBasket_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("double click") << QStringLiteral("double click");
        QTest::newRow("Enter") << QStringLiteral("Enter");
        QTest::newRow("keypad Enter") << QStringLiteral("keypad Enter");
        QTest::newRow("popup item") << QStringLiteral("popup item");
    }

    // Each way into the add dialog from the equivalents grid opens it for the focused
    // equivalent, and the quantity typed there goes into the basket.
    void equivalentsIntoTheBasket()
    {
        QFETCH(QString, way);
        CatalogueSearchPage* search = m_window->searchPage();
        m_window->selectPage(QStringLiteral("sayfa_klasik_arama"));
        search->hizli_arama()->setText(QStringLiteral("FREN"));
        m_window->action(QStringLiteral("a_sorgula"))->trigger();
        ResultGridView* results = search->detailTabs()->catalogueGrid();
        ResultGridView* equivalents = search->detailTabs()->equivalentsGrid();
        // the equivalents tab, and a catalogue row with an equivalent that is not in the
        // basket yet
        results->setFocusedRow(0);
        search->detailTabs()->selectTab(DetailTab::EsdegerUrunKarsiliklari);
        int row = -1;
        for (int r = 0; r < search->klasik_arama()->rowCount() && row < 0; ++r) {
            results->setFocusedRow(r);
            for (int e = 0; e < search->detay()->rowCount(); ++e)
                if (!basketCodes().contains(search->detay()->text(e, QStringLiteral("stok_kodu")))) {
                    row = e;
                    break;
                }
        }
        QVERIFY2(row >= 0, "no catalogue row of the search has an equivalent outside the basket");
        equivalents->setFocusedRow(row);
        const QString chosen = search->detay()->text(row, QStringLiteral("stok_kodu"));
        const double minimum
            = qMax(1.0, search->detay()->number(row, QStringLiteral("minumum_siparis_adedi")));
        QString opened;
        DialogHook::driveNext([&](QDialog* d) {
            auto* dialog = qobject_cast<Tsiparis_ekle*>(d);
            opened = dialog->stok_kodu()->text();
            QTest::keyClicks(dialog->miktar(), QString::number(int(minimum)));
            QTest::keyClick(dialog, Qt::Key_F2);
        });
        QTableView* table = equivalents->table();
        const QModelIndex focused = table->currentIndex();
        QVERIFY(focused.isValid());
        if (way == QLatin1String("double click")) {
            const QRect cell = table->visualRect(focused);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        } else if (way == QLatin1String("Enter")) {
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Return);
        } else if (way == QLatin1String("keypad Enter")) {
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            equivalents->popupAction(QStringLiteral("SepeteEkle1"))->trigger();
        }
        QCOMPARE(DialogHook::pendingDrivers(), 0);
        QCOMPARE(opened, chosen);
        QVERIFY(basketCodes().contains(chosen));
        QCOMPARE(basketCodes(), mirrorCodes());
        // the line goes again, so that the next way finds the same equivalents
        m_site.db().adminSql(
            QStringLiteral("delete from siparis_listesi where cari_kodu='120.01.001' and stok_kodu=%1")
                .arg(sql_quote(chosen)));
        basket().reload_basket();
    }
};

QTEST_MAIN(TestBasketWindow)
#include "test_basket_window.moc"
