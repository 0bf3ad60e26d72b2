/*
 * Presents the lines of a past order beside a PartsListImport that does the lookup, today's
 * pricing, ticking and adding, pairing the two lists by row index. lookUp resets the model, hands
 * the lines to the inner model as entries and records how much of each stock code the basket
 * already holds. The display then compares each line's unit net from the order with today's, and
 * picks the Durum text from the row's outcome, status or basket quantity. Ticks are read from and
 * stored in the inner model, and its row changes are widened here to whole rows.
 */
#include "basket/reorder_preview.h"

#include "basket/basket.h"
#include "common/export_roles.h"

#include <QLocale>
#include <cmath>

// The captions follow the Column enum in order; EkleColumn is the tick column that TickColumnModel
// handles.
ReorderPreview::ReorderPreview(Connection& connection, QObject* parent)
    : TickColumnModel(EkleColumn,
        { QStringLiteral("Ekle"), QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"),
            QStringLiteral("Tedarikçi"), QStringLiteral("Miktar"), QStringLiteral("Stok Durumu"),
            QStringLiteral("Siparişteki Birim Net"), QStringLiteral("Bugünkü Birim Net"),
            QStringLiteral("Fark"), QStringLiteral("Net Tutar (TL-Kdv Dahil)"), QStringLiteral("Durum") },
        parent)
    , m_rows(new PartsListImport(connection, this))
{
    // The order's lines are looked up as stock codes only.
    m_rows->setStockCodesOnly(true);
    // The inner model's columns differ from these, so a change to one of its rows is forwarded as
    // a change to every column of that row here: a change to inner row 3 repaints cells (3,0) to
    // (3,10).
    connect(m_rows, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to) {
            emit dataChanged(index(from.row(), 0), index(to.row(), ColumnCount - 1));
        });
    // the rows' ticks change only through this model, which tells of each change itself: their
    // own tickedChanged is not passed on, or a change would be told twice
}

void ReorderPreview::lookUp(const QList<OrderLine>& lines, const BasketSession& session,
    const std::function<double(const QString&)>& basketQuantity)
{
    // The reset brackets the lookup because rowCount follows m_rows->rows(), which lookUp
    // replaces.
    beginResetModel();
    m_lines = lines;
    // m_lines and the looked-up rows are read by the same row index, so row i of each must
    // describe the same order line.
    m_rows->lookUp(reorder_entries(lines), session);
    m_inBasket.clear();
    // One basket quantity per row: 0 when no callback is given or the row has no stock code.
    // durumText uses it to say that the quantity will be raised.
    for (const PartsListImport::Row& r : m_rows->rows())
        m_inBasket << (basketQuantity && !r.stokKodu.isEmpty() ? basketQuantity(r.stokKodu) : 0.0);
    endResetModel();
    // The ticks can differ after the reset, so listeners are told once here.
    emit tickedChanged();
}

std::optional<double> ReorderPreview::todayUnitNet(int row) const
{
    // A row outside the list has no price rather than failing.
    if (row < 0 || row >= m_rows->rows().size())
        return std::nullopt;
    const PartsListImport::Row& r = m_rows->rows().at(row);
    // Only Found and BelowMinimum rows carry today's unit net. NotFound, NotANumber and Ambiguous
    // rows have none, so the display falls back to the order's own name and supplier for them.
    if (r.status != PartsListStatus::Found && r.status != PartsListStatus::BelowMinimum)
        return std::nullopt;
    return r.unitNetKdvli;
}

PriceChange ReorderPreview::change(int row) const
{
    if (row < 0 || row >= m_lines.size())
        return PriceChange::Unknown;
    // A row without a price today passes nullopt to price_change.
    return price_change(m_lines.at(row).birimNet, todayUnitNet(row));
}

int ReorderPreview::priceChangedCount() const
{
    int n = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        const PriceChange c = change(i);
        // Only Up and Down are counted; Same and Unknown are not.
        n += c == PriceChange::Up || c == PriceChange::Down ? 1 : 0;
    }
    return n;
}

int ReorderPreview::notSoldCount() const
{
    int n = 0;
    for (const PartsListImport::Row& r : m_rows->rows())
        n += r.status == PartsListStatus::NotFound ? 1 : 0;
    return n;
}

PartsListImport::AddSummary ReorderPreview::addToBasket(
    Basket& basket, const std::function<bool(int, int)>& progress)
{
    // The inner model adds the rows and records each row's outcome; its summary is returned
    // unchanged.
    const PartsListImport::AddSummary s = m_rows->addToBasket(basket, progress);
    // The outcomes replace the Durum texts and can change the ticks, so every cell is repainted.
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    emit tickedChanged();
    return s;
}

int ReorderPreview::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows->rows().size());
}

QString ReorderPreview::durumText(int row) const
{
    const PartsListImport::Row& r = m_rows->rows().at(row);
    // Once a row has an outcome from adding, that outcome's text replaces the status text.
    if (r.outcome != PartsListImport::Outcome::None)
        return PartsListImport::outcomeText(r.outcome);
    switch (r.status) {
    case PartsListStatus::NotFound:
        return QStringLiteral("Artık satılmıyor, eklenmeyecek");
    case PartsListStatus::NotANumber:
        return QStringLiteral("Miktar yok, eklenmeyecek");
    case PartsListStatus::BelowMinimum:
        return QStringLiteral("%1 (min %2)")
            .arg(parts_list_status_text(r.status), order_quantity_text(r.minimum));
    case PartsListStatus::Ambiguous:
    case PartsListStatus::Found:
        break;
    }
    // A Found or Ambiguous row whose code the basket already holds says the quantity will be
    // raised, with the held quantity in the text.
    if (m_inBasket.value(row) > 0)
        return QStringLiteral("Sepette %1 var: miktar artırılacak")
            .arg(order_quantity_text(m_inBasket.value(row)));
    return parts_list_status_text(r.status);
}

QVariant ReorderPreview::rawValue(int row, int column) const
{
    const PartsListImport::Row& r = m_rows->rows().at(row);
    // Rows without a price today give an empty string in the today columns, so the export shows a
    // blank rather than 0.
    const std::optional<double> today = todayUnitNet(row);
    switch (column) {
    case MiktarColumn:
        return r.entry.quantity;
    case EskiFiyatColumn:
        return m_lines.value(row).birimNet;
    case YeniFiyatColumn:
        return today ? QVariant(*today) : QVariant(QString());
    case TutarColumn:
        return today ? QVariant(r.netKdvli) : QVariant(QString());
    default:
        return {};
    }
}

QVariant ReorderPreview::cellData(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int c = index.column();
    const PartsListImport::Row& r = m_rows->rows().at(row);
    const OrderLine line = m_lines.value(row);
    const std::optional<double> today = todayUnitNet(row);
    // The tone comes from the inner model's tick column of the same row.
    if (role == ToneRole)
        return m_rows->data(m_rows->index(row, PartsListImport::EkleColumn), role);
    if (role == PriceChangeRole)
        return static_cast<int>(change(row));
    // Miktar and the columns after it hold numbers and are right-aligned; Stok Durumu and Durum
    // hold text and keep the default alignment.
    if (role == Qt::TextAlignmentRole)
        return c >= MiktarColumn && c != StokColumn && c != DurumColumn
            ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
            : QVariant();
    if (role == ExportValueRole)
        return export_value_or_text(rawValue(row, c), index);
    if (role != Qt::DisplayRole)
        return {};
    switch (c) {
    case KodColumn:
        return line.stokKodu;
    case UrunColumn:
        // An unpriced row shows the name and supplier recorded in the order, because the lookup
        // gave nothing current.
        return today ? r.urunAdi : line.urunAdi;
    case TedarikciColumn:
        return today ? r.tedarikci : line.tedarikci;
    case MiktarColumn:
        return r.entry.quantityText;
    case StokColumn:
        return today ? r.durum : QString();
    case EskiFiyatColumn:
        return order_money_text(line.birimNet);
    case YeniFiyatColumn:
        return today ? order_money_text(*today) : QString();
    case FarkColumn:
        // Blank when there is no price today or the price is the same.
        if (!today || change(row) == PriceChange::Same)
            return QString();
        // Near a zero order price the percentage would divide by almost nothing, so only "değişti"
        // is shown.
        if (std::fabs(line.birimNet) < 0.005)
            return QStringLiteral("değişti");
        // The percentage is relative to the order's price, with one decimal in Turkish format.
        // From 10.00 to 11.25 this gives "+12,5 %"; from 10.00 to 9.00 it gives "-10,0 %", with
        // the minus coming from the number itself.
        return QStringLiteral("%1%2 %").arg(*today > line.birimNet ? QStringLiteral("+") : QString(),
            QLocale(QLocale::Turkish).toString((*today - line.birimNet) / line.birimNet * 100, 'f', 1));
    case TutarColumn:
        return today ? order_money_text(r.netKdvli) : QString();
    case DurumColumn:
        return durumText(row);
    default:
        return {};
    }
}
