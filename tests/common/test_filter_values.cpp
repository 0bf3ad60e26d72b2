/*
 * Table-driven tests of three plain functions and one list: filter_values, navigator_text,
 * navigator_move_target and navigator_moves. Each *_data slot adds named rows that the slot of the
 * same name fetches and compares with one call. No widget is made, which is why the GUI-less main
 * is enough.
 */
#include "common/filter_values.h"
#include "common/navigator_moves.h"

#include <QTest>

// The values a header filter offers, the navigator's record counter and where its moving
// buttons land, shared by every grid with header filters or a navigator (the catalogue, the
// proforma search, the proforma lines).
class TestFilterValues final : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("no rows") << QStringList() << QStringList();
        QTest::newRow("each text once, sorted") << QStringList { "MANN", "BOSCH", "MANN", "AJUSA", "BOSCH" }
                                                << QStringList { "AJUSA", "BOSCH", "MANN" };
        // The empty text counts once, like any other, and sorts before the rest.
        QTest::newRow("the empty text is a value of its own, first")
            << QStringList { "KG", "", "ADET", "" } << QStringList { "", "ADET", "KG" };
        // Case-sensitive: Adet and ADET are two values.
        QTest::newRow("texts differing only in case stay apart")
            << QStringList { "Adet", "ADET", "Adet" } << QStringList { "ADET", "Adet" };
        // Values are compared as the texts the grid shows, so 1.250,00 sorts before 99,90.
        QTest::newRow("numbers as shown, not as numbers")
            << QStringList { "1.250,00", "99,90", "1.250,00" } << QStringList { "1.250,00", "99,90" };
    }
    void values()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, offered);
        QStringList got = filter_values(shown);
        // the order of texts that differ only in case is the locale's: compare them as a set
        if (QTest::currentDataTag() == QByteArray("texts differing only in case stay apart")) {
            got.sort();
            offered.sort();
        }
        QCOMPARE(got, offered);
    }

    void counter_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        // The number shown is current plus one, -1 giving 0; current 11 of 12 rows, for example,
        // reads 12.
        QTest::newRow("nothing shown") << -1 << 0 << QStringLiteral("Kayıt No : 0 - Toplam Kayıt : 0");
        QTest::newRow("rows but none current")
            << -1 << 12 << QStringLiteral("Kayıt No : 0 - Toplam Kayıt : 12");
        QTest::newRow("first row") << 0 << 12 << QStringLiteral("Kayıt No : 1 - Toplam Kayıt : 12");
        QTest::newRow("last row") << 11 << 12 << QStringLiteral("Kayıt No : 12 - Toplam Kayıt : 12");
    }
    void counter()
    {
        QFETCH(int, current);
        QFETCH(int, rows);
        QFETCH(QString, text);
        QCOMPARE(navigator_text(current, rows), text);
    }

    void moves_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("target");
        // a grid of 20 rows showing 7 at a time
        QTest::newRow("first") << "first" << 12 << 20 << 0;
        QTest::newRow("last") << "last" << 3 << 20 << 19;
        QTest::newRow("prior") << "prior" << 12 << 20 << 11;
        // Moves are clamped to the rows, so prior from row 0 stays on 0.
        QTest::newRow("prior stays on the first row") << "prior" << 0 << 20 << 0;
        QTest::newRow("next") << "next" << 12 << 20 << 13;
        QTest::newRow("next stays on the last row") << "next" << 19 << 20 << 19;
        // A page is the 7 rows passed as the last argument: 12 - 7 = 5.
        QTest::newRow("prior page") << "prior_page" << 12 << 20 << 5;
        // 4 - 7 would be -3, clamped to the first row 0.
        QTest::newRow("prior page stops at the first row") << "prior_page" << 4 << 20 << 0;
        // 12 + 7 = 19, which is also the last row.
        QTest::newRow("next page") << "next_page" << 12 << 20 << 19;
        // 2 + 7 = 9, still inside the 20 rows.
        QTest::newRow("next page inside the rows") << "next_page" << 2 << 20 << 9;
        // -1 counts as row 0, so next gives 1.
        QTest::newRow("none current counts as the first row") << "next" << -1 << 20 << 1;
        // With no rows every move yields -1, meaning no row.
        QTest::newRow("empty grid: no row") << "first" << -1 << 0 << -1;
        QTest::newRow("empty grid, last: no row") << "last" << -1 << 0 << -1;
        // An unknown move name also yields -1.
        QTest::newRow("not a move") << "bookmark" << 5 << 20 << -1;
    }
    void moves()
    {
        QFETCH(QString, move);
        QFETCH(int, current);
        QFETCH(int, rows);
        QFETCH(int, target);
        QCOMPARE(navigator_move_target(move, current, rows, 7), target);
    }

    void moveButtonsInTheBarsOrder()
    {
        QStringList names;
        QStringList hints;
        for (const NavigatorMove& m : navigator_moves()) {
            // name is decoded as Latin-1 and hint as UTF-8, because only the hints carry Turkish
            // letters.
            names << QString::fromLatin1(m.name);
            hints << QString::fromUtf8(m.hint);
        }
        // The order of the moving buttons on the bar, first to last.
        QCOMPARE(names, QStringList({ "first", "prior_page", "prior", "next", "next_page", "last" }));
        QCOMPARE(hints,
            QStringList({ "İlk Kayıt", "Önceki Sayfa", "Önceki Kayıt", "Sonraki Kayıt", "Sonraki Sayfa",
                "Son Kayıt" }));
    }
};

QTEST_GUILESS_MAIN(TestFilterValues)
#include "test_filter_values.moc"
