/*
 * Checks ResultTableModel over a two-row ResultSet built in memory and three columns, one with a
 * value function and right alignment, one naming a field the result lacks. cells checks that
 * display, edit and ExportValueRole all give the same value for a cell, along with its alignment.
 * shape checks counts, captions and the closed state before setResult, reading fields by name
 * whether shown or not, the defaults for a missing row or field, and closing again with a null
 * result.
 */
#include "common/export_roles.h"
#include "common/result_table_model.h"
#include "data/result_set.h"

#include <QTest>

// The read-only grid over one statement's rows: shown values, captions, alignment, the value
// an export writes, fields read by name, and a result without the shown field.
class TestResultTableModel final : public QObject
{
    Q_OBJECT

private:
    // Three fields; the second row's tarih is empty, which the empty-value row relies on.
    static std::unique_ptr<ResultSet> rows()
    {
        return ResultSet::fromRows(
            { QStringLiteral("artis"), QStringLiteral("cari_kodu"), QStringLiteral("tarih") },
            { { "17", "120.01.004", "2026-03-05 10:20:00" }, { "9", "ŞEN OTO", "" } });
    }
    static QList<ResultTableColumn> columns()
    {
        // Value function for the tarih column: keeps only the first ten characters of the text, so
        // a 19-character value shows 10.
        const auto day = [](const ResultSet& result, int row, int field) {
            return QVariant(result.text(row, field).left(10));
        };
        // plaka_no is not among the result's fields; the first and third columns give no
        // alignment, so their alignment role is an invalid QVariant.
        return { { QStringLiteral("cari_kodu"), QStringLiteral("Kodu") },
            { QStringLiteral("tarih"), QStringLiteral("Tarih"), day, Qt::AlignRight | Qt::AlignVCenter },
            { QStringLiteral("plaka_no"), QStringLiteral("Plaka") } };
    }

private slots:
    void cells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("shown");
        QTest::addColumn<QVariant>("alignment");
        QTest::newRow("text as it came") << 1 << 0 << QVariant(QStringLiteral("ŞEN OTO")) << QVariant();
        QTest::newRow("shown through its column's value") << 0 << 1 << QVariant(QStringLiteral("2026-03-05"))
                                                          << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        // left(10) of an empty text is an empty string, while alignment still comes from the
        // column.
        QTest::newRow("empty value") << 1 << 1 << QVariant(QString())
                                     << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        // A missing field shows an empty string rather than an invalid QVariant, unlike its
        // alignment.
        QTest::newRow("field the result lacks shows empty") << 0 << 2 << QVariant(QString()) << QVariant();
    }
    void cells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QVariant, shown);
        QFETCH(QVariant, alignment);
        // A fresh model for each row, filled by setResult.
        ResultTableModel model(columns());
        model.setResult(rows());
        const QModelIndex index = model.index(row, column);
        QCOMPARE(model.data(index, Qt::DisplayRole), shown);
        QCOMPARE(model.data(index, Qt::EditRole), shown);
        // the export writes what the grid shows
        QCOMPARE(model.data(index, ExportValueRole), shown);
        QCOMPARE(model.data(index, Qt::TextAlignmentRole), alignment);
    }

    void shape()
    {
        ResultTableModel model(columns());
        // Before any result the model is closed and empty but still reports its three columns and
        // their captions; index(0, 0) has no row, so data gives an invalid value.
        QVERIFY(!model.isOpen());
        QVERIFY(model.isEmpty());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tarih"));
        QVERIFY(!model.data(model.index(0, 0)).isValid());

        model.setResult(rows());
        QVERIFY(model.isOpen());
        QVERIFY(!model.isEmpty());
        QCOMPARE(model.rowCount(), 2);
        // a field that is not shown is read by name
        QCOMPARE(model.integer(0, QStringLiteral("artis")), 17);
        QCOMPARE(model.text(1, QStringLiteral("artis")), QStringLiteral("9"));
        // no such row or field
        QCOMPARE(model.integer(2, QStringLiteral("artis"), -1), -1);
        QCOMPARE(model.integer(0, QStringLiteral("kayit_no"), -1), -1);
        QCOMPARE(model.text(-1, QStringLiteral("cari_kodu")), QString());

        // A null result closes the model again and drops its rows.
        model.setResult(nullptr);
        QVERIFY(!model.isOpen());
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_MAIN(TestResultTableModel)
#include "test_result_table_model.moc"
