#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QAbstractItemModel;
class QModelIndex;

// Writers of a grid's contents to files, over any item model: every row of the model (the
// child rows of a tree model follow their parent row, all groups expanded), the given columns
// in the given order (the caller leaves out hidden ones), each headed by its caption
// (headerData(column, Horizontal, DisplayRole)). A cell's text is its text as shown.
//
// Each writer replaces the file at `path` and throws Failure (class "ExportError") when the
// file cannot be created or written (no such folder, no right to write, a folder of that
// name, disk full...). Nothing of the model is changed.

// The text of a cell as the grid shows it. The exports of the grid windows pass the view's
// own delegate formatting; without one, `model_display_text` is used.
using ExportCellText = std::function<QString(const QModelIndex&)>;

// The cell's Qt::DisplayRole value formatted as the standard item delegate shows it with the
// default locale: texts as they are, numbers and dates in the locale's form.
QString model_display_text(const QModelIndex& index);

// The value written as a number to the workbook: ExportValueRole when the model answers it,
// Qt::EditRole otherwise; a number (floating point or an integer of at most 15 digits) that
// is finite. Anything else is written as the cell's text.
std::optional<double> model_export_number(const QModelIndex& index);

// HTML (UTF-8, declared in the document): one table, a header row of <th> cells and one <tr>
// per row; cell texts escaped, line breaks inside a cell as <br>; cells the model aligns to
// the right stay right-aligned.
void export_model_to_html(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
    const ExportCellText& cellText = {});

// Text in Windows-1254 as the existing installations read it: one line per row, the fields
// separated by ";", nothing before or after a field, every line (the last one too) ended by
// CR LF. No header line is written: the file holds the rows only. A field is written as it
// stands (a ";" in it is not quoted); a line break inside a field becomes a blank so that a
// row stays one line. Characters the code page lacks become "?".
void export_model_to_text(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
    const ExportCellText& cellText = {});

// XML (UTF-8, declared): <grid><row><Field_Name>text</Field_Name>...</row>...</grid>, one
// child per column named by `xml_field_name` after its caption, texts escaped; characters that
// XML 1.0 cannot carry (control characters other than tab and line ends) are left out.
void export_model_to_xml(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
    const ExportCellText& cellText = {});

// An Office Open XML workbook (.xlsx) with one sheet: the captions in bold in the first row,
// then one row per row of the model. A cell with a number (`model_export_number`) is written
// as that number, every other cell as its text (at most 32767 characters, the format's limit).
void export_model_to_excel(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
    const ExportCellText& cellText = {});

// The element names of the XML export for the given captions: letters, digits, "_", "-" and
// "." kept, every other character (blank, "/", ":"...) turned into "_"; a name that would
// begin with a digit, "-", "." or the letters "xml" gets a leading "_"; an empty caption
// gives "alan" and the column's number (from 1); a repeated name gets "_2", "_3"...
QStringList xml_field_names(const QStringList& captions);

// Loads every row a lazily filled model holds back (canFetchMore/fetchMore), its child rows
// included, so that an export writes the whole grid.
void fetch_all_rows(QAbstractItemModel& model);

// The path with the extension of its file name replaced by `extension` (added when it has
// none): "C:/a/liste.HTM" with "htm" gives "C:/a/liste.htm".
QString change_file_extension(const QString& path, const QString& extension);
