#pragma once

#include "basket/parts_list_import.h"

#include <QAbstractItemView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;

// The bottom bar of the dialogs that put a list of lines into the basket ("Listeden Ekle", an
// order added again): the summary text ("ozet"), the progress and "Durdur" (shown while lines
// are being added), the dialog's own buttons, the add button ("tamam", F2) and the close button.
struct BasketAddBar
{
    QLabel* summary = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* stop = nullptr;
    QList<QPushButton*> extras;
    QPushButton* add = nullptr;
    QPushButton* close = nullptr;
};

// Makes the bar as the last row of the dialog's layout, its buttons in the order stop, extras
// (one for each caption), add, close; no button is the default one.
BasketAddBar add_basket_add_bar(QDialog* dialog, QVBoxLayout* layout, const QString& addCaption,
    const QString& closeCaption, const QStringList& extraCaptions = {});

// Shows or hides the progress and "Durdur", and disables the add button while adding.
void show_basket_adding(const BasketAddBar& bar, bool adding);

// The progress step of an add (PartsListImport::addToBasket): the bar follows it and events are
// let through between two lines, so that "Durdur" is heard; false once it was.
std::function<bool(int done, int total)> basket_add_progress(
    const BasketAddBar& bar, const bool& stopRequested);

// The table of such a dialog's preview: whole rows selected, no row numbers, no wrapped texts,
// the product column taking the width the others leave.
void set_up_basket_preview(
    QTableView* table, QAbstractItemView::EditTriggers editTriggers, int productColumn);

// The message after an add: "N satır sepete eklendi" with the raised and not added lines
// (`notAdded`: the text for those, with %1 for their count), "Durduruldu: " before it when the
// user stopped it.
QString basket_add_message(const PartsListImport::AddSummary& summary, const QString& notAdded);
