/*
 * Qt table model behind the basket grid: one row per BasketLine and one column per BasketField.
 * m_lines holds the lines, m_shown is how many rows the attached view has been told of, and
 * m_current is the cursor row reported by currentRowChanged. While a ControlsDisabled guard lives
 * (guards nest by count), append, remove and changed only record what happened. When the last
 * guard ends, reattach tells the view in one go. The only edit the model accepts is the Gönder
 * check box, which writes "E" or "H" and emits sendMarkToggled.
 */
#include "basket_table.h"

#include "catalogue/catalogue_columns.h"

#include <QLocale>
#include <limits>

namespace {

using F = BasketField;

// Captions containing "\r\n" are two-line headers: headerData turns the break into "\n", and
// basket_lines_text turns it into a space.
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

// Linear search. Fields without a grid column get null, and headerData then names them with
// basket_field_name.
const BasketGridColumn* gridColumnOf(F field)
{
    for (const BasketGridColumn& c : kGridColumns)
        if (c.field == field)
            return &c;
    return nullptr;
}

const NumberPattern& moneyPattern()
{
    // Built once, on first use, and shared by every call.
    static const NumberPattern pattern(kPatternPlain);
    return pattern;
}

const NumberPattern& quantityPattern()
{
    // The pattern "0" shows quantities as whole numbers.
    static const NumberPattern pattern(u"0");
    return pattern;
}

// An amount with the decimals it has (two at least, four at most): "10.105,76", "12,3456".
QString exactAmountText(double value)
{
    QString text = QLocale(QLocale::Turkish).toString(value, 'f', 4);
    // Trailing zeros are chopped while more than two decimals remain. Example: "10.105,7600"
    // becomes "10.105,760" and then "10.105,76", where the comma sits exactly three characters
    // from the end and the loop stops.
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char(',')) < text.size() - 3)
        text.chop(1);
    return text;
}

} // namespace

const QList<BasketGridColumn>& basket_grid_columns()
{
    return kGridColumns;
}

QString basket_lines_text(const BasketTable& table, const QList<int>& rows)
{
    QStringList lines;
    QStringList captions;
    for (const BasketGridColumn& c : kGridColumns)
        captions << QString::fromUtf8(c.caption).replace(QLatin1String("\r\n"), QLatin1String(" "));
    // The first line holds the captions, so the text carries a header even when no row qualifies.
    lines << captions.join(QLatin1Char('\t'));
    for (int row : rows) {
        // Rows outside the table are skipped silently instead of failing.
        if (row < 0 || row >= table.lineCount())
            continue;
        QStringList cells;
        for (const BasketGridColumn& c : kGridColumns) {
            // Gönder uses the raw mark ("E"/"H") because displayText returns empty text for it.
            QString cell = c.field == F::gonderilsinmi ? table.line(row).text(F::gonderilsinmi)
                                                       : table.displayText(row, c.field);
            // a cell stays one cell
            cell.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            cell.remove(QLatin1Char('\r'));
            cells << cell;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    // Lines are joined with "\n", and a final newline closes the last one.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

BasketTable::BasketTable(QObject* parent)
    : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("sepet"));
}

BasketTable::~BasketTable() = default;

void BasketTable::open()
{
    // A second open keeps the current lines. Only close clears them unconditionally.
    if (m_open)
        return;
    beginResetModel();
    m_open = true;
    m_lines.clear();
    m_shown = 0;
    m_current = -1;
    endResetModel();
    // The cursor is reported after the reset, so listeners see the empty model with no current
    // row.
    emit currentRowChanged(-1);
}

void BasketTable::close()
{
    beginResetModel();
    m_open = false;
    m_lines.clear();
    m_shown = 0;
    m_current = -1;
    endResetModel();
    emit currentRowChanged(-1);
}

void BasketTable::setCurrentRow(int row)
{
    // Out-of-range rows snap to the last line, or to -1 on an empty table. Example: with 5 lines,
    // row 9 becomes 4.
    if (row < -1 || row >= lineCount())
        row = lineCount() - 1;
    if (row == m_current)
        return;
    m_current = row;
    // While the controls are disabled the cursor moves silently; reattach reports it afterwards.
    if (!controlsDisabled())
        emit currentRowChanged(row);
}

int BasketTable::append(const BasketLine& line)
{
    const int row = lineCount();
    // While disabled, the view is not told of the row and m_shown stays put; reattach later
    // announces the row as an insert.
    if (!controlsDisabled())
        beginInsertRows({}, row, row);
    m_lines.append(line);
    if (!controlsDisabled()) {
        m_shown = lineCount();
        endInsertRows();
    }
    setCurrentRow(row);
    return row;
}

void BasketTable::post(int row, const BasketLine& line)
{
    // An out-of-range row is ignored. Otherwise the whole line is replaced, not merged.
    if (row < 0 || row >= lineCount())
        return;
    m_lines[row] = line;
    changed(row);
}

void BasketTable::remove(int row, bool runHandler)
{
    if (row < 0 || row >= lineCount())
        return;
    // runHandler lets the caller skip m_beforeDelete. The handler sees the line before it is
    // removed.
    if (runHandler && m_beforeDelete)
        m_beforeDelete(m_lines.at(row));
    if (!controlsDisabled())
        beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    if (!controlsDisabled()) {
        m_shown = lineCount();
        endRemoveRows();
    } else {
        // Removing a line shifts row positions the view already knows, so reattach must reset the
        // model instead of patching it.
        m_reshaped = true;
    }
    // the cursor stays on its line, or, when that was the deleted one, on the line that took
    // its place (the new last one at the end)
    const int current = qMin(row < m_current ? m_current - 1 : m_current, lineCount() - 1);
    // -2 is never a valid cursor, so setCurrentRow always sees a change. It then reports the row
    // even when the number stays the same but the line under it is different.
    m_current = -2;
    setCurrentRow(current);
}

void BasketTable::changed(int row)
{
    if (!controlsDisabled()) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    } else if (row < m_shown) {
        m_changedFrom = qMin(m_changedFrom, row);
        m_changedTo = qMax(m_changedTo, row);
    }
}

BasketTable::ControlsDisabled::ControlsDisabled(BasketTable& table)
    : m_table(table)
{
    // Only the outermost guard resets the record, so nested guards add to one batch.
    if (m_table.m_disabled++ == 0) {
        m_table.m_reshaped = false;
        m_table.m_changedFrom = std::numeric_limits<int>::max();
        m_table.m_changedTo = -1;
    }
}

BasketTable::ControlsDisabled::~ControlsDisabled()
{
    // The last guard to end brings the view up to date.
    if (--m_table.m_disabled == 0)
        m_table.reattach();
}

void BasketTable::reattach()
{
    // What the grid shows is brought up to date in one step, and only as far as it changed:
    // lines appended at the end are announced as new rows and changed lines as changed, so
    // that a grid of many lines is not laid out again for a few more; anything else (a line
    // removed) resets the grid.
    if (m_reshaped || m_shown > lineCount()) {
        beginResetModel();
        m_shown = lineCount();
        endResetModel();
    } else {
        // The changed range is clipped to the rows already shown. Example: changes on 2..9 with
        // m_shown 6 emit dataChanged for 2..5, then rows 6 onward are inserted.
        const int changedTo = qMin(m_changedTo, m_shown - 1);
        if (m_changedFrom <= changedTo)
            emit dataChanged(index(m_changedFrom, 0), index(changedTo, columnCount() - 1));
        if (lineCount() > m_shown) {
            beginInsertRows({}, m_shown, lineCount() - 1);
            m_shown = lineCount();
            endInsertRows();
        }
    }
    m_reshaped = false;
    // Always emitted, since setCurrentRow stayed quiet while the controls were disabled.
    emit currentRowChanged(m_current);
}

int BasketTable::rowCount(const QModelIndex& parent) const
{
    // while the grid is detached it keeps the rows it was told of
    return parent.isValid() ? 0 : (controlsDisabled() ? qMin(m_shown, lineCount()) : lineCount());
}

int BasketTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kBasketFieldCount;
}

QString BasketTable::displayText(int row, BasketField field) const
{
    const BasketLine& l = m_lines.at(row);
    // Gönder shows no text; its state comes through CheckStateRole as a check box.
    if (field == F::gonderilsinmi)
        return QString();
    // Empty fields show as empty text, not 0. miktar uses the whole-number pattern whatever its
    // kind.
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
        // Edit and raw roles give text for text fields and Gönder, the number otherwise, and a
        // null variant for an empty numeric field.
        if (field == F::gonderilsinmi || kind == BasketFieldKind::Text)
            return l.text(field);
        return l.isEmpty(field) ? QVariant() : QVariant(l.number(field));
    case Qt::CheckStateRole:
        if (field == F::gonderilsinmi)
            return l.text(field) == QLatin1String("E") ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        // Numbers and the two display-price text fields sit right, Gönder sits centred and other
        // text sits left.
        if (field == F::kampanya_fiyati_goruntu || field == F::liste_fiyati_goruntu
            || (kind != BasketFieldKind::Text && field != F::gonderilsinmi))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (field == F::gonderilsinmi)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ToolTipRole:
        // a price's display text may be rounded to whole units to fit its field: the exact
        // amount in its currency
        if (field == F::liste_fiyati_goruntu && !l.isEmpty(F::liste_fiyati))
            return QStringLiteral("Liste fiyatı: %1 %2")
                .arg(exactAmountText(l.number(F::liste_fiyati)), l.text(F::liste_fiyati_para_maskesi));
        // The campaign tooltip appears only when there is a positive campaign price. The currency
        // mask is shown only when the campaign currency id equals the list price's, and trimmed()
        // drops the trailing space otherwise.
        if (field == F::kampanya_fiyati_goruntu && l.number(F::grid_kmp_fiyati) > 0)
            return QStringLiteral("Kampanya fiyatı: %1 %2")
                .arg(exactAmountText(l.number(F::grid_kmp_fiyati)),
                    l.integer(F::kampanya_grid_doviz_id) == l.integer(F::liste_fiyati_para_id)
                        ? l.text(F::liste_fiyati_para_maskesi)
                        : QString())
                .trimmed();
        return {};
    case BelowOneRole:
        // True when the quantity is below 1.
        return l.number(F::miktar) < 1;
    default:
        return {};
    }
}

bool BasketTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check state of the Gönder column is writable; every other write returns false.
    if (!index.isValid() || index.row() >= lineCount() || role != Qt::CheckStateRole
        || index.column() != columnOf(F::gonderilsinmi))
        return false;
    // Any value other than Qt::Checked counts as unchecked and stores "H".
    const bool checked = value.toInt() == Qt::Checked;
    m_lines[index.row()].setText(F::gonderilsinmi, checked ? QStringLiteral("E") : QStringLiteral("H"));
    changed(index.row());
    // Emitted after the line holds its new mark, so listeners read the updated value.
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
    // Gönder alone is checkable. Every cell is enabled and selectable but not editable.
    if (index.column() == columnOf(F::gonderilsinmi))
        f |= Qt::ItemIsUserCheckable;
    return f;
}
