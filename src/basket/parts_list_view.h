#pragma once

#include <QSortFilterProxyModel>

// The preview table's order and filter over the rows of a parts list (PartsListImport): sorted
// by any column (PartsListImport::SortRole: "Durum" brings the rows that need a decision
// first), and shown all or by how their status reads. nextNeedingDecision() finds the next row
// the dealer has to decide on (pick an item, or a quantity below the minimum), in the order
// shown.
class PartsListView final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum class Show
    {
        All,
        NeedsDecision, // several items to pick from, or below the minimum quantity
        NotAddable, // not found, no number, not priced
        Good, // found (or already added)
    };

    explicit PartsListView(QObject* parent = nullptr);

    void setShow(Show show);
    Show show() const { return m_show; }
    // The captions of the filter choices, in the order of Show.
    static QStringList showCaptions();

    // The row of this view after `fromRow` (-1: from the top) that needs a decision, going
    // round to the top; -1 when none does.
    int nextNeedingDecision(int fromRow) const;
    // How many rows of the list need a decision (shown or not).
    int needingDecision() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool needsDecision(int sourceRow) const;

    Show m_show = Show::All;
};
