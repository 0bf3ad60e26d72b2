#include "basket_table.h"

#include "catalogue/catalogue_columns.h"


namespace {

using F = BasketField;

const QList<BasketGridColumn> kGridColumns = {
    { "sepet_stok_adi", "Stok Kodu", F::stok_kodu },
    { "sepet_urun_adi", "Ürün Adı", F::urun_adi },
    { "sepet_tedarikci", "Tedarikçi", F::tedarikci },
    { "sepet_birim", "Birim", F::birim },
    { "cxGrid1DBTableView1Column3", "Kampanya Fiyatı", F::kampanya_fiyati_goruntu },
    { "cxGrid1DBTableView1Column4", "Liste Fiyatı", F::liste_fiyati_goruntu },
    { "sepet_liste_fiyati_tl", "Liste Fiyatı TL", F::liste_fiyati_tl },
    { "sepet_miktar", "Miktar", F::miktar },
    { "sepet_birim_net_fiyat_tl_kdv_dahil", "Birim Net Fiyat\r\n(TL-Kdv Dahil)", F::birim_net_fiyat },
    { "sepet_tutar", "Brüt\r\nTutar (TL)", F::tutar },
    { "sepet_iskonto_hesap7", "Toplam Net Tutar\r\n(TL-Kdv Dahil)", F::toplam_net_tutar_tl_kdv_dahil },
    { "cxGrid1DBTableView1Column1", "Gönder", F::gonderilsinmi },
};

const BasketGridColumn* gridColumnOf(F field)
{
    for (const BasketGridColumn& c : kGridColumns)
        if (c.field == field)
            return &c;
    return nullptr;
}

const NumberPattern& moneyPattern()
{
    static const NumberPattern pattern(kPatternPlain);
    return pattern;
}

const NumberPattern& quantityPattern()
{
    static const NumberPattern pattern(u"0");
    return pattern;
}

} // namespace

const QList<BasketGridColumn>& basket_grid_columns()
{
    return kGridColumns;
}

BasketTable::BasketTable(QObject* parent)
    : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("sepet"));
}

BasketTable::~BasketTable() = default;

void BasketTable::open()
{
    if (m_open)
        return;
    beginResetModel();
    m_open = true;
    m_lines.clear();
    m_current = -1;
    endResetModel();
    emit currentRowChanged(-1);
}

void BasketTable::close()
{
    beginResetModel();
    m_open = false;
    m_lines.clear();
    m_current = -1;
    endResetModel();
    emit currentRowChanged(-1);
}

void BasketTable::setCurrentRow(int row)
{
    if (row < -1 || row >= lineCount())
        row = lineCount() - 1;
    if (row == m_current)
        return;
    m_current = row;
    if (!controlsDisabled())
        emit currentRowChanged(row);
}

int BasketTable::append(const BasketLine& line)
{
    const int row = lineCount();
    if (!controlsDisabled())
        beginInsertRows({}, row, row);
    m_lines.append(line);
    if (!controlsDisabled())
        endInsertRows();
    setCurrentRow(row);
    return row;
}

void BasketTable::post(int row, const BasketLine& line)
{
    if (row < 0 || row >= lineCount())
        return;
    m_lines[row] = line;
    changed(row);
}

void BasketTable::remove(int row, bool runHandler)
{
    if (row < 0 || row >= lineCount())
        return;
    if (runHandler && m_beforeDelete)
        m_beforeDelete(m_lines.at(row));
    if (!controlsDisabled())
        beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    if (!controlsDisabled())
        endRemoveRows();
    // the cursor stays on the line that took the deleted one's place, or the new last one
    const int current = qMin(m_current, lineCount() - 1);
    m_current = -2;
    setCurrentRow(current);
}

void BasketTable::changed(int row)
{
    if (!controlsDisabled())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

BasketTable::ControlsDisabled::ControlsDisabled(BasketTable& table)
    : m_table(table)
{
    if (m_table.m_disabled++ == 0)
        m_table.beginResetModel();
}

BasketTable::ControlsDisabled::~ControlsDisabled()
{
    if (--m_table.m_disabled == 0) {
        m_table.endResetModel();
        emit m_table.currentRowChanged(m_table.m_current);
    }
}

int BasketTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lineCount();
}

int BasketTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kBasketFieldCount;
}

QString BasketTable::displayText(int row, BasketField field) const
{
    const BasketLine& l = m_lines.at(row);
    if (field == F::gonderilsinmi)
        return QString();
    if (field == F::miktar)
        return l.isEmpty(field) ? QString() : quantityPattern().format(l.number(field));
    switch (basket_field_def(field).kind) {
    case BasketFieldKind::Amount:
        return l.isEmpty(field) ? QString() : moneyPattern().format(l.number(field));
    case BasketFieldKind::Float:
        return l.isEmpty(field) ? QString() : general_number_text(l.number(field));
    case BasketFieldKind::Integer:
        return l.isEmpty(field) ? QString() : QString::number(l.integer(field));
    case BasketFieldKind::Text:
        break;
    }
    return l.text(field);
}

QVariant BasketTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lineCount() || index.column() >= kBasketFieldCount)
        return {};
    const auto field = static_cast<BasketField>(index.column());
    const BasketLine& l = m_lines.at(index.row());
    const BasketFieldKind kind = basket_field_def(field).kind;
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), field);
    case Qt::EditRole:
    case RawValueRole:
        if (field == F::gonderilsinmi || kind == BasketFieldKind::Text)
            return l.text(field);
        return l.isEmpty(field) ? QVariant() : QVariant(l.number(field));
    case Qt::CheckStateRole:
        if (field == F::gonderilsinmi)
            return l.text(field) == QLatin1String("E") ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (field == F::kampanya_fiyati_goruntu || field == F::liste_fiyati_goruntu
            || (kind != BasketFieldKind::Text && field != F::gonderilsinmi))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (field == F::gonderilsinmi)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case BelowOneRole:
        return l.number(F::miktar) < 1;
    default:
        return {};
    }
}

bool BasketTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= lineCount() || role != Qt::CheckStateRole
        || index.column() != columnOf(F::gonderilsinmi))
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    m_lines[index.row()].setText(F::gonderilsinmi, checked ? QStringLiteral("E") : QStringLiteral("H"));
    changed(index.row());
    emit sendMarkToggled(index.row());
    return true;
}

QVariant BasketTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return QString::number(section + 1);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    if (section < 0 || section >= kBasketFieldCount)
        return {};
    const auto field = static_cast<BasketField>(section);
    if (role == Qt::DisplayRole) {
        if (const BasketGridColumn* c = gridColumnOf(field))
            return QString::fromUtf8(c->caption).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return basket_field_name(field);
    }
    return {};
}

Qt::ItemFlags BasketTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == columnOf(F::gonderilsinmi))
        f |= Qt::ItemIsUserCheckable;
    return f;
}
