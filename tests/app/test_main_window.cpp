// The main window as the user works it: its menus, pages, keys and timers.
//
// Over 600 lines because its cases share the main window's fixture and its loaded database; one
// unit, the frame.

#include "app/application.h"
#include "app/program.h"
#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_table.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/portal_pages.h"
#include "catalogue/product_info_panels.h"
#include "catalogue/report_tab_page.h"
#include "catalogue/tstok_analizi.h"
#include "catalogue/vehicle_picker_page.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "common/server_helpers.h"
#include "common/tbekle.h"
#include "data/connection.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "followups/server_message.h"
#include "followups/tbilgilendirme.h"
#include "followups/weekly_move.h"
#include "platform/count_up_clock.h"
#include "platform/floating_point.h"
#include "platform/ini_file.h"
#include "proforma/proforma_invoice_page.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QAction>
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

// Drives the main window, Tfiyat_ogrenme, through QtTest against a test database made once in
// initTestCase: each case logs in a customer or the representative PLS01, builds a shown window
// with openWindow and checks the pages, menus, keys, timers and dialogs it produces. The window is
// built from m_parts, whose hooks recordHooks replaces before every case with recorders that
// append their own names to m_hooks, so a case can compare which hooks ran and in what order; a
// case that needs a hook to do real work sets it after login and before openWindow. Dialogs go
// through DialogHook, reset before and after every case, so answers are queued ahead of the action
// that raises them and texts() reads back what was shown. Portal addresses are compared after
// opened(), with their values wrapped by code().
class TestMainWindow final : public QObject
{
    Q_OBJECT

private:
    // The test database and settings the cases log in against, created once in initTestCase and
    // shared by every case; its db() runs the SQL the cases use to read expected values or prepare
    // rows.
    TestSite m_site;
    // Names of the Parts hooks in the order the window called them, cleared in init() and again by
    // cases that only care about what one key or action triggers.
    QStringList m_hooks;
    // the parts the next window is built with
    Tfiyat_ogrenme::Parts m_parts;

    // A value as an address key shows it once opened (opened()): keys carry their owner and
    // the time they were made, so the program's addresses are compared with their keys opened.
    static QString code(const QString& value) { return u'{' + value + u'}'; }
    // Delegates to the database, so the comparison holds only for addresses whose keys that
    // database made.
    QString opened(const QString& address) { return m_site.db().withKeysOpened(address); }

    void login(const QString& code, bool salesRep)
    {
        // QVERIFY here returns from login() only: a failed login marks the case failed but the
        // calling case still goes on to build its window.
        QVERIFY(salesRep ? m_site.logInSalesRep(code) : m_site.logInCustomer(code));
    }

    void recordHooks()
    {
        // Starting from a fresh Parts means hooks that are not set below, such as poll_messages
        // and arrival_check, keep whatever a default Parts holds, and a hook a previous case
        // replaced does not carry over.
        Tfiyat_ogrenme::Parts& h = m_parts;
        h = Tfiyat_ogrenme::Parts();
        // The name is kept as a pointer to a string literal, which lives for the whole program, so
        // the recorders stay valid for as long as m_parts does.
        auto rec = [this](const char* name) {
            return [this, name](Tfiyat_ogrenme&) { m_hooks << QString::fromLatin1(name); };
        };
        h.open_basket_table = rec("open_basket_table");
        h.choose_customer = rec("choose_customer");
        h.reload_basket = rec("reload_basket");
        h.enter_proforma_browse_mode = rec("enter_proforma_browse_mode");
        h.customer_details = rec("customer_details");
        h.sales_rep_baskets = rec("sales_rep_baskets");
        h.order_history = rec("order_history");
    }

    std::unique_ptr<Tfiyat_ogrenme> openWindow()
    {
        // Each call builds a new window from the connection and session state as they are now and
        // from m_parts as it is now, so login() and any hook changes have to come first.
        auto w = std::make_unique<Tfiyat_ogrenme>(MyConnection1(), session_state(), m_parts);
        w->show();
        // A window that never gets exposed only logs a warning; the case continues and its own
        // checks decide.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("main window not exposed");
        return w;
    }

    QStringList texts()
    {
        QStringList out;
        // Each record becomes "kind: text", so one comparison checks both which dialog appeared
        // and what it said, as with the Tmesaj_var line in customerOpens.
        for (const auto& r : DialogHook::log())
            out << r.kind + QStringLiteral(": ") + r.text;
        return out;
    }

private slots:
    void initTestCase()
    {
        // Turned off before any window exists, since every case builds windows with browser panes
        // and checks them through requests() and lastAddress().
        BrowserPane::setWebEngineEnabled(false);
        // Without a database server the whole class is skipped, not failed.
        if (!m_site.create(QStringLiteral("test_main_window")))
            QSKIP("no test database server (run through scripts/test)");
    }

    void init()
    {
        // Per-case reset: hook log emptied, hooks rebuilt, dialog log and queued answers dropped,
        // and the list of opened viewers forgotten, so passwordPageIsRefusedToSalesReps sees only
        // the viewers of its own case.
        m_hooks.clear();
        recordHooks();
        DialogHook::reset();
        DialogHook::setStrict(true);
        Tstok_analizi::forgetOpenedViewers();
    }

    // Drops answers a failed case queued but never used, so they cannot answer a dialog in the
    // next case.
    void cleanup() { DialogHook::reset(); }

    void menuPosition_data()
    {
        QTest::addColumn<int>("buttonLeft");
        QTest::addColumn<QPoint>("window");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QPoint>("expected");
        // The rows fit window x + button left + 5 and window y + 110 when not maximized, e.g. 200
        // + 89 + 5 = 294 and 50 + 110 = 160; the maximized row has 94 = -8 + 89 + 13 and 102 = -8
        // + 110.
        QTest::newRow("not maximized") << 89 << QPoint(200, 50) << false << QPoint(294, 160);
        QTest::newRow("maximized") << 89 << QPoint(-8, -8) << true << QPoint(94, 102);
        QTest::newRow("first button") << 0 << QPoint(10, 20) << false << QPoint(15, 130);
    }

    void menuPosition()
    {
        QFETCH(int, buttonLeft);
        QFETCH(QPoint, window);
        QFETCH(bool, maximized);
        QFETCH(QPoint, expected);
        // A free function, so the placement is checked here without any window.
        QCOMPARE(big_button_menu_position(buttonLeft, window, maximized), expected);
    }

    // A customer with an opening message: creation and first show in their order.
    void customerOpens()
    {
        login(QStringLiteral("120.01.001"), false);
        // Queued before openWindow because the message is shown while the window is built and
        // first shown.
        DialogHook::queueAnswer(DialogAnswer::Ok); // the opening message
        auto w = openWindow();
        const SessionState& s = session_state();
        QVERIFY(w->isCreated());
        QVERIFY(w->isReady());
        QVERIFY(floating_point_exceptions_masked());
        QCOMPARE(w->proformaPage()->editMode(), ProformaEditMode::Browsing);
        QVERIFY(!w->showStockBalanceColumns());
        // For a customer the three hooks run in this order and choose_customer is not called,
        // unlike the representative's sequence in salesRepChoosesACustomerFirst.
        QCOMPARE(m_hooks,
            QStringList({ QStringLiteral("open_basket_table"), QStringLiteral("reload_basket"),
                QStringLiteral("enter_proforma_browse_mode") }));
        QCOMPARE(w->windowTitle(), QStringLiteral("120.01.001 - Güneş Oto Yedek Parça Ltd. Şti."));
        // The expected text is read from the same table the program reads, so the case follows the
        // database contents.
        QCOMPARE(texts(),
            QStringList { QStringLiteral("Tmesaj_var: ")
                + m_site.db().adminSql(QStringLiteral(
                    "select aciklama from musteriye_acilis_mesaji where cari_kodu='120.01.001'")) });

        // pick lists, one entry per line of hizli_acilis
        const QStringList row = m_site.db()
                                    .adminSql(QStringLiteral(
                                        "select replace(araclar,'\\n','|'), replace(tedarikciler,'\\n','|'), "
                                        "replace(urun_grubu,'\\n','|') from hizli_acilis"))
                                    .split(u'\t');
        // adminSql returns the columns joined by tabs; the SQL replaced each newline with '|', so
        // joining the window's lists with '|' must give the same strings.
        QCOMPARE(w->araba_marka().join(u'|'), row.at(0));
        QCOMPARE(w->tdrk().join(u'|'), row.at(1));
        QCOMPARE(w->ana_urun_grubu().join(u'|'), row.at(2));
        // Without this, an empty table and empty lists would pass the three comparisons above.
        QVERIFY(!w->araba_marka().isEmpty());

        // passive suppliers: the general list with " and ", then the customer's own
        const QString general
            = m_site.db().adminSql(QStringLiteral("select replace(pasif_tedarikci_listesi(),',',' and ')"));
        // Read with the customer's cari_artis from session_state().
        const QString own = m_site.db().adminSql(
            QStringLiteral("select fn_cari_pasif_tedarikci_listesi(%1)").arg(s.cari_artis));
        // When the general list is blank the filter is the customer's own list alone; otherwise it
        // is the general list, its commas turned into " and ", then " and " and the own list.
        QCOMPARE(w->passive_supplier_filter,
            general.trimmed().isEmpty() ? own : general + QStringLiteral(" and ") + own);

        // shipping types in their order, none chosen
        QStringList kinds;
        // buttons() keeps the order in which the group got its buttons; each button's "kod"
        // property is paired with its caption.
        for (QAbstractButton* b : w->sevkiyat_turu()->buttons())
            kinds << b->text() + QLatin1Char('=') + b->property("kod").toString();
        QCOMPARE(kinds,
            QStringList({ QStringLiteral("Firma Aracı ile=ARAC"), QStringLiteral("Anlaşmalı Kargo ile=KARGO"),
                QStringLiteral("Ambar ile=AMBAR"), QStringLiteral("Gel Al=GEL") }));
        QCOMPARE(w->sevkiyat_turu_box()->title(), QStringLiteral("Sevkiyat Türü"));
        // No shipping type is chosen at start.
        QVERIFY(!w->sevkiyat_turu()->checkedButton());

        // banner and opportunity page
        QCOMPARE(w->bannerPane()->lastAddress(), m_site.serverAddress() + QStringLiteral("/banner"));
        // For a customer the page is addressed with "H", an empty representative code and "999";
        // the sales-rep BakiyeTakip row in reportTabs uses "E", "PLS01" and "-1" instead.
        QCOMPARE(opened(w->reportTab(ReportTab::Firsat)->pane()->lastAddress()),
            m_site.serverAddress()
                + QStringLiteral("/urun_tanitimi.aspx?kod=%1&plasiyermi=%2&plasiyer_kodu=%3&terminal_no=%4")
                      .arg(code(QStringLiteral("120.01.001")), code(QStringLiteral("H")), code(QString()),
                          code(QStringLiteral("999"))));

        // timers: messages and, for a customer, the arrival clock
        QVERIFY(w->messageTimer()->isActive());
        // QTimer intervals are in milliseconds, so the message poll runs every 200 seconds.
        QCOMPARE(w->messageTimer()->interval(), 200000);
        // The arrival clock runs for a customer; salesRepChoosesACustomerFirst checks it stays
        // stopped for a representative.
        QVERIFY(w->arrivalClock()->isRunning());
        QCOMPARE(w->arrivalClock()->endTime(), 2 * 3600 * 1000);
        // tabs are never visible
        QVERIFY(w->pageControl()->tabBar()->isHidden());
        QCOMPARE(w->pageControl()->count(), 14);
    }

    void customerWithoutDetailsIsAsked()
    {
        login(QStringLiteral("120.01.002"), false);
        auto w = openWindow();
        // A customer without details gets the customer_details hook as the last step of opening
        // and no dialog.
        QCOMPARE(m_hooks.last(), QStringLiteral("customer_details"));
        QVERIFY(texts().isEmpty());
    }

    void salesRepChoosesACustomerFirst()
    {
        login(QStringLiteral("PLS01"), true);
        // Replaced after login and before openWindow so the window calls this one; it sets the
        // code and title the window then uses for its caption.
        m_parts.choose_customer = [this](Tfiyat_ogrenme&) {
            m_hooks << QStringLiteral("choose_customer");
            session_state().cari_kodu = QStringLiteral("120.01.004");
            session_state().unvani = QStringLiteral("Doğan Rulman Oto Yedek Parça");
        };
        auto w = openWindow();
        // For the representative, choose_customer runs in place of reload_basket between the other
        // two hooks.
        QCOMPARE(m_hooks,
            QStringList({ QStringLiteral("open_basket_table"), QStringLiteral("choose_customer"),
                QStringLiteral("enter_proforma_browse_mode") }));
        QCOMPARE(w->windowTitle(), QStringLiteral("120.01.004 - Doğan Rulman Oto Yedek Parça"));
        // Stock balance columns are shown to the representative only, and the arrival clock stays
        // stopped.
        QVERIFY(w->showStockBalanceColumns());
        QVERIFY(!w->arrivalClock()->isRunning());
    }

    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("login");
        // "-" marks an entry hidden while the menu is open; the customer 120.01.004 unless a
        // row names another login
        const QString customer = QStringLiteral("120.01.004");
        // Each row gives the menu's object name, its entries in menu order, and the login to open
        // the window with.
        QTest::newRow("arama") << "menu_arama"
                               << QStringList { "Arama Sayfası", "Klasik Araç Arama",
                                      "En Son Stok Sorgularım", "-Bize Yazın Biz Bulalım Cevaplarınız",
                                      "-Fiyatı Değişen Ürünler", "Yeni Ürün Listesi", "-Fiyatı Yükselenler",
                                      "Oem Fiyatlar", "-Fiyatı Düşenler" }
                               << customer;
        QTest::newRow("sepet") << "menu_Sepet"
                               << QStringList { "Sepet", "-Onay Bekleyenler", "Onaylanmış Siparişler",
                                      "-Fiyatı Düşünce Haber Ver", "-Takip Ettiğim Stoklar",
                                      "Sevk Edilemeyen Stok Listesi", "Haftalık Siparişler" }
                               << customer;
        QTest::newRow("hesabim") << "menu_hesabim"
                                 << QStringList { "Cari Hesabım", "İade Faturaları", "Çek-Senet Listesi",
                                        "Satış Faturaları", "Marka Analiz", "Banka Hesap Numaraları",
                                        "İletişim", "Siparişlerim" }
                                 << customer;
        QTest::newRow("ek islemler") << "menu_eks_islemler"
                                     << QStringList { "Şifremi Değiştir", "Hesap Makinesi",
                                            "Merkez Bankası Döviz Kurları", "-Katsayı", "Proforma Fatura",
                                            "Kullanım Kılavuzu" }
                                     << customer;
        // offered only to a session that works for a customer: a representative who has not
        // chosen one yet does not see it
        QTest::newRow("ek islemler, no customer")
            << "menu_eks_islemler"
            << QStringList { "Şifremi Değiştir", "Hesap Makinesi", "Merkez Bankası Döviz Kurları", "-Katsayı",
                   "-Proforma Fatura", "Kullanım Kılavuzu" }
            << "PLS01";
        // The representative's menu opens for a customer login too; its first entry's object name
        // is checked in menus().
        QTest::newRow("plasiyer") << "menu_plasiyer" << QStringList { "Bayi Seçimi", "Stok", "Dosyalar" }
                                  << customer;
        // "Stok1" names a submenu, reached through w->menu() like the top-level menus.
        QTest::newRow("plasiyer stok")
            << "Stok1" << QStringList { "Bu Stoğu En Son Kimler Almış", "Haftalık Siparişi Olan Müşteriler" }
            << customer;
    }

    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, entries);
        QFETCH(QString, login);
        // Any login starting with "PLS" is logged in as a representative.
        this->login(login, login.startsWith(QLatin1String("PLS")));
        auto w = openWindow();
        // read while the menu is open: entries may change as it opens
        QMenu* shownMenu = w->menu(menu);
        // Opened as a popup at (20, 20) inside the window; QTRY_VERIFY keeps processing events
        // until it is visible or its timeout runs out.
        shownMenu->popup(w->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(shownMenu->isVisible());
        QStringList shown;
        // An entry counts as shown only if it is visible and the menu gave it a non-empty
        // rectangle, so one laid out with no space also gets "-".
        for (QAction* a : shownMenu->actions())
            shown << (a->isVisible() && !shownMenu->actionGeometry(a).isEmpty() ? QString()
                                                                                : QStringLiteral("-"))
                    + a->text();
        // Hidden before the comparison, since a failing QCOMPARE returns at once and would leave
        // the menu open.
        shownMenu->hide();
        QCOMPARE(shown, entries);
        // the representative's entry that chooses the customer
        if (menu == QLatin1String("menu_plasiyer"))
            QCOMPARE(shownMenu->actions().constFirst()->objectName(), QStringLiteral("BayiSeimi2"));
    }

    void bigButtonsOpenTheirMenusUnderTheRow()
    {
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        // Normal state and a known position, to match the false passed for maximized below.
        w->showNormal();
        w->move(120, 40);
        QToolButton* b = w->bigButton(QStringLiteral("buton_hesabim"));
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(w->menu(QStringLiteral("menu_hesabim"))->isVisible());
        QCOMPARE(
            w->lastMenuPosition(), big_button_menu_position(b->x(), w->frameGeometry().topLeft(), false));
        // Closed so the next click goes to the window instead of only dismissing the popup.
        w->menu(QStringLiteral("menu_hesabim"))->close();

        QTest::mouseClick(w->bigButton(QStringLiteral("buton_firsat")), Qt::LeftButton);
        QCOMPARE(w->currentPageName(), QStringLiteral("sayfa_firsat"));
        QTest::mouseClick(w->bigButton(QStringLiteral("buton_dosya")), Qt::LeftButton);
        QCOMPARE(w->currentPageName(), QStringLiteral("sayfa_katalog"));
        // Besides switching the page, the "buton_dosya" button loads /download into the catalogue
        // pane.
        QCOMPARE(w->cataloguesPane()->lastAddress(), m_site.serverAddress() + QStringLiteral("/download"));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("hook");
        QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "choose_customer";
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << int(Qt::ControlModifier) << "sales_rep_baskets";
        QTest::newRow("Ctrl+G") << int(Qt::Key_G) << int(Qt::ControlModifier) << "order_history";
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, hook);
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        // The hooks of opening are dropped, so only those of the key itself are compared.
        m_hooks.clear();
        QTest::keyClick(w.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Each shortcut calls exactly one hook; Ctrl+1 calls choose_customer even for a customer
        // login.
        QCOMPARE(m_hooks, QStringList { hook });
    }

    // "Siparişlerim" of the "Hesabım" menu opens the past orders and shows their key.
    void siparislerimMenuEntry()
    {
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        m_hooks.clear();
        QAction* entry = w->action(QStringLiteral("Siparislerim1"));
        QVERIFY(entry);
        // The same Ctrl+G that the keys case sends to the window.
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        entry->trigger();
        QCOMPARE(m_hooks, QStringList { QStringLiteral("order_history") });
    }

    // F1 searches on the "Arama" page only, F3 clears, F12 opens and shuts the information
    // panels, Ctrl+F goes to the quick-search box.
    void searchPageKeys()
    {
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        // The window is made active so its shortcuts receive the key clicks.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        CatalogueSearchPage* page = w->searchPage();
        page->hizli_arama()->setText(QStringLiteral("FREN"));
        // The text is set while another page is shown: F1 there must run nothing, so lastStatement
        // stays empty.
        w->selectPage(QStringLiteral("sayfa_sepet_liste"));
        QTest::keyClick(w.get(), Qt::Key_F1);
        QVERIFY(page->lastStatement().isEmpty());
        w->selectPage(QStringLiteral("sayfa_klasik_arama"));
        QTest::keyClick(w.get(), Qt::Key_F1);
        // On the search page F1 searches with the quick-search text and fills klasik_arama.
        QVERIFY(page->lastStatement().contains(QLatin1String("FREN")));
        QVERIFY(page->klasik_arama()->rowCount() > 0);

        ProductInfoPanel* panel = page->detailTabs()->catalogueInfoPanel();
        // The panel starts closed at height 0; each F12 toggles it between 0 and 65.
        QCOMPARE(panel->panelHeight(), 0);
        QTest::keyClick(w.get(), Qt::Key_F12);
        QCOMPARE(panel->panelHeight(), 65);
        QTest::keyClick(w.get(), Qt::Key_F12);
        QCOMPARE(panel->panelHeight(), 0);

        // F3 empties the quick-search box and closes the result set F1 opened.
        QTest::keyClick(w.get(), Qt::Key_F3);
        QCOMPARE(page->hizli_arama()->text(), QString());
        QVERIFY(!page->klasik_arama()->isOpen());

        w->selectPage(QStringLiteral("sayfa_sepet_liste"));
        // Ctrl+F from another page switches to the search page and gives the box focus.
        QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(w->currentPageName(), QStringLiteral("sayfa_klasik_arama"));
        QVERIFY(page->hizli_arama()->hasFocus());

        // the "Araç" page has the window's brand list
        QCOMPARE(w->vehiclePage()->araba_marka()->count(), w->araba_marka().size());
    }

    void calculatorKey()
    {
        login(QStringLiteral("120.01.004"), false);
        // The calculator is an external program: this script only creates the marker file, and the
        // settings point the window at it.
        const QString marker = m_site.programFolder() + QStringLiteral("hesap.txt");
        const QString script = m_site.programFolder() + QStringLiteral("hesap.sh");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
        f.close();
        // Owner read, write and execute, so the program can run the script.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        IniFile(m_site.settingsFile())
            .writeString(QStringLiteral("kurulum"), QStringLiteral("hesap_makinesi"), script);
        auto w = openWindow();
        QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
        // Ctrl+H starts the program without waiting, so the case polls until the marker appears.
        QTRY_VERIFY(QFile::exists(marker));
    }

    void altF4AndTheExitConfirmation()
    {
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        // Alt+F4 does not close the window: it stays visible.
        QTest::keyClick(w.get(), Qt::Key_F4, Qt::AltModifier);
        QVERIFY(w->isVisible());

        // Answering No to the exit question keeps the window open, and the question is logged as
        // Tprg_cikma with its text.
        DialogHook::queueAnswer(DialogAnswer::No);
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(DialogHook::log().last().kind, QStringLiteral("Tprg_cikma"));
        QCOMPARE(
            DialogHook::log().last().text, QStringLiteral("Programdan Çıkmak İstediğinizden Emin misiniz ?"));

        // the real dialog, answered with Space
        DialogHook::driveNext([](QDialog* d) { QTest::keyClick(d, Qt::Key_Space); });
        w->close();
        QVERIFY(!w->isVisible());
    }

    // The move of the weekly list runs its lines in one transaction, and its wait frame lets
    // the event loop run: the message poll and the arrival check fire there but wait until the
    // transaction is over, and then run.
    void timersWaitForTheTransaction_data()
    {
        QTest::addColumn<QString>("timer");
        // Each row names the timer object whose hook is checked.
        QTest::newRow("message poll") << QStringLiteral("Timer1");
        QTest::newRow("arrival check") << QStringLiteral("dxfTimer1");
    }

    void timersWaitForTheTransaction()
    {
        QFETCH(QString, timer);
        login(QStringLiteral("120.01.004"), false);
        QList<bool> runs; // whether a transaction was open, per run
        // Both timers share this recorder, which notes whether the connection had a transaction
        // open each time it ran; runs is declared before w, so it outlives the window whose hooks
        // write to it.
        m_parts.poll_messages = [&runs](Tfiyat_ogrenme&) { runs << MyConnection1().inTransaction(); };
        m_parts.arrival_check = m_parts.poll_messages;
        auto w = openWindow();
        // Empties the customer's basket and weekly list, then puts exactly three active priced
        // stock lines on the weekly list, which is why three lines are expected to move.
        m_site.db().adminSql(
            QStringLiteral("delete from haftalik where cari_kodu='120.01.004'; delete from siparis_listesi "
                           "where cari_kodu='120.01.004';"
                           "insert into haftalik(cari_kodu,stok_kodu,miktar,dis_plasiyer_no) select "
                           "'120.01.004', stok_kodu, 1, '' "
                           "from tb_kart_stok where aktif_pasif='A' and fiyat1>0 order by artis limit 3"));
        Basket& basket = *w->basket();
        // Reopened after the direct SQL so the basket table is read again.
        basket.sepet()->close();
        basket.sepet()->open();
        // due at once: the timer fires at the first chance the event loop gets
        if (timer == QLatin1String("Timer1")) {
            // An interval of 0 makes the poll due at the next pass of the event loop.
            w->messageTimer()->start(0);
        } else {
            // Stopped, reset and given an end time of 1, then restarted, so the arrival check is
            // due almost at once.
            w->arrivalClock()->stop();
            w->arrivalClock()->reset();
            w->arrivalClock()->setEndTime(1);
            w->arrivalClock()->start();
        }
        // qSleep blocks without running events, so the chosen timer is due before the move starts
        // and can only fire inside the move's wait frame or after it.
        QTest::qSleep(5);
        const WeeklyMoveResult moved
            = move_weekly_list_into_basket(basket, MyConnection1(), QStringLiteral("120.01.004"));
        QCOMPARE(moved.moved, 3);
        // QTRY_VERIFY processes events, so a timer held back during the move still gets to run
        // here.
        QTRY_VERIFY(!runs.isEmpty());
        w->messageTimer()->stop();
        w->arrivalClock()->stop();
        // Every recorded run must have found no open transaction.
        QVERIFY2(!runs.contains(true), "a timer ran its statements inside the move's transaction");
    }

    void reportTabs_data()
    {
        QTest::addColumn<bool>("salesRep");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("page");
        // Each row gives the tab, the action that opens it, and the page name the window must
        // show.
        QTest::newRow("OEM Liste") << false << int(ReportTab::OemListe) << "OemFiyatlar1"
                                   << "sayfa_oe_liste";
        QTest::newRow("Satış Faturaları") << false << int(ReportTab::SatisFaturalari) << "SatFaturalar1"
                                          << "sayfa_satis_faturalari";
        QTest::newRow("Bakiye Takip") << false << int(ReportTab::BakiyeTakip) << "SevkEdilemeyenler1"
                                      << "sayfa_bakiye_takibi";
        QTest::newRow("Bakiye Takip, sales rep")
            << true << int(ReportTab::BakiyeTakip) << "SevkEdilemeyenler1"
            << "sayfa_bakiye_takibi";
        QTest::newRow("Cari Hesabım") << false << int(ReportTab::CariHesabim) << "CariHesabm1"
                                      << "sayfa_cari_hesabim";
        QTest::newRow("Çek Senet") << false << int(ReportTab::CekSenet) << "ekListesi1"
                                   << "sayfa_cek_senet";
        QTest::newRow("İade Faturaları") << false << int(ReportTab::IadeFaturalari) << "adeFaturalar1"
                                         << "sayfa_iade_faturalari";
    }

    // Each opener selects its tab and loads the page: placeholder first, then the address.
    void reportTabs()
    {
        QFETCH(bool, salesRep);
        QFETCH(int, tab);
        QFETCH(QString, opener);
        QFETCH(QString, page);
        if (salesRep) {
            // A representative must have a customer before the report pages mean anything, so
            // choose_customer here opens customer 4 through open_customer.
            login(QStringLiteral("PLS01"), true);
            m_parts.choose_customer
                = [](Tfiyat_ogrenme&) { open_customer(MyConnection1(), session_state(), 4); };
        } else {
            login(QStringLiteral("120.01.004"), false);
        }
        auto w = openWindow();
        const SessionState& s = session_state();
        const QString base = m_site.serverAddress();
        // Most report addresses key on paket_cari_id; the OEM list keys on cari_artis instead.
        const QString id = QString::number(s.paket_cari_id);
        QString expected;
        // Builds the address the tab must load from the session values, each wrapped by code() to
        // match what opened() gives back.
        switch (ReportTab(tab)) {
        case ReportTab::OemListe:
            expected = base + QStringLiteral("/oem.aspx?kod=") + code(QString::number(s.cari_artis));
            break;
        case ReportTab::SatisFaturalari:
            expected = base + QStringLiteral("/satis_faturalari.aspx?kod=") + code(id);
            break;
        case ReportTab::BakiyeTakip:
            expected = base
                + QStringLiteral("/sevkedilemeyen.aspx?cari_kodu=%1&cari_id=%2&plasiyermi=%3&plasiyer_kodu=%"
                                 "4&terminal_no=%5")
                      .arg(code(s.cari_kodu), code(id),
                          code(salesRep ? QStringLiteral("E") : QStringLiteral("H")),
                          code(salesRep ? QStringLiteral("PLS01") : QString()),
                          code(salesRep ? QStringLiteral("-1") : QStringLiteral("999")));
            break;
        case ReportTab::CariHesabim:
            expected = base + QStringLiteral("/cari.aspx?kod=") + code(id);
            break;
        case ReportTab::CekSenet:
            expected = base + QStringLiteral("/cek_senet.aspx?kod=") + code(id);
            break;
        case ReportTab::IadeFaturalari:
            expected = base + QStringLiteral("/iade_faturalari.aspx?kod=") + code(id);
            break;
        default:
            // QFAIL ends the case if a data row names a tab the switch does not cover.
            QFAIL("no such tab in the table");
        }
        w->action(opener)->trigger();
        QCOMPARE(w->currentPageName(), page);
        BrowserPane* pane = w->reportTab(ReportTab(tab))->pane();
        // The request before last is the loading placeholder as HTML, and the last is the report
        // address.
        QCOMPARE(pane->requests().at(pane->requests().size() - 2),
            QStringLiteral("html:") + BrowserPane::loadingPlaceholder());
        QCOMPARE(opened(pane->requests().last()), expected);
        // "Sayfayı Yenile" loads it again
        QTest::mouseClick(w->reportTab(ReportTab(tab))->reloadButton(), Qt::LeftButton);
        QCOMPARE(opened(pane->requests().last()), expected);
    }

    void priceChangesTabLoadsOnlyOnReload()
    {
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        w->action(QStringLiteral("FiyatDeienrnler1"))->trigger();
        QCOMPARE(w->currentPageName(), QStringLiteral("sayfa_fiyati_degisenler"));
        BrowserPane* pane = w->reportTab(ReportTab::FiyatiDegisenler)->pane();
        // Unlike the report tabs above, opening this page requests nothing; only the reload button
        // loads it.
        QVERIFY(pane->requests().isEmpty());
        QTest::mouseClick(w->reportTab(ReportTab::FiyatiDegisenler)->reloadButton(), Qt::LeftButton);
        QCOMPARE(pane->lastAddress(), m_site.serverAddress() + QStringLiteral("/fiyati_degisenler.aspx"));
    }

    void quickButtons()
    {
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        const QList<QPair<QString, QString>> cases = {
            { QStringLiteral("cxButton1"), QStringLiteral("sayfa_klasik_arama") },
            { QStringLiteral("cxButton4"), QStringLiteral("sayfa_sepet_liste") },
            { QStringLiteral("cxButton8"), QStringLiteral("sayfa_cari_hesabim") },
            { QStringLiteral("cxButton21"), QStringLiteral("sayfa_bakiye_takibi") },
            { QStringLiteral("cxButton20"), QStringLiteral("sayfa_teknik_katalog") },
            { QStringLiteral("cxButton3"), QStringLiteral("sayfa_oe_liste") },
        };
        // Clicked in turn in one window, each must switch to its page.
        for (const auto& [button, page] : cases) {
            QTest::mouseClick(w->quickButton(button), Qt::LeftButton);
            QCOMPARE(w->currentPageName(), page);
        }
        // Clicking cxButton8 also loaded the account page.
        QVERIFY(w->reportTab(ReportTab::CariHesabim)
                    ->pane()
                    ->lastAddress()
                    .contains(QLatin1String("/cari.aspx?kod=")));
    }

    void quickButtonCaptions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Arama") << "cxButton1"
                               << "Arama";
        QTest::newRow("Sepet") << "cxButton4"
                               << "Sepet";
        QTest::newRow("Hesabım") << "cxButton8"
                                 << "Hesabım";
        QTest::newRow("two lines: Sevk Edilemeyenler") << "cxButton21"
                                                       << "Sevk \nEdilemeyenler";
        QTest::newRow("two lines: Teknik Katalog") << "cxButton20"
                                                   << "Teknik\nKatalog";
        QTest::newRow("Oem Fiyatlar") << "cxButton3"
                                      << "Oem Fiyatlar";
    }

    // The quick buttons carry their captions, the two-line ones on two lines that both fit.
    void quickButtonCaptions()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        QPushButton* b = w->quickButton(button);
        QCOMPARE(b->text(), caption);
        // QFontMetrics::size breaks the text at its newline, so a two-line caption is measured as
        // two lines against the button's size.
        const QSize text = b->fontMetrics().size(0, b->text());
        QVERIFY2(text.height() <= b->height() && text.width() <= b->width(),
            qPrintable(QStringLiteral("%1x%2 in %3x%4")
                           .arg(text.width())
                           .arg(text.height())
                           .arg(b->width())
                           .arg(b->height())));
    }

    void pageViewers_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("address");
        // {id}, {artis}, {kod}, {pls}, {terminal} stand for encoded values
        QTest::newRow("Banka Hesap") << "BankaHesapNumaralar1"
                                     << "İban Numaraları"
                                     << "/bankalar.aspx";
        QTest::newRow("Yeni Ürün") << "YenirnListesi1"
                                   << "Yeni Ürün Listesi"
                                   << "/guncel.aspx";
        QTest::newRow("Marka Analiz") << "MarkaAnaliz1"
                                      << "Marka Analiz"
                                      << "/Marka_analiz.aspx?kod={id}";
        QTest::newRow("Döviz") << "MerkezBankasDvizKurlar1"
                               << "Merkez Bankası Döviz Kurları"
                               << "/merkez_bankasi_doviz_kurlari.aspx";
        QTest::newRow("Takip") << "akipEttiimStoklar1"
                               << "Bu Ürünler Gelince Beni Uyar"
                               << "/musteri_stok_takibi.aspx?cari_kod={artis}";
        QTest::newRow("Onay Bekleyen") << "OnayBekleyenler1"
                                       << "Onay Bekleyen Siparişler"
                                       << "/bekleyen_siparisler.aspx?v={artis}";
        QTest::newRow("Onaylanmış") << "OnaylanmSipariler1"
                                    << "Onaylanmış Siparişler"
                                    << "/onaylanmis_siparisler.aspx?kod={artis}";
        QTest::newRow("Haftalık") << "HaftalkSipariler1"
                                  << "Haftalık Siparişler"
                                  << "/haftalik_siparisler.aspx?kod={kod}&terminal=999&pls_kod=&pls=H";
        QTest::newRow("Arama Sonuçları") << "EnSonStokSorgularm1"
                                         << "Arama Sonuçları"
                                         << "/arama_gecmisi.aspx?kod={id}";
        QTest::newRow("İletişim") << "letiim1"
                                  << "İletişim Bilgileri"
                                  << "/iletisim.aspx?kod={pls}&ms={kod}";
        QTest::newRow("Katsayı") << "Katsay1"
                                 << "Katsayı"
                                 << "/parametreler.aspx?kod={id}";
        QTest::newRow("Şifremi Değiştir") << "a_sifremi_degistir"
                                          << "Şifremi Değiştirme"
                                          << "/sifremi_degistir.aspx?kod={kod}&terminal={terminal}";
    }

    void pageViewers()
    {
        QFETCH(QString, opener);
        QFETCH(QString, caption);
        QFETCH(QString, address);
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        const SessionState& s = session_state();
        // Each placeholder is replaced by its session value wrapped by code(), e.g. {kod} by the
        // customer code 120.01.004 in braces.
        address.replace(QStringLiteral("{id}"), code(QString::number(s.paket_cari_id)))
            .replace(QStringLiteral("{artis}"), code(QString::number(s.cari_artis)))
            .replace(QStringLiteral("{kod}"), code(s.cari_kodu))
            .replace(QStringLiteral("{pls}"), code(s.dis_plasiyer_kodu))
            .replace(QStringLiteral("{terminal}"), code(QStringLiteral("999")));
        // The viewer opens as a dialog, answered with Close once it is logged.
        DialogHook::queueAnswer(DialogAnswer::Close);
        w->action(opener)->trigger();
        const QList<DialogRecord> log = DialogHook::log();
        // Exactly one dialog, a Tstok_analizi viewer, whose title is the caption and whose text is
        // the address.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().kind, QStringLiteral("Tstok_analizi"));
        QCOMPARE(log.first().title, caption);
        QCOMPARE(opened(log.first().text), m_site.serverAddress() + address);
    }

    // Kinds are compared exactly: anything else is the stock analysis page.
    void viewerKindsAreExact()
    {
        login(QStringLiteral("120.01.004"), false);
        // Built straight from the session, without a window.
        PortalValues v = portal_values_from_session(session_state());
        struct Recorder final : PortalEncoder
        {
            // Returning an empty optional means no inline encoding, and lookup wraps each value in
            // angle brackets, so the expected addresses show which parts were looked up: stok_kod,
            // pls_kod and the weekly page's terminal stay bare.
            std::optional<QHash<QString, QString>> inlineEncode(const QString&, const QStringList&) override
            {
                return {};
            }
            QString lookup(const QString& value) override
            {
                return QLatin1Char('<') + value + QLatin1Char('>');
            }
        } enc;
        // "Iletisim" is not one of the exact kinds, so like the empty kind below it falls through
        // to the stock analysis page with the given stock code.
        QCOMPARE(page_viewer_address(QStringLiteral("Iletisim"), QStringLiteral("77"), 0, v, enc),
            v.portal_base + QStringLiteral("/Stok_analiz.aspx?cari_kod=<1004>&stok_kod=77"));
        QCOMPARE(page_viewer_address(QString(), QStringLiteral("5"), 0, v, enc),
            v.portal_base + QStringLiteral("/Stok_analiz.aspx?cari_kod=<1004>&stok_kod=5"));
        // The proforma page looks up the number passed, here 42.
        QCOMPARE(page_viewer_address(page_kinds::proforma, QString(), 42, v, enc),
            v.portal_base + QStringLiteral("/proforma.aspx?k=<42>"));
        // Turned into a representative session so the representative-only pages get PLS01 and the
        // weekly page gets terminal -1 and pls=E.
        v.is_sales_rep = true;
        v.plasiyer_giris_kodu = QStringLiteral("PLS01");
        QCOMPARE(page_viewer_address(page_kinds::plasiyer_download, QString(), 0, v, enc),
            v.portal_base + QStringLiteral("/plasiyer_download?kod=<PLS01>"));
        QCOMPARE(page_viewer_address(page_kinds::haftalik_siparisler, QString(), 0, v, enc),
            v.portal_base
                + QStringLiteral(
                    "/haftalik_siparisler.aspx?kod=<120.01.004>&terminal=-1&pls_kod=PLS01&pls=E"));
        QCOMPARE(page_viewer_address(page_kinds::sifremi_degistir, QString(), 0, v, enc),
            v.portal_base + QStringLiteral("/sifremi_degistir.aspx?kod=<120.01.004>&terminal=<999>"));
    }

    void inlineEncodingWithoutRowKeepsThePlaceholder()
    {
        login(QStringLiteral("120.01.004"), false);
        // Records each inline statement and answers it with no row; lookup answers with an empty
        // string.
        struct NoRow final : PortalEncoder
        {
            QStringList statements;
            std::optional<QHash<QString, QString>> inlineEncode(
                const QString& sql, const QStringList&) override
            {
                statements << sql;
                return std::nullopt;
            }
            QString lookup(const QString&) override { return {}; }
        } enc;
        const PortalValues v = portal_values_from_session(session_state());
        // With no row from the inline statement, both report tabs give no address at all.
        QVERIFY(!report_tab_address(ReportTab::CariHesabim, v, enc));
        QVERIFY(!report_tab_address(ReportTab::BakiyeTakip, v, enc));
        // The first statement, from the account tab, asks for one value; the second, from
        // BakiyeTakip, asks for five named columns.
        QCOMPARE(enc.statements.first(), QStringLiteral("select fn_web_cari_kod_sifrele(\"1004\") sonuc"));
        QCOMPARE(enc.statements.last(),
            QStringLiteral(
                "select fn_web_cari_kod_sifrele(\"1004\") cari_id,fn_web_cari_kod_sifrele(\"120.01.004\") "
                "cari_kodu,fn_web_cari_kod_sifrele(\"H\") plasiyermi,fn_web_cari_kod_sifrele(\"\") "
                "plasiyer_kodu,fn_web_cari_kod_sifrele(\"999\") terminal_no"));
        // a lookup without a row loads the page with an empty value
        QCOMPARE(*report_tab_address(ReportTab::OemListe, v, enc),
            v.portal_base + QStringLiteral("/oem.aspx?kod="));
    }

    void passwordPageIsRefusedToSalesReps()
    {
        login(QStringLiteral("PLS01"), true);
        auto w = openWindow();
        // The refusal is an information message, answered with Ok.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        w->action(QStringLiteral("a_sifremi_degistir"))->trigger();
        QCOMPARE(texts(), QStringList { QStringLiteral("Tmesaj_var: Bu Bölümü Kullanmaya Yetkiniz Yok !") });
        // No viewer was opened for the refused page.
        QVERIFY(Tstok_analizi::openedViewers().isEmpty());
    }

    void salesRepFilesOnlyForSalesReps()
    {
        login(QStringLiteral("120.01.004"), false);
        {
            auto w = openWindow();
            w->action(QStringLiteral("dosyalar2"))->trigger();
            // For a customer the files entry shows nothing.
            QVERIFY(DialogHook::log().isEmpty());
        }
        login(QStringLiteral("PLS01"), true);
        auto w = openWindow();
        // For the representative it opens a viewer on the download page keyed with the
        // representative's code.
        DialogHook::queueAnswer(DialogAnswer::Close);
        w->action(QStringLiteral("dosyalar2"))->trigger();
        QCOMPARE(opened(DialogHook::log().last().text),
            m_site.serverAddress() + QStringLiteral("/plasiyer_download?kod={PLS01}"));
    }

    // "Giriş Yap": the placeholder, the sign-in page, then the catalogue
    void technicalCatalogue()
    {
        login(QStringLiteral("120.01.004"), false);
        auto w = openWindow();
        QTest::mouseClick(w->quickButton(QStringLiteral("cxButton20")), Qt::LeftButton);
        QCOMPARE(w->currentPageName(), QStringLiteral("sayfa_teknik_katalog"));
        // Showing the page requests nothing; teknikKatalogGirisYap starts the loads.
        QVERIFY(w->technicalCataloguePane()->requests().isEmpty());
        w->teknikKatalogGirisYap();
        const QString base = QStringLiteral("http://") + m_site.serverAddress();
        QCOMPARE(w->technicalCataloguePane()->requests(),
            QStringList({ QStringLiteral("html:") + BrowserPane::loadingPlaceholder(),
                base + QStringLiteral("/teknik_katalog/giris.aspx"),
                base + QStringLiteral("/teknik_katalog/katalog.aspx") }));
    }

    // The window follows the program's connection: its wait frame over every wait, its
    // timers off while a lost link heals and on again after the connect; the failure handler
    // stops the message timer and hides the frame before its reconnect question.
    void followsTheConnection()
    {
        login(QStringLiteral("120.01.004"), false);
        Connection& c = MyConnection1();
        {
            // not before the first show
            Tfiyat_ogrenme unshown(c, session_state(), m_parts);
            // A window that is built but not shown is created but not ready, and afterConnect does
            // not start its message timer; it is destroyed at the end of this block.
            QVERIFY(unshown.isCreated());
            QVERIFY(!unshown.isReady());
            emit c.afterConnect();
            QVERIFY(!unshown.messageTimer()->isActive());
        }
        auto w = openWindow();
        QVERIFY(!w->waitFrame()->isVisible());
        // beginWait shows the wait frame at 188 by 56 and endWait hides it, and the timers are
        // running again afterwards.
        c.beginWait();
        QVERIFY(w->waitFrame()->isVisible());
        QCOMPARE(w->waitFrame()->size(), QSize(188, 56));
        c.endWait();
        QVERIFY(!w->waitFrame()->isVisible());
        QVERIFY(w->messageTimer()->isActive());
        QVERIFY(w->arrivalClock()->isRunning());
        // A lost link stops both timers; afterConnect starts them again.
        emit c.connectionLost();
        QVERIFY(!w->messageTimer()->isActive());
        QVERIFY(!w->arrivalClock()->isRunning());
        emit c.afterConnect();
        QVERIFY(w->messageTimer()->isActive());
        QVERIFY(w->arrivalClock()->isRunning());

        c.beginWait();
        QVERIFY(w->waitFrame()->isVisible());
        // Two answers queued in order; with none left pending afterwards, both questions were
        // asked.
        DialogHook::queueAnswer(DialogAnswer::No); // no new connection
        DialogHook::queueAnswer(DialogAnswer::Close); // the error report
        handle_failure(c, session_state(), QStringLiteral("EDatabaseError"),
            QStringLiteral("SQL Error: MySQL server has gone away"));
        QCOMPARE(DialogHook::pendingAnswers(), 0);
        // After the failure handler the wait frame is hidden and the message timer stopped, though
        // the wait begun above is still open.
        QVERIFY(!w->waitFrame()->isVisible());
        QVERIFY(!w->messageTimer()->isActive());
        // Closes the wait begun above.
        c.endWait();
    }

    // "Evet" on exit ends the program (the message loop returns) while two message popups are
    // still open, and the popups are closed with it. A watchdog ends the loop after 10 s so
    // that a program that does not end fails the test instead of hanging it.
    void exitEndsTheProgramWithPopupsOpen()
    {
        login(QStringLiteral("120.01.004"), false);
        // Set to 0 for this case and set back to 15 at its end.
        Tbilgilendirme::setShakeRounds(0);
        auto* window = new Tfiyat_ogrenme(MyConnection1(), session_state(), m_parts);
        QList<QPointer<Tbilgilendirme>> popups;
        // Two popups are shown, each with its own code and islem_tipi 1.
        for (int i = 0; i < 2; ++i) {
            ServerMessage message;
            message.kodu = QStringLiteral("CIKIS-%1").arg(i);
            message.islem_tipi = 1;
            message.stok_kodu = QStringLiteral("X");
            popups << new Tbilgilendirme(message,
                PageContext {
                    MyConnection1(), session_state() }); // a duration of 0: it never closes by itself
            popups.last()->show();
        }
        // Runs 200 ms after the event loop starts: queues Yes for the exit question, then closes
        // the window.
        QTimer::singleShot(200, window, [window] {
            DialogHook::queueAnswer(DialogAnswer::Yes);
            window->close();
        });
        bool timedOut = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the program is still running after 10 s, the watchdog closes the popups and ends the
        // loop with 99, which fails the case on timedOut.
        connect(&watchdog, &QTimer::timeout, [&timedOut, &popups] {
            timedOut = true;
            for (const QPointer<Tbilgilendirme>& p : popups)
                if (p)
                    p->close();
            QCoreApplication::exit(99);
        });
        watchdog.start(10000);
        // Runs the event loop with the window and returns its exit code.
        const int code = run_main_window(window);
        watchdog.stop();
        QVERIFY2(!timedOut, "the program kept running after the exit");
        // 0 is the exit through the confirmed close, not the watchdog's 99.
        QCOMPARE(code, 0);
        QCOMPARE(DialogHook::log().last().kind, QStringLiteral("Tprg_cikma"));
        // A QPointer is null once its popup has been deleted; a popup that still exists must be
        // hidden.
        for (const QPointer<Tbilgilendirme>& p : popups)
            QVERIFY(!p || !p->isVisible());
        // Runs pending deleteLater deletions now, before the next case starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Tbilgilendirme::setShakeRounds(15);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
