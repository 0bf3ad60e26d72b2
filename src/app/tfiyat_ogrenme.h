#pragma once

#include "catalogue/portal_pages.h"
#include "common/page_context.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>

class Basket;
class BasketPage;
class BrowserPane;
class CatalogueSearchPage;
class Connection;
class CountUpClock;
class MainWindowTopPanel;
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
struct SessionState;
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
    // What the window hangs on its steps and keys, given by whoever builds it: the program's
    // own (program_window_parts(), subsystems.h) or a test's. An empty part does nothing.
    struct Parts
    {
        using Step = std::function<void(Tfiyat_ogrenme& window)>;
        Step open_basket_table; // creation: the basket table `sepet`
        Step choose_customer; // creation for a sales rep; Ctrl+1
        Step reload_basket; // creation for a customer; another customer opened
        Step enter_proforma_browse_mode; // first show
        Step customer_details; // first show, customer without details
        Step sales_rep_baskets; // Ctrl+M
        Step order_history; // "Siparişlerim", Ctrl+G
        Step arrival_check; // dxfTimer1 at its end
        Step poll_messages; // Timer1
    };

    // The window works on `connection` for the session `session` (the program's own, or a
    // test's); both outlive it. Its pages and dialogs are built with them.
    Tfiyat_ogrenme(
        Connection& connection, SessionState& session, Parts parts = {}, QWidget* parent = nullptr);
    ~Tfiyat_ogrenme() override;

    // Pages. The widgets keep the screen's names as object names (`RzPageControl1`,
    // `WebBrowser1`, `WebBrowser4`, `WebBrowser5`, `bekle1`).
    QTabWidget* pageControl() const { return m_pages; }
    QWidget* page(const QString& name) const;
    QString currentPageName() const;
    ReportTabPage* reportTab(ReportTab tab) const;
    BrowserPane* cataloguesPane() const { return m_cataloguesPane; }
    BrowserPane* technicalCataloguePane() const { return m_technicalCataloguePane; }
    BrowserPane* bannerPane() const;
    Tbekle* waitFrame() const { return m_waitFrame; }
    CatalogueSearchPage* searchPage() const { return m_searchPage; }
    VehiclePickerPage* vehiclePage() const { return m_vehiclePage; }
    BasketPage* basketPage() const { return m_basketPage; }
    ProformaInvoicePage* proformaPage() const { return m_proformaPage; }
    // The connection and session the window's pages and dialogs work with.
    PageContext pageContext() const;
    // The program's basket (the table `sepet` and its mirror), for the window's connection and
    // session; the pages and dialogs that fill it are given it.
    Basket* basket() const { return m_basket.get(); }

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
    // The server message timer (`Timer1`) and the arrival clock (`dxfTimer1`); the follow-ups
    // use them.
    QTimer* messageTimer() const { return m_messageTimer; }
    CountUpClock* arrivalClock() const { return m_arrivalClock; }

    // Creation and first show (run by the constructor and the first showEvent).
    void FormCreate();
    void FormShow();
    // Creation has begun: from here on a lost link quiets the timers and the wait frame.
    bool isCreated() const { return m_created; }
    // The first show has run: the timers follow the link (off while it is lost, on again after
    // the connect).
    bool isReady() const { return m_ready; }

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
    // A sales representative chose the customer `artis` in the dealer list. It is opened for
    // the session; when it is another customer than the open one, its basket starts empty and
    // the window starts afresh for it (customerReset). The same customer again keeps
    // everything as it is.
    void takeUpChosenCustomer(qint64 artis);
    // A sales representative took up the customer `artis` from the basket list: the basket
    // starts empty, the customer is opened for the session, and the window follows it
    // (basketCustomerOpened).
    void takeUpBasketCustomer(qint64 artis);
    // The server message timer `Timer1` on or off.
    void setMessageTimer(bool on);
    // The arrival clock `dxfTimer1` on or off; it runs for customer logins only.
    void setArrivalClock(bool on);
    // The arrival clock reset to 0 and started again (customer logins only).
    void restartArrivalClock();
    // The window shown normally, restored, raised and made the active window (before a server
    // message pops up over it).
    void bringToFront();
    // `passive_supplier_filter` for the current customer.
    void load_passive_supplier_filter();

signals:
    // Another customer was chosen in the dealer list: the search page as "Temizle" leaves it,
    // the caption "{cari_kodu} - {unvani}", the basket, its note and the passive-supplier filter
    // start afresh for that customer, in that order.
    void customerReset();
    // A customer was taken up from the representative's basket list: the caption "{unvani}",
    // the account page "Cari Hesabım", the basket, its note and the passive-supplier filter
    // follow, in that order.
    void basketCustomerOpened();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPages();
    void buildMenus();
    void buildActions();
    QAction* addMenuEntry(QMenu* menu, const QString& name, const QString& caption, bool visible,
        std::function<void()> onTrigger);
    void followConnection();
    void followCustomerChanges();
    void runPart(const Parts::Step& part);

    Parts m_parts;
    Connection& m_connection;
    SessionState& m_session;
    // Owned apart from the widget tree, so that it outlives every page and dialog given it (the
    // destructor lets the pages go first).
    std::unique_ptr<Basket> m_basket;
    QTabWidget* m_pages = nullptr;
    Tbekle* m_waitFrame = nullptr;
    BrowserPane* m_cataloguesPane = nullptr;
    BrowserPane* m_technicalCataloguePane = nullptr;
    QLabel* m_signInLink = nullptr;
    MainWindowTopPanel* m_topPanel = nullptr;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_actions;
    QHash<int, ReportTabPage*> m_reportTabs;
    QStringList m_arabaMarka;
    QStringList m_tdrk;
    QStringList m_anaUrunGrubu;
    QGroupBox* m_sevkiyatTuru = nullptr;
    QButtonGroup* m_sevkiyatTuruButtons = nullptr;
    QTimer* m_messageTimer = nullptr;
    CountUpClock* m_arrivalClock = nullptr;
    CatalogueSearchPage* m_searchPage = nullptr;
    VehiclePickerPage* m_vehiclePage = nullptr;
    BasketPage* m_basketPage = nullptr;
    ProformaInvoicePage* m_proformaPage = nullptr;
    std::unique_ptr<Query> m_portalQuery;
    QPoint m_lastMenuPosition;
    bool m_showStockBalanceColumns = false;
    bool m_shown = false;
    bool m_created = false;
    bool m_ready = false;
};
