/*
 * Qt Test cases for ResultGridView showing a CatalogueResultModel loaded with the fixture result,
 * run for both the Catalogue and Equivalents grids. Most tests build a Grid helper, which
 * constructs the model and view, shows the view at 1100 by 400, waits until it is exposed and then
 * loads the fixture. Checks read column widths, model data mapped through the view's proxy,
 * signals caught with QSignalSpy, and pixels grabbed from the table's viewport. cleanup deletes
 * any Tresim_detayi windows a test left open, so each test starts with none.
 */
#include "catalogue/catalogue_result_model.h"
#include "catalogue/result_grid_view.h"
#include "catalogue/tresim_detayi.h"
#include "common/filter_button_header.h"
#include "cut_texts.h"
#include "data/data_module.h"
#include "result_fixture.h"
#include "session/session_state.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Looks up a column by name for the given grid through result_column_index; the names passed here
// are plain ASCII literals, so Latin-1 conversion keeps them as written.
int col(ResultGrid grid, const char* name)
{
    return result_column_index(grid, QString::fromLatin1(name));
}

// A grid on the fixture, shown at a fixed size.
struct Grid
{
    // Declared before view so it is constructed first; the view's constructor receives its
    // address.
    CatalogueResultModel model;
    ResultGridView view;

    // The fixture is loaded only after the window is exposed, so the rows arrive when the viewport
    // already has its shown size.
    Grid(ResultGrid grid, bool salesRep)
        : model(grid)
        , view(PageContext { MyConnection1(), session_state() }, &model, salesRep)
    {
        view.resize(1100, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        model.setResult(result_fixture::result());
    }

    QRect cellRect(int row, int column) const
    {
        // The table shows the proxy model, so the source index is mapped before asking for its
        // rectangle; the rectangle is in viewport coordinates, matching the viewport grabs below.
        return view.table()->visualRect(view.proxy()->mapFromSource(model.index(row, column)));
    }

    // The colour in the cell's lower left corner, away from text and icons.
    QColor background(int row, int column)
    {
        // A fresh grab on each call, so the colour reflects any change made since, such as a new
        // focused row.
        const QImage image = view.table()->viewport()->grab().toImage();
        const QRect r = cellRect(row, column);
        // Three pixels right of the left edge and two above the bottom keeps the sample inside the
        // cell rather than on a grid line.
        return image.pixelColor(r.left() + 3, r.bottom() - 2);
    }

    // Dark pixels in a cell: its text.
    int ink(int row, int column)
    {
        const QImage image = view.table()->viewport()->grab().toImage();
        // Shrinking the rectangle by one pixel on each side leaves out the grid lines, so only the
        // cell's content is counted.
        const QRect r = cellRect(row, column).adjusted(1, 1, -1, -1);
        // Pixels with a gray level below 110 count as ink; bold text gives a higher count than the
        // same text in normal weight.
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 110)
                    ++dark;
        return dark;
    }
};

} // namespace

// The result grids as the user sees them: columns by login kind, colours, icons, navigator,
// filters, keys, popup items and the fitting of the columns.
class TestResultGrid final : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every test function and registers QModelIndex with the meta-type system.
    void init() { qRegisterMetaType<QModelIndex>(); }

    void cleanup()
    {
        // Removing leftover windows after each test keeps the check of openWindows() in
        // noPictureWithoutTable independent of earlier tests.
        for (Tresim_detayi* w : Tresim_detayi::openWindows())
            delete w;
    }

    // "Bky" only for a sales representative; the hidden columns never.
    void columnsByLoginKind_data()
    {
        // The grid enum is carried as an int and cast back in the test; each sales representative
        // row expects exactly one more shown column than the customer row of the same grid.
        QTest::addColumn<int>("grid");
        QTest::addColumn<bool>("salesRep");
        QTest::addColumn<int>("shownCount");
        QTest::newRow("catalogue, customer") << int(ResultGrid::Catalogue) << false << 15;
        QTest::newRow("catalogue, sales rep") << int(ResultGrid::Catalogue) << true << 16;
        QTest::newRow("equivalents, customer") << int(ResultGrid::Equivalents) << false << 15;
        QTest::newRow("equivalents, sales rep") << int(ResultGrid::Equivalents) << true << 16;
    }

    void columnsByLoginKind()
    {
        QFETCH(int, grid);
        QFETCH(bool, salesRep);
        QFETCH(int, shownCount);
        Grid g(static_cast<ResultGrid>(grid), salesRep);
        // The stock balance column has a different name in each grid.
        const char* bky
            = grid == int(ResultGrid::Catalogue) ? "klasik_arama_mevcut_stok" : "esdeger_mevcut_stok";
        QCOMPARE(g.view.isColumnShown(col(static_cast<ResultGrid>(grid), bky)), salesRep);
        int shown = 0;
        // Counts every model column the view reports as shown, hidden ones included in the loop.
        for (int c = 0; c < g.model.columnCount(); ++c)
            shown += g.view.isColumnShown(c) ? 1 : 0;
        QCOMPARE(shown, shownCount);
        const char* birim = grid == int(ResultGrid::Catalogue) ? "klasik_arama_birim" : "esdeger_birim";
        QVERIFY(!g.view.isColumnShown(col(static_cast<ResultGrid>(grid), birim)));
        // the login kind can change the column afterwards
        g.view.setStockBalanceVisible(!salesRep);
        QCOMPARE(g.view.isColumnShown(col(static_cast<ResultGrid>(grid), bky)), !salesRep);
    }

    // Fixed names, a 35-pixel header, whole-row selection, no editing and sections that cannot be
    // moved.
    void namesAndLayout()
    {
        Grid g(ResultGrid::Catalogue, false);
        QCOMPARE(g.view.objectName(), QStringLiteral("cxGrid26"));
        QCOMPARE(g.view.table()->objectName(), QStringLiteral("cxGridDBTableView17"));
        QCOMPARE(g.view.table()->horizontalHeader()->height(), 35);
        QCOMPARE(g.view.table()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(g.view.table()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!g.view.table()->horizontalHeader()->sectionsMovable());
        // the columns fill the grid's width
        int total = 0;
        for (int c = 0; c < g.model.columnCount(); ++c)
            if (g.view.isColumnShown(c))
                total += g.view.table()->columnWidth(c);
        // The shown widths must add up to the viewport's width exactly, so no pixel is left over
        // or lost when widths are divided.
        QCOMPARE(total, g.view.table()->viewport()->width());
        // The stock code keeps at least 120 pixels, and the product name gets more than five times
        // the width of "klasik_arama_isk1".
        QVERIFY(g.view.table()->columnWidth(col(ResultGrid::Catalogue, "klasik_arama_stok_kodu")) >= 120);
        QVERIFY(g.view.table()->columnWidth(col(ResultGrid::Catalogue, "klasik_arama_urun_adi"))
            > 5 * g.view.table()->columnWidth(col(ResultGrid::Catalogue, "klasik_arama_isk1")));
        // narrower: the stock code keeps its minimum
        g.view.resize(500, 300);
        // The refit after a resize happens through events, so QTRY_VERIFY polls until the name
        // column has shrunk below 300.
        QTRY_VERIFY(g.view.table()->columnWidth(col(ResultGrid::Catalogue, "klasik_arama_urun_adi")) < 300);
        QVERIFY(g.view.table()->columnWidth(col(ResultGrid::Catalogue, "klasik_arama_stok_kodu")) >= 120);

        Grid e(ResultGrid::Equivalents, false);
        QCOMPARE(e.view.objectName(), QStringLiteral("cxGrid36"));
        QCOMPARE(e.view.table()->objectName(), QStringLiteral("cxGridDBTableView18"));
        // The equivalents grid has neither the navigator info label nor header filter buttons.
        QVERIFY(!e.view.navigatorInfo());
        QVERIFY(!e.view.hasHeaderFilters());
    }

    void captionsAndAmountsShowWhole_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("width");
        // Three window widths for each of the two grids: six data rows.
        for (int width : { 1000, 1280, 1600 }) {
            QTest::addRow("catalogue, %d", width) << int(ResultGrid::Catalogue) << width;
            QTest::addRow("equivalents, %d", width) << int(ResultGrid::Equivalents) << width;
        }
    }

    // At the widths of a dealer's window every caption shows whole (with its filter button),
    // and so do the amounts of usual size (rows 0, 1 and 3: "Liste TL Fiyatı" 1.234,50,
    // 3.650,00 and 9,90; "Liste Fiyatı" up to 999,99 $), the prices with their sign and the
    // shelf places, in the selected row's bold type too; the columns still fill the width.
    void captionsAndAmountsShowWhole()
    {
        QFETCH(int, grid);
        QFETCH(int, width);
        // A sales representative login also shows the stock balance column, the case with the most
        // shown columns.
        Grid g(static_cast<ResultGrid>(grid), true);
        g.view.resize(width, 400);
        // Waits until the resize has been applied, then lets pending layout events run before
        // measuring.
        QTRY_COMPARE(g.view.width(), width);
        QCoreApplication::processEvents();
        QList<int> amounts;
        // Amount columns are those of kind PatternNumber or with a non-empty widestUsual value.
        for (int c = 0; c < g.model.columnCount(); ++c)
            if (g.model.columns().at(c).kind == CellKind::PatternNumber
                || !g.model.columns().at(c).widestUsual.isEmpty())
                amounts << c;
        // Guards against the loop finding too few columns, which would make the cut check pass
        // trivially.
        QVERIFY(amounts.size() >= 3);
        // Focusing row 0 and then row 1 checks each of those rows once in the selected row's bold
        // type.
        for (int bold : { 0, 1 }) {
            g.view.setFocusedRow(bold);
            // the picture column's header shows a picture instead of its caption
            QStringList headers
                = cut_headers(g.view.table(), g.view.hasHeaderFilters() ? filter_button_room : 0);
            // Entries starting with "header Resim " belong to the picture column, whose header
            // draws a picture, so they are dropped before the check.
            headers.removeIf(
                [](const QString& cut) { return cut.startsWith(QLatin1String("header Resim ")); });
            VERIFY_NOTHING_CUT(headers);
            const bool catalogue = grid == int(ResultGrid::Catalogue);
            const int picture
                = col(static_cast<ResultGrid>(grid), catalogue ? "klasik_arama_resim" : "esdeger_resim");
            QVERIFY(g.view.table()->columnWidth(picture) >= 24);
            // Checks rows 0, 1 and 3 of the amount columns while the row given by bold is focused.
            VERIFY_NOTHING_CUT(cut_cells(g.view.table(), amounts, bold, { 0, 1, 3 }));
        }
        int total = 0;
        for (int c = 0; c < g.model.columnCount(); ++c)
            if (g.view.isColumnShown(c))
                total += g.view.table()->columnWidth(c);
        QCOMPARE(total, g.view.table()->viewport()->width());
    }

    // Campaign yellow, new light green (also in a campaign), the "Bky" cells dark blue from 1
    // and red below 1 or empty; "Raf" and "Bky" are not row-coloured.
    void colours()
    {
        // A sales representative login, so the "Bky" column is shown and can be sampled.
        Grid g(ResultGrid::Catalogue, true);
        // Focusing row 4 leaves rows 0 to 3 unselected while their colours are sampled.
        g.view.setFocusedRow(4);
        const int name = col(ResultGrid::Catalogue, "klasik_arama_urun_adi");
        const int bky = col(ResultGrid::Catalogue, "klasik_arama_mevcut_stok");
        const int raf = col(ResultGrid::Catalogue, "cxGridDBTableView17Column2");
        const int price = col(ResultGrid::Catalogue, "klasik_arama_liste_fiyati_tl");
        const QColor yellow(255, 255, 0);
        const QColor green(150, 236, 33);
        const QColor blue(0, 64, 128);
        const QColor red(255, 0, 0);
        QCOMPARE(g.background(1, name), yellow);
        QCOMPARE(g.background(1, price), yellow);
        QCOMPARE(g.background(2, name), green);
        QCOMPARE(g.background(3, name), green);
        // Cells with no row or balance colour use the table palette's Base colour.
        const QColor base = g.view.table()->palette().color(QPalette::Base);
        QCOMPARE(g.background(0, name), base);
        // Row 1 is a campaign row, yet its "Raf" cell stays at the base colour.
        QCOMPARE(g.background(1, raf), base);
        QCOMPARE(g.background(0, bky), blue);
        QCOMPARE(g.background(1, bky), red); // 0.5
        // The bound is inclusive: a balance of exactly 1 is drawn blue, while 0.5 is red.
        QCOMPARE(g.background(2, bky), blue); // exactly 1
        QCOMPARE(g.background(3, bky), red); // empty
        QCOMPARE(g.background(4, bky), red); // 0
        // the focused row keeps its balance colour
        QCOMPARE(g.background(4, bky), red);

        Grid e(ResultGrid::Equivalents, true);
        e.view.setFocusedRow(4);
        QCOMPARE(e.background(1, col(ResultGrid::Equivalents, "esdeger_urun_adi")), yellow);
        // In the equivalents grid the "İsk4 %" column, found by its generated name, also takes the
        // new row's green.
        QCOMPARE(e.background(2, col(ResultGrid::Equivalents, "cxGridDBTableView18Column1")), green);
        QCOMPARE(e.background(0, col(ResultGrid::Equivalents, "esdeger_mevcut_stok")), blue);
    }

    // The selected row is written in bold; a coloured row keeps its colour when selected.
    void selectedRowBold()
    {
        Grid g(ResultGrid::Catalogue, false);
        const int name = col(ResultGrid::Catalogue, "klasik_arama_urun_adi");
        // Row 1 is sampled first while row 3 is focused, so it is drawn in normal weight.
        g.view.setFocusedRow(3);
        const int normal = g.ink(1, name);
        g.view.setFocusedRow(1);
        QCOMPARE(g.view.focusedRow(), 1);
        // The same cell after focusing row 1; more dark pixels show the bold type.
        const int bold = g.ink(1, name);
        QVERIFY2(bold > normal, qPrintable(QStringLiteral("%1 <= %2").arg(bold).arg(normal)));
        QCOMPARE(g.background(1, name), QColor(255, 255, 0));
    }

    // The icons of "Resim" and "Stok": drawn where the row has them, nothing otherwise.
    void icons()
    {
        Grid g(ResultGrid::Catalogue, false);
        // Focusing row 4 keeps the sampled rows unselected.
        g.view.setFocusedRow(4);
        const int picture = col(ResultGrid::Catalogue, "klasik_arama_resim");
        const int state = col(ResultGrid::Catalogue, "klasik_arama_stok_durumu");
        // Row 0 has a picture and draws its icon; row 1 has none and its cell holds no dark
        // pixels.
        QVERIFY(g.ink(0, picture) > 0);
        QCOMPARE(g.ink(1, picture), 0);
        // One grab serves all the icon samples, as nothing changes between them.
        const QImage image = g.view.table()->viewport()->grab().toImage();
        // the upper middle of the icon: its fill, away from the white mark
        const auto centre = [&](int row, int column) {
            // Five pixels above the cell's centre lands on the icon's fill.
            return image.pixelColor(g.cellRect(row, column).center() + QPoint(0, -5));
        };
        // out of stock red, in stock green (any of the three states)
        QVERIFY(centre(1, state).red() > 150 && centre(1, state).green() < 100);
        for (int row : { 0, 2, 3 })
            QVERIFY(centre(row, state).green() > 120 && centre(row, state).red() < 120);
        // The state column's display text is empty; the state is shown only through the icon.
        QCOMPARE(g.model.index(0, state).data().toString(), QString());
    }

    void emptyGridShowsDervani()
    {
        Grid g(ResultGrid::Catalogue, false);
        // Loading the empty fixture replaces the rows, leaving the grid with none.
        g.model.setResult(result_fixture::empty());
        QCOMPARE(ResultGridView::noDataText(), QStringLiteral("Dervani"));
        const QImage image = g.view.table()->viewport()->grab().toImage();
        int dark = 0;
        // Scans the top 40 pixel rows in an 80-pixel band around the horizontal centre; the 200
        // threshold is lighter than ink's 110, so anti-aliased text still counts.
        for (int y = 0; y < 40; ++y)
            for (int x = image.width() / 2 - 40; x < image.width() / 2 + 40; ++x)
                dark += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
        QVERIFY(dark > 10);
        // With no rows, both the record number and the total are 0.
        QCOMPARE(g.view.navigatorText(), QStringLiteral("Kayıt No : 0 - Toplam Kayıt : 0"));
    }

    // The dataset opens on its first row; closing it leaves no focused row.
    void focusFollowsTheResult()
    {
        // No Grid here: the view is never shown, since focus signals do not depend on painting.
        CatalogueResultModel model(ResultGrid::Catalogue);
        ResultGridView view(PageContext { MyConnection1(), session_state() }, &model, false);
        QSignalSpy focus(&view, &ResultGridView::focusedRowChanged);
        model.setResult(result_fixture::result());
        // Loading a result emits focusedRowChanged exactly once, with row 0.
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.last().at(0).toInt(), 0);
        view.setFocusedRow(3);
        QCOMPARE(focus.last().at(0).toInt(), 3);
        // Clearing the model reports -1, and focusedRow() returns -1 as well.
        model.clear();
        QCOMPARE(focus.last().at(0).toInt(), -1);
        QCOMPARE(view.focusedRow(), -1);
        // Loading again focuses row 0, not the row 3 focused before the clear.
        model.setResult(result_fixture::result());
        QCOMPARE(focus.last().at(0).toInt(), 0);
    }

    void navigator()
    {
        Grid g(ResultGrid::Catalogue, false);
        QCOMPARE(ResultGridView::navigatorTemplate(),
            QStringLiteral("Kayıt No : [RecordIndex] - Toplam Kayıt : [RecordCount]"));
        // The record number shown is one-based, so focused row 0 reads as 1 of 5.
        QCOMPARE(g.view.navigatorInfo()->text(), QStringLiteral("Kayıt No : 1 - Toplam Kayıt : 5"));
        // "last" moves to row 4, the last of the fixture's five rows.
        g.view.navigatorButton(QStringLiteral("last"))->click();
        QCOMPARE(g.view.focusedRow(), 4);
        QCOMPARE(g.view.navigatorInfo()->text(), QStringLiteral("Kayıt No : 5 - Toplam Kayıt : 5"));
        g.view.navigatorButton(QStringLiteral("prior"))->click();
        QCOMPARE(g.view.focusedRow(), 3);
        g.view.navigatorButton(QStringLiteral("first"))->click();
        QCOMPARE(g.view.focusedRow(), 0);
        // From row 0, "next_page" lands on row 4, the last row of this five-row fixture.
        g.view.navigatorButton(QStringLiteral("next_page"))->click();
        QCOMPARE(g.view.focusedRow(), 4);
        // All six navigator buttons must be found by name.
        for (const char* name : { "first", "prior_page", "prior", "next", "next_page", "last" })
            QVERIFY2(g.view.navigatorButton(QString::fromLatin1(name)), name);
    }

    // Header filters: a column value keeps its rows; clearing shows all again.
    void headerFilters()
    {
        Grid g(ResultGrid::Catalogue, false);
        const int supplier = col(ResultGrid::Catalogue, "klasik_arama_tedarikci");
        // The supplier filter offers the column's distinct values in sorted order.
        QCOMPARE(g.view.filterValues(supplier),
            QStringList({ QStringLiteral("BOSCH"), QStringLiteral("DELPHI"), QStringLiteral("MANN"),
                QStringLiteral("TRW"), QStringLiteral("VALEO") }));
        QSignalSpy focus(&g.view, &ResultGridView::focusedRowChanged);
        // Filtering to "TRW" leaves one row; the focus moves to it and focusedRow() reports its
        // source row, 2, with the signal sent.
        g.view.setColumnFilter(supplier, QStringLiteral("TRW"));
        QCOMPARE(g.view.shownRowCount(), 1);
        QCOMPARE(g.view.focusedRow(), 2);
        QCOMPARE(focus.last().at(0).toInt(), 2);
        // The navigator counts only the rows that pass the filters: 1 of 1.
        QCOMPARE(g.view.navigatorText(), QStringLiteral("Kayıt No : 1 - Toplam Kayıt : 1"));
        const int price = col(ResultGrid::Catalogue, "klasik_arama_liste_fiyati_tl");
        // Filters on different columns combine; no row is both "TRW" and priced "0,00 ".
        g.view.setColumnFilter(price, QStringLiteral("0,00 "));
        QCOMPARE(g.view.shownRowCount(), 0);
        // With only the price filter left, one row remains, source row 4, and the focus follows
        // it.
        g.view.removeColumnFilter(supplier);
        QCOMPARE(g.view.shownRowCount(), 1);
        QCOMPARE(g.view.focusedRow(), 4);
        // clearFilters removes every column filter and all five rows show again.
        g.view.clearFilters();
        QVERIFY(g.view.columnFilters().isEmpty());
        QCOMPARE(g.view.shownRowCount(), 5);
        // the equivalents grid has no filters
        Grid e(ResultGrid::Equivalents, false);
        // The equivalents grid ignores setColumnFilter, so all five rows stay shown.
        e.view.setColumnFilter(supplier, QStringLiteral("TRW"));
        QCOMPARE(e.view.shownRowCount(), 5);
    }

    void popupItems()
    {
        Grid g(ResultGrid::Catalogue, false);
        QCOMPARE(g.view.popupMenu()->objectName(), QStringLiteral("popup_klasik_arama"));
        QStringList captions;
        QStringList enabled;
        for (QAction* a : g.view.popupMenu()->actions()) {
            // Separators are recorded as "-" so the expected list shows where they fall.
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->isEnabled() && !a->isSeparator())
                enabled << a->text();
        }
        // The catalogue menu has seven items and no separator; only three of them are enabled.
        QCOMPARE(captions,
            QStringList({ QStringLiteral("Haftalık Sipariş Listesine Ekle"),
                QStringLiteral("Proforma Faturaya Ekle"), QStringLiteral("CTRL+R Stok Resmi"),
                QStringLiteral("Sütun Alanları Oranla"), QStringLiteral("Ürün Hakkında Bilgi Paylaşımı"),
                QStringLiteral("Bu Stoğu Takip Et"), QStringLiteral("Stok Analizi") }));
        QCOMPARE(enabled,
            QStringList({ QStringLiteral("CTRL+R Stok Resmi"), QStringLiteral("Sütun Alanları Oranla"),
                QStringLiteral("Stok Analizi") }));
        // The actions can also be looked up by object name.
        QVERIFY(g.view.popupAction(QStringLiteral("StokResmi1")));
        QVERIFY(g.view.popupAction(QStringLiteral("StunAlanlarOranla1")));

        Grid e(ResultGrid::Equivalents, false);
        // The equivalents menu has its own name and item order, with one separator after the third
        // item.
        QCOMPARE(e.view.popupMenu()->objectName(), QStringLiteral("popup_detay_grid"));
        captions.clear();
        for (QAction* a : e.view.popupMenu()->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions,
            QStringList({ QStringLiteral("Sepete Ekle"), QStringLiteral("Ctrl+R Stok Resmi"),
                QStringLiteral("Sütun Alanları Oranla"), QStringLiteral("-"),
                QStringLiteral("Ürün Hakkında Bilgi Paylaşımı"), QStringLiteral("Bu Stoğu Takip Et"),
                QStringLiteral("Haftalık Sipariş Listesine Ekle") }));
        // Here the picture and column fitting items are enabled while the basket item is not.
        QVERIFY(e.view.popupAction(QStringLiteral("MenuItem3"))->isEnabled());
        QVERIFY(e.view.popupAction(QStringLiteral("AlanlarOranla1"))->isEnabled());
        QVERIFY(!e.view.popupAction(QStringLiteral("SepeteEkle1"))->isEnabled());
    }

    // "Sütun Alanları Oranla": content widths, still filling the grid.
    void fitColumns()
    {
        Grid g(ResultGrid::Catalogue, false);
        const int name = col(ResultGrid::Catalogue, "klasik_arama_urun_adi");
        // The product name's width under the initial fitting, kept for comparison.
        const int before = g.view.table()->columnWidth(name);
        g.view.popupAction(QStringLiteral("StunAlanlarOranla1"))->trigger();
        int total = 0;
        for (int c = 0; c < g.model.columnCount(); ++c)
            if (g.view.isColumnShown(c))
                total += g.view.table()->columnWidth(c);
        // After fitting to content the shown columns still add up to the viewport's width.
        QCOMPARE(total, g.view.table()->viewport()->width());
        // the short names need less than the form's 416 of 1016, the rest gets more
        QVERIFY(g.view.table()->columnWidth(name) < before);
        Grid e(ResultGrid::Equivalents, false);
        e.view.popupAction(QStringLiteral("AlanlarOranla1"))->trigger();
        // The equivalents product name is compared with the catalogue grid's earlier width.
        QVERIFY(e.view.table()->columnWidth(col(ResultGrid::Equivalents, "esdeger_urun_adi")) < before);
    }

    void wrappedCells()
    {
        Grid g(ResultGrid::Catalogue, false);
        // A narrow grid, so long texts do not fit on one line; the short wait lets the layout
        // settle before measuring.
        g.view.resize(500, 400);
        QTest::qWait(20);
        const int height = g.view.table()->rowHeight(0);
        g.view.setWrappedCells(true);
        QVERIFY(g.view.wrappedCells());
        QVERIFY(g.view.table()->wordWrap());
        // Row heights are recalculated later, so QTRY_VERIFY polls until row 0 has grown.
        QTRY_VERIFY(g.view.table()->rowHeight(0) > height);
        g.view.setWrappedCells(false);
        // Turning wrapping off returns row 0 to exactly its earlier height, without waiting.
        QCOMPARE(g.view.table()->rowHeight(0), height);
    }

    // Page Up asks for the quick-search box (catalogue grid only), Enter (the keypad's too)
    // for the basket.
    void keys()
    {
        Grid g(ResultGrid::Catalogue, false);
        QSignalSpy quick(&g.view, &ResultGridView::quickSearchRequested);
        QSignalSpy activated(&g.view, &ResultGridView::rowActivated);
        g.view.setFocusedRow(2);
        // Page Up only emits quickSearchRequested; the focused row stays at 2.
        QTest::keyClick(g.view.table(), Qt::Key_PageUp);
        QCOMPARE(quick.count(), 1);
        QCOMPARE(g.view.focusedRow(), 2);
        // Return emits rowActivated with the focused row.
        QTest::keyClick(g.view.table(), Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.last().at(0).toInt(), 2);
        // the keypad's Enter too
        QTest::keyClick(g.view.table(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(activated.count(), 2);
        QCOMPARE(activated.last().at(0).toInt(), 2);
        const QRect cell = g.cellRect(3, 1);
        // A click on row 3 then a double click on it activate that row.
        QTest::mouseClick(g.view.table()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g.view.table()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(activated.last().at(0).toInt(), 3);

        Grid e(ResultGrid::Equivalents, false);
        QSignalSpy eQuick(&e.view, &ResultGridView::quickSearchRequested);
        e.view.setFocusedRow(2);
        // In the equivalents grid Page Up emits nothing, and the focus ends on row 0.
        QTest::keyClick(e.view.table(), Qt::Key_PageUp);
        QCOMPARE(eQuick.count(), 0);
        QCOMPARE(e.view.focusedRow(), 0);
    }

    // The picture shortcuts do nothing for a row without a picture or without its table.
    void noPictureWithoutTable()
    {
        Grid g(ResultGrid::Catalogue, false);
        QSignalSpy shown(&g.view, &ResultGridView::pictureShown);
        g.view.setFocusedRow(3); // "E" but a blank table name
        // Ctrl+R on row 3, whose picture table name is blank.
        QTest::keyClick(g.view.table(), Qt::Key_R, Qt::ControlModifier);
        g.view.setFocusedRow(1); // no picture
        // The popup item and a click on the picture cell, both on row 1, which has no picture.
        g.view.popupAction(QStringLiteral("StokResmi1"))->trigger();
        QTest::mouseClick(g.view.table()->viewport(), Qt::LeftButton, {},
            g.cellRect(1, col(ResultGrid::Catalogue, "klasik_arama_resim")).center());
        // None of the three attempts emits pictureShown or opens a picture window.
        QCOMPARE(shown.count(), 0);
        QVERIFY(Tresim_detayi::openWindows().isEmpty());
    }

    // "İsk4 %" never takes the cell focus.
    void isk4NeverFocused()
    {
        Grid e(ResultGrid::Equivalents, false);
        const int isk4 = col(ResultGrid::Equivalents, "cxGridDBTableView18Column1");
        // Asks for row 1 in the "İsk4 %" column; the row is accepted but the current column is
        // moved elsewhere, and the focused row follows.
        e.view.table()->setCurrentIndex(e.view.proxy()->index(1, isk4));
        QCOMPARE(e.view.table()->currentIndex().row(), 1);
        QVERIFY(e.view.table()->currentIndex().column() != isk4);
        QCOMPARE(e.view.focusedRow(), 1);
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestResultGrid)
#include "test_result_grid.moc"
