/*
 * Checks that load_stock_picture reads a stock item's picture from the test database into a
 * QLabel, and that a lookup with no matching picture returns false and leaves the label's pixmap
 * alone. initTestCase must run first: it creates the database and opens MyConnection1 with one
 * user's settings. pictureRow then queries the same database through the admin connection to pick
 * a real stock row for each file extension.
 */
#include "common/stock_picture.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "test_database.h"

#include <QLabel>
#include <QTest>

// Stock pictures from the server shown in an image control.
class TestStockPicture final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;

    // Returns the picture table name and stock artis of the first stock row whose picture, in
    // either picture table, has the given extension in lower case. The text is split on tabs, so a
    // query that finds nothing yields a one-element list and the row size check fails.
    QStringList pictureRow(const QString& kind)
    {
        return m_db
            .adminSql(QStringLiteral(
                "select s.resim_tablo_adi, s.artis from tb_kart_stok s join (select stok_artis, uzantisi "
                "from "
                "tb_kart_stok_resim_1 union all select stok_artis, uzantisi from tb_kart_stok_resim_2) r "
                "on r.stok_artis = s.artis where lower(r.uzantisi) = '%1' limit 1")
                          .arg(kind))
            .split(u'\t');
    }

private slots:
    void initTestCase()
    {
        // Without a database server the whole test case is skipped rather than failed.
        if (!m_db.create(QStringLiteral("test_stock_picture")))
            QSKIP("no test database server (run through scripts/test)");
        MyConnection1().setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        MyConnection1().open();
    }

    void shownInTheControl_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("jpeg") << "jpg";
        QTest::newRow("bitmap") << "bmp";
    }

    void shownInTheControl()
    {
        QFETCH(QString, kind);
        const QStringList row = pictureRow(kind);
        QCOMPARE(row.size(), 2);
        QLabel image;
        QVERIFY(load_stock_picture(MyConnection1(), &image, row.at(0), row.at(1).toLongLong()));
        QVERIFY(!image.pixmap().isNull());
        QVERIFY(image.pixmap().width() > 0);
    }

    // No picture leaves the control as it was.
    void noPictureKeepsTheControl()
    {
        QLabel image;
        QPixmap before(3, 3);
        before.fill(Qt::red);
        image.setPixmap(before);
        const QStringList row = pictureRow(QStringLiteral("jpg"));
        // The table comes from a real jpg row, but 99999999 is expected to match no picture, so
        // the call must fail without touching the 3×3 pixmap.
        QVERIFY(!load_stock_picture(MyConnection1(), &image, row.at(0), 99999999));
        QCOMPARE(image.pixmap().size(), QSize(3, 3));
    }
};

QTEST_MAIN(TestStockPicture)
#include "test_stock_picture.moc"
