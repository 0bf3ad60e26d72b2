#pragma once

#include <QList>

class Connection;
class QAbstractItemView;

// The grid exports of the windows' popup menus. Each shows the shared save dialog
// (`SaveDialog1`, title "Velmora Yazılım Sistemleri") with its filter and default extension:
//
// | function              | filter                 | default extension | file written |
// |-----------------------|------------------------|-------------------|--------------|
// | export_grid_to_html   | HTM Dosyası (*.HTM)    | HTM               | *.htm        |
// | export_grid_to_text   | Metin Dosyası (*.TXT)  | TXT               | *.txt        |
// | export_grid_to_excel  | Excel Dosyası (*.XLSX) | XLSX              | *.xlsx       |
// | export_grid_to_xml    | XML Dosyası (*.XML)    | XML               | *.xml        |
//
// When the user chooses a file, the file's extension is set to the one of the last column
// ("liste.HTM" becomes "liste.htm") and the whole grid is written to it: every row of the
// view's model (rows still to be fetched and the child rows of groups included, not only
// what is on the screen), the columns the view shows, in their order on screen, with the
// texts as the view's delegate shows them (see grid_model_export.h for the formats). The
// workbook is an Office Open XML file (.xlsx).
//
// Any failure of the export (no right to write, the file in use, a folder of that name...)
// shows the coded message "K005", read on the connection given; a failure of that message's
// look-up goes to the caller.
// A cancelled dialog writes nothing.
void export_grid_to_html(QAbstractItemView* grid, Connection& connection);
void export_grid_to_text(QAbstractItemView* grid, Connection& connection);
void export_grid_to_excel(QAbstractItemView* grid, Connection& connection);
void export_grid_to_xml(QAbstractItemView* grid, Connection& connection);

// The model columns an export of the grid writes: for a table or tree view the columns its
// header does not hide, in their visual order; for any other view every column of its model.
QList<int> grid_export_columns(const QAbstractItemView* grid);
