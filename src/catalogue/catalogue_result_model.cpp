/*
 * Shows one catalogue search result in a Qt table model. Each column definition of the chosen grid
 * names a result field; setResult resolves these names to field indices once per result, and
 * cell() reads raw bytes by row and index. Null views stand for SQL null, and also for a missing
 * field, a missing result or a row out of range. The free functions turn raw cells into row
 * colours, balance states, icons and price hints, which views read through the custom roles.
 */
#include "catalogue_result_model.h"

#include <charconv>

namespace {

bool equals(QByteArrayView cell, const char* literal)
{
    return cell == QByteArrayView(literal);
}

const QByteArrayView kYok("Yok");
const QByteArrayView kVar("Var");
const QByteArrayView kYolda("Yolda");
const QByteArrayView kSiparisUzerine("Sipari\xc5\x9f \xc3\x9c"
                                     "zerine"); // "Sipariş Üzerine" in UTF-8

QVariant rawNumber(QByteArrayView cell)
{
    // A null view is an SQL null and yields a null variant, which is not the same as an empty
    // string.
    if (cell.data() == nullptr)
        return {};
    double v = 0;
    // A non-numeric cell comes back as its text. from_chars only needs a numeric prefix, so
    // "12abc" gives 12, while an empty non-null cell, a leading blank or a "+" gives text.
    const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), v);
    if (result.ec != std::errc())
        return QString::fromUtf8(cell);
    return v;
}

} // namespace

ResultRowKind result_row_kind(QByteArrayView kampanya, QByteArrayView yeniUrun)
{
    // the campaign colour first; a new item paints over it
    if (equals(yeniUrun, "E"))
        return ResultRowKind::New;
    if (equals(kampanya, "A"))
        return ResultRowKind::Campaign;
    return ResultRowKind::Normal;
}

BalanceState balance_state(QByteArrayView stokBakiye)
{
    if (stokBakiye.isEmpty())
        return BalanceState::BelowOne;
    double v = 0;
    const char* begin = stokBakiye.data();
    const char* end = begin + stokBakiye.size();
    // from_chars rejects leading blanks and "+", so both are skipped first: " +2.5" reads as 2.5
    // and gives AtLeastOne. Empty or unparsable text gives BelowOne, as does "0.99".
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, v);
    if (result.ec != std::errc())
        return BalanceState::BelowOne;
    return v >= 1 ? BalanceState::AtLeastOne : BalanceState::BelowOne;
}

CellIcon picture_icon(QByteArrayView resimVarmi)
{
    return equals(resimVarmi, "E") ? CellIcon::Picture : CellIcon::None;
}

CellIcon stock_state_icon(QByteArrayView durum)
{
    // Byte-exact and case-sensitive: "yok" or a trailing blank gives no icon.
    if (durum == kYok)
        return CellIcon::StockOut;
    if (durum == kVar || durum == kYolda || durum == kSiparisUzerine)
        return CellIcon::StockIn;
    return CellIcon::None;
}

QString price_hint_text(QByteArrayView gridTlFiyatiKdvli)
{
    return QStringLiteral("Tüm iskontolar düşülmüş KDV dahil maliyet : ")
        + general_number_text(gridTlFiyatiKdvli);
}

CatalogueResultModel::CatalogueResultModel(ResultGrid grid, QObject* parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
    , m_columns(&result_grid_columns(grid))
{
    m_patterns.reserve(static_cast<size_t>(m_columns->size()));
    for (const ResultColumnDef& c : *m_columns)
        m_patterns.emplace_back(c.pattern);
    // Every column reads as null (-1) until a result arrives.
    m_columnFields.assign(static_cast<size_t>(m_columns->size()), -1);
}

CatalogueResultModel::~CatalogueResultModel() = default;

void CatalogueResultModel::setResult(std::unique_ptr<ResultSet> result)
{
    beginResetModel();
    m_result = std::move(result);
    // Field indices are resolved inside the reset, so views never see the new result through old
    // indices; with nullptr every index becomes -1.
    for (qsizetype c = 0; c < m_columns->size(); ++c)
        m_columnFields[static_cast<size_t>(c)] = fieldIndex(m_columns->at(c).field);
    m_kampanya = fieldIndex(QStringLiteral("kampanya"));
    m_yeniUrun = fieldIndex(QStringLiteral("yeni_urun"));
    m_stokBakiye = fieldIndex(QStringLiteral("stok_bakiye"));
    m_netKdvli = fieldIndex(QStringLiteral("grid_tl_fiyati_kdvli"));
    endResetModel();
}

void CatalogueResultModel::clear()
{
    setResult(nullptr);
}

int CatalogueResultModel::fieldIndex(const QString& field) const
{
    return m_result ? m_result->columnIndex(field) : -1;
}

QByteArrayView CatalogueResultModel::cell(int row, int fieldIndex) const
{
    // Every failure gives a default view whose data() is null, and callers read that as SQL null.
    if (!m_result || fieldIndex < 0 || row < 0 || row >= m_result->rowCount())
        return {};
    return m_result->view(row, fieldIndex);
}

int CatalogueResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_result ? 0 : m_result->rowCount();
}

int CatalogueResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns->size());
}

QString CatalogueResultModel::displayText(int row, int column) const
{
    const ResultColumnDef& def = m_columns->at(column);
    const QByteArrayView value = cell(row, m_columnFields[static_cast<size_t>(column)]);
    switch (def.kind) {
    case CellKind::Text:
        // An empty non-null cell shows as an empty string, and a null cell as a null QString.
        return value.data() ? QString::fromUtf8(value) : QString();
    case CellKind::GeneralNumber:
        return general_number_text(value);
    case CellKind::PatternNumber:
        return m_patterns[static_cast<size_t>(column)].formatDecimal(value);
    // Icon columns have no text; their content comes through IconRole.
    case CellKind::PictureIcon:
    case CellKind::StockStateIcon:
        break;
    }
    return {};
}

QVariant CatalogueResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_result)
        return {};
    const int row = index.row();
    const int column = index.column();
    const ResultColumnDef& def = m_columns->at(column);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, column);
    case Qt::EditRole:
    case RawValueRole: {
        const QByteArrayView value = cell(row, m_columnFields[static_cast<size_t>(column)]);
        // Numeric columns give doubles here, so sorting and copying use numbers instead of
        // formatted text.
        if (def.kind == CellKind::GeneralNumber || def.kind == CellKind::PatternNumber)
            return rawNumber(value);
        return value.data() ? QVariant(QString::fromUtf8(value)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return static_cast<int>(def.alignment);
    case Qt::ToolTipRole:
        // Price-hint columns always take this branch, even for the stock-state kind.
        if (def.priceHint && !isEmpty())
            return priceHint(row);
        if (def.kind == CellKind::StockStateIcon) {
            // one icon stands for several states: the hint names the state
            const QByteArrayView value = cell(row, m_columnFields[static_cast<size_t>(column)]);
            // The raw state text is shown only for states that have an icon.
            if (stock_state_icon(value) != CellIcon::None)
                return QString::fromUtf8(value);
        }
        return {};
    case RowKindRole:
        return static_cast<int>(rowKind(row));
    case BalanceStateRole:
        // Only Balance-coloured columns report a state; the others return a null variant.
        if (def.colouring == CellColouring::Balance)
            return static_cast<int>(balanceState(row));
        return {};
    case IconRole: {
        const QByteArrayView value = cell(row, m_columnFields[static_cast<size_t>(column)]);
        if (def.kind == CellKind::PictureIcon)
            return static_cast<int>(picture_icon(value));
        if (def.kind == CellKind::StockStateIcon)
            return static_cast<int>(stock_state_icon(value));
        return {};
    }
    case ColouringRole:
        return static_cast<int>(def.colouring);
    default:
        return {};
    }
}

QVariant CatalogueResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns->size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ResultColumnDef& def = m_columns->at(section);
    switch (role) {
    case Qt::DisplayRole:
        return def.headerText();
    case CaptionRole:
        return def.caption;
    case CellKindRole:
        return static_cast<int>(def.kind);
    default:
        return {};
    }
}

Qt::ItemFlags CatalogueResultModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable: the result is read-only.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool CatalogueResultModel::hasField(const QString& field) const
{
    return fieldIndex(field) >= 0;
}

bool CatalogueResultModel::isNull(int row, const QString& field) const
{
    return cell(row, fieldIndex(field)).data() == nullptr;
}

QString CatalogueResultModel::text(int row, const QString& field) const
{
    const QByteArrayView value = cell(row, fieldIndex(field));
    return value.data() ? QString::fromUtf8(value) : QString();
}

double CatalogueResultModel::number(int row, const QString& field) const
{
    const int index = fieldIndex(field);
    // A null cell, a missing field or no result gives 0, and then the result set is never called;
    // this also avoids using a null m_result.
    if (cell(row, index).data() == nullptr)
        return 0;
    return m_result->number(row, index);
}

qint64 CatalogueResultModel::integer(int row, const QString& field) const
{
    const int index = fieldIndex(field);
    if (cell(row, index).data() == nullptr)
        return 0;
    return m_result->integer(row, index);
}

ResultRowKind CatalogueResultModel::rowKind(int row) const
{
    // If the result has no kampanya or yeni_urun field, the index is -1, the cell is null and the
    // row is Normal.
    return result_row_kind(cell(row, m_kampanya), cell(row, m_yeniUrun));
}

BalanceState CatalogueResultModel::balanceState(int row) const
{
    return balance_state(cell(row, m_stokBakiye));
}

QString CatalogueResultModel::priceHint(int row) const
{
    return price_hint_text(cell(row, m_netKdvli));
}
