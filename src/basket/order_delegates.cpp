/*
 * Three item delegates colour a cell's text by a state the model reports through a custom role:
 * parts-list import tones, reorder price changes and order states. Each lets the base delegate
 * fill the style option first, then paintText overrides the text and highlighted-text colours and
 * makes the font bold. Any other value keeps the style the base delegate set.
 */
#include "basket/order_delegates.h"

#include "basket/order_history.h"
#include "basket/order_history_model.h"
#include "basket/parts_list_import.h"
#include "basket/reorder_preview.h"

namespace {

const QColor kRed(0xb7, 0x1c, 0x1c);
const QColor kGreen(0x1b, 0x6e, 0x20);
const QColor kOrange(0xb2, 0x5e, 0x00);

void paintText(QStyleOptionViewItem* option, const QColor& colour)
{
    option->palette.setColor(QPalette::Text, colour);
    // HighlightedText is set too, so the colour stays on selected rows.
    option->palette.setColor(QPalette::HighlightedText, colour);
    option->font.setBold(true);
}

} // namespace

void ToneDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The role's value is converted to an int and cast straight to the enum; a cell with no such
    // value converts to 0 and is cast like any other.
    switch (static_cast<PartsListImport::Tone>(index.data(PartsListImport::ToneRole).toInt())) {
    case PartsListImport::Tone::Good:
        paintText(option, kGreen);
        break;
    case PartsListImport::Tone::Choice:
        paintText(option, kOrange);
        break;
    case PartsListImport::Tone::Bad:
        paintText(option, kRed);
        break;
    }
}

void PriceChangeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    switch (static_cast<PriceChange>(index.data(ReorderPreview::PriceChangeRole).toInt())) {
    case PriceChange::Up:
        // Rises are drawn red and drops green; unchanged or unknown prices keep the default text.
        paintText(option, kRed);
        break;
    case PriceChange::Down:
        paintText(option, kGreen);
        break;
    case PriceChange::Same:
    case PriceChange::Unknown:
        break;
    }
}

void OrderStateDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    switch (static_cast<OrderState>(index.data(OrderListModel::StateRole).toInt())) {
    case OrderState::Waiting:
        paintText(option, kOrange);
        break;
    case OrderState::Approved:
        paintText(option, kGreen);
        break;
    case OrderState::Refused:
        paintText(option, kRed);
        break;
    case OrderState::Other:
        break;
    }
}
