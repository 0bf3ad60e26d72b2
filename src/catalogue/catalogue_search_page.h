#pragma once

#include "catalogue/catalogue_criteria.h"
#include "catalogue/detail_tabs.h"
#include "common/page_context.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class CatalogueResultModel;
class ResultSet;
class CriteriaGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QuickSearch;

// What the "Arama" page takes from the main window: the connection and session it works with,
// and hooks that may be left empty: the page then works on its own (no passive-supplier filter, empty
// completion lists, always current, page selection a no-op).
struct CatalogueSearchContext
{
    explicit CatalogueSearchContext(PageContext page)
        : page(page)
        , detail_tabs(page)
    { }

    // The connection the page's statements run on and the session it searches for.
    PageContext page;
    // `passive_supplier_filter` of the main window, read at every search.
    std::function<QString()> passive_supplier_filter;
    // The pick lists of the main window for the completion of `tdrk` and `ana_urun_grubu`,
    // read when the page is first shown (and by loadCompletionLists()).
    std::function<QStringList()> tdrk_items;
    std::function<QStringList()> ana_urun_grubu_items;
    // Whether the main window's current page is "Arama"; a search does nothing otherwise.
    std::function<bool()> is_current_page;
    // Selects the main window's "Arama" page (clearing, Ctrl+F).
    std::function<void()> select_search_page;
    // What the detail tabs under the criteria take; an empty passive-supplier filter there
    // reads the one above.
    DetailTabsContext detail_tabs;
};

// The "Arama" page: the search bar (quick search, "Kampanyalar", "Yeni Ürünler", "Açılımlı
// Mod", "Listele (F1)", "Temizle (F3)"), the criteria grid `bilgiler`, the quick-search
// suggestions and, below, the detail tabs with the result grid on `klasik_arama`.
//
// A search turns the criteria into one call of pr_stok_sorgulama (statements from the
// catalogue query builder), runs it on the page's connection with the wait frame showing, puts the
// priced rows into `klasik_arama` and writes the search log. Server failures are not caught
// here: the handlers called from keys and buttons are funnelled to the failure handler.
class CatalogueSearchPage final : public QWidget
{
    Q_OBJECT

public:
    explicit CatalogueSearchPage(CatalogueSearchContext context, QWidget* parent = nullptr);
    ~CatalogueSearchPage() override;

    // F1, "Listele (F1)", Enter in the box and in the criteria grid.
    void a_sorgulaExecute();
    // F3, "Temizle (F3)".
    void a_temizleExecute();
    // Ctrl+F: the "Arama" page and the focus in the quick-search box.
    void hizli_aramaya_gecis();
    // The deferred quick-search refresh.
    void load_quick_suggestions();
    // One catalogue search: the criteria search, or with `chosen` the search for a picked
    // suggestion (its name and group).
    void run_catalogue_search(const QString& text, qint64 group, bool chosen);
    // Shows rows another page found (the "Araç" page's search) as the result `klasik_arama`:
    // the equivalents close, the detail tab "Stok Listesi" comes up and the grid takes the focus.
    void showResult(std::unique_ptr<ResultSet> rows);

    // Keeping the OEM criterion apart (the user changed the row).
    void oem_noEditPropertiesEditValueChanged();
    void stok_koduEditPropertiesEditValueChanged();
    void urun_adiEditPropertiesEditValueChanged();
    // "Açılımlı Mod": wrapped cells in the result grids.
    void acilimli_modPropertiesChange();
    // An ellipsis button of the criteria grid: the picker of the row.
    void criteriaEllipsisClicked(CriteriaRow row, QWidget* anchor);

    // Reloads the completion lists of `tdrk` and `ana_urun_grubu` from the context.
    void loadCompletionLists();

    // The nine rows and the two tick boxes.
    CatalogueCriteria criteria() const;
    void setCriteria(const CatalogueCriteria& criteria);

    // Parts
    QuickSearch* quickSearch() const { return m_quickSearch; }
    QLineEdit* hizli_arama() const;
    CriteriaGrid* bilgiler() const { return m_bilgiler; }
    QCheckBox* kampanyalar() const { return m_kampanyalar; }
    QCheckBox* yeni_urunler() const { return m_yeniUrunler; }
    QCheckBox* acilimli_mod() const { return m_acilimliMod; }
    QPushButton* listeleButton() const { return m_listele; }
    QPushButton* temizleButton() const { return m_temizle; }
    // "Sepete Ekle": the focused result row into the basket (disabled until the basket takes it).
    QPushButton* sepeteEkleButton() const { return m_sepeteEkle; }
    CatalogueResultModel* klasik_arama() const { return m_klasikArama; }
    CatalogueResultModel* detay() const { return m_detay; }
    DetailTabs* detailTabs() const { return m_detailTabs; }

    // The last statement sent for the result (empty before the first search).
    const QString& lastStatement() const { return m_lastStatement; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runSuggestionSearch(const QString& text, qint64 group);
    void runCriteriaSearch(const QString& text);
    // Opens the statement into `klasik_arama` with the wait frame; returns the row count.
    int openResult(const QString& statement);
    void showStockList();
    void focusResultGrid();
    QString passiveSupplierFilter() const;
    bool isCurrentPage() const;

    CatalogueSearchContext m_context;
    QuickSearch* m_quickSearch = nullptr;
    CriteriaGrid* m_bilgiler = nullptr;
    QCheckBox* m_kampanyalar = nullptr;
    QCheckBox* m_yeniUrunler = nullptr;
    QCheckBox* m_acilimliMod = nullptr;
    QPushButton* m_listele = nullptr;
    QPushButton* m_temizle = nullptr;
    QPushButton* m_sepeteEkle = nullptr;
    CatalogueResultModel* m_klasikArama = nullptr;
    CatalogueResultModel* m_detay = nullptr;
    DetailTabs* m_detailTabs = nullptr;
    QString m_lastStatement;
    bool m_listsLoaded = false;
};
