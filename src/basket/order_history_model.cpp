/*
 * Serves two Qt table models over order history: one with a row per order summary, and one with
 * the lines of a single order plus a tick column. The tick column's state is kept in a bool list
 * of the same length as the lines. Both models give display text, right alignment for their
 * numeric columns, and an export role. For that role they pass rawValue's number, or an empty
 * value for text columns, to export_value_or_text together with the index.
 */
#include "basket/order_history_model.h"

#include "basket/column_captions.h"
#include "common/export_roles.h"

namespace {

// Shared by both models as the alignment of every numeric column.
QVariant rightAligned()
{
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
}

// The numbers of an order for the export; none where the export takes the text.
QVariant rawValue(const OrderSummary& o, int column)
{
    // Tarih, Durum, Sevkiyat and Not fall to the default, and they are the same columns that
    // data() leaves without right alignment.
    switch (column) {
    case OrderListModel::NoColumn:
        return o.artis;
    case OrderListModel::SatirColumn:
        return o.lineCount;
    case OrderListModel::TutarColumn:
        return o.tutar;
    case OrderListModel::IskontoColumn:
        return o.iskonto;
    case OrderListModel::KdvColumn:
        return o.kdv;
    case OrderListModel::YekunColumn:
        return o.yekun;
    default:
        return {};
    }
}

// The numbers of an order's line for the export; none where the export takes the text.
QVariant rawValue(const OrderLine& l, int column)
{
    // Only the four columns from MiktarColumn on have a number here. Sec, Kod, Urun and Tedarikci
    // fall to the default.
    switch (column) {
    case OrderLinesModel::MiktarColumn:
        return l.miktar;
    case OrderLinesModel::OnaylananColumn:
        return l.onaylananMiktar;
    case OrderLinesModel::BirimNetColumn:
        return l.birimNet;
    case OrderLinesModel::TutarColumn:
        return l.toplamNet;
    default:
        return {};
    }
}

} // namespace

OrderListModel::OrderListModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void OrderListModel::setRows(QList<OrderSummary> rows)
{
    // The list is taken by value and moved in, so a temporary passed by the caller is not copied.
    // Views see one reset, and pointers that order() gave into the old list are no longer valid.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void OrderListModel::appendRows(const QList<OrderSummary>& rows)
{
    // An empty batch returns early, because first + 0 - 1 would give a last row below the first, a
    // range beginInsertRows does not accept.
    if (rows.isEmpty())
        return;
    // Example: with 3 rows held and 2 appended, rows 3 to 4 are announced before the append.
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows << rows;
    endInsertRows();
}

const OrderSummary* OrderListModel::order(int row) const
{
    // The result points into m_rows, so a later setRows or appendRows can leave it dangling. Rows
    // out of range, negative ones included, give nullptr.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int OrderListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent would mean a child level, which this flat table never has.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int OrderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const OrderSummary& o = m_rows.at(index.row());
    const int c = index.column();
    // StateRole is answered before the role tests and for every column, so a delegate can read it
    // from any cell of the row.
    if (role == StateRole)
        return static_cast<int>(o.state);
    if (role == Qt::TextAlignmentRole)
        return c == NoColumn || c == SatirColumn || (c >= TutarColumn && c <= YekunColumn) ? rightAligned()
                                                                                           : QVariant();
    if (role == ExportValueRole)
        return export_value_or_text(rawValue(o, c), index);
    // The tooltip carries the full note, because the Not cell shows it simplified onto one line or
    // replaced by the special-order text. A blank note gives no tooltip.
    if (role == Qt::ToolTipRole && c == NotColumn && !o.aciklama.trimmed().isEmpty())
        return o.aciklama;
    if (role != Qt::DisplayRole)
        return {};
    switch (c) {
    case TarihColumn:
        // An invalid date falls back to the text form kept in tarihText.
        return o.tarih.isValid() ? o.tarih.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : o.tarihText;
    case NoColumn:
        return QString::number(o.artis);
    case SatirColumn:
        return QString::number(o.lineCount);
    case TutarColumn:
        return order_money_text(o.tutar);
    case IskontoColumn:
        return order_money_text(o.iskonto);
    case KdvColumn:
        return order_money_text(o.kdv);
    case YekunColumn:
        return order_money_text(o.yekun);
    case DurumColumn:
        return order_state_text(o.state, o.onayDurumu);
    case SevkiyatColumn:
        return o.acil ? o.sevkiyat + QStringLiteral(" (Acil)") : o.sevkiyat;
    case NotColumn:
        // A special order shows the fixed text even when it has a note, so the note is then only
        // in the tooltip.
        if (o.special)
            return QStringLiteral("Özel sipariş");
        return o.aciklama.simplified();
    default:
        return {};
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Ten captions, one per Column before ColumnCount and in the same order. A column added to the
    // enum needs its caption here.
    static const QStringList captions = {
        QStringLiteral("Tarih"),
        QStringLiteral("Sipariş No"),
        QStringLiteral("Satır"),
        QStringLiteral("Tutar(Kdvsiz)"),
        QStringLiteral("İskonto"),
        QStringLiteral("Kdv"),
        QStringLiteral("Yekün"),
        QStringLiteral("Durum"),
        QStringLiteral("Sevkiyat Türü"),
        QStringLiteral("Not"),
    };
    return column_caption_header(*this, captions, section, orientation, role);
}

// SecColumn is handed to TickColumnModel as the tick column, and the eight captions follow the
// Column order.
OrderLinesModel::OrderLinesModel(QObject* parent)
    : TickColumnModel(SecColumn,
        { QStringLiteral("Seç"), QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"),
            QStringLiteral("Tedarikçi"), QStringLiteral("Sipariş Miktarı"),
            QStringLiteral("Onaylanan Miktar"), QStringLiteral("Birim Net (TL-Kdv Dahil)"),
            QStringLiteral("Tutar (TL-Kdv Dahil)") },
        parent)
{ }

void OrderLinesModel::setLines(qint64 siparisArtis, QList<OrderLine> lines)
{
    beginResetModel();
    m_siparisArtis = siparisArtis;
    m_lines = std::move(lines);
    // The tick list is rebuilt inside the reset at the new length, so tickedAt and storeTick index
    // it in step with m_lines. tickedChanged is emitted only once the reset has finished.
    m_ticked = QList<bool>(m_lines.size(), false);
    endResetModel();
    emit tickedChanged();
}

QList<OrderLine> OrderLinesModel::linesToReorder() const
{
    if (tickedCount() == 0)
        return m_lines;
    QList<OrderLine> out;
    // m_ticked has the same length as m_lines, as setLines builds it, so both lists can be indexed
    // by the same i. The result keeps the grid order.
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_ticked.at(i))
            out << m_lines.at(i);
    return out;
}

int OrderLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

QVariant OrderLinesModel::cellData(const QModelIndex& index, int role) const
{
    const OrderLine& l = m_lines.at(index.row());
    const int c = index.column();
    if (role == Qt::TextAlignmentRole)
        return c >= MiktarColumn ? rightAligned() : QVariant();
    if (role == ExportValueRole)
        return export_value_or_text(rawValue(l, c), index);
    if (role != Qt::DisplayRole)
        return {};
    switch (c) {
    case KodColumn:
        return l.stokKodu;
    case UrunColumn:
        return l.urunAdi;
    case TedarikciColumn:
        return l.tedarikci;
    case MiktarColumn:
        return order_quantity_text(l.miktar);
    case OnaylananColumn:
        return order_quantity_text(l.onaylananMiktar);
    case BirimNetColumn:
        return order_money_text(l.birimNet);
    case TutarColumn:
        return order_money_text(l.toplamNet);
    default:
        return {};
    }
}
