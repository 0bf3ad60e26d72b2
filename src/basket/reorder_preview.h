#pragma once

#include "basket/order_history.h"
#include "basket/parts_list_import.h"

#include <functional>
#include <optional>

class Basket;

// "Sepete Aktar": the lines of a past order on their way back into the basket. The lines go
// through the preview of "Listeden Ekle" (PartsListImport: looked up together as stock codes,
// priced for today in batches, minimum quantities checked, added the way the add dialog adds),
// and this model shows them with what changed since the order: the order's unit net beside
// today's, an item no longer sold ("Artık satılmıyor", left out), a line already in the basket
// (its quantity will be raised).
class ReorderPreview final : public TickColumnModel
{
    Q_OBJECT

public:
    enum Column
    {
        EkleColumn, // tick
        KodColumn,
        UrunColumn,
        TedarikciColumn,
        MiktarColumn,
        StokColumn,
        EskiFiyatColumn, // the order's unit net
        YeniFiyatColumn, // today's unit net
        FarkColumn,
        TutarColumn, // today's net amount for the quantity
        DurumColumn,
        ColumnCount
    };
    // The row's PriceChange (as int).
    static constexpr int PriceChangeRole = Qt::UserRole + 10;
    // The row's PartsListImport::Tone (as int), for the colour of its "Durum" cell.
    static constexpr int ToneRole = PartsListImport::ToneRole;

    // Looks up and prices on `connection`.
    explicit ReorderPreview(Connection& connection, QObject* parent = nullptr);

    // Looks the lines up and prices them for the session's customer. `basketQuantity` tells
    // how many of a stock code the basket holds (0: none).
    void lookUp(const QList<OrderLine>& lines, const BasketSession& session,
        const std::function<double(const QString&)>& basketQuantity = {});

    PartsListImport* rows() const { return m_rows; }
    const QList<OrderLine>& lines() const { return m_lines; }
    // Today's unit net of a row; none when the item is not priced.
    std::optional<double> todayUnitNet(int row) const;
    PriceChange change(int row) const;
    int priceChangedCount() const;
    int notSoldCount() const;
    double inBasket(int row) const { return m_inBasket.value(row); }

    PartsListImport::AddSummary addToBasket(Basket& basket, const std::function<bool(int, int)>& progress);

    int rowCount(const QModelIndex& parent = {}) const override;

private:
    QVariant cellData(const QModelIndex& index, int role) const override;
    // A row's tick is that of its row in rows().
    bool tickedAt(int row) const override { return m_rows->isTicked(row); }
    void storeTick(int row, bool ticked) override { m_rows->setTicked(row, ticked); }
    bool tickableAt(int row) const override { return m_rows->canTick(row); }
    QString durumText(int row) const;
    // The numbers of a row for the export; none where the export takes the text.
    QVariant rawValue(int row, int column) const;

    PartsListImport* m_rows;
    QList<OrderLine> m_lines;
    QList<double> m_inBasket;
};
