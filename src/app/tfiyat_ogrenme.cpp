/*
 * The main window: a top panel above a tab widget whose tab bar is hidden, so pages are chosen by
 * object name through selectPage. The constructor builds pages, menus and actions, follows the
 * connection's signals, then runs FormCreate; the first showEvent runs FormShow once, which sets
 * m_ready and starts the message timer. Two timers reach the server, each through an
 * OutsideTransaction so they never run inside an open transaction. The program's own steps come
 * from Parts and run through runPart, and report tabs get their portal addresses from a
 * ServerPortalEncoder built over the shared m_portalQuery.
 */
#include "tfiyat_ogrenme.h"

#include "app/main_window_top_panel.h"
#include "app/tprg_cikma.h"
#include "app/user_guide_window.h"
#include "basket/basket.h"
#include "basket/basket_page.h"
#include "basket/note_memo.h"
#include "basket/order_button.h"
#include "basket/shipping_types.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/criteria_grid.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/product_info_panels.h"
#include "catalogue/report_tab_page.h"
#include "catalogue/result_grid_view.h"
#include "catalogue/search_session_reads.h"
#include "catalogue/server_portal_encoder.h"
#include "catalogue/tstok_analizi.h"
#include "catalogue/vehicle_picker_page.h"
#include "common/browser_pane.h"
#include "common/calculator.h"
#include "common/dialog_helpers.h"
#include "common/failure_funnel.h"
#include "common/tbekle.h"
#include "data/connection.h"
#include "data/outside_transaction.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "followups/arrival_period.h"
#include "followups/customer_opening.h"
#include "followups/followup_actions.h"
#include "followups/message_popups.h"
#include "platform/count_up_clock.h"
#include "platform/floating_point.h"
#include "proforma/proforma_invoice_page.h"
#include "session/session_state.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The report tabs: page, caption, pane, buttons "Ara Bul" / "Yazdır" / "Sayfayı Yenile".
struct ReportTabDef
{
    ReportTab tab;
    const char* page;
    const char* caption;
    const char* pane;
    const char* find;
    const char* print;
    const char* reload;
};

// The array's order is not the page order: buildPages adds these tabs one by one between the other
// pages, by index. A "\r\n" in a caption breaks it onto two lines.
const ReportTabDef kReportTabs[] = {
    { ReportTab::Firsat, "sayfa_firsat", "Fırsat", "WebBrowser3", "cxButton121", "cxButton122",
        "cxButton123" },
    { ReportTab::OemListe, "sayfa_oe_liste", "OEM Liste", "WebBrowser23", "cxButton45", "cxButton56",
        "cxButton73" },
    { ReportTab::SatisFaturalari, "sayfa_satis_faturalari", "Satış\r\nFaturaları", "WebBrowser22",
        "cxButton103", "cxButton104", "cxButton105" },
    { ReportTab::BakiyeTakip, "sayfa_bakiye_takibi", "Bakiye Takip", "WebBrowser19", "cxButton66",
        "cxButton77", "cxButton78" },
    { ReportTab::FiyatiDegisenler, "sayfa_fiyati_degisenler", "Fiyatı\r\nDeğişenler", "WebBrowser16",
        "cxButton85", "cxButton86", "cxButton87" },
    { ReportTab::CariHesabim, "sayfa_cari_hesabim", "Cari\r\nHesabım", "WebBrowser12", "cxButton91",
        "cxButton92", "cxButton93" },
    { ReportTab::CekSenet, "sayfa_cek_senet", "Çek Senet", "WebBrowser14", "cxButton94", "cxButton95",
        "cxButton96" },
    { ReportTab::IadeFaturalari, "sayfa_iade_faturalari", "İade\r\nFaturaları", "WebBrowser20", "cxButton97",
        "cxButton98", "cxButton99" },
};

// The table's literals hold Turkish letters, so they are read as UTF-8.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// m_basket and m_portalQuery exist before buildPages runs, since the pages and the report tab
// loaders are handed them.
Tfiyat_ogrenme::Tfiyat_ogrenme(Connection& connection, SessionState& session, Parts parts, QWidget* parent)
    : QMainWindow(parent)
    , m_parts(std::move(parts))
    , m_connection(connection)
    , m_session(session)
    , m_basket(std::make_unique<Basket>(m_connection, m_session))
    , m_portalQuery(std::make_unique<Query>(m_connection))
{
    setObjectName(QStringLiteral("Tfiyat_ogrenme"));
    resize(1280, 800);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topPanel = new MainWindowTopPanel(central);
    layout->addWidget(m_topPanel);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("RzPageControl1"));
    // With the bar hidden, only setCurrentWidget calls (selectPage and the window's buttons)
    // change the page.
    m_pages->tabBar()->hide();
    m_pages->setDocumentMode(true);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
    m_waitFrame = new Tbekle(central);

    m_messageTimer = new QTimer(this);
    m_messageTimer->setObjectName(QStringLiteral("Timer1"));
    // 200000 ms is 200 seconds between message polls; the timer stays stopped until FormShow
    // starts it.
    m_messageTimer->setInterval(200000);
    m_arrivalClock = new CountUpClock(this);
    m_arrivalClock->setObjectName(QStringLiteral("dxfTimer1"));
    // The clock emits endOfTime when it has counted up to the arrival period; FormCreate starts
    // it, for customer logins only.
    m_arrivalClock->setEndTime(arrival_check_period_ms());
    // both reach the server: while a transaction is open (a wait frame inside it lets timers
    // fire), they wait until it has ended instead of running their statements inside it
    auto* poll = new OutsideTransaction(
        m_connection, [this] { runPart(m_parts.poll_messages); }, this);
    auto* arrivals = new OutsideTransaction(
        m_connection, [this] { runPart(m_parts.arrival_check); }, this);
    connect(m_messageTimer, &QTimer::timeout, poll, &OutsideTransaction::request);
    connect(m_arrivalClock, &CountUpClock::endOfTime, arrivals, &OutsideTransaction::request);

    // buildPages comes first because FormCreate uses the search, vehicle and basket pages;
    // followConnection comes before FormCreate so its statements already show the wait frame.
    buildPages();
    buildMenus();
    buildActions();
    followConnection();
    followCustomerChanges();
    install_user_guide_key(this, m_session.program_folder);

    // A failure inside FormCreate goes to the failure handler; the window is still built and
    // shown, with whatever FormCreate set before failing.
    guarded([this] { FormCreate(); });
}

// Members are destroyed after this body and Qt children only in the QMainWindow destructor after
// that; without this delete the pages would outlive m_basket.
Tfiyat_ogrenme::~Tfiyat_ogrenme()
{
    // the pages hold the basket: they go before it
    delete takeCentralWidget();
}

PageContext Tfiyat_ogrenme::pageContext() const
{
    return PageContext { m_connection, m_session };
}

// An unset step is skipped, so a Parts table with empty entries is accepted; failures of a step go
// to the failure handler.
void Tfiyat_ogrenme::runPart(const Parts::Step& part)
{
    guarded([this, &part] {
        if (part)
            part(*this);
    });
}

void Tfiyat_ogrenme::followConnection()
{
    // the wait frame over every blocking statement
    connect(&m_connection, &Connection::waitStarted, m_waitFrame, [this] { m_waitFrame->showNow(); });
    connect(&m_connection, &Connection::waitEnded, m_waitFrame, [this] { m_waitFrame->hideNow(); });
    // the timers stop while a lost link heals and run again after the connect, once the window
    // is ready
    connect(&m_connection, &Connection::connectionLost, this, [this] {
        // m_ready is only set in FormShow, so a lost or restored link before the first show starts
        // no timer early.
        if (!m_ready)
            return;
        setMessageTimer(false);
        setArrivalClock(false);
    });
    connect(&m_connection, &Connection::afterConnect, this, [this] {
        if (!m_ready)
            return;
        setMessageTimer(true);
        setArrivalClock(true);
    });
}

void Tfiyat_ogrenme::setMessageTimer(bool on)
{
    if (on)
        m_messageTimer->start();
    else
        m_messageTimer->stop();
}

void Tfiyat_ogrenme::setArrivalClock(bool on)
{
    // the arrival check runs for customer logins only
    if (on && !m_session.is_sales_rep)
        m_arrivalClock->start();
    else
        m_arrivalClock->stop();
}

// Stop, reset, then start only for customers, so each arrival period counts from zero again.
void Tfiyat_ogrenme::restartArrivalClock()
{
    m_arrivalClock->stop();
    m_arrivalClock->reset();
    if (!m_session.is_sales_rep)
        m_arrivalClock->start();
}

void Tfiyat_ogrenme::bringToFront()
{
    // Clearing the minimized bit restores a minimized window before it is raised and activated.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// --- layout ---------------------------------------------------------------------------------

void Tfiyat_ogrenme::buildPages()
{
    // The page is returned so callers can build a layout inside it.
    auto addPage = [this](const QString& name, const QString& caption, QWidget* page) {
        page->setObjectName(name);
        m_pages->addTab(page, caption);
        return page;
    };
    // The loader captures the tab by value; m_reportTabs is keyed by the enum's integer value,
    // which reportTab() reads back.
    auto reportTabPage = [this, &addPage](const ReportTabDef& def) {
        auto* page = new ReportTabPage(s(def.pane), s(def.find), s(def.print), s(def.reload), m_pages);
        const ReportTab tab = def.tab;
        page->setLoader([this, tab] { loadReportTab(tab); });
        m_reportTabs.insert(static_cast<int>(tab), page);
        addPage(s(def.page), s(def.caption), page);
    };

    // in the order of the page control
    reportTabPage(kReportTabs[0]);

    CatalogueSearchContext search(pageContext());
    search.passive_supplier_filter = [this] { return passive_supplier_filter; };
    search.tdrk_items = [this] { return m_tdrk; };
    search.ana_urun_grubu_items = [this] { return m_anaUrunGrubu; };
    // The name is compared when the lambda runs, after addPage has given the page its object name.
    search.is_current_page = [this] { return currentPageName() == QLatin1String("sayfa_klasik_arama"); };
    search.select_search_page = [this] { selectPage(QStringLiteral("sayfa_klasik_arama")); };
    m_searchPage = new CatalogueSearchPage(std::move(search), m_pages);
    addPage(QStringLiteral("sayfa_klasik_arama"), QStringLiteral("Arama"), m_searchPage);

    VehiclePickerContext vehicles;
    vehicles.passive_supplier_filter = [this] { return passive_supplier_filter; };
    // The search page is made current first, then given the rows.
    vehicles.show_result = [this](std::unique_ptr<ResultSet> rows) {
        selectPage(QStringLiteral("sayfa_klasik_arama"));
        m_searchPage->showResult(std::move(rows));
    };
    m_vehiclePage = new VehiclePickerPage(pageContext(), std::move(vehicles), m_pages);
    addPage(QStringLiteral("sayfa_arac"), QStringLiteral("Araç"), m_vehiclePage);

    BasketPageContext basket;
    basket.select_basket_page = [this] { selectPage(QStringLiteral("sayfa_sepet_liste")); };
    basket.is_current_page = [this] { return currentPageName() == QLatin1String("sayfa_sepet_liste"); };
    m_basketPage = new BasketPage(pageContext(), *m_basket, std::move(basket), m_pages);
    // The basket page needs the search page, which is why the search page is built before it.
    m_basketPage->attachCatalogue(m_searchPage);
    attach_order_submission(*m_basketPage);
    addPage(QStringLiteral("sayfa_sepet_liste"), QStringLiteral("Sepet"), m_basketPage);
    m_sevkiyatTuru = m_basketPage->sevkiyat_turu_box();
    m_sevkiyatTuruButtons = m_basketPage->sevkiyat_turu();
    // RzPageControl1Change: the "Sepet" page's check when it becomes active
    connect_guarded(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (m_pages->currentWidget() == m_basketPage)
            m_basketPage->pageActivated();
    });

    reportTabPage(kReportTabs[1]);
    ProformaInvoiceContext proforma { .page = pageContext(),
        .focused_search_stock_code = [this]() -> std::optional<QString> {
            // With an empty result or no focused row (-1), there is no stock code to hand over.
            const CatalogueResultModel* result = m_searchPage->klasik_arama();
            const int row = m_searchPage->detailTabs()->catalogueGrid()->focusedRow();
            if (result->isEmpty() || row < 0)
                return std::nullopt;
            return result->text(row, QStringLiteral("stok_kodu"));
        } };
    m_proformaPage = new ProformaInvoicePage(std::move(proforma), m_pages);
    addPage(QStringLiteral("sayfa_teklif_faturasi"), QStringLiteral("Proforma"), m_proformaPage);
    QAction* addToProforma
        = m_searchPage->detailTabs()->catalogueGrid()->popupAction(QStringLiteral("ProformaFaturayaEkle1"));
    // The grid's popup action is enabled here, once the proforma page it feeds exists.
    addToProforma->setEnabled(true);
    connect_guarded(
        addToProforma, &QAction::triggered, this, [this] { m_proformaPage->ProformaFaturayaEkle1Click(); });
    attach_followup_popups(m_searchPage->detailTabs(), pageContext(), this);

    auto* catalogues
        = addPage(QStringLiteral("sayfa_katalog"), QStringLiteral("Kataloglar"), new QWidget(m_pages));
    auto* cataloguesLayout = new QVBoxLayout(catalogues);
    cataloguesLayout->setContentsMargins(0, 0, 0, 0);
    m_cataloguesPane = new BrowserPane(catalogues);
    m_cataloguesPane->setObjectName(QStringLiteral("WebBrowser1"));
    cataloguesLayout->addWidget(m_cataloguesPane);

    reportTabPage(kReportTabs[2]);
    reportTabPage(kReportTabs[3]);

    auto* technical = addPage(
        QStringLiteral("sayfa_teknik_katalog"), QStringLiteral("Teknik\r\nKatalog"), new QWidget(m_pages));
    auto* technicalLayout = new QVBoxLayout(technical);
    technicalLayout->setContentsMargins(2, 2, 2, 2);
    // The href is never followed: any activation of the link runs the sign-in.
    m_signInLink = new QLabel(QStringLiteral("<a href=\"#\">Giriş Yap</a>"), technical);
    m_signInLink->setObjectName(QStringLiteral("giris_yap"));
    technicalLayout->addWidget(m_signInLink);
    m_technicalCataloguePane = new BrowserPane(technical);
    m_technicalCataloguePane->setObjectName(QStringLiteral("WebBrowser4"));
    technicalLayout->addWidget(m_technicalCataloguePane, 1);
    connect_guarded(m_signInLink, &QLabel::linkActivated, this, [this] { teknikKatalogGirisYap(); });

    reportTabPage(kReportTabs[4]);
    reportTabPage(kReportTabs[5]);
    reportTabPage(kReportTabs[6]);
    reportTabPage(kReportTabs[7]);
}

QWidget* Tfiyat_ogrenme::page(const QString& name) const
{
    // The first page with that object name wins; with none, nullptr is returned and selectPage
    // does nothing.
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->objectName() == name)
            return m_pages->widget(i);
    return nullptr;
}

QString Tfiyat_ogrenme::currentPageName() const
{
    // An empty name when the tab widget has no current page.
    return m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : QString();
}

ReportTabPage* Tfiyat_ogrenme::reportTab(ReportTab tab) const
{
    return m_reportTabs.value(static_cast<int>(tab));
}

QToolButton* Tfiyat_ogrenme::bigButton(const QString& name) const
{
    return m_topPanel->bigButton(name);
}

QPushButton* Tfiyat_ogrenme::quickButton(const QString& name) const
{
    return m_topPanel->quickButton(name);
}

BrowserPane* Tfiyat_ogrenme::bannerPane() const
{
    return m_topPanel->banner();
}

QMenu* Tfiyat_ogrenme::menu(const QString& name) const
{
    return m_menus.value(name);
}

QAction* Tfiyat_ogrenme::action(const QString& name) const
{
    return m_actions.value(name);
}

void Tfiyat_ogrenme::selectPage(const QString& name)
{
    if (QWidget* p = page(name))
        m_pages->setCurrentWidget(p);
}

void Tfiyat_ogrenme::keyPressEvent(QKeyEvent* event)
{
    // An Alt+F4 key press reaching the window is accepted and dropped here instead of being passed
    // on.
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Tfiyat_ogrenme::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery: only a yes of the exit confirmation closes the window
    Tprg_cikma confirmation(this);
    // Only a yes from the confirmation closes; run_main_window then ends the program as this
    // window is freed.
    if (confirmation.execute()) {
        event->accept();
        // the program ends with this window: the message popups go with it
        close_message_popups();
    } else {
        event->ignore();
    }
}

void Tfiyat_ogrenme::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A visible wait frame is shown again so it follows the window's new size.
    if (m_waitFrame && m_waitFrame->isVisible())
        m_waitFrame->showNow();
    // Once shown, the row header width set in FormShow is applied again after every resize.
    if (m_searchPage && m_shown)
        m_searchPage->bilgiler()->setRowHeaderWidth(109);
}

// --- creation and first show ----------------------------------------------------------------

void Tfiyat_ogrenme::FormCreate()
{
    mask_floating_point_exceptions();
    // The stock balance columns depend on the login kind, set once here.
    m_created = true;
    const SessionState& st = m_session;
    // the stock balance columns ("Bky") of the result grids are for sales representatives
    m_showStockBalanceColumns = st.is_sales_rep;
    m_searchPage->detailTabs()->setStockBalanceVisible(m_showStockBalanceColumns);

    // pick lists
    const SearchPickLists lists = read_search_pick_lists(m_connection);
    // The pick lists are read once, at creation; the search page's lambdas read m_tdrk and
    // m_anaUrunGrubu at call time.
    m_arabaMarka = lists.araclar;
    m_tdrk = lists.tedarikciler;
    m_anaUrunGrubu = lists.urun_grubu;
    m_vehiclePage->setBrands(m_arabaMarka);
    m_searchPage->loadCompletionLists();

    // The basket table is opened first: choosing a customer and reloading the basket both work on
    // it.
    runPart(m_parts.open_basket_table);
    if (st.is_sales_rep)
        runPart(m_parts.choose_customer);

    setWindowTitle(st.cari_kodu + QStringLiteral(" - ") + st.unvani);

    // the customer's opening message
    if (const std::optional<QString> message = read_opening_message(m_connection, st.cari_kodu))
        show_message(*message);

    load_passive_supplier_filter();

    // Customers start the clock directly here; sales representatives never start it, as
    // setArrivalClock also refuses them.
    if (!st.is_sales_rep) {
        runPart(m_parts.reload_basket);
        m_arrivalClock->start();
    }
}

void Tfiyat_ogrenme::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent also fires when a hidden window is shown again; m_shown lets FormShow run only on
    // the first show.
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); });
}

void Tfiyat_ogrenme::FormShow()
{
    const SessionState& st = m_session;

    // shipping types
    const QList<ShippingType> shippingTypes = read_shipping_types(m_connection);
    // Existing radio buttons are removed and freed before the server's list is added, so the box
    // never holds two sets.
    for (QAbstractButton* b : m_sevkiyatTuruButtons->buttons()) {
        m_sevkiyatTuruButtons->removeButton(b);
        delete b;
    }
    for (const ShippingType& type : shippingTypes) {
        auto* item = new QRadioButton(type.sevkiyat_aciklamasi, m_sevkiyatTuru);
        // Each button carries its shipping type's kod as the dynamic property "kod".
        item->setProperty("kod", type.kod);
        m_sevkiyatTuru->layout()->addWidget(item);
        m_sevkiyatTuruButtons->addButton(item);
    }

    m_proformaPage->enter_proforma_browse_mode();
    // The proforma page's own browse mode comes first, then the program's optional step.
    runPart(m_parts.enter_proforma_browse_mode);
    // the product information panels start shut (F12 opens them); the cells wrap as the
    // "Açılımlı Mod" box says
    DetailTabs* details = m_searchPage->detailTabs();
    // ac_kapaExecute is called only when the panel has height, so a panel already at zero stays
    // shut.
    if (details->catalogueInfoPanel()->panelHeight() != 0)
        details->ac_kapaExecute();
    details->setWrappedCells(m_searchPage->acilimli_mod()->isChecked());
    load_opportunity_page();
    m_topPanel->banner()->navigate(st.server_host + QStringLiteral("/banner"));
    // m_ready is set before the timer starts, so from now on link loss and reconnects stop and
    // start the timers.
    m_ready = true;
    m_messageTimer->start();
    m_searchPage->bilgiler()->setRowHeaderWidth(109);

    // Only customer logins whose details are missing get the details step.
    if (!st.is_sales_rep && customer_details_missing(m_connection, st.cari_kodu))
        runPart(m_parts.customer_details);
}

// --- portal pages ---------------------------------------------------------------------------

void Tfiyat_ogrenme::load_opportunity_page()
{
    // An encoder is built per load, over the one portal query the window owns.
    ServerPortalEncoder encoder(m_connection, *m_portalQuery);
    const auto address
        = report_tab_address(ReportTab::Firsat, portal_values_from_session(m_session), encoder);
    // Without an address the pane is left as it was.
    if (address)
        reportTab(ReportTab::Firsat)->pane()->navigate(*address);
}

void Tfiyat_ogrenme::loadReportTab(ReportTab tab)
{
    // The opportunity tab is loaded without the loading placeholder the other tabs show.
    if (tab == ReportTab::Firsat) {
        load_opportunity_page();
        return;
    }
    BrowserPane* pane = reportTab(tab)->pane();
    pane->showLoadingPlaceholder();
    ServerPortalEncoder encoder(m_connection, *m_portalQuery);
    const auto address = report_tab_address(tab, portal_values_from_session(m_session), encoder);
    // For the other tabs, no address leaves the loading placeholder in the pane.
    if (address)
        pane->navigate(*address);
}

void Tfiyat_ogrenme::teknikKatalogGirisYap()
{
    m_technicalCataloguePane->showLoadingPlaceholder();
    const TechnicalCatalogueAddresses addresses = read_technical_catalogue_addresses(m_connection);
    // the first page signs the user in: the catalogue follows once it has loaded (or failed)
    QPointer<BrowserPane> pane = m_technicalCataloguePane;
    pane->navigateAndWait(addresses.sign_in, 30000);
    if (pane)
        pane->navigate(addresses.catalogue);
}

void Tfiyat_ogrenme::openPageViewer(const QString& kind, const QString& caption, bool modal)
{
    // Each call makes a new viewer; the signal's context is the viewer, so the connection ends
    // with it.
    auto* viewer = new Tstok_analizi(pageContext(), this);
    connect_guarded(viewer, &Tstok_analizi::weeklyListToBasketRequested, viewer,
        [this, viewer] { weekly_list_to_basket(*viewer, *m_basket); });
    viewer->page_kind = kind;
    viewer->setWindowTitle(caption);
    if (modal)
        viewer->showModalViewer();
    else
        viewer->showModelessViewer();
}

void Tfiyat_ogrenme::a_sifremi_degistirExecute()
{
    // Sales representatives are refused with a message; the viewer is only for customer logins.
    if (m_session.is_sales_rep) {
        show_message(QStringLiteral("Bu Bölümü Kullanmaya Yetkiniz Yok !"));
        return;
    }
    openPageViewer(page_kinds::sifremi_degistir, QStringLiteral("Şifremi Değiştirme"), true);
}

void Tfiyat_ogrenme::Katsay1Click()
{
    openPageViewer(page_kinds::katsayi, QStringLiteral("Katsayı"), true);
}

void Tfiyat_ogrenme::a_hesap_makinesiExecute()
{
    // The calculator is started with the program folder from the session.
    start_calculator(pageContext().session.program_folder);
}

void Tfiyat_ogrenme::dosyalar2Click()
{
    // For customer logins the click does nothing and shows no message.
    if (!m_session.is_sales_rep)
        return;
    openPageViewer(page_kinds::plasiyer_download, QStringLiteral("Plasiyer Download"), true);
}
