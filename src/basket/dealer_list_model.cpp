/*
 * Wraps a query result as a two-level tree model whose top-level rows are customers, read from the
 * result by column name, each with one child row holding its card. Which row an index belongs to
 * is carried in its internalId, so parent() rebuilds a card's customer row without any stored map.
 * setResult resets the model around the swap, and every reader answers empty values while no
 * result is held.
 */
#include "dealer_list_model.h"

#include "data/result_set.h"

namespace {

// internalId of a card row: its customer's row + 1; of a customer row: 0.
constexpr quintptr kTopLevel = 0;

// Both arrays are indexed by the Column enum, so they need the same seven entries in the enum's
// order, matching ColumnCount.
const char* const kColumnFields[]
    = { "cari_kodu", "unvani", "dis_plasiyer_adi", "sepet", "il", "ilce", "tel1" };
const char* const kColumnCaptions[]
    = { "Kodu", "Ünvanı", "Dış Plasiyer", "Sepetinde Ürün Varmı", "İl", "İlçe", "Tel1" };

} // namespace

DealerListModel::DealerListModel(QObject* parent)
    : QAbstractItemModel(parent)
{ }

DealerListModel::~DealerListModel() = default;

void DealerListModel::setResult(std::unique_ptr<ResultSet> result)
{
    // Resetting around the swap makes attached views drop their indexes into the old result before
    // it is freed.
    beginResetModel();
    m_result = std::move(result);
    endResetModel();
}

void DealerListModel::clear()
{
    setResult(nullptr);
}

int DealerListModel::dealerCount() const
{
    return m_result ? m_result->rowCount() : 0;
}

int DealerListModel::column(const QString& name) const
{
    return m_result ? m_result->columnIndex(name) : -1;
}

QString DealerListModel::text(int row, const QString& name) const
{
    const int c = column(name);
    // An unknown column name or a row outside the result yields an empty string, so artis then
    // reads 0 and hasBasket false.
    if (c < 0 || row < 0 || row >= dealerCount())
        return {};
    return m_result->text(row, c);
}

qint64 DealerListModel::artis(int row) const
{
    return text(row, QStringLiteral("artis")).toLongLong();
}

QString DealerListModel::cariKodu(int row) const
{
    return text(row, QStringLiteral("cari_kodu"));
}

bool DealerListModel::hasBasket(int row) const
{
    return text(row, QStringLiteral("sepet")) == QLatin1String("E");
}

QStringList DealerListModel::card(int row) const
{
    return { QStringLiteral("Tel1"), text(row, QStringLiteral("tel1")), QStringLiteral("Tel2"),
        text(row, QStringLiteral("tel2")), QStringLiteral("Faks"), text(row, QStringLiteral("faks1")),
        QStringLiteral("Adres1"), text(row, QStringLiteral("adres1")), QStringLiteral("Adres2"),
        text(row, QStringLiteral("adres2")) };
}

bool DealerListModel::isCard(const QModelIndex& index)
{
    return index.isValid() && index.internalId() != kTopLevel;
}

QModelIndex DealerListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    // Customer rows exist only below dealerCount; under a customer, only row 0 exists, and that
    // row is the card.
    if (!parent.isValid())
        return row < dealerCount() ? createIndex(row, column, kTopLevel) : QModelIndex();
    if (isCard(parent) || row != 0)
        return {};
    // The card of customer row 4 is created with internalId 5; parent() subtracts 1 to recover row
    // 4, and 0 stays free to mark top-level rows.
    return createIndex(0, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex DealerListModel::parent(const QModelIndex& child) const
{
    if (!isCard(child))
        return {};
    // The parent is reported in column 0, the only column under which rowCount gives a child.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kTopLevel);
}

int DealerListModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return dealerCount();
    // Cards have no children, and only column 0 of a customer has one, so a tree view shows one
    // expander per customer.
    if (isCard(parent) || parent.column() != 0)
        return 0;
    return 1;
}

int DealerListModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant DealerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_result)
        return {};
    if (isCard(index)) {
        // A card's row() is always 0, so its customer's row comes from internalId instead.
        const int row = static_cast<int>(index.internalId() - 1);
        if (index.column() != 0)
            return {};
        if (role == CardRole)
            return card(row);
        if (role == Qt::DisplayRole) {
            const QStringList c = card(row);
            QStringList lines;
            // Caption and value pairs become lines such as "Tel1 : " followed by the tel1 value,
            // five lines for the five pairs.
            for (int i = 0; i + 1 < c.size(); i += 2)
                lines << c.at(i) + QStringLiteral(" : ") + c.at(i + 1);
            return lines.join(QLatin1Char('\n'));
        }
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        // index() only creates columns below ColumnCount, so the lookup stays within the seven
        // field names.
        return text(index.row(), QString::fromLatin1(kColumnFields[index.column()]));
    case HasBasketRole:
        return hasBasket(index.row());
    default:
        return {};
    }
}

QVariant DealerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(kColumnCaptions[section]);
    return QAbstractItemModel::headerData(section, orientation, role);
}

Qt::ItemFlags DealerListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Card rows are flagged as never having children so views need not ask rowCount for them.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable
        | (isCard(index) ? Qt::ItemNeverHasChildren : Qt::NoItemFlags);
}
