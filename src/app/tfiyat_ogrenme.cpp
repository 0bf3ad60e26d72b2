#include "tfiyat_ogrenme.h"

#include "app/tprg_cikma.h"
#include "app/user_guide_window.h"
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
#include "data/data_module.h"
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
#include "session/main_window_hooks.h"
#include "session/session_state.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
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

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The pictures of the big buttons, drawn: a rounded tile with a symbol letter.
QIcon bigButtonIcon(const QColor& colour, const QString& symbol)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, symbol);
    return QIcon(pixmap);
}

} // namespace

QPoint big_button_menu_position(int buttonLeft, const QPoint& windowTopLeft, bool maximized)
{
    return QPoint(buttonLeft + 5 + (maximized ? 0 : windowTopLeft.x()), windowTopLeft.y() + 110);
}

Tfiyat_ogrenme::Hooks& Tfiyat_ogrenme::hooks()
{
    static Hooks h;
    return h;
}

Tfiyat_ogrenme::Tfiyat_ogrenme(QWidget* parent)
    : QMainWindow(parent)
    , m_zquery1(std::make_unique<Query>(MyConnection1()))
{
    setObjectName(QStringLiteral("Tfiyat_ogrenme"));
    resize(1280, 800);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(central);
    top->setObjectName(QStringLiteral("ust_panel"));
    top->setFixedHeight(111);
    buildTopPanel(top);
    layout->addWidget(top);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("RzPageControl1"));
    m_pages->tabBar()->hide();
    m_pages->setDocumentMode(true);
    layout->addWidget(m_pages, 1);
    setCentralWidget(central);
    m_bekle = new Tbekle(central);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(200000);
    m_dxfTimer1 = new CountUpClock(this);
    m_dxfTimer1->setObjectName(QStringLiteral("dxfTimer1"));
    m_dxfTimer1->setEndTime(arrival_check_period_ms());
    // both reach the server: while a transaction is open (a wait frame inside it lets timers
    // fire), they wait until it has ended instead of running their statements inside it
    auto* poll = new OutsideTransaction(
        MyConnection1(), [this] { runHook(hooks().poll_messages); }, this);
    auto* arrivals = new OutsideTransaction(
        MyConnection1(), [this] { runHook(hooks().arrival_check); }, this);
    connect(m_timer1, &QTimer::timeout, poll, &OutsideTransaction::request);
    connect(m_dxfTimer1, &CountUpClock::endOfTime, arrivals, &OutsideTransaction::request);

    buildPages();
    buildMenus();
    buildActions();
    connectWindowHooks();
    install_user_guide_key(this);

    guarded([this] { FormCreate(); });
}

Tfiyat_ogrenme::~Tfiyat_ogrenme()
{
    main_window_hooks() = MainWindowHooks();
    session_state().main_window_created = false;
    session_state().main_window_ready = false;
}

void Tfiyat_ogrenme::runHook(const std::function<void()>& hook)
{
    guarded([&hook] {
        if (hook)
            hook();
    });
}

void Tfiyat_ogrenme::connectWindowHooks()
{
    MainWindowHooks& h = main_window_hooks();
    h.show_wait_frame = [this] { m_bekle->showNow(); };
    h.hide_wait_frame = [this] { m_bekle->hideNow(); };
    h.set_message_timer = [this](bool on) {
        if (on)
            m_timer1->start();
        else
            m_timer1->stop();
    };
    h.set_arrival_clock = [this](bool on) {
        // the arrival check runs for customer logins only
        if (on && !session_state().is_sales_rep)
            m_dxfTimer1->start();
        else
            m_dxfTimer1->stop();
    };
    h.restart_arrival_clock = [this] {
        m_dxfTimer1->stop();
        m_dxfTimer1->reset();
        if (!session_state().is_sales_rep)
            m_dxfTimer1->start();
    };
    h.window = [this]() -> QWidget* { return this; };
    h.show_opportunity_address
        = [this](const QString& address) { reportTab(ReportTab::Firsat)->pane()->navigate(address); };
    h.reset_for_new_customer = [this] { resetForNewCustomer(); };
    h.set_caption = [this](const QString& caption) { setWindowTitle(caption); };
    h.bring_to_front = [this] {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        raise();
        activateWindow();
    };
    h.reload_account_page = [this] { loadReportTab(ReportTab::CariHesabim); };
    h.clear_basket_note = [this] { m_basketPage->cxRichEdit1()->clear(); };
    h.reload_passive_supplier_filter = [this] { load_passive_supplier_filter(); };
}

void Tfiyat_ogrenme::resetForNewCustomer()
{
    // the search page as "Temizle" leaves it: rows, quick-search box, tick boxes, both result
    // queries, the dependent pick lists, and the page shown
    m_searchPage->a_temizleExecute();
    const SessionState& st = session_state();
    setWindowTitle(st.cari_kodu + QStringLiteral(" - ") + st.unvani);
    runHook(hooks().reload_basket);
    m_basketPage->cxRichEdit1()->clear();
    // the customer's own passive suppliers go with the customer
    load_passive_supplier_filter();
}

// --- layout ---------------------------------------------------------------------------------

void Tfiyat_ogrenme::buildTopPanel(QWidget* top)
{
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QWidget(top);
    left->setFixedWidth(635);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    const struct
    {
        const char* name;
        const char* caption;
        QColor colour;
        const char* symbol;
    } big[] = {
        { "buton_firsat", "Fırsat", QColor(0xd9, 0x53, 0x4f), "%" },
        { "buton_arama", "Arama", QColor(0x1c, 0x6e, 0xa4), "A" },
        { "buton_sepet", "Sepet", QColor(0x3c, 0x9a, 0x4a), "S" },
        { "buton_hesabim", "Hesabım", QColor(0x8e, 0x5e, 0xa2), "H" },
        { "buton_dosya", "Dosyalar", QColor(0xe0, 0x8e, 0x2b), "D" },
        { "buton_islemler", "Ek İşlemler", QColor(0x55, 0x6b, 0x7d), "E" },
        { "buton_plasiyer", "Plasiyer", QColor(0x2a, 0x8c, 0x8c), "P" },
    };
    for (const auto& b : big) {
        auto* button = new QToolButton(left);
        button->setObjectName(s(b.name));
        button->setText(s(b.caption));
        button->setIcon(bigButtonIcon(b.colour, s(b.symbol)));
        button->setIconSize(QSize(40, 40));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(89, 79);
        button->setAutoRaise(true);
        buttons->addWidget(button);
        m_bigButtons.insert(button->objectName(), button);
    }
    buttons->addStretch();
    leftLayout->addLayout(buttons);
    auto* quick = new QHBoxLayout;
    quick->setSpacing(1);
    const struct
    {
        const char* name;
        const char* caption;
    } quickButtons[] = {
        { "cxButton1", "Arama" },
        { "cxButton4", "Sepet" },
        { "cxButton8", "Hesabım" },
        { "cxButton21", "Sevk \r\nEdilemeyenler" },
        { "cxButton20", "Teknik\r\nKatalog" },
        { "cxButton3", "Oem Fiyatlar" },
    };
    for (const auto& q : quickButtons) {
        const QString caption = s(q.caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        auto* button = new QPushButton(caption, left);
        button->setObjectName(s(q.name));
        button->setFixedHeight(29);
        if (caption.contains(u'\n')) {
            // two lines in the strip's height
            QFont font = button->font();
            font.setPixelSize(11);
            button->setFont(font);
        }
        quick->addWidget(button);
        m_quickButtons.insert(button->objectName(), button);
    }
    quick->addStretch();
    leftLayout->addLayout(quick);
    row->addWidget(left);
    m_webBrowser5 = new BrowserPane(top);
    m_webBrowser5->setObjectName(QStringLiteral("WebBrowser5"));
    row->addWidget(m_webBrowser5, 1);
}

void Tfiyat_ogrenme::buildPages()
{
    auto addPage = [this](const QString& name, const QString& caption, QWidget* page) {
        page->setObjectName(name);
        m_pages->addTab(page, caption);
        return page;
    };
    auto reportTabPage = [this, &addPage](const ReportTabDef& def) {
        auto* page = new ReportTabPage(s(def.pane), s(def.find), s(def.print), s(def.reload), m_pages);
        const ReportTab tab = def.tab;
        page->setLoader([this, tab] { loadReportTab(tab); });
        m_reportTabs.insert(static_cast<int>(tab), page);
        addPage(s(def.page), s(def.caption), page);
    };

    // in the order of the page control
    reportTabPage(kReportTabs[0]);

    CatalogueSearchContext search;
    search.passive_supplier_filter = [this] { return passive_supplier_filter; };
    search.tdrk_items = [this] { return m_tdrk; };
    search.ana_urun_grubu_items = [this] { return m_anaUrunGrubu; };
    search.is_current_page = [this] { return currentPageName() == QLatin1String("sayfa_klasik_arama"); };
    search.select_search_page = [this] { selectPage(QStringLiteral("sayfa_klasik_arama")); };
    m_searchPage = new CatalogueSearchPage(std::move(search), m_pages);
    addPage(QStringLiteral("sayfa_klasik_arama"), QStringLiteral("Arama"), m_searchPage);

    VehiclePickerContext vehicles;
    vehicles.passive_supplier_filter = [this] { return passive_supplier_filter; };
    vehicles.show_result = [this](std::unique_ptr<ResultSet> rows) {
        selectPage(QStringLiteral("sayfa_klasik_arama"));
        m_searchPage->showResult(std::move(rows));
    };
    m_vehiclePage = new VehiclePickerPage(std::move(vehicles), m_pages);
    addPage(QStringLiteral("sayfa_arac"), QStringLiteral("Araç"), m_vehiclePage);

    BasketPageContext basket;
    basket.select_basket_page = [this] { selectPage(QStringLiteral("sayfa_sepet_liste")); };
    basket.is_current_page = [this] { return currentPageName() == QLatin1String("sayfa_sepet_liste"); };
    m_basketPage = new BasketPage(std::move(basket), m_pages);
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
    ProformaInvoiceContext proforma;
    proforma.focused_search_stock_code = [this]() -> std::optional<QString> {
        const CatalogueResultModel* result = m_searchPage->klasik_arama();
        const int row = m_searchPage->detailTabs()->cxGrid26()->focusedRow();
        if (result->isEmpty() || row < 0)
            return std::nullopt;
        return result->text(row, QStringLiteral("stok_kodu"));
    };
    m_proformaPage = new ProformaInvoicePage(std::move(proforma), m_pages);
    addPage(QStringLiteral("sayfa_teklif_faturasi"), QStringLiteral("Proforma"), m_proformaPage);
    QAction* addToProforma
        = m_searchPage->detailTabs()->cxGrid26()->popupAction(QStringLiteral("ProformaFaturayaEkle1"));
    addToProforma->setEnabled(true);
    connect_guarded(
        addToProforma, &QAction::triggered, this, [this] { m_proformaPage->ProformaFaturayaEkle1Click(); });
    attach_followup_popups(m_searchPage->detailTabs(), this);

    auto* catalogues
        = addPage(QStringLiteral("sayfa_katalog"), QStringLiteral("Kataloglar"), new QWidget(m_pages));
    auto* cataloguesLayout = new QVBoxLayout(catalogues);
    cataloguesLayout->setContentsMargins(0, 0, 0, 0);
    m_webBrowser1 = new BrowserPane(catalogues);
    m_webBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    cataloguesLayout->addWidget(m_webBrowser1);

    reportTabPage(kReportTabs[2]);
    reportTabPage(kReportTabs[3]);

    auto* technical = addPage(
        QStringLiteral("sayfa_teknik_katalog"), QStringLiteral("Teknik\r\nKatalog"), new QWidget(m_pages));
    auto* technicalLayout = new QVBoxLayout(technical);
    technicalLayout->setContentsMargins(2, 2, 2, 2);
    m_girisYap = new QLabel(QStringLiteral("<a href=\"#\">Giriş Yap</a>"), technical);
    m_girisYap->setObjectName(QStringLiteral("giris_yap"));
    technicalLayout->addWidget(m_girisYap);
    m_webBrowser4 = new BrowserPane(technical);
    m_webBrowser4->setObjectName(QStringLiteral("WebBrowser4"));
    technicalLayout->addWidget(m_webBrowser4, 1);
    connect_guarded(m_girisYap, &QLabel::linkActivated, this, [this] { teknikKatalogGirisYap(); });

    reportTabPage(kReportTabs[4]);
    reportTabPage(kReportTabs[5]);
    reportTabPage(kReportTabs[6]);
    reportTabPage(kReportTabs[7]);
}

QWidget* Tfiyat_ogrenme::page(const QString& name) const
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->objectName() == name)
            return m_pages->widget(i);
    return nullptr;
}

QString Tfiyat_ogrenme::currentPageName() const
{
    return m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : QString();
}

ReportTabPage* Tfiyat_ogrenme::reportTab(ReportTab tab) const
{
    return m_reportTabs.value(static_cast<int>(tab));
}

QToolButton* Tfiyat_ogrenme::bigButton(const QString& name) const
{
    return m_bigButtons.value(name);
}

QPushButton* Tfiyat_ogrenme::quickButton(const QString& name) const
{
    return m_quickButtons.value(name);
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

// --- menus, buttons and keys ----------------------------------------------------------------

QAction* Tfiyat_ogrenme::addMenuEntry(
    QMenu* menu, const QString& name, const QString& caption, bool visible, std::function<void()> onTrigger)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setVisible(visible);
    if (onTrigger)
        connect_guarded(a, &QAction::triggered, this, [onTrigger] { onTrigger(); });
    m_actions.insert(name, a);
    return a;
}

void Tfiyat_ogrenme::buildMenus()
{
    auto newMenu = [this](const QString& name) {
        auto* m = new QMenu(this);
        m->setObjectName(name);
        m_menus.insert(name, m);
        return m;
    };
    auto viewer = [this](const QString& kind, const QString& caption) {
        return [this, kind, caption] { openPageViewer(kind, caption, true); };
    };
    auto tab = [this](ReportTab t, bool load) {
        return [this, t, load] {
            ReportTabPage* p = reportTab(t);
            m_pages->setCurrentWidget(p);
            if (load)
                loadReportTab(t);
        };
    };
    using namespace page_kinds;

    QMenu* arama = newMenu(QStringLiteral("menu_arama"));
    addMenuEntry(arama, QStringLiteral("AramaSayfas1"), QStringLiteral("Arama Sayfası"), true,
        [this] { selectPage(QStringLiteral("sayfa_klasik_arama")); });
    addMenuEntry(arama, QStringLiteral("KlasikAracArama1"), QStringLiteral("Klasik Araç Arama"), true,
        [this] { selectPage(QStringLiteral("sayfa_arac")); });
    addMenuEntry(arama, QStringLiteral("EnSonStokSorgularm1"), QStringLiteral("En Son Stok Sorgularım"), true,
        viewer(arama_sonuclari, QStringLiteral("Arama Sonuçları")));
    addMenuEntry(arama, QStringLiteral("BizeYaznBizBulalm1"),
        QStringLiteral("Bize Yazın Biz Bulalım Cevaplarınız"), false, {});
    addMenuEntry(arama, QStringLiteral("FiyatDeienrnler1"), QStringLiteral("Fiyatı Değişen Ürünler"), false,
        tab(ReportTab::FiyatiDegisenler, false));
    addMenuEntry(arama, QStringLiteral("YenirnListesi1"), QStringLiteral("Yeni Ürün Listesi"), true,
        viewer(yeni_urun_listesi, QStringLiteral("Yeni Ürün Listesi")));
    addMenuEntry(arama, QStringLiteral("FiyatYkselenler1"), QStringLiteral("Fiyatı Yükselenler"), false, {});
    addMenuEntry(arama, QStringLiteral("OemFiyatlar1"), QStringLiteral("Oem Fiyatlar"), true,
        tab(ReportTab::OemListe, true));
    addMenuEntry(arama, QStringLiteral("FiyatDenler1"), QStringLiteral("Fiyatı Düşenler"), false, {});

    QMenu* sepet = newMenu(QStringLiteral("menu_Sepet"));
    addMenuEntry(sepet, QStringLiteral("Sepet1"), QStringLiteral("Sepet"), true,
        [this] { m_basketPage->cxButton4Click(); });
    addMenuEntry(sepet, QStringLiteral("OnayBekleyenler1"), QStringLiteral("Onay Bekleyenler"), false,
        viewer(onay_bekleyen, QStringLiteral("Onay Bekleyen Siparişler")));
    addMenuEntry(sepet, QStringLiteral("OnaylanmSipariler1"), QStringLiteral("Onaylanmış Siparişler"), true,
        viewer(onaylanmis_siparisler, QStringLiteral("Onaylanmış Siparişler")));
    addMenuEntry(
        sepet, QStringLiteral("FiyatDnceHaberVer1"), QStringLiteral("Fiyatı Düşünce Haber Ver"), false, {});
    addMenuEntry(sepet, QStringLiteral("akipEttiimStoklar1"), QStringLiteral("Takip Ettiğim Stoklar"), false,
        viewer(gelince_uyar, QStringLiteral("Bu Ürünler Gelince Beni Uyar")));
    addMenuEntry(sepet, QStringLiteral("SevkEdilemeyenler1"), QStringLiteral("Sevk Edilemeyen Stok Listesi"),
        true, tab(ReportTab::BakiyeTakip, true));
    addMenuEntry(sepet, QStringLiteral("HaftalkSipariler1"), QStringLiteral("Haftalık Siparişler"), true,
        viewer(haftalik_siparisler, QStringLiteral("Haftalık Siparişler")));

    QMenu* hesabim = newMenu(QStringLiteral("menu_hesabim"));
    addMenuEntry(hesabim, QStringLiteral("CariHesabm1"), QStringLiteral("Cari Hesabım"), true,
        tab(ReportTab::CariHesabim, true));
    addMenuEntry(hesabim, QStringLiteral("adeFaturalar1"), QStringLiteral("İade Faturaları"), true,
        tab(ReportTab::IadeFaturalari, true));
    addMenuEntry(hesabim, QStringLiteral("ekListesi1"), QStringLiteral("Çek-Senet Listesi"), true,
        tab(ReportTab::CekSenet, true));
    addMenuEntry(hesabim, QStringLiteral("SatFaturalar1"), QStringLiteral("Satış Faturaları"), true,
        tab(ReportTab::SatisFaturalari, true));
    addMenuEntry(hesabim, QStringLiteral("MarkaAnaliz1"), QStringLiteral("Marka Analiz"), true,
        viewer(marka_analiz, QStringLiteral("Marka Analiz")));
    addMenuEntry(hesabim, QStringLiteral("BankaHesapNumaralar1"), QStringLiteral("Banka Hesap Numaraları"),
        true, viewer(iban, QStringLiteral("İban Numaraları")));
    addMenuEntry(hesabim, QStringLiteral("letiim1"), QStringLiteral("İletişim"), true,
        viewer(iletisim, QStringLiteral("İletişim Bilgileri")));
    QAction* siparislerim = addMenuEntry(hesabim, QStringLiteral("Siparislerim1"),
        QStringLiteral("Siparişlerim"), true, [this] { runHook(hooks().order_history); });
    // the window's own action answers the key; the menu only shows it
    siparislerim->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    siparislerim->setShortcutContext(Qt::WidgetShortcut);

    QMenu* islemler = newMenu(QStringLiteral("menu_eks_islemler"));
    addMenuEntry(islemler, QStringLiteral("a_sifremi_degistir"), QStringLiteral("Şifremi Değiştir"), true,
        [this] { a_sifremi_degistirExecute(); });
    addMenuEntry(islemler, QStringLiteral("a_hesap_makinesi_menu"), QStringLiteral("Hesap Makinesi"), true,
        [this] { a_hesap_makinesiExecute(); });
    addMenuEntry(islemler, QStringLiteral("MerkezBankasDvizKurlar1"),
        QStringLiteral("Merkez Bankası Döviz Kurları"), true, viewer(doviz_kurlari, doviz_kurlari));
    addMenuEntry(
        islemler, QStringLiteral("Katsay1"), QStringLiteral("Katsayı"), false, [this] { Katsay1Click(); });
    QAction* proformaEntry
        = addMenuEntry(islemler, QStringLiteral("ProformaFatura1"), QStringLiteral("Proforma Fatura"), false,
            [this] { selectPage(QStringLiteral("sayfa_teklif_faturasi")); });
    // offered to every session that works for a customer
    connect(islemler, &QMenu::aboutToShow, proformaEntry,
        [proformaEntry] { proformaEntry->setVisible(session_state().paket_cari_id != 0); });

    QMenu* plasiyer = newMenu(QStringLiteral("menu_plasiyer"));
    addMenuEntry(plasiyer, QStringLiteral("BayiSeimi2"), QStringLiteral("Bayi Seçimi"), true,
        [this] { runHook(hooks().choose_customer); });
    QMenu* stok = plasiyer->addMenu(QStringLiteral("Stok"));
    stok->setObjectName(QStringLiteral("Stok1"));
    m_menus.insert(stok->objectName(), stok);
    addMenuEntry(stok, QStringLiteral("BuStouEnSonKimlerAlm1"),
        QStringLiteral("Bu Stoğu En Son Kimler Almış"), true, [this] { a_stogu_kimler_almisExecute(this); });
    addMenuEntry(stok, QStringLiteral("HaftalkSipariiOlanMteriler1"),
        QStringLiteral("Haftalık Siparişi Olan Müşteriler"), true,
        [this] { a_haftalik_siparisi_olan_musterilerExecute(this); });
    addMenuEntry(plasiyer, QStringLiteral("dosyalar2"), QStringLiteral("Dosyalar"), true,
        [this] { dosyalar2Click(); });

    // big buttons
    connect_guarded(bigButton(QStringLiteral("buton_firsat")), &QToolButton::clicked, this,
        [this] { buton_firsatClick(); });
    connect_guarded(bigButton(QStringLiteral("buton_dosya")), &QToolButton::clicked, this,
        [this] { buton_dosyaClick(); });
    const QList<QPair<QString, QString>> menuButtons = {
        { QStringLiteral("buton_arama"), QStringLiteral("menu_arama") },
        { QStringLiteral("buton_sepet"), QStringLiteral("menu_Sepet") },
        { QStringLiteral("buton_hesabim"), QStringLiteral("menu_hesabim") },
        { QStringLiteral("buton_islemler"), QStringLiteral("menu_eks_islemler") },
        { QStringLiteral("buton_plasiyer"), QStringLiteral("menu_plasiyer") },
    };
    for (const auto& [button, menuName] : menuButtons)
        connect_guarded(bigButton(button), &QToolButton::clicked, this,
            [this, button, menuName] { openBigButtonMenu(button, menuName); });

    // quick buttons
    connect_guarded(quickButton(QStringLiteral("cxButton1")), &QPushButton::clicked, this,
        [this] { selectPage(QStringLiteral("sayfa_klasik_arama")); });
    connect_guarded(quickButton(QStringLiteral("cxButton4")), &QPushButton::clicked, this,
        [this] { m_basketPage->cxButton4Click(); });
    connect_guarded(quickButton(QStringLiteral("cxButton8")), &QPushButton::clicked, this,
        tab(ReportTab::CariHesabim, true));
    connect_guarded(quickButton(QStringLiteral("cxButton21")), &QPushButton::clicked, this,
        tab(ReportTab::BakiyeTakip, true));
    connect_guarded(quickButton(QStringLiteral("cxButton20")), &QPushButton::clicked, this,
        [this] { selectPage(QStringLiteral("sayfa_teknik_katalog")); });
    connect_guarded(quickButton(QStringLiteral("cxButton3")), &QPushButton::clicked, this,
        tab(ReportTab::OemListe, true));
}

void Tfiyat_ogrenme::buildActions()
{
    auto windowAction = [this](const QString& name, const QString& caption, const QKeySequence& key,
                            std::function<void()> onTrigger) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect_guarded(a, &QAction::triggered, this, [onTrigger] { onTrigger(); });
        m_actions.insert(name, a);
        return a;
    };
    // the user's guide at the page of the screen in front; also the last entry of "Ek İşlemler"
    QAction* guide = windowAction(QStringLiteral("a_kullanim_kilavuzu"), QStringLiteral("Kullanım Kılavuzu"),
        QKeySequence(Qt::SHIFT | Qt::Key_F1), [this] { UserGuideWindow::openFor(this); });
    menu(QStringLiteral("menu_eks_islemler"))->addAction(guide);
    // F1 does nothing unless the "Arama" page is shown: the page checks that itself
    windowAction(QStringLiteral("a_sorgula"), QStringLiteral("F1 Sorgula"), QKeySequence(Qt::Key_F1),
        [this] { m_searchPage->a_sorgulaExecute(); });
    windowAction(QStringLiteral("a_temizle"), QStringLiteral("F3 Temizle"), QKeySequence(Qt::Key_F3),
        [this] { m_searchPage->a_temizleExecute(); });
    windowAction(QStringLiteral("ac_kapa"), QString(), QKeySequence(Qt::Key_F12),
        [this] { m_searchPage->detailTabs()->ac_kapaExecute(); });
    windowAction(QStringLiteral("a_bayi_secimi"), QStringLiteral("Bayi Seçimi"),
        QKeySequence(Qt::CTRL | Qt::Key_1), [this] { runHook(hooks().choose_customer); });
    windowAction(QStringLiteral("hizli_aramaya_gecis"), QString(), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { m_searchPage->hizli_aramaya_gecis(); });
    windowAction(QStringLiteral("a_hesap_makinesi"), QStringLiteral("Hesap Makinesi"),
        QKeySequence(Qt::CTRL | Qt::Key_H), [this] { a_hesap_makinesiExecute(); });
    windowAction(QStringLiteral("a_plasiyer_sepeti"), QString(), QKeySequence(Qt::CTRL | Qt::Key_M),
        [this] { runHook(hooks().sales_rep_baskets); });
    windowAction(QStringLiteral("a_siparislerim"), QStringLiteral("Siparişlerim"),
        QKeySequence(Qt::CTRL | Qt::Key_G), [this] { runHook(hooks().order_history); });
}

void Tfiyat_ogrenme::buton_firsatClick()
{
    selectPage(QStringLiteral("sayfa_firsat"));
}

void Tfiyat_ogrenme::buton_dosyaClick()
{
    selectPage(QStringLiteral("sayfa_katalog"));
    m_webBrowser1->navigate(session_state().server_host + QStringLiteral("/download"));
}

void Tfiyat_ogrenme::openBigButtonMenu(const QString& buttonName, const QString& menuName)
{
    QToolButton* button = bigButton(buttonName);
    QMenu* m = menu(menuName);
    if (!button || !m)
        return;
    const QRect frame = frameGeometry();
    m_lastMenuPosition = big_button_menu_position(button->x(), frame.topLeft(), isMaximized());
    m->popup(m_lastMenuPosition);
}

void Tfiyat_ogrenme::keyPressEvent(QKeyEvent* event)
{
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
    if (m_bekle && m_bekle->isVisible())
        m_bekle->showNow();
    if (m_searchPage && m_shown)
        m_searchPage->bilgiler()->setRowHeaderWidth(109);
}

// --- creation and first show ----------------------------------------------------------------

void Tfiyat_ogrenme::FormCreate()
{
    mask_floating_point_exceptions();
    SessionState& st = session_state();
    st.main_window_created = true;
    // the stock balance columns ("Bky") of the result grids are for sales representatives
    m_showStockBalanceColumns = st.is_sales_rep;
    m_searchPage->detailTabs()->setStockBalanceVisible(m_showStockBalanceColumns);

    // pick lists
    const SearchPickLists lists = read_search_pick_lists(MyConnection1());
    m_arabaMarka = lists.araclar;
    m_tdrk = lists.tedarikciler;
    m_anaUrunGrubu = lists.urun_grubu;
    m_vehiclePage->setBrands(m_arabaMarka);
    m_searchPage->loadCompletionLists();

    runHook(hooks().open_basket_table);
    if (st.is_sales_rep)
        runHook(hooks().choose_customer);

    setWindowTitle(st.cari_kodu + QStringLiteral(" - ") + st.unvani);

    // the customer's opening message
    if (const std::optional<QString> message = read_opening_message(MyConnection1(), st.cari_kodu))
        show_message(*message);

    load_passive_supplier_filter();

    if (!st.is_sales_rep) {
        runHook(hooks().reload_basket);
        m_dxfTimer1->start();
    }
}

void Tfiyat_ogrenme::load_passive_supplier_filter()
{
    passive_supplier_filter.clear();
    passive_supplier_filter = read_passive_supplier_filter(MyConnection1(), session_state().cari_artis);
}

void Tfiyat_ogrenme::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); });
}

void Tfiyat_ogrenme::FormShow()
{
    SessionState& st = session_state();

    // shipping types
    const QList<ShippingType> shippingTypes = read_shipping_types(MyConnection1());
    for (QAbstractButton* b : m_sevkiyatTuruButtons->buttons()) {
        m_sevkiyatTuruButtons->removeButton(b);
        delete b;
    }
    for (const ShippingType& type : shippingTypes) {
        auto* item = new QRadioButton(type.sevkiyat_aciklamasi, m_sevkiyatTuru);
        item->setProperty("kod", type.kod);
        m_sevkiyatTuru->layout()->addWidget(item);
        m_sevkiyatTuruButtons->addButton(item);
    }

    m_proformaPage->enter_proforma_browse_mode();
    runHook(hooks().enter_proforma_browse_mode);
    // the product information panels start shut (F12 opens them); the cells wrap as the
    // "Açılımlı Mod" box says
    DetailTabs* details = m_searchPage->detailTabs();
    if (details->cxGroupBox31()->panelHeight() != 0)
        details->ac_kapaExecute();
    details->setWrappedCells(m_searchPage->acilimli_mod()->isChecked());
    load_opportunity_page();
    m_webBrowser5->navigate(st.server_host + QStringLiteral("/banner"));
    st.main_window_ready = true;
    m_timer1->start();
    m_searchPage->bilgiler()->setRowHeaderWidth(109);

    if (!st.is_sales_rep && customer_details_missing(MyConnection1(), st.cari_kodu))
        runHook(hooks().customer_details);
}

// --- portal pages ---------------------------------------------------------------------------

void Tfiyat_ogrenme::load_opportunity_page()
{
    ServerPortalEncoder encoder(*m_zquery1);
    const auto address = report_tab_address(ReportTab::Firsat, portal_values_from_session(), encoder);
    if (address)
        reportTab(ReportTab::Firsat)->pane()->navigate(*address);
}

void Tfiyat_ogrenme::loadReportTab(ReportTab tab)
{
    if (tab == ReportTab::Firsat) {
        load_opportunity_page();
        return;
    }
    BrowserPane* pane = reportTab(tab)->pane();
    pane->showLoadingPlaceholder();
    ServerPortalEncoder encoder(*m_zquery1);
    const auto address = report_tab_address(tab, portal_values_from_session(), encoder);
    if (address)
        pane->navigate(*address);
}

void Tfiyat_ogrenme::teknikKatalogGirisYap()
{
    m_webBrowser4->showLoadingPlaceholder();
    const TechnicalCatalogueAddresses addresses = read_technical_catalogue_addresses(MyConnection1());
    // the first page signs the user in: the catalogue follows once it has loaded (or failed)
    QPointer<BrowserPane> pane = m_webBrowser4;
    pane->navigateAndWait(addresses.sign_in, 30000);
    if (pane)
        pane->navigate(addresses.catalogue);
}

void Tfiyat_ogrenme::openPageViewer(const QString& kind, const QString& caption, bool modal)
{
    auto* viewer = new Tstok_analizi(this);
    viewer->page_kind = kind;
    viewer->setWindowTitle(caption);
    if (modal)
        viewer->showModalViewer();
    else
        viewer->showModelessViewer();
}

void Tfiyat_ogrenme::a_sifremi_degistirExecute()
{
    if (session_state().is_sales_rep) {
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
    start_calculator();
}

void Tfiyat_ogrenme::dosyalar2Click()
{
    if (!session_state().is_sales_rep)
        return;
    openPageViewer(page_kinds::plasiyer_download, QStringLiteral("Plasiyer Download"), true);
}
