/*
 * Filters the parts-list preview by the tone each source row reports in its Durum cell, and leaves
 * the order to the source's SortRole. setShow() refilters only on a real change. The decision
 * helpers walk or count the rows whose tone is Choice.
 */
#include "parts_list_view.h"

#include "basket/parts_list_import.h"

namespace {

PartsListImport::Tone toneOf(const QAbstractItemModel* model, int sourceRow)
{
    // The tone arrives as an int under ToneRole; a cell with no value converts to 0, which reads
    // as Tone::Good.
    return static_cast<PartsListImport::Tone>(
        model->index(sourceRow, PartsListImport::DurumColumn).data(PartsListImport::ToneRole).toInt());
}

} // namespace

PartsListView::PartsListView(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(PartsListImport::SortRole);
    setDynamicSortFilter(true);
}

QStringList PartsListView::showCaptions()
{
    return { QStringLiteral("Tüm satırlar"), QStringLiteral("Karar bekleyenler"),
        QStringLiteral("Eklenemeyenler"), QStringLiteral("Bulunanlar") };
}

void PartsListView::setShow(Show show)
{
    if (show == m_show)
        return;
    m_show = show;
    invalidateFilter();
}

bool PartsListView::needsDecision(int sourceRow) const
{
    return toneOf(sourceModel(), sourceRow) == PartsListImport::Tone::Choice;
}

bool PartsListView::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    switch (m_show) {
    case Show::All:
        return true;
    case Show::NeedsDecision:
        return needsDecision(sourceRow);
    case Show::NotAddable:
        return toneOf(sourceModel(), sourceRow) == PartsListImport::Tone::Bad;
    case Show::Good:
        return toneOf(sourceModel(), sourceRow) == PartsListImport::Tone::Good;
    }
    return true;
}

int PartsListView::nextNeedingDecision(int fromRow) const
{
    const int count = rowCount();
    for (int step = 1; step <= count; ++step) {
        // Starts just past fromRow (at 0 for -1) and wraps, so each shown row is tried once and
        // fromRow comes last; with 5 rows and fromRow 3 the order is 4, 0, 1, 2, 3.
        const int row = ((fromRow < 0 ? -1 : fromRow) + step) % count;
        if (needsDecision(mapToSource(index(row, 0)).row()))
            return row;
    }
    return -1;
}

int PartsListView::needingDecision() const
{
    if (!sourceModel())
        return 0;
    int n = 0;
    // Walks the source rows, so rows the filter hides count too.
    for (int row = 0; row < sourceModel()->rowCount(); ++row)
        n += needsDecision(row) ? 1 : 0;
    return n;
}
