#pragma once

#include "catalogue/portal_pages.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>

class BasketPage;
class BrowserPane;
class CatalogueSearchPage;
class CountUpClock;
class ProformaInvoicePage;
class Query;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolButton;
class QPushButton;
class ReportTabPage;
class Tbekle;
class VehiclePickerPage;

// Where a big button's drop-down menu opens: under the button row, at the button's left edge
// + 5 (plus the window's left edge when the window is not maximized) and the window's top + 110.
QPoint big_button_menu_position(int buttonLeft, const QPoint& windowTopLeft, bool maximized);

// The main window: the top panel with the big buttons, the quick buttons and the banner; the
// page control `RzPageControl1` (tabs hidden) with every page; the wait frame; the timers.
// It opens after the login and the program ends when it closes, which only the exit
// confirmation allows.
class Tfiyat_ogrenme final : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tfiyat_ogrenme(QWidget* parent = nullptr);
    ~Tfiyat_ogrenme() override;

    // What later parts of the program hang on the window's steps and keys. Empty hooks do
    // nothing.
    struct Hooks
    {
        std::function<void()> open_basket_table; // creation: the basket table `sepet`
        std::function<void()> choose_customer; // creation for a sales rep; Ctrl+1
        std::function<void()> reload_basket; // creation for a customer
        std::function<void()> enter_proforma_browse_mode; // first show
        std::function<void()> customer_details; // first show, customer without details
        std::function<void()> sales_rep_baskets; // Ctrl+M
        std::function<void()> order_history; // "Siparişlerim", Ctrl+G
        std::function<void()> arrival_check; // dxfTimer1 at its end
        std::function<void()> poll_messages; // Timer1
    };
    // Hooks for every window created from now on (set before the window exists).
    static Hooks& hooks();

    // Pages
    QTabWidget* RzPageControl1() const { return m_pages; }
    QWidget* page(const QString& name) const;
    QString currentPageName() const;
    ReportTabPage* reportTab(ReportTab tab) const;
    BrowserPane* WebBrowser1() const { return m_webBrowser1; }
    BrowserPane* WebBrowser4() const { return m_webBrowser4; }
    BrowserPane* WebBrowser5() const { return m_webBrowser5; }
    Tbekle* bekle1() const { return m_bekle; }
    CatalogueSearchPage* searchPage() const { return m_searchPage; }
    VehiclePickerPage* vehiclePage() const { return m_vehiclePage; }
    BasketPage* basketPage() const { return m_basketPage; }
    ProformaInvoicePage* proformaPage() const { return m_proformaPage; }

    // Top panel
    QToolButton* bigButton(const QString& name) const;
    QPushButton* quickButton(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // The position the last drop-down menu was opened at.
    QPoint lastMenuPosition() const { return m_lastMenuPosition; }
    QAction* action(const QString& name) const;

    // State read by other parts
    QString passive_supplier_filter;
    bool showStockBalanceColumns() const { return m_showStockBalanceColumns; }
    const QStringList& araba_marka() const { return m_arabaMarka; }
    const QStringList& tdrk() const { return m_tdrk; }
    const QStringList& ana_urun_grubu() const { return m_anaUrunGrubu; }
    QButtonGroup* sevkiyat_turu() const { return m_sevkiyatTuruButtons; }
    QGroupBox* sevkiyat_turu_box() const { return m_sevkiyatTuru; }
    QTimer* Timer1() const { return m_timer1; }
    CountUpClock* dxfTimer1() const { return m_dxfTimer1; }

    // Creation and first show (run by the constructor and the first showEvent).
    void FormCreate();
    void FormShow();

    // Handlers
    void buton_firsatClick();
    void buton_dosyaClick();
    void openBigButtonMenu(const QString& buttonName, const QString& menuName);
    void selectPage(const QString& name);
    void loadReportTab(ReportTab tab);
    void load_opportunity_page();
    void teknikKatalogGirisYap();
    void openPageViewer(const QString& kind, const QString& caption, bool modal);
    void a_sifremi_degistirExecute();
    void Katsay1Click();
    void a_hesap_makinesiExecute();
    void dosyalar2Click();
    // A sales representative's new customer: search page, caption, basket, note and the
    // passive-supplier filter start afresh.
    void resetForNewCustomer();
    // `passive_supplier_filter` for the current customer.
    void load_passive_supplier_filter();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTopPanel(QWidget* parent);
    void buildPages();
    void buildMenus();
    void buildActions();
    QAction* addMenuEntry(QMenu* menu, const QString& name, const QString& caption, bool visible,
        std::function<void()> onTrigger);
    void connectWindowHooks();
    void runHook(const std::function<void()>& hook);

    QTabWidget* m_pages = nullptr;
    Tbekle* m_bekle = nullptr;
    BrowserPane* m_webBrowser1 = nullptr;
    BrowserPane* m_webBrowser4 = nullptr;
    BrowserPane* m_webBrowser5 = nullptr;
    QLabel* m_girisYap = nullptr;
    QHash<QString, QToolButton*> m_bigButtons;
    QHash<QString, QPushButton*> m_quickButtons;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_actions;
    QHash<int, ReportTabPage*> m_reportTabs;
    QStringList m_arabaMarka;
    QStringList m_tdrk;
    QStringList m_anaUrunGrubu;
    QGroupBox* m_sevkiyatTuru = nullptr;
    QButtonGroup* m_sevkiyatTuruButtons = nullptr;
    QTimer* m_timer1 = nullptr;
    CountUpClock* m_dxfTimer1 = nullptr;
    CatalogueSearchPage* m_searchPage = nullptr;
    VehiclePickerPage* m_vehiclePage = nullptr;
    BasketPage* m_basketPage = nullptr;
    ProformaInvoicePage* m_proformaPage = nullptr;
    std::unique_ptr<Query> m_zquery1;
    QPoint m_lastMenuPosition;
    bool m_showStockBalanceColumns = false;
    bool m_shown = false;
};
