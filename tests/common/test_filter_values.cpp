#include "common/filter_values.h"

#include <QTest>

// The values a header filter offers and the navigator's record counter, shared by every grid
// with header filters (the catalogue, the proforma search, the proforma lines).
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
        QTest::newRow("the empty text is a value of its own, first")
            << QStringList { "KG", "", "ADET", "" } << QStringList { "", "ADET", "KG" };
        QTest::newRow("texts differing only in case stay apart")
            << QStringList { "Adet", "ADET", "Adet" } << QStringList { "ADET", "Adet" };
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
};

QTEST_GUILESS_MAIN(TestFilterValues)
#include "test_filter_values.moc"
