#pragma once

// STAND-INS of the search page for the result model and the detail tabs,
// used only until their own classes exist in the tree. Each offers the small part of the
// API the search page calls; the page switches to the real classes by replacing its aliases.

#include "data/result_set.h"

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>

#include <memory>

class QTabWidget;
class QTableView;

// Stand-in of the catalogue result model: every column of the result as text.
class StandInResultModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    ~StandInResultModel() override;

    void setResult(std::unique_ptr<ResultSet> result);
    void clear();
    const ResultSet* result() const { return m_result.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<ResultSet> m_result;
};

// Stand-in of the detail tabs: "Stok Listesi" with the result grid `cxGrid26` on
// `klasik_arama`, "Eşdeger Ürün Karşılıkları" with `cxGrid36` on `detay`.
class StandInDetailTabs final : public QWidget
{
    Q_OBJECT

public:
    StandInDetailTabs(StandInResultModel* klasikArama, StandInResultModel* detay, QWidget* parent = nullptr);

    void selectStockListTab();
    bool stockListTabSelected() const;
    QTableView* resultGrid() const { return m_cxGrid26; }
    void clearResultFilter() {}
    void setWrappedCells(bool on);

private:
    QTabWidget* m_tabs = nullptr;
    QTableView* m_cxGrid26 = nullptr;
    QTableView* m_cxGrid36 = nullptr;
};
