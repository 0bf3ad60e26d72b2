/*
 * All four grid exports go through exportGrid. It asks for a file name with a format's filter,
 * replaces the extension with that format's lower-case one, fetches every row of the model and
 * hands the visible columns and a delegate-aware text function to the format's writer.
 * GridExportFormat bundles the dialog filter, default extension, written extension and writer, so
 * the public exports differ only in the format they pass. Any failure while writing is caught and
 * shown as the coded message K005 on the given connection.
 */
#include "grid_export.h"

#include "dialog_helpers.h"
#include "grid_model_export.h"
#include "save_file_dialog.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>

namespace {

using ModelWriter
    = void (*)(const QAbstractItemModel&, const QList<int>&, const QString&, const ExportCellText&);

// filter and defaultExtension go to the save dialog; fileExtension replaces whatever extension the
// chosen name ends with.
struct GridExportFormat
{
    QString filter;
    QString defaultExtension;
    QString fileExtension;
    ModelWriter writer;
};

// The text of a cell as the view draws it: its delegate's display text, in the view's locale.
ExportCellText shownText(const QAbstractItemView* grid)
{
    // The returned function holds the raw view pointer, so it is used only during this export. For
    // a cell with a QStyledItemDelegate it returns that delegate's displayText in the view's
    // locale, and an invalid DisplayRole gives an empty text.
    return [grid](const QModelIndex& index) -> QString {
        if (const auto* delegate
            = qobject_cast<const QStyledItemDelegate*>(grid->itemDelegateForIndex(index))) {
            const QVariant value = index.data(Qt::DisplayRole);
            return value.isValid() ? delegate->displayText(value, grid->locale()) : QString();
        }
        return model_display_text(index);
    };
}

void exportGrid(QAbstractItemView* grid, Connection& connection, const GridExportFormat& format)
{
    // A view with no model writes nothing and shows no dialog.
    if (!grid || !grid->model())
        return;
    const QString chosen = ask_save_file_name(grid->window(), format.filter, format.defaultExtension);
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty())
        return;
    const QString path = change_file_extension(chosen, format.fileExtension);
    bool written = false;
    try {
        QAbstractItemModel& model = *grid->model();
        // Rows are fetched first so that a model which loads rows lazily hands over all of them,
        // not only those scrolled into view so far.
        fetch_all_rows(model);
        format.writer(model, grid_export_columns(grid), path, shownText(grid));
        written = true;
    } catch (...) {
        // Whatever stopped the export, the user gets the one message below.
    }
    // The message is shown outside the try, so a failure in its own look-up reaches the caller and
    // is not swallowed.
    if (!written)
        show_coded_message(connection, QStringLiteral("K005"));
}

} // namespace

QList<int> grid_export_columns(const QAbstractItemView* grid)
{
    QList<int> columns;
    if (!grid || !grid->model())
        return columns;
    // Only table and tree views have a header to consult; any other view exports every model
    // column in model order.
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(grid))
        header = table->horizontalHeader();
    else if (const auto* tree = qobject_cast<const QTreeView*>(grid))
        header = tree->header();
    // Columns are counted under the root index, so a view showing a subtree uses that subtree's
    // column count.
    const int count = grid->model()->columnCount(grid->rootIndex());
    if (!header) {
        for (int column = 0; column < count; ++column)
            columns.append(column);
        return columns;
    }
    // Visual positions give the on-screen order, and hidden or out-of-range sections are skipped:
    // in a 3-column table with column 2 moved first and column 1 hidden, the result is 2, 0.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < count && !header->isSectionHidden(logical))
            columns.append(logical);
    }
    return columns;
}

void export_grid_to_html(QAbstractItemView* grid, Connection& connection)
{
    // Each format gives its dialog filter, its default extension, the extension written and the
    // model writer.
    exportGrid(grid, connection,
        { QStringLiteral("HTM Dosyası (*.HTM)"), QStringLiteral("HTM"), QStringLiteral("htm"),
            &export_model_to_html });
}

void export_grid_to_text(QAbstractItemView* grid, Connection& connection)
{
    exportGrid(grid, connection,
        { QStringLiteral("Metin Dosyası (*.TXT)"), QStringLiteral("TXT"), QStringLiteral("txt"),
            &export_model_to_text });
}

void export_grid_to_excel(QAbstractItemView* grid, Connection& connection)
{
    exportGrid(grid, connection,
        { QStringLiteral("Excel Dosyası (*.XLSX)"), QStringLiteral("XLSX"), QStringLiteral("xlsx"),
            &export_model_to_excel });
}

void export_grid_to_xml(QAbstractItemView* grid, Connection& connection)
{
    exportGrid(grid, connection,
        { QStringLiteral("XML Dosyası (*.XML)"), QStringLiteral("XML"), QStringLiteral("xml"),
            &export_model_to_xml });
}
