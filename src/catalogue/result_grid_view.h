#pragma once

#include "catalogue/catalogue_columns.h"
#include "common/page_context.h"

#include <QHash>
#include <QWidget>
#include <vector>

class CatalogueResultModel;
class FilterButtonHeader;
class GridNavigator;
class QAction;
class QLabel;
class QMenu;
class QModelIndex;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;
class ValueFilterProxy;

// A result grid of the "Arama" page: the catalogue grid `cxGrid26` (view `cxGridDBTableView17`
// on `klasik_arama`) or the equivalents grid `cxGrid36` (view `cxGridDBTableView18` on `detay`).
//
// Read-only, whole-row selection with the selected row in bold, 35-pixel headers with the
// captions on two lines, columns fitted to the grid's width, "Dervani" when there is nothing to
// show. Cells are coloured by row (campaign yellow, new light green) and the "Bky" cells by
// balance; the "Resim" and "Stok" columns show icons. The catalogue grid also has header filter
// buttons and a navigator with the record counter under the grid.
//
// Keys and clicks: Ctrl+R, a click on a "Resim" cell or header and the popup item show the
// focused row's picture (show_product_picture); Enter and double click ask for the basket
// (rowActivated); Page Up in the catalogue grid asks for the quick-search box.
class ResultGridView final : public QWidget
{
    Q_OBJECT

public:
    // `stockBalanceVisible`: the "Bky" column is shown (a sales representative's login).
    ResultGridView(
        PageContext page, CatalogueResultModel* model, bool stockBalanceVisible, QWidget* parent = nullptr);
    ~ResultGridView() override;

    CatalogueResultModel* model() const { return m_model; }
    ResultGrid grid() const;
    // The table view (named after the grid's view) and the filter between it and the model.
    QTableView* table() const { return m_table; }
    QSortFilterProxyModel* proxy() const;

    // The focused record as a row of the dataset; -1 when there is none.
    int focusedRow() const;
    void setFocusedRow(int datasetRow);
    // Rows shown (after the header filters).
    int shownRowCount() const;

    // The "Bky" column.
    void setStockBalanceVisible(bool visible);
    bool stockBalanceVisible() const { return m_stockBalanceVisible; }
    bool isColumnShown(int column) const;

    // "Açılımlı Mod": rows grow to show every cell's whole text.
    void setWrappedCells(bool on);
    bool wrappedCells() const { return m_wrapped; }

    // "Sütun Alanları Oranla": every column as wide as its content needs, then fitted to the
    // grid's width together.
    void fitColumnsToContent();
    // Fits the columns to the grid's width, each keeping its share but never narrower than
    // minimumColumnWidth (the grid scrolls sideways when they do not fit together).
    void fitColumnsToWidth();
    // The narrowest a column gets: its header caption (with the filter button) and, for an
    // amount, the widest usual amount ("99.999,99", a price with its sign, a shelf place) in the
    // selected row's bold type show whole.
    int minimumColumnWidth(int column) const;

    // Header filters (catalogue grid): a row stays when the column shows exactly the value.
    bool hasHeaderFilters() const { return m_filtersEnabled; }
    void setColumnFilter(int column, const QString& value);
    void removeColumnFilter(int column);
    // Switches off and empties every filter (before each search).
    void clearFilters();
    QHash<int, QString> columnFilters() const;
    // The values a column's filter popup offers: the distinct texts the column shows, sorted.
    QStringList filterValues(int column) const;
    // Opens a column's filter popup under its header.
    void showFilterPopup(int column);

    // Navigator (catalogue grid; null for the equivalents grid).
    QLabel* navigatorInfo() const;
    QToolButton* navigatorButton(const QString& name) const;
    // "Kayıt No : [RecordIndex] - Toplam Kayıt : [RecordCount]" with the values filled in.
    QString navigatorText() const;
    static QString navigatorTemplate();
    static QString noDataText();

    // The popup menu of the grid (`popup_klasik_arama` / `popup_detay_grid`) and its items by
    // name. Items whose work belongs to other windows are disabled until something connects
    // them (enable them with setEnabled).
    QMenu* popupMenu() const { return m_popup; }
    QAction* popupAction(const QString& name) const;
    QStringList popupActionNames() const;

    // The focused row's picture (Ctrl+R and the other picture shortcuts).
    void showFocusedPicture();
    // "Stok Analizi" (catalogue grid): the page viewer with the focused row's stock analysis.
    void showStockAnalysis();

signals:
    void focusedRowChanged(int datasetRow);
    // Enter or double click on a row (adding to the basket).
    void rowActivated(int datasetRow);
    // Page Up in the catalogue grid: the quick-search box takes the focus.
    void quickSearchRequested();
    // A picture window was opened for the row.
    void pictureShown(int datasetRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPopup();
    void buildNavigator();
    void applyColumnVisibility();
    void updateNavigator();
    void onModelReset();
    void onCurrentRowChanged(const QModelIndex& current);
    void onHeaderClicked(int section);
    void onCellClicked(const QModelIndex& index);
    int firstShownColumn() const;
    QAction* addPopupAction(const QString& name, const QString& caption, bool enabled);

    PageContext m_page;
    CatalogueResultModel* m_model;
    ValueFilterProxy* m_proxy;
    QTableView* m_table;
    FilterButtonHeader* m_header;
    GridNavigator* m_navigator = nullptr;
    QMenu* m_popup = nullptr;
    QHash<QString, QAction*> m_actions;
    QStringList m_actionOrder;
    std::vector<int> m_baseWidths;
    bool m_stockBalanceVisible;
    bool m_wrapped = false;
    bool m_filtersEnabled;
    bool m_fitting = false;
    int m_lastEmittedRow = -2;
};
