/*
 * Shows an owned ResultSet to Qt views as a flat table of text, and puts two read-only grids in a
 * tab widget. StandInResultModel holds the result alone and resets attached views whenever the
 * result is replaced or dropped. StandInDetailTabs builds one grid on the klasikArama model and
 * one on the detay model, and keeps only the pointers it is given, so the models must outlive the
 * tabs. The grids select whole rows, never edit, and share one word-wrap setting.
 */
#include "search_page_stand_ins.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

StandInResultModel::~StandInResultModel() = default;

void StandInResultModel::setResult(std::unique_ptr<ResultSet> result)
{
    // The reset brackets the swap, so attached views drop their cached rows and columns before the
    // old result is freed, and count again afterwards.
    beginResetModel();
    m_result = std::move(result);
    endResetModel();
}

void StandInResultModel::clear()
{
    beginResetModel();
    m_result.reset();
    endResetModel();
}

int StandInResultModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent would mean the children of a cell, which a flat table does not have, so only
    // the root has rows; a missing result counts as zero.
    return parent.isValid() || !m_result ? 0 : m_result->rowCount();
}

int StandInResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_result ? 0 : m_result->columnCount();
}

QVariant StandInResultModel::data(const QModelIndex& index, int role) const
{
    // Only the display and edit roles carry the cell text; every other role, a missing result or
    // an invalid index gives an empty QVariant.
    if (!m_result || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_result->text(index.row(), index.column());
}

QVariant StandInResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and the time before a result is set fall back to the base
    // class's default headers.
    if (!m_result || orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_result->columnNames().value(section);
}

StandInDetailTabs::StandInDetailTabs(StandInResultModel* klasikArama, StandInResultModel* detay, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("cxPageControl1"));
    layout->addWidget(m_tabs);
    // Each grid is parented to the tab widget, so the tab widget frees it; the grid only shows the
    // model and selects whole rows.
    auto makeGrid = [this](const QString& name, QAbstractItemModel* model) {
        auto* grid = new QTableView(m_tabs);
        grid->setObjectName(name);
        grid->setModel(model);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        return grid;
    };
    m_cxGrid26 = makeGrid(QStringLiteral("cxGrid26"), klasikArama);
    m_cxGrid36 = makeGrid(QStringLiteral("cxGrid36"), detay);
    m_tabs->addTab(m_cxGrid26, QStringLiteral("Stok Listesi"));
    m_tabs->addTab(m_cxGrid36, QStringLiteral("Eşdeger Ürün Karşılıkları"));
}

void StandInDetailTabs::selectStockListTab()
{
    // The stock list tab is found by its grid widget rather than by tab index, so this holds even
    // if tabs are reordered.
    m_tabs->setCurrentWidget(m_cxGrid26);
}

bool StandInDetailTabs::stockListTabSelected() const
{
    return m_tabs->currentWidget() == m_cxGrid26;
}

void StandInDetailTabs::setWrappedCells(bool on)
{
    // Both grids are switched together, so the two tabs always wrap alike.
    m_cxGrid26->setWordWrap(on);
    m_cxGrid36->setWordWrap(on);
}
