/*
 * Presents a list of ProformaLine values as a fourteen-column table: a static column table gives
 * names and captions, two helpers map a column to its text field or its number, and data() formats
 * these per role with a Turkish locale. Every change to the rows goes through Qt's begin/end
 * insert, remove or reset calls and ends with linesChanged. Text edits are upper-cased, cut and
 * stored with replaceLine, while number edits are only passed on to the validator set from
 * outside.
 */
#include "kalem_bilgileri_model.h"

#include "common/export_roles.h"

#include <QLocale>
#include <cmath>

namespace {

struct ColumnDef
{
    const char* name;
    const char* caption;
};

// Entries follow the order of the Column enum, since columnName() and headerData() index this
// array by column number.
const ColumnDef kColumns[] = {
    { "cxgrid_stok_kodu", "Stok Kodu" },
    { "cxgrid_urun_adi", "Ürün Adı" },
    { "cxgrid_miktar", "Miktar" },
    { "cxgrid_birimi", "Birimi" },
    { "cxgrid_kdv", "Kdv" },
    { "cxgrid_fiyati", "Fiyatı" },
    { "cxgrid_tl_fiyati", "Birim TL Fiyatı" },
    { "cxgrid_isk1", "İsk1" },
    { "cxgrid_isk2", "İsk2" },
    { "cxgrid_isk3", "İsk3" },
    { "cxgrid_isk4", "İsk4" },
    { "cxgrid_net_tutar", "Net Tutar" },
    { "cxgrid_kdv_tutar", "Kdv Tutar" },
    { "cxgrid_tl_tutari", "TL Tutarı" },
};

// Built once and shared, so every text form uses Turkish separators (comma for decimals, dot for
// thousands).
const QLocale& turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// The text columns: their field and length; upper case.
const QString* textField(const ProformaLine& line, int column, int& maxLength)
{
    switch (column) {
    case KalemBilgileriModel::StokKodu:
        maxLength = 50;
        return &line.stok_kodu;
    case KalemBilgileriModel::UrunAdi:
        maxLength = 255;
        return &line.stok_adi;
    case KalemBilgileriModel::Birimi:
        maxLength = 20;
        return &line.birimi;
    default:
        return nullptr;
    }
}

// Gives 0 for the text columns; NetTutar shows the line's d_net_doviz_fiyati4.
double numberOf(const ProformaLine& l, int column)
{
    switch (column) {
    case KalemBilgileriModel::Miktar:
        return l.miktar;
    case KalemBilgileriModel::Kdv:
        return l.kdv;
    case KalemBilgileriModel::Fiyati:
        return l.standart_liste_fiyati;
    case KalemBilgileriModel::TlFiyati:
        return l.birim_liste_fiyati_tl;
    case KalemBilgileriModel::Isk1:
        return l.isk1;
    case KalemBilgileriModel::Isk2:
        return l.isk2;
    case KalemBilgileriModel::Isk3:
        return l.isk3;
    case KalemBilgileriModel::Isk4:
        return l.isk4;
    case KalemBilgileriModel::NetTutar:
        return l.d_net_doviz_fiyati4;
    case KalemBilgileriModel::KdvTutar:
        return l.kdv_tutar;
    case KalemBilgileriModel::TlTutari:
        return l.tl_tutar;
    default:
        return 0;
    }
}

} // namespace

// Only these seven columns are number edits; TlFiyati and the three amount columns are never
// editable.
std::optional<ProformaNumberField> KalemBilgileriModel::numberField(int column)
{
    switch (column) {
    case Miktar:
        return ProformaNumberField::Miktar;
    case Kdv:
        return ProformaNumberField::Kdv;
    case Fiyati:
        return ProformaNumberField::Fiyat;
    case Isk1:
        return ProformaNumberField::Isk1;
    case Isk2:
        return ProformaNumberField::Isk2;
    case Isk3:
        return ProformaNumberField::Isk3;
    case Isk4:
        return ProformaNumberField::Isk4;
    default:
        return std::nullopt;
    }
}

QString KalemBilgileriModel::columnName(int column)
{
    // Columns outside 0..ColumnCount-1 give the empty text.
    return column >= 0 && column < ColumnCount ? QString::fromUtf8(kColumns[column].name) : QString();
}

QString KalemBilgileriModel::amountText(double value)
{
    // For example 1234.5 becomes "1.234,50".
    return turkish().toString(value, 'f', 2);
}

QString KalemBilgileriModel::kdvText(double value)
{
    // The group separator is removed so a rate reads as a bare number: 1000 gives "1000", not
    // "1.000", and 18.4 gives "18".
    return turkish().toString(value, 'f', 0).remove(turkish().groupSeparator());
}

QString KalemBilgileriModel::fourDecimalsText(double value)
{
    // For example 1234.5 becomes "1.234,5000".
    return turkish().toString(value, 'f', 4);
}

KalemBilgileriModel::KalemBilgileriModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

void KalemBilgileriModel::setEditable(bool editable)
{
    // No change means no repaint.
    if (m_editable == editable)
        return;
    m_editable = editable;
    // Editability changes every cell's flags, so the whole table is reported changed for views to
    // refresh their editors.
    if (!m_lines.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int KalemBilgileriModel::lineCount() const
{
    int n = 0;
    for (const ProformaLine& l : m_lines)
        if (!l.blank)
            ++n;
    return n;
}

void KalemBilgileriModel::clear()
{
    setLines({});
}

void KalemBilgileriModel::setLines(const QList<ProformaLine>& lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
    emit linesChanged();
}

int KalemBilgileriModel::appendLine(const ProformaLine& line)
{
    // a row opened for typing and left untouched is dropped, as leaving it would
    for (int row = rowCount() - 1; row >= 0; --row)
        if (m_lines.at(row).blank) {
            beginRemoveRows({}, row, row);
            m_lines.removeAt(row);
            endRemoveRows();
        }
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_lines.append(line);
    endInsertRows();
    emit linesChanged();
    return row;
}

int KalemBilgileriModel::appendBlank()
{
    // Reuses a trailing blank row, so repeated calls never stack blank rows.
    if (!m_lines.isEmpty() && m_lines.last().blank)
        return rowCount() - 1;
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_lines.append(blank_proforma_line());
    endInsertRows();
    emit linesChanged();
    return row;
}

void KalemBilgileriModel::replaceLine(int row, const ProformaLine& line)
{
    // Out-of-range rows are ignored without a signal.
    if (row < 0 || row >= rowCount())
        return;
    m_lines[row] = line;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit linesChanged();
}

void KalemBilgileriModel::removeLine(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    emit linesChanged();
}

int KalemBilgileriModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int KalemBilgileriModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant KalemBilgileriModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ProformaLine& l = m_lines.at(index.row());
    const int column = index.column();
    int maxLength = 0;
    // A non-null text field marks a text column; the length is not used here.
    const QString* text = textField(l, column, maxLength);
    switch (role) {
    case Qt::DisplayRole:
        // Text columns show their text even on a blank row, while a blank row's number cells stay
        // empty instead of showing 0,00.
        if (text)
            return *text;
        if (l.blank)
            return QString();
        return column == Kdv ? kdvText(l.kdv) : amountText(numberOf(l, column));
    case Qt::EditRole:
    case ExportValueRole:
        if (text)
            return *text;
        // On a blank row an editor starts at 0, while export gets a null value rather than a zero.
        if (l.blank)
            return role == Qt::EditRole ? QVariant(0.0) : QVariant();
        return numberOf(l, column);
    case Qt::TextAlignmentRole:
        // Text columns align left, number columns right.
        return text ? QVariant(static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter))
                    : QVariant(static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant KalemBilgileriModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(kColumns[section].caption);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags KalemBilgileriModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int column = index.column();
    // The optional from numberField converts to true for the seven number columns.
    const bool editableColumn
        = column == StokKodu || column == UrunAdi || column == Birimi || numberField(column);
    if (m_editable && editableColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool KalemBilgileriModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags check already requires editable mode and an editable column.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    const int column = index.column();
    if (const auto field = numberField(column)) {
        bool ok = false;
        const double entered = value.toDouble(&ok);
        // Without a validator a number edit cannot be repriced, so it is refused.
        if (!ok || !m_validator)
            return false;
        // the VAT rate is shown without decimals: a rate the column cannot show is refused
        // rather than priced at one value and shown as another
        if (column == Kdv && entered != std::trunc(entered))
            return false;
        // the validator writes the repriced line; a failing server call leaves it as it was
        m_validator(row, *field, entered);
        return true;
    }
    // Only text columns reach this point, so textField returns a pointer into this copy, and the
    // change is stored by replaceLine.
    ProformaLine l = m_lines.at(row);
    int maxLength = 0;
    auto* text = const_cast<QString*>(textField(l, column, maxLength));
    // Upper-cased with the Turkish locale and cut to the column's length, for example 50
    // characters for the stock code.
    const QString typed = turkish().toUpper(value.toString()).left(maxLength);
    // An unchanged text on a filled line sends no signals; on a blank row even the same text is
    // stored so the row stops being blank.
    if (*text == typed && !l.blank)
        return true;
    *text = typed;
    l.blank = false;
    replaceLine(row, l);
    return true;
}
