/*
 * Tests the catalogue grid's picture window against a test database server. initTestCase uses
 * admin SQL to pick three active stock items: one with a JPEG, one with a bitmap, and one that is
 * flagged as having a picture although its picture table holds none. Each test builds a Grid (a
 * model plus its visible view) and opens rows through the fixture with a where clause. It then
 * asks for a picture by shortcut, cell click, header click, popup action or a direct call. The
 * open Tresim_detayi windows are compared with pictures decoded separately from the stored bytes.
 * cleanup deletes the windows left open, so every test counts them from zero.
 */
#include "catalogue/catalogue_result_model.h"
#include "catalogue/result_grid_view.h"
#include "catalogue/tresim_detayi.h"
#include "detail_fixture.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <memory>

// Stock pictures from the server in the picture window: JPEG and bitmap, the stock code as
// caption, several windows at once, Esc closing, and nothing for rows without a picture.
class TestDetailPictures final : public QObject
{
    Q_OBJECT

private:
    DetailFixture m_fx;
    // Key (artis) of the JPEG item chosen in initTestCase; 0 until then.
    qint64 m_jpeg = 0;
    qint64 m_bitmap = 0;
    qint64 m_missing = 0; // names a picture table that holds no picture for it

    // The picture as the server stores it, decoded here on its own.
    QImage stored(qint64 artis)
    {
        // The first query finds the item's picture table, which the second query splices in as a
        // table name. If the bytes do not decode, the result is a null QImage, which jpegAndBitmap
        // checks before comparing.
        const QString table = m_fx.adminSql(
            QStringLiteral("select resim_tablo_adi from tb_kart_stok where artis = %1").arg(artis));
        const QString hex = m_fx.adminSql(
            QStringLiteral("select hex(resim) from %1 where stok_artis = %2").arg(table).arg(artis));
        return QImage::fromData(QByteArray::fromHex(hex.toLatin1()));
    }

    // Searches both picture tables through union all, keeping only active items flagged 'E'. The
    // order by with limit 1 picks the lowest key, so every run tests the same item.
    qint64 pictureOfKind(const char* kind)
    {
        return m_fx
            .adminSql(QStringLiteral(
                "select s.artis from tb_kart_stok s join tb_kart_memory_stok m on m.artis = s.artis "
                "join (select stok_artis, uzantisi from tb_kart_stok_resim_1 union all "
                "select stok_artis, uzantisi from tb_kart_stok_resim_2) r on r.stok_artis = s.artis "
                "where r.uzantisi = '%1' and m.resim_varmi = 'E' and m.aktif_pasif = 'A' "
                "order by s.artis limit 1")
                          .arg(QString::fromLatin1(kind)))
            .toLongLong();
    }

    // model is declared before view, so it is built before the view takes its address and
    // destroyed after the view.
    struct Grid
    {
        CatalogueResultModel model;
        ResultGridView view;
        explicit Grid(ResultGrid grid)
            : model(grid)
            , view(PageContext { MyConnection1(), session_state() }, &model, false)
        {
            // A shown, exposed window is needed so that visualRect and mouse clicks hit real cell
            // geometry.
            view.resize(1000, 300);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
        QRect cell(int row, const char* column) const
        {
            const int c = result_column_index(model.grid(), QString::fromLatin1(column));
            // The model index is mapped through the view's proxy, because after sorting or
            // filtering source row 1 may be drawn as visual row 0, and the click must land where
            // the row is drawn.
            return view.table()->visualRect(view.proxy()->mapFromSource(model.index(row, c)));
        }
    };

    QString where() const
    {
        // Restricts the grid to exactly the three chosen items, which is why jpegAndBitmap expects
        // three rows.
        return QStringLiteral("(artis in(%1,%2,%3))").arg(m_jpeg).arg(m_bitmap).arg(m_missing);
    }

private slots:
    void initTestCase()
    {
        if (!m_fx.create(QStringLiteral("test_detail_pictures")))
            QSKIP("no test database server (run through scripts/test)");
        m_jpeg = pictureOfKind("jpg");
        m_bitmap = pictureOfKind("bmp");
        QVERIFY(m_jpeg > 0 && m_bitmap > 0);
        m_missing
            = m_fx.adminSql(QStringLiteral("select artis from tb_kart_memory_stok where resim_varmi = 'H' "
                                           "and aktif_pasif = 'A' order by artis limit 1"))
                  .toLongLong();
        // Flags the picture-less item as having a picture in tb_kart_stok_resim_1, so the grid
        // offers a picture whose lookup then finds nothing, which is the case pictureNotFound
        // needs.
        m_fx.adminSql(QStringLiteral("update tb_kart_memory_stok set resim_varmi = 'E', "
                                     "resim_tablo_adi = 'tb_kart_stok_resim_1' where artis = %1")
                          .arg(m_missing));
    }

    void cleanup()
    {
        // Window counts in each test assume none are left over from the previous one.
        for (Tresim_detayi* w : Tresim_detayi::openWindows())
            delete w;
    }

    // A JPEG and a bitmap, each in a window of its own with the stock code as caption.
    void jpegAndBitmap()
    {
        Grid g(ResultGrid::Catalogue);
        m_fx.open(g.model, where());
        QCOMPARE(g.model.rowCount(), 3);
        // The row order is not assumed; a key that is not found leaves -1 and fails the QVERIFY
        // below.
        int jpegRow = -1;
        int bitmapRow = -1;
        for (int r = 0; r < 3; ++r) {
            if (g.model.integer(r, QStringLiteral("artis")) == m_jpeg)
                jpegRow = r;
            if (g.model.integer(r, QStringLiteral("artis")) == m_bitmap)
                bitmapRow = r;
        }
        QVERIFY(jpegRow >= 0 && bitmapRow >= 0);
        QSignalSpy shown(&g.view, &ResultGridView::pictureShown);
        // Recording starts before the shortcut, so waitFrame reports exactly the show/hide pair of
        // that one request.
        m_fx.recordWaitFrame();

        g.view.setFocusedRow(jpegRow);
        QTest::keyClick(g.view.table(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Tresim_detayi::openWindows().size(), 1);
        QCOMPARE(m_fx.waitFrame(), QStringList({ QStringLiteral("show"), QStringLiteral("hide") }));
        Tresim_detayi* jpeg = Tresim_detayi::openWindows().last();
        QCOMPARE(jpeg->windowTitle(), g.model.text(jpegRow, QStringLiteral("stok_kodu")));
        const QImage expectedJpeg = stored(m_jpeg);
        QVERIFY(!expectedJpeg.isNull());
        QCOMPARE(jpeg->image().size(), expectedJpeg.size());
        // The size alone could match a wrong picture, so one pixel of decoded content is compared
        // too.
        QCOMPARE(jpeg->image().pixelColor(4, 4), expectedJpeg.pixelColor(4, 4));

        // a click on the "Resim" cell of the other row: its picture beside the first
        QTest::mouseClick(
            g.view.table()->viewport(), Qt::LeftButton, {}, g.cell(bitmapRow, "klasik_arama_resim").center());
        // The click moves the focus as well as opening the picture, which the header and popup
        // checks below rely on.
        QCOMPARE(g.view.focusedRow(), bitmapRow);
        QCOMPARE(Tresim_detayi::openWindows().size(), 2);
        Tresim_detayi* bitmap = Tresim_detayi::openWindows().last();
        QCOMPARE(bitmap->windowTitle(), g.model.text(bitmapRow, QStringLiteral("stok_kodu")));
        const QImage expectedBitmap = stored(m_bitmap);
        QCOMPARE(bitmap->image().size(), expectedBitmap.size());
        QCOMPARE(bitmap->image().pixelColor(2, 5), expectedBitmap.pixelColor(2, 5));
        QCOMPARE(shown.count(), 2);

        // the header of "Resim" and the popup item show the focused row's picture again
        const int pictureColumn
            = result_column_index(ResultGrid::Catalogue, QStringLiteral("klasik_arama_resim"));
        // The signal is emitted directly, without clicking the header's geometry. Each request
        // opens a new window rather than reusing one, so the count grows from 2 to 3.
        emit g.view.table()->horizontalHeader()->sectionClicked(pictureColumn);
        QCOMPARE(Tresim_detayi::openWindows().size(), 3);
        g.view.popupAction(QStringLiteral("StokResmi1"))->trigger();
        QCOMPARE(Tresim_detayi::openWindows().size(), 4);
        // The focus is still on the bitmap row after the click, so the fourth window repeats the
        // bitmap's caption.
        QCOMPARE(Tresim_detayi::openWindows().last()->windowTitle(), bitmap->windowTitle());

        // no file is left in the program's folder
        QVERIFY(!QFile::exists(m_fx.site().programFolder() + QStringLiteral("temp.jpg")));
    }

    void pictureWindow()
    {
        Grid g(ResultGrid::Catalogue);
        m_fx.open(g.model, QStringLiteral("(artis=%1)").arg(m_jpeg));
        g.view.showFocusedPicture();
        QCOMPARE(Tresim_detayi::openWindows().size(), 1);
        QPointer<Tresim_detayi> w = Tresim_detayi::openWindows().first();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QCOMPARE(w->objectName(), QStringLiteral("Tresim_detayi"));
        QCOMPARE(w->size(), QSize(754, 632));
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(w->exitAction()->text(), QStringLiteral("Esc Çıkış"));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(240, 241, 242));
        // the picture fills the window with its proportions kept: square, centred
        const QImage shot = w->imageArea()->grab().toImage();
        const QColor colour = w->image().pixelColor(0, 0);
        // The picture is scaled to a centred square of side min(width, height). Example: for a
        // 700×500 area, side is 500 and the square starts at x = 350 − 250 = 100, so x = 103 lies
        // inside it, while x = 2 lies in the left margin when the width exceeds 508.
        const QPoint centre = shot.rect().center();
        QCOMPARE(shot.pixelColor(centre), colour);
        const int side = qMin(shot.width(), shot.height());
        QCOMPARE(shot.pixelColor(centre.x() - side / 2 + 3, centre.y()), colour);
        if (shot.width() > side + 8)
            QVERIFY(shot.pixelColor(2, centre.y()) != colour);
        // Esc closes it and frees it
        QTest::keyClick(w.data(), Qt::Key_Escape);
        // WA_DeleteOnClose frees the window only once the event loop runs, so the QPointer is
        // polled until it turns null.
        QTRY_VERIFY(w.isNull());
        QVERIFY(Tresim_detayi::openWindows().isEmpty());

        g.view.showFocusedPicture();
        QPointer<Tresim_detayi> again = Tresim_detayi::openWindows().first();
        // The exit action must close and free the window just as Esc does.
        again->exitAction()->trigger();
        QTRY_VERIFY(again.isNull());
    }

    // The equivalents grid shows its own focused row's picture.
    void equivalentsGrid()
    {
        Grid g(ResultGrid::Equivalents);
        m_fx.open(g.model, QStringLiteral("(artis=%1)").arg(m_bitmap));
        // On the equivalents grid the picture is offered through MenuItem3 rather than StokResmi1.
        g.view.popupAction(QStringLiteral("MenuItem3"))->trigger();
        QCOMPARE(Tresim_detayi::openWindows().size(), 1);
        QCOMPARE(Tresim_detayi::openWindows().first()->windowTitle(),
            g.model.text(0, QStringLiteral("stok_kodu")));
        QTest::keyClick(g.view.table(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(Tresim_detayi::openWindows().size(), 2);
    }

    // A picture table without the item's picture: the wait frame comes and goes, no window.
    void pictureNotFound()
    {
        Grid g(ResultGrid::Catalogue);
        m_fx.open(g.model, QStringLiteral("(artis=%1)").arg(m_missing));
        QCOMPARE(g.model.text(0, QStringLiteral("resim_varmi")), QStringLiteral("E"));
        m_fx.recordWaitFrame();
        // The lookup fails after the wait frame has been shown, so it must still be hidden before
        // false is returned.
        QVERIFY(!show_product_picture(MyConnection1(), g.model, 0));
        QCOMPARE(m_fx.waitFrame(), QStringList({ QStringLiteral("show"), QStringLiteral("hide") }));
        QVERIFY(Tresim_detayi::openWindows().isEmpty());
        // closed and empty datasets, rows out of range
        CatalogueResultModel closed(ResultGrid::Catalogue);
        // A single recording spans both calls: a closed model and row 5 of a one-row model must
        // return false before any wait frame appears.
        m_fx.recordWaitFrame();
        QVERIFY(!show_product_picture(MyConnection1(), closed, 0));
        QVERIFY(!show_product_picture(MyConnection1(), g.model, 5));
        QVERIFY(m_fx.waitFrame().isEmpty());
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDetailPictures)
#include "test_detail_pictures.moc"
