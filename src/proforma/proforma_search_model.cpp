/*
 * Table model over a ResultSet with the seven proforma search columns. setResult looks up each
 * column's field index once; data() reads through those indexes and formats the card number and
 * the date; number() returns a row's card number for opening it. A column whose field the result
 * lacks shows empty.
 */
#include "proforma_search_model.h"

#include "common/export_roles.h"
#include "data/result_set.h"

#include <QDate>

namespace {

struct Column
{
    const char* field;
    const char* caption;
};

const Column kColumns[] = {
    { "artis", "Kart No" },
    { "cari_kodu", "Kodu" },
    { "musteri_unvani", "Ünvanı" },
    { "plaka_no", "Plaka" },
    { "tarih", "Fatura Tarihi" },
    { "vergi_dairesi", "Vergi Dairesi" },
    { "vergi_no", "Vergi No" },
};
// Positions in kColumns; both must change if its order changes.
constexpr int kArtis = 0;
constexpr int kTarih = 4;

} // namespace

ProformaSearchModel::ProformaSearchModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

ProformaSearchModel::~ProformaSearchModel() = default;

void ProformaSearchModel::setResult(std::unique_ptr<ResultSet> result)
{
    beginResetModel();
    m_result = std::move(result);
    // The indexes are rebuilt inside the reset, so views never read the new result through old
    // indexes; a null result gives zero rows.
    m_fields.clear();
    if (m_result)
        for (const Column& c : kColumns)
            m_fields << m_result->columnIndex(QString::fromLatin1(c.field));
    endResetModel();
}

bool ProformaSearchModel::isEmpty() const
{
    return !m_result || m_result->rowCount() == 0;
}

qint64 ProformaSearchModel::number(int row) const
{
    // Returns -1 when there is no result, the row is out of range, or the result has no `artis`
    // field.
    if (!m_result || row < 0 || row >= m_result->rowCount() || m_fields.value(kArtis) < 0)
        return -1;
    return m_result->integer(row, m_fields.at(kArtis));
}

int ProformaSearchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_result ? 0 : m_result->rowCount();
}

int ProformaSearchModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(std::size(kColumns));
}

QVariant ProformaSearchModel::data(const QModelIndex& index, int role) const
{
    if (!m_result || !index.isValid())
        return {};
    const int field = m_fields.value(index.column(), -1);
    if (field < 0)
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    // The export role gets the same formatted values, so an export matches what the grid shows.
    case ExportValueRole:
        if (index.column() == kArtis)
            return m_result->integer(row, field);
        if (index.column() == kTarih) {
            const QDate d = QDate::fromString(m_result->text(row, field).left(10), Qt::ISODate);
            return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        }
        return m_result->text(row, field);
    case Qt::TextAlignmentRole:
        // Only "Kart No" is right-aligned.
        return index.column() == kArtis ? QVariant(static_cast<int>(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant ProformaSearchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < static_cast<int>(std::size(kColumns)))
        return QString::fromUtf8(kColumns[section].caption);
    // Other sections, roles and the vertical header fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}
