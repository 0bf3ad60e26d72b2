// The main window's menus of the big buttons, its window keys and the handlers of the top
// panel's buttons: the part of the window that only connects entries to what they open.
#include "app/user_guide_window.h"
#include "basket/basket_page.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/report_tab_page.h"
#include "common/browser_pane.h"
#include "common/failure_funnel.h"
#include "common/window_actions.h"
#include "followups/followup_actions.h"
#include "session/session_state.h"
#include "tfiyat_ogrenme.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

// Worked example: a button at x 120 in a window whose frame starts at (50, 20) opens its menu at
// (175, 130) when the window is not maximized, and at (125, 130) when it is; the y value never
// depends on the button.
QPoint big_button_menu_position(int buttonLeft, const QPoint& windowTopLeft, bool maximized)
{
    return QPoint(buttonLeft + 5 + (maximized ? 0 : windowTopLeft.x()), windowTopLeft.y() + 110);
}

// --- menus, buttons and keys ----------------------------------------------------------------

QAction* Tfiyat_ogrenme::addMenuEntry(
    QMenu* menu, const QString& name, const QString& caption, bool visible, std::function<void()> onTrigger)
{
    // Every entry is created and registered, even one without a handler or one made invisible, so
    // action() can still find it by name and a hidden entry can still be triggered through its
    // QAction.
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setVisible(visible);
    // Entries built with {} get no connection at all, because calling an empty std::function
    // throws std::bad_function_call; such an entry shows its caption and does nothing.
    if (onTrigger)
        connect_guarded(a, &QAction::triggered, this, [onTrigger] { onTrigger(); });
    // QHash::insert replaces the value under an existing key, so if two entries shared a name,
    // action() would return only the later one.
    m_actions.insert(name, a);
    return a;
}

void Tfiyat_ogrenme::buildMenus()
{
    // Each menu is a child of the window, so Qt deletes it with the window, and it is registered
    // by object name for menu() and openBigButtonMenu to look up.
    auto newMenu = [this](const QString& name) {
        auto* m = new QMenu(this);
        m->setObjectName(name);
        m_menus.insert(name, m);
        return m;
    };
    // Builds a handler that opens the page viewer modally for a page kind; kind and caption are
    // copied into the closure, so the temporaries passed in may go away.
    auto viewer = [this](const QString& kind, const QString& caption) {
        return [this, kind, caption] { openPageViewer(kind, caption, true); };
    };
    // Builds a handler that always brings the report tab to the front, and loads it only when load
    // is true; "Fiyatı Değişen Ürünler" uses false, so it only shows the tab as it last was.
    auto tab = [this](ReportTab t, bool load) {
        return [this, t, load] {
            ReportTabPage* p = reportTab(t);
            m_pages->setCurrentWidget(p);
            if (load)
                loadReportTab(t);
        };
    };
    using namespace page_kinds;

    // The entries keep the menus' own object names ("akipEttiimStoklar1" and the like): the tests
    // find them by those (action()).
    QMenu* arama = newMenu(QStringLiteral("menu_arama"));
    addMenuEntry(arama, QStringLiteral("AramaSayfas1"), QStringLiteral("Arama Sayfası"), true,
        [this] { selectPage(QStringLiteral("sayfa_klasik_arama")); });
    addMenuEntry(arama, QStringLiteral("KlasikAracArama1"), QStringLiteral("Klasik Araç Arama"), true,
        [this] { selectPage(QStringLiteral("sayfa_arac")); });
    addMenuEntry(arama, QStringLiteral("EnSonStokSorgularm1"), QStringLiteral("En Son Stok Sorgularım"), true,
        viewer(arama_sonuclari, QStringLiteral("Arama Sonuçları")));
    // Entries with {} as handler are also all created invisible here, so they are never offered in
    // the menu.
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
    // Same handler as the quick button cxButton4 below, so the menu entry and the button open the
    // basket identically.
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
        QStringLiteral("Siparişlerim"), true, [this] { runPart(m_parts.order_history); });
    // the window's own action answers the key; the menu only shows it
    siparislerim->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // With WidgetShortcut the key only works while the menu itself has focus; if both this entry
    // and the window's a_siparislerim action held Ctrl+G in the window's context, Qt would treat
    // the key as ambiguous and neither action would fire.
    siparislerim->setShortcutContext(Qt::WidgetShortcut);

    QMenu* islemler = newMenu(QStringLiteral("menu_eks_islemler"));
    addMenuEntry(islemler, QStringLiteral("a_sifremi_degistir"), QStringLiteral("Şifremi Değiştir"), true,
        [this] { a_sifremi_degistirExecute(); });
    addMenuEntry(islemler, QStringLiteral("a_hesap_makinesi_menu"), QStringLiteral("Hesap Makinesi"), true,
        [this] { a_hesap_makinesiExecute(); });
    // doviz_kurlari is passed as both the page kind and the caption, so the viewer's title is the
    // kind's own string.
    addMenuEntry(islemler, QStringLiteral("MerkezBankasDvizKurlar1"),
        QStringLiteral("Merkez Bankası Döviz Kurları"), true, viewer(doviz_kurlari, doviz_kurlari));
    addMenuEntry(
        islemler, QStringLiteral("Katsay1"), QStringLiteral("Katsayı"), false, [this] { Katsay1Click(); });
    // Created hidden, and its visibility is recomputed on each aboutToShow rather than once here,
    // so a customer opened later in the session (paket_cari_id set to nonzero) is picked up the
    // next time the menu opens.
    QAction* proformaEntry
        = addMenuEntry(islemler, QStringLiteral("ProformaFatura1"), QStringLiteral("Proforma Fatura"), false,
            [this] { selectPage(QStringLiteral("sayfa_teklif_faturasi")); });
    // offered to every session that works for a customer
    connect(islemler, &QMenu::aboutToShow, proformaEntry,
        [this, proformaEntry] { proformaEntry->setVisible(m_session.paket_cari_id != 0); });

    QMenu* plasiyer = newMenu(QStringLiteral("menu_plasiyer"));
    addMenuEntry(plasiyer, QStringLiteral("BayiSeimi2"), QStringLiteral("Bayi Seçimi"), true,
        [this] { runPart(m_parts.choose_customer); });
    // The "Stok" submenu is made by addMenu, so it is a child of the plasiyer menu; newMenu is not
    // used, so it is registered in m_menus by hand.
    QMenu* stok = plasiyer->addMenu(QStringLiteral("Stok"));
    stok->setObjectName(QStringLiteral("Stok1"));
    m_menus.insert(stok->objectName(), stok);
    // pageContext() is called when the entry is triggered, not when the menu is built, so the
    // follow-up always gets the window's connection and session as they are at that moment.
    addMenuEntry(stok, QStringLiteral("BuStouEnSonKimlerAlm1"),
        QStringLiteral("Bu Stoğu En Son Kimler Almış"), true,
        [this] { a_stogu_kimler_almisExecute(pageContext(), this); });
    addMenuEntry(stok, QStringLiteral("HaftalkSipariiOlanMteriler1"),
        QStringLiteral("Haftalık Siparişi Olan Müşteriler"), true,
        [this] { a_haftalik_siparisi_olan_musterilerExecute(pageContext(), this); });
    addMenuEntry(plasiyer, QStringLiteral("dosyalar2"), QStringLiteral("Dosyalar"), true,
        [this] { dosyalar2Click(); });

    // big buttons
    connect_guarded(bigButton(QStringLiteral("buton_firsat")), &QToolButton::clicked, this,
        [this] { buton_firsatClick(); });
    connect_guarded(bigButton(QStringLiteral("buton_dosya")), &QToolButton::clicked, this,
        [this] { buton_dosyaClick(); });
    // Pairs of big-button name and menu name; the lookup happens at click time in
    // openBigButtonMenu, so a name that matches nothing just makes the click do nothing.
    const QList<QPair<QString, QString>> menuButtons = {
        { QStringLiteral("buton_arama"), QStringLiteral("menu_arama") },
        { QStringLiteral("buton_sepet"), QStringLiteral("menu_Sepet") },
        { QStringLiteral("buton_hesabim"), QStringLiteral("menu_hesabim") },
        { QStringLiteral("buton_islemler"), QStringLiteral("menu_eks_islemler") },
        { QStringLiteral("buton_plasiyer"), QStringLiteral("menu_plasiyer") },
    };
    // Each lambda holds its own copies of the pair's two names, so the loop variables can go out
    // of scope.
    for (const auto& [button, menuName] : menuButtons)
        connect_guarded(bigButton(button), &QToolButton::clicked, this,
            [this, button, menuName] { openBigButtonMenu(button, menuName); });

    // quick buttons
    connect_guarded(quickButton(QStringLiteral("cxButton1")), &QPushButton::clicked, this,
        [this] { selectPage(QStringLiteral("sayfa_klasik_arama")); });
    // The quick buttons repeat menu entries: cxButton8 matches "Cari Hesabım", cxButton21 matches
    // "Sevk Edilemeyen Stok Listesi", and cxButton3 matches "Oem Fiyatlar", each with the same
    // tab-and-load handler.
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

// Precondition: buildMenus must already have created "menu_eks_islemler", because the guide action
// is added to the menu that menu() returns, with no check.
void Tfiyat_ogrenme::buildActions()
{
    // Unlike addMenuEntry, the connection is unconditional, so onTrigger must not be empty; every
    // call below passes a handler. The names differ from the menu entries' names (e.g.
    // a_hesap_makinesi vs a_hesap_makinesi_menu), so both stay findable through action().
    auto windowAction = [this](const QString& name, const QString& caption, const QKeySequence& key,
                            std::function<void()> onTrigger) {
        QAction* a = add_window_action(this, name, caption, key);
        connect_guarded(a, &QAction::triggered, this, [onTrigger] { onTrigger(); });
        m_actions.insert(name, a);
        return a;
    };
    // the user's guide at the page of the screen in front; also the last entry of "Ek İşlemler"
    QAction* guide = windowAction(QStringLiteral("a_kullanim_kilavuzu"), QStringLiteral("Kullanım Kılavuzu"),
        QKeySequence(Qt::SHIFT | Qt::Key_F1),
        [this] { UserGuideWindow::openFor(this, m_session.program_folder); });
    // The same QAction is shared with the menu, so Shift+F1 and the menu entry run the one
    // handler.
    menu(QStringLiteral("menu_eks_islemler"))->addAction(guide);
    // F1 does nothing unless the "Arama" page is shown: the page checks that itself
    windowAction(QStringLiteral("a_sorgula"), QStringLiteral("F1 Sorgula"), QKeySequence(Qt::Key_F1),
        [this] { m_searchPage->a_sorgulaExecute(); });
    windowAction(QStringLiteral("a_temizle"), QStringLiteral("F3 Temizle"), QKeySequence(Qt::Key_F3),
        [this] { m_searchPage->a_temizleExecute(); });
    // Actions with an empty caption exist only for their keys and never appear in a menu.
    windowAction(QStringLiteral("ac_kapa"), QString(), QKeySequence(Qt::Key_F12),
        [this] { m_searchPage->detailTabs()->ac_kapaExecute(); });
    // Ctrl+1 and the plasiyer menu's "Bayi Seçimi" entry both run the choose_customer part.
    windowAction(QStringLiteral("a_bayi_secimi"), QStringLiteral("Bayi Seçimi"),
        QKeySequence(Qt::CTRL | Qt::Key_1), [this] { runPart(m_parts.choose_customer); });
    windowAction(QStringLiteral("hizli_aramaya_gecis"), QString(), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { m_searchPage->hizli_aramaya_gecis(); });
    windowAction(QStringLiteral("a_hesap_makinesi"), QStringLiteral("Hesap Makinesi"),
        QKeySequence(Qt::CTRL | Qt::Key_H), [this] { a_hesap_makinesiExecute(); });
    windowAction(QStringLiteral("a_plasiyer_sepeti"), QString(), QKeySequence(Qt::CTRL | Qt::Key_M),
        [this] { runPart(m_parts.sales_rep_baskets); });
    windowAction(QStringLiteral("a_siparislerim"), QStringLiteral("Siparişlerim"),
        QKeySequence(Qt::CTRL | Qt::Key_G), [this] { runPart(m_parts.order_history); });
}

void Tfiyat_ogrenme::buton_firsatClick()
{
    selectPage(QStringLiteral("sayfa_firsat"));
}

// The catalogues page is selected first, then its pane is sent to server_host with "/download"
// appended by plain string concatenation.
void Tfiyat_ogrenme::buton_dosyaClick()
{
    selectPage(QStringLiteral("sayfa_katalog"));
    m_cataloguesPane->navigate(m_session.server_host + QStringLiteral("/download"));
}

void Tfiyat_ogrenme::openBigButtonMenu(const QString& buttonName, const QString& menuName)
{
    QToolButton* button = bigButton(buttonName);
    QMenu* m = menu(menuName);
    // When either name matches nothing, the method returns early and m_lastMenuPosition keeps its
    // previous value.
    if (!button || !m)
        return;
    // frameGeometry includes the window's frame, while button->x() is relative to the button's
    // parent, so the formula combines the two.
    const QRect frame = frameGeometry();
    // The position is stored before the popup, so lastMenuPosition() reports exactly where this
    // menu was asked to open.
    m_lastMenuPosition = big_button_menu_position(button->x(), frame.topLeft(), isMaximized());
    m->popup(m_lastMenuPosition);
}
