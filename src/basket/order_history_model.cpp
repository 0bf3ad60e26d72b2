#include "basket/order_history_model.h"

#include "basket/column_captions.h"
#include "common/export_roles.h"

namespace {

QVariant rightAligned()
{
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

OrderListModel::OrderListModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void OrderListModel::setRows(QList<OrderSummary> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void OrderListModel::appendRows(const QList<OrderSummary>& rows)
{
    if (rows.isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows << rows;
    endInsertRows();
}

const OrderSummary* OrderListModel::order(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int OrderListModel::rowCount(const QModelIndex& parent) const
{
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
    if (role == StateRole)
        return static_cast<int>(o.state);
    if (role == Qt::TextAlignmentRole)
        return c == NoColumn || c == SatirColumn || (c >= TutarColumn && c <= YekunColumn) ? rightAligned()
                                                                                           : QVariant();
    if (role == ExportValueRole) {
        switch (c) {
        case NoColumn:
            return o.artis;
        case SatirColumn:
            return o.lineCount;
        case TutarColumn:
            return o.tutar;
        case IskontoColumn:
            return o.iskonto;
        case KdvColumn:
            return o.kdv;
        case YekunColumn:
            return o.yekun;
        default:
            return data(index, Qt::DisplayRole).toString();
        }
    }
    if (role == Qt::ToolTipRole && c == NotColumn && !o.aciklama.trimmed().isEmpty())
        return o.aciklama;
    if (role != Qt::DisplayRole)
        return {};
    switch (c) {
    case TarihColumn:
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
        if (o.special)
            return QStringLiteral("Özel sipariş");
        return o.aciklama.simplified();
    default:
        return {};
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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

OrderLinesModel::OrderLinesModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void OrderLinesModel::setLines(qint64 siparisArtis, QList<OrderLine> lines)
{
    beginResetModel();
    m_siparisArtis = siparisArtis;
    m_lines = std::move(lines);
    m_ticked = QList<bool>(m_lines.size(), false);
    endResetModel();
    emit tickedChanged();
}

void OrderLinesModel::setAllTicked(bool ticked)
{
    for (bool& t : m_ticked)
        t = ticked;
    if (!m_lines.isEmpty())
        emit dataChanged(index(0, SecColumn), index(rowCount() - 1, SecColumn), { Qt::CheckStateRole });
    emit tickedChanged();
}

int OrderLinesModel::tickedCount() const
{
    return static_cast<int>(m_ticked.count(true));
}

QList<OrderLine> OrderLinesModel::linesToReorder() const
{
    if (tickedCount() == 0)
        return m_lines;
    QList<OrderLine> out;
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_ticked.at(i))
            out << m_lines.at(i);
    return out;
}

int OrderLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int OrderLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const OrderLine& l = m_lines.at(index.row());
    const int c = index.column();
    if (role == Qt::CheckStateRole && c == SecColumn)
        return m_ticked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole)
        return c >= MiktarColumn ? rightAligned() : QVariant();
    if (role == ExportValueRole) {
        switch (c) {
        case MiktarColumn:
            return l.miktar;
        case OnaylananColumn:
            return l.onaylananMiktar;
        case BirimNetColumn:
            return l.birimNet;
        case TutarColumn:
            return l.toplamNet;
        default:
            return data(index, Qt::DisplayRole).toString();
        }
    }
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

bool OrderLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_lines.size() || index.column() != SecColumn
        || role != Qt::CheckStateRole)
        return false;
    m_ticked[index.row()] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, { Qt::CheckStateRole });
    emit tickedChanged();
    return true;
}

Qt::ItemFlags OrderLinesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == SecColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant OrderLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions = {
        QStringLiteral("Seç"),
        QStringLiteral("Stok Kodu"),
        QStringLiteral("Ürün Adı"),
        QStringLiteral("Tedarikçi"),
        QStringLiteral("Sipariş Miktarı"),
        QStringLiteral("Onaylanan Miktar"),
        QStringLiteral("Birim Net (TL-Kdv Dahil)"),
        QStringLiteral("Tutar (TL-Kdv Dahil)"),
    };
    return column_caption_header(*this, captions, section, orientation, role);
}
