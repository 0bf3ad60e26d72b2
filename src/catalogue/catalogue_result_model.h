#pragma once

#include "catalogue/catalogue_columns.h"
#include "common/export_roles.h"
#include "data/result_set.h"

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <memory>
#include <vector>

// The colour class of a result row: a campaign item ("kampanya" = "A") is yellow, a new item
// ("yeni_urun" = "E") light green - also when it is in a campaign -, any other normal.
enum class ResultRowKind : int
{
    Normal = 0,
    Campaign = 1,
    New = 2
};
ResultRowKind result_row_kind(QByteArrayView kampanya, QByteArrayView yeniUrun);

// The colour class of a "Bky" cell: a balance of 1 or more, or less than 1 (empty included).
enum class BalanceState : int
{
    AtLeastOne = 1,
    BelowOne = 2
};
BalanceState balance_state(QByteArrayView stokBakiye);

// The icon a cell shows.
enum class CellIcon : int
{
    None = 0,
    Picture = 1, // "resim_varmi" = "E"
    StockOut = 2, // "durum" = "Yok"
    StockIn = 3 // "durum" = "Var", "Yolda" or "Sipariş Üzerine"
};
CellIcon picture_icon(QByteArrayView resimVarmi);
CellIcon stock_state_icon(QByteArrayView durum);

// The hint of the "Liste Fiyatı" cells: "Tüm iskontolar düşülmüş KDV dahil maliyet : " followed
// by `grid_tl_fiyati_kdvli` as a text without display format.
QString price_hint_text(QByteArrayView gridTlFiyatiKdvli);

// A result dataset of the "Arama" page (`klasik_arama` or `detay`) as a read-only table: the
// rows of one pr_stok_sorgulama result and the columns of the grid that shows it, hidden ones
// included (result_grid_columns). The model is closed until a result is set; clear() closes it
// again. Which row has the focus is the view's business.
//
// The fields of the columns are looked up once per result; a cell is read straight from the
// result's bytes, and only the text a cell shows is made for it.
class CatalogueResultModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        // The raw value for exports and sums: numbers as double (null: invalid), texts as text.
        // Qt::EditRole answers the same.
        RawValueRole = ExportValueRole,
        RowKindRole = Qt::UserRole + 1, // ResultRowKind, every cell
        BalanceStateRole, // BalanceState, "Bky" cells only
        IconRole, // CellIcon, icon columns only
        ColouringRole, // CellColouring of the column
        CaptionRole, // header: the caption as the form has it ("Kampanya\r\nFiyatı")
        CellKindRole, // header: CellKind of the column
    };
    Q_ENUM(Role)

    explicit CatalogueResultModel(ResultGrid grid, QObject* parent = nullptr);
    ~CatalogueResultModel() override;

    ResultGrid grid() const { return m_grid; }
    const QList<ResultColumnDef>& columns() const { return *m_columns; }

    // Opens the dataset on a result (the model takes it over); null closes it.
    void setResult(std::unique_ptr<ResultSet> result);
    // Closes the dataset: no rows.
    void clear();
    const ResultSet* result() const { return m_result.get(); }
    bool isOpen() const { return m_result != nullptr; }
    // Closed or without rows.
    bool isEmpty() const { return !m_result || m_result->rowCount() == 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows (DisplayRole), straight.
    QString displayText(int row, int column) const;

    // A field of a row by name (any case): the empty text, 0 or "null" when the dataset is
    // closed, the row does not exist or the result has no such field.
    bool hasField(const QString& field) const;
    bool isNull(int row, const QString& field) const;
    QString text(int row, const QString& field) const;
    double number(int row, const QString& field) const;
    qint64 integer(int row, const QString& field) const;

    ResultRowKind rowKind(int row) const;
    BalanceState balanceState(int row) const;
    QString priceHint(int row) const;

private:
    QByteArrayView cell(int row, int fieldIndex) const;
    int fieldIndex(const QString& field) const;

    ResultGrid m_grid;
    const QList<ResultColumnDef>* m_columns;
    std::vector<NumberPattern> m_patterns; // per column
    std::unique_ptr<ResultSet> m_result;
    // field indexes of the current result, per column, and of the fields the roles read
    std::vector<int> m_columnFields;
    int m_kampanya = -1;
    int m_yeniUrun = -1;
    int m_stokBakiye = -1;
    int m_netKdvli = -1;
};
