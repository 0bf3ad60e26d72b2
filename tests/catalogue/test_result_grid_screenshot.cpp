/*
 * Opens a catalogue result and its equivalents in a detail-tabs window over the fixture database,
 * saves window captures as PNG files and checks the colours actually painted in the grid.
 * initTestCase must create the fixture first; without a server every case is skipped.
 * colouredResult then drives the tabs in a fixed order: the mixed catalogue result with its panel
 * toggled, the equivalents tab for a row that has a group, and finally the stock-list tab with a
 * picture window. rowsColoured counts rows by sampling one pixel of each visible name cell in a
 * viewport capture.
 */
#include "catalogue/catalogue_result_model.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/product_info_panels.h"
#include "catalogue/result_grid_view.h"
#include "catalogue/tresim_detayi.h"
#include "detail_fixture.h"
#include "screenshots.h"

#include <QDir>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <memory>

// The result grid as a person sees it on a (virtual) display: a sales representative's
// catalogue result with campaign and new items, the "Bky" column, the open information panel,
// the equivalents tab and a picture window. The pictures go to <build>/screenshots.
class TestResultGridScreenshot final : public QObject
{
    Q_OBJECT

private:
    DetailFixture m_fx;

    // Rows of the grid whose name cell shows the colour.
    static int rowsColoured(const QImage& image, const ResultGridView& grid, const QColor& colour)
    {
        // The catalogue grid uses its own name column; any other grid is read through the
        // equivalents column.
        const int name = result_column_index(
            grid.grid() == ResultGrid::Catalogue ? ResultGrid::Catalogue : ResultGrid::Equivalents,
            grid.grid() == ResultGrid::Catalogue ? QStringLiteral("klasik_arama_urun_adi")
                                                 : QStringLiteral("esdeger_urun_adi"));
        int count = 0;
        for (int r = 0; r < grid.shownRowCount(); ++r) {
            // visualRect is in viewport coordinates, so the image passed in must be a capture of
            // the viewport, as colouredResult does.
            const QRect cell = grid.table()->visualRect(grid.proxy()->index(r, name));
            // Rows without a valid rect, or reaching below the capture, are skipped so that
            // pixelColor never reads outside the image.
            if (!cell.isValid() || cell.bottom() >= image.height())
                continue;
            // One pixel just inside the lower-left corner stands for the cell background; the
            // colour must match exactly.
            if (image.pixelColor(cell.left() + 3, cell.bottom() - 2) == colour)
                ++count;
        }
        return count;
    }

private slots:
    void initTestCase()
    {
        if (!m_fx.create(QStringLiteral("test_result_grid_screenshot")))
            QSKIP("no test database server (run through scripts/test)");
    }

    void colouredResult()
    {
        CatalogueResultModel klasik(ResultGrid::Catalogue);
        CatalogueResultModel detay(ResultGrid::Equivalents);
        DetailTabsContext context(PageContext { MyConnection1(), session_state() });
        context.show_stock_balance = true;
        const QString filter = m_fx.filter();
        // The lambda holds its own copy of the fixture's filter string, not a reference to the
        // local.
        context.passive_supplier_filter = [filter] { return filter; };
        QWidget window;
        window.setWindowTitle(QStringLiteral("Arama"));
        auto* tabs = new DetailTabs(&klasik, &detay, &window, context);
        window.resize(1280, 620);
        // The tabs are a child of the window with no layout, so they are sized by hand to fill it.
        tabs->resize(window.size());
        window.show();
        // Captures are only meaningful once the window is really exposed on the display.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // campaign items, new items and ordinary ones, mixed
        m_fx.open(klasik,
            QStringLiteral("(aktif_pasif=\"A\") and (kampanya=\"A\" or yeni_urun=\"E\" or artis < 60)"),
            QStringLiteral("crc32(artis)"));
        // Enough rows to fill the viewport, so campaign and new rows are likely to be among those
        // drawn.
        QVERIFY(klasik.rowCount() > 20);
        tabs->catalogueGrid()->setFocusedRow(2);
        tabs->ac_kapaExecute();
        // Gives pending layout and paint events time to run before the capture.
        QTest::qWait(200);
        const QImage shot = window.grab().toImage();
        QVERIFY(shot.save(screenshots_path(QStringLiteral("result_grid_xvfb.png"))));

        const QImage grid = tabs->resultGrid()->viewport()->grab().toImage();
        // At least one visible campaign row (yellow) and one visible new row (green) must be
        // painted.
        QVERIFY(rowsColoured(grid, *tabs->catalogueGrid(), QColor(255, 255, 0)) > 0);
        QVERIFY(rowsColoured(grid, *tabs->catalogueGrid(), QColor(150, 236, 33)) > 0);
        const QRect bky = tabs->resultGrid()->visualRect(tabs->catalogueGrid()->proxy()->index(
            0, result_column_index(ResultGrid::Catalogue, QStringLiteral("klasik_arama_mevcut_stok"))));
        const QColor balance = grid.pixelColor(bky.left() + 2, bky.bottom() - 2);
        // Row 0 comes out in crc32 order, so its balance can be either class; the cell must show
        // one of the two balance colours.
        QVERIFY(balance == QColor(0, 64, 128) || balance == QColor(255, 0, 0));

        // the equivalents of the focused item with their information panel open
        const int withGroup = [&] {
            for (int r = 0; r < klasik.rowCount(); ++r)
                if (klasik.text(r, QStringLiteral("esdeger_varmi")) == QLatin1String("E"))
                    return r;
            // -1 when no row has equivalents, which the check below turns into a failure.
            return -1;
        }();
        QVERIFY(withGroup >= 0);
        tabs->catalogueGrid()->setFocusedRow(withGroup);
        tabs->selectTab(DetailTab::EsdegerUrunKarsiliklari);
        // The equivalents are loaded when the tab is selected, so rows are already present here.
        QVERIFY(detay.rowCount() > 0);
        QTest::qWait(200);
        QVERIFY(window.grab().save(screenshots_path(QStringLiteral("equivalents_xvfb.png"))));
        QCOMPARE(tabs->equivalentsInfoPanel()->height(), 65);

        // a picture
        tabs->selectStockListTab();
        for (int r = 0; r < klasik.rowCount(); ++r) {
            if (klasik.text(r, QStringLiteral("resim_varmi")) != QLatin1String("E"))
                continue;
            tabs->catalogueGrid()->setFocusedRow(r);
            tabs->catalogueGrid()->showFocusedPicture();
            break;
        }
        QCOMPARE(Tresim_detayi::openWindows().size(), 1);
        Tresim_detayi* picture = Tresim_detayi::openWindows().first();
        QVERIFY(QTest::qWaitForWindowExposed(picture));
        QTest::qWait(100);
        QVERIFY(picture->grab().save(screenshots_path(QStringLiteral("picture_window_xvfb.png"))));
        // The picture window is deleted here so that it does not outlive the case.
        delete picture;
    }
};

QTEST_MAIN(TestResultGridScreenshot)
#include "test_result_grid_screenshot.moc"
