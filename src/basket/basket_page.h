#pragma once

#include "common/page_context.h"

#include <QWidget>
#include <functional>

class Basket;
class BasketGrid;
class CatalogueSearchPage;
class NoteMemo;
class QAction;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class SubtotalGrid;

// What the "Sepet" page takes from the main window. Members may be left empty: the page then
// counts as always current and selecting it does nothing.
struct BasketPageContext
{
    // Selects the main window's "Sepet" page (whose activation runs pageActivated()).
    std::function<void()> select_basket_page;
    // Whether the "Sepet" page is the main window's current page.
    std::function<bool()> is_current_page;
};

// The "Sepet" page `sayfa_sepet_liste`: the basket grid and, under it, from left to right the
// group "İşlem" ("Satır Sil", "Gönder"), the group "Notlar" with the order note, the radio
// groups "Sevkiyat Önemi" and "Sevkiyat Türü" (whose items the main window adds when it is
// first shown) and the sub-totals.
//
// Lines: a double click opens the quantity dialog for the focused line, Ctrl+Delete deletes
// it without asking, "Satır Sil" after the question "Satırı Silmek İstediğinizden Emin misiniz
// ?"; nothing happens on an empty basket. The "Gönder" tick of a line is posted at once and
// followed by its mirror row and the totals.
//
// The page also brings the catalogue's ways into the add dialog (attachCatalogue): double click
// and Enter on both result grids, the "Sepete Ekle" button and the equivalents grid's popup
// item "Sepete Ekle".
class BasketPage final : public QWidget
{
    Q_OBJECT

public:
    // `basket`: the basket the page shows and its dialogs fill (the main window's).
    BasketPage(PageContext page, Basket& basket, BasketPageContext context, QWidget* parent = nullptr);
    ~BasketPage() override;

    Basket* basket() const { return m_basket; }
    // The connection and session the page and the dialogs it opens work with.
    const PageContext& pageContext() const { return m_page; }
    BasketGrid* grid() const { return m_grid; }
    QPushButton* deleteLineButton() const { return m_satirSil; }
    QPushButton* sendButton() const { return m_gonder; }
    // "Gönder" (`a_gonder`): the order submission connects it (disabled until then).
    QAction* a_gonder() const { return m_aGonder; }
    NoteMemo* orderNote() const { return m_note; }
    QGroupBox* sevkiyat_onemi_box() const { return m_sevkiyatOnemi; }
    QButtonGroup* sevkiyat_onemi() const { return m_sevkiyatOnemiButtons; }
    QGroupBox* sevkiyat_turu_box() const { return m_sevkiyatTuru; }
    QButtonGroup* sevkiyat_turu() const { return m_sevkiyatTuruButtons; }
    SubtotalGrid* subtotalGrid() const { return m_subtotals; }

    // The catalogue's ways into the add dialog, on the search page's grids and button.
    void attachCatalogue(CatalogueSearchPage* search);
    // `a_SepetExecute` (catalogue grid: double click, Enter, "Sepete Ekle") and
    // `cxGridDBTableView18DblClick` (equivalents grid: double click, Enter, popup item).
    void a_SepetExecute();
    void cxGridDBTableView18DblClick();

    // Handlers
    void cxGrid1DBTableView1DblClick();
    void ctrlDelete();
    void cxButton27Click();
    // "Listeden Ekle" (button of "İşlem", Ctrl+Shift+V on the page): a pasted parts list.
    void listedenEkleExecute();
    QAction* a_listeden_ekle() const { return m_aListedenEkle; }
    // `RzPageControl1Change` when the "Sepet" page became active: the change-mark check.
    void pageActivated();
    // `cxButton4Click`, `Sepet1Click`: the page, then the customer-mark check.
    void cxButton4Click();

private:
    void showTotals();
    bool isCurrentPage() const;

    PageContext m_page;
    BasketPageContext m_context;
    Basket* m_basket;
    CatalogueSearchPage* m_search = nullptr;
    BasketGrid* m_grid;
    QPushButton* m_satirSil;
    QPushButton* m_gonder;
    QAction* m_aGonder;
    QAction* m_aListedenEkle;
    QPushButton* m_listedenEkle;
    NoteMemo* m_note;
    QGroupBox* m_sevkiyatOnemi;
    QButtonGroup* m_sevkiyatOnemiButtons;
    QGroupBox* m_sevkiyatTuru;
    QButtonGroup* m_sevkiyatTuruButtons;
    SubtotalGrid* m_subtotals;
};
