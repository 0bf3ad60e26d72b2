/*
 * Builds the common bottom bar of dialogs that add a list of lines to the basket, and the helpers
 * that drive it. add_basket_add_bar creates the widgets and hands their pointers back in a
 * BasketAddBar; show_basket_adding switches them while an add runs; basket_add_progress returns
 * the callback that moves the progress bar and reports whether "Durdur" was pressed.
 * set_up_basket_preview prepares the preview table, and basket_add_message turns an add summary
 * into the closing text.
 */
#include "basket/basket_add_bar.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

BasketAddBar add_basket_add_bar(QDialog* dialog, QVBoxLayout* layout, const QString& addCaption,
    const QString& closeCaption, const QStringList& extraCaptions)
{
    BasketAddBar bar;
    auto* bottom = new QHBoxLayout;
    bar.summary = new QLabel(dialog);
    bar.summary->setObjectName(QStringLiteral("ozet"));
    // The summary gets stretch 1, so it takes the spare width and pushes the buttons to the right.
    bottom->addWidget(bar.summary, 1);
    bar.progress = new QProgressBar(dialog);
    // Progress and "Durdur" start hidden; show_basket_adding reveals them while an add runs.
    bar.progress->setVisible(false);
    bottom->addWidget(bar.progress);
    bar.stop = new QPushButton(QStringLiteral("Durdur"), dialog);
    bar.stop->setVisible(false);
    for (const QString& caption : extraCaptions)
        bar.extras << new QPushButton(caption, dialog);
    bar.add = new QPushButton(addCaption, dialog);
    bar.add->setObjectName(QStringLiteral("tamam"));
    bar.add->setShortcut(QKeySequence(Qt::Key_F2));
    bar.close = new QPushButton(closeCaption, dialog);
    // stop leads the list, giving the order stop, extras, add, close; autoDefault is turned off so
    // that Enter presses none of them.
    QList<QPushButton*> buttons { bar.stop };
    buttons << bar.extras << bar.add << bar.close;
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    return bar;
}

void show_basket_adding(const BasketAddBar& bar, bool adding)
{
    bar.add->setEnabled(!adding);
    bar.progress->setVisible(adding);
    bar.stop->setVisible(adding);
}

std::function<bool(int done, int total)> basket_add_progress(
    const BasketAddBar& bar, const bool& stopRequested)
{
    QProgressBar* progress = bar.progress;
    // The progress bar and a reference to the caller's flag are captured, so that flag must
    // outlive the returned function.
    return [progress, &stopRequested](int done, int total) {
        progress->setRange(0, total);
        progress->setValue(done);
        // lets "Durdur" through between two lines
        QCoreApplication::processEvents();
        return !stopRequested;
    };
}

void set_up_basket_preview(QTableView* table, QAbstractItemView::EditTriggers editTriggers, int productColumn)
{
    table->setEditTriggers(editTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(productColumn, QHeaderView::Stretch);
}

QString basket_add_message(const PartsListImport::AddSummary& summary, const QString& notAdded)
{
    QStringList parts;
    // For example, 5 added, 2 raised, none not added and a stop give "Durduruldu: 5 satır sepete
    // eklendi, 2 satırın sepetteki miktarı artırıldı.".
    parts << QStringLiteral("%1 satır sepete eklendi").arg(summary.added);
    if (summary.raised > 0)
        parts << QStringLiteral("%1 satırın sepetteki miktarı artırıldı").arg(summary.raised);
    if (summary.notAdded > 0)
        parts << notAdded.arg(summary.notAdded);
    QString text = parts.join(QStringLiteral(", ")) + QStringLiteral(".");
    if (summary.cancelled)
        text.prepend(QStringLiteral("Durduruldu: "));
    return text;
}
