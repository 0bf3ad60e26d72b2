/*
 * Tests CatalogueResultModel against result_fixture's five-row result without a database or
 * visible widgets. Each slot builds its own model for one grid, loads the result with setResult
 * and reads cells by column index through data roles or through text, number, integer and isNull.
 * The free classifiers (balance_state, result_row_kind, picture_icon, stock_state_icon) are also
 * called directly with raw field bytes. Data-driven slots pair a fixture row and a column name
 * with the exact text the grid must show.
 */
#include "catalogue/catalogue_result_model.h"
#include "result_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Turns a Latin-1 column name into the grid's column index; callers here do not check the result,
// catalogueTexts does (c >= 0).
int col(ResultGrid grid, const char* name)
{
    return result_column_index(grid, QString::fromLatin1(name));
}

} // namespace

// The result model over a small priced result: the text of every column as the grids show
// it, the raw values for exports, the row and balance classes, the icons and the price hint.
class TestResultModel final : public QObject
{
    Q_OBJECT

private slots:
    void closedAndEmpty()
    {
        CatalogueResultModel model(ResultGrid::Catalogue);
        QVERIFY(!model.isOpen());
        QVERIFY(model.isEmpty());
        QCOMPARE(model.rowCount(), 0);
        // The column set belongs to the grid, so a closed model already reports its 19 columns.
        QCOMPARE(model.columnCount(), 19);
        // Reads on a closed model give an empty text or 0.0 rather than failing.
        QCOMPARE(model.text(0, QStringLiteral("stok_kodu")), QString());
        QCOMPARE(model.number(0, QStringLiteral("fiyat_tl")), 0.0);
        // An empty result makes the model open but still empty; isOpen and isEmpty are separate
        // states.
        model.setResult(result_fixture::empty());
        QVERIFY(model.isOpen());
        QVERIFY(model.isEmpty());
        model.setResult(result_fixture::result());
        QVERIFY(!model.isEmpty());
        QCOMPARE(model.rowCount(), 5);
        // The spy is attached after the loads, so only the reset caused by clear is counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.clear();
        QCOMPARE(reset.count(), 1);
        QVERIFY(!model.isOpen());
        QCOMPARE(model.rowCount(), 0);
    }

    void modelIsConsistent()
    {
        CatalogueResultModel model(ResultGrid::Equivalents);
        // The tester checks the model's invariants on every signal during load, clear and reload.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setResult(result_fixture::result());
        model.clear();
        model.setResult(result_fixture::result());
    }

    // The text of every column of the catalogue grid, row by row.
    void catalogueTexts_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        auto add = [](int row, const char* column, const QString& expected) {
            // Each data row is tagged by number and column, for example "0
            // klasik_arama_stok_kodu".
            QTest::addRow("%d %s", row, column) << row << QString::fromLatin1(column) << expected;
        };
        add(0, "klasik_arama_stok_kodu", QStringLiteral("BSH-0000011"));
        add(0, "klasik_arama_urun_adi", QStringLiteral("FREN BALATASI ÖN"));
        add(0, "klasik_arama_resim", QString());
        add(0, "klasik_arama_tedarikci", QStringLiteral("BOSCH"));
        add(0, "klasik_arama_birim", QStringLiteral("ADET"));
        add(0, "klasik_arama_kampanya_fiyati", QString());
        // Numbers use Turkish grouping (dot for thousands, comma for decimals); the foreign list
        // price carries its currency symbol, for example "33,82 €".
        add(0, "klasik_arama_liste_fiyati", QStringLiteral("33,82 €"));
        // TL amounts end in a blank instead of a symbol, so the expected text keeps the trailing
        // space.
        add(0, "klasik_arama_liste_fiyati_tl", QStringLiteral("1.234,50 "));
        add(0, "klasik_arama_kdvsiz_net_maliyet", QStringLiteral("1.000,00"));
        add(0, "klasik_arama_net_maliyet", QStringLiteral("1.200,00"));
        add(0, "klasik_arama_stok_durumu", QString());
        add(0, "klasik_arama_isk1", QStringLiteral("10"));
        add(0, "klasik_arama_isk2", QStringLiteral("5"));
        // Discounts drop trailing zeros: 10, 5 and 2,5 rather than fixed decimals.
        add(0, "klasik_arama_isk3", QStringLiteral("2,5"));
        add(0, "klasik_arama_kampanya_orani", QStringLiteral("0"));
        add(0, "klasik_arama_mevcut_stok", QStringLiteral("12"));
        add(0, "cxGridDBTableView17Column2", QStringLiteral("A-01-1"));
        add(1, "klasik_arama_kampanya_fiyati", QStringLiteral("95,00 $"));
        add(1, "klasik_arama_liste_fiyati_tl", QStringLiteral("3.650,00 "));
        // A negative net cost ends in a blank, while the positive 1.000,00 of row 0 does not.
        add(1, "klasik_arama_kdvsiz_net_maliyet", QStringLiteral("-15,50 "));
        add(1, "klasik_arama_net_maliyet", QStringLiteral("-18,60 "));
        add(1, "klasik_arama_kampanya_orani", QStringLiteral("5"));
        add(1, "klasik_arama_mevcut_stok", QStringLiteral("0,5"));
        add(2, "klasik_arama_liste_fiyati_tl", QStringLiteral("1.234.567,90 "));
        add(2, "klasik_arama_kdvsiz_net_maliyet", QStringLiteral("1.000,00"));
        add(2, "klasik_arama_net_maliyet", QStringLiteral("1.199,99"));
        add(3, "klasik_arama_isk1", QStringLiteral("12,5"));
        // Row 3 has a null balance, so its cell is empty and not "0".
        add(3, "klasik_arama_mevcut_stok", QString());
        add(4, "klasik_arama_liste_fiyati_tl", QStringLiteral("0,00 "));
        add(4, "klasik_arama_kdvsiz_net_maliyet", QStringLiteral("0,00"));
        add(4, "cxGridDBTableView17Column2", QString());
    }

    void catalogueTexts()
    {
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        CatalogueResultModel model(ResultGrid::Catalogue);
        model.setResult(result_fixture::result());
        const int c = result_column_index(ResultGrid::Catalogue, column);
        QVERIFY(c >= 0);
        QCOMPARE(model.data(model.index(row, c)).toString(), expected);
        // data() and displayText must return the same text for every cell.
        QCOMPARE(model.displayText(row, c), expected);
    }

    // The equivalents grid shows the list price from the number fiyat1 and has "İsk4 %".
    void equivalentsTexts()
    {
        CatalogueResultModel model(ResultGrid::Equivalents);
        model.setResult(result_fixture::result());
        const auto text = [&](int row, const char* column) {
            return model.data(model.index(row, col(ResultGrid::Equivalents, column))).toString();
        };
        // Here the list price is the bare fiyat1 number with a trailing blank, where the catalogue
        // grid shows "33,82 €".
        QCOMPARE(text(0, "esdeger_liste_fiyati"), QStringLiteral("33,82 "));
        QCOMPARE(text(2, "esdeger_liste_fiyati"), QStringLiteral("1.234.567,90 "));
        QCOMPARE(text(0, "esdeger_liste_fiyati_tl"), QStringLiteral("1.234,50 "));
        QCOMPARE(text(1, "cxGridDBTableView18Column4"), QStringLiteral("-15,50 "));
        QCOMPARE(text(0, "esdeger_net_maliyet"), QStringLiteral("1.200,00"));
        QCOMPARE(text(0, "cxGridDBTableView18Column1"), QStringLiteral("0"));
        QCOMPARE(text(1, "cxGridDBColumn225"), QStringLiteral("95,00 $"));
        QCOMPARE(model.headerData(col(ResultGrid::Equivalents, "cxGridDBTableView18Column1"), Qt::Horizontal)
                     .toString(),
            QStringLiteral("İsk4 %"));
    }

    // Exports get numbers for the number columns and texts for the others.
    void rawValues()
    {
        CatalogueResultModel model(ResultGrid::Catalogue);
        model.setResult(result_fixture::result());
        const QModelIndex tl = model.index(0, col(ResultGrid::Catalogue, "klasik_arama_liste_fiyati_tl"));
        // Number columns give a double through RawValueRole, and the export and edit roles return
        // the unformatted 1234.5 behind "1.234,50 ".
        QCOMPARE(tl.data(CatalogueResultModel::RawValueRole).typeId(), QMetaType::Double);
        QCOMPARE(tl.data(ExportValueRole).toDouble(), 1234.5);
        QCOMPARE(tl.data(Qt::EditRole).toDouble(), 1234.5);
        const QModelIndex isk = model.index(3, col(ResultGrid::Catalogue, "klasik_arama_isk1"));
        QCOMPARE(isk.data(ExportValueRole).toDouble(), 12.5);
        const QModelIndex code = model.index(0, col(ResultGrid::Catalogue, "klasik_arama_stok_kodu"));
        QCOMPARE(code.data(ExportValueRole).typeId(), QMetaType::QString);
        QCOMPARE(code.data(ExportValueRole).toString(), QStringLiteral("BSH-0000011"));
        const QModelIndex nullBalance
            = model.index(3, col(ResultGrid::Catalogue, "klasik_arama_mevcut_stok"));
        // A null balance exports as an invalid QVariant, not 0.
        QVERIFY(!nullBalance.data(ExportValueRole).isValid());
        const QModelIndex state = model.index(1, col(ResultGrid::Catalogue, "klasik_arama_stok_durumu"));
        // The state column shows no text in the grid, yet exports the state word itself (row 1:
        // "Yok").
        QCOMPARE(state.data(ExportValueRole).toString(), QStringLiteral("Yok"));
        QCOMPARE(model.index(0, col(ResultGrid::Catalogue, "klasik_arama_net_maliyet"))
                     .data(Qt::TextAlignmentRole)
                     .toInt()
                & Qt::AlignRight,
            int(Qt::AlignRight));
        // Number columns are right-aligned; the stock code has no right-alignment bit.
        QCOMPARE(code.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
    }

    // Campaign yellow, new green (also in a campaign), normal otherwise; balance from 1.
    void rowAndBalanceClasses()
    {
        CatalogueResultModel model(ResultGrid::Catalogue);
        model.setResult(result_fixture::result());
        // Expected kinds and balance classes for fixture rows 0 to 4, in order.
        const QList<ResultRowKind> kinds = { ResultRowKind::Normal, ResultRowKind::Campaign,
            ResultRowKind::New, ResultRowKind::New, ResultRowKind::Normal };
        const QList<BalanceState> balances = { BalanceState::AtLeastOne, BalanceState::BelowOne,
            BalanceState::AtLeastOne, BalanceState::BelowOne, BalanceState::BelowOne };
        const int bky = col(ResultGrid::Catalogue, "klasik_arama_mevcut_stok");
        const int name = col(ResultGrid::Catalogue, "klasik_arama_urun_adi");
        for (int r = 0; r < 5; ++r) {
            QCOMPARE(model.rowKind(r), kinds.at(r));
            QCOMPARE(model.index(r, name).data(CatalogueResultModel::RowKindRole).toInt(), int(kinds.at(r)));
            QCOMPARE(model.index(r, bky).data(CatalogueResultModel::BalanceStateRole).toInt(),
                int(balances.at(r)));
            // BalanceStateRole is answered only on the balance column; the name cell gives an
            // invalid value.
            QVERIFY(!model.index(r, name).data(CatalogueResultModel::BalanceStateRole).isValid());
        }
        // The balance cell is coloured by its balance state, the name cell by the row kind.
        QCOMPARE(model.index(0, bky).data(CatalogueResultModel::ColouringRole).toInt(),
            int(CellColouring::Balance));
        QCOMPARE(
            model.index(0, name).data(CatalogueResultModel::ColouringRole).toInt(), int(CellColouring::Row));
    }

    void classifiers_data()
    {
        QTest::addColumn<QByteArray>("balance");
        QTest::addColumn<int>("state");
        // The threshold is one: 0.9999 is below and "1.0000" is at least one; empty and negative
        // input count as below one.
        QTest::newRow("half") << QByteArray("0.5") << int(BalanceState::BelowOne);
        QTest::newRow("one") << QByteArray("1") << int(BalanceState::AtLeastOne);
        QTest::newRow("one decimal") << QByteArray("1.0000") << int(BalanceState::AtLeastOne);
        QTest::newRow("just below one") << QByteArray("0.9999") << int(BalanceState::BelowOne);
        QTest::newRow("empty") << QByteArray() << int(BalanceState::BelowOne);
        QTest::newRow("negative") << QByteArray("-3") << int(BalanceState::BelowOne);
        QTest::newRow("large") << QByteArray("250.0000") << int(BalanceState::AtLeastOne);
    }

    void classifiers()
    {
        QFETCH(QByteArray, balance);
        QFETCH(int, state);
        QCOMPARE(int(balance_state(balance)), state);
    }

    void kindsAndIcons()
    {
        // Arguments are the campaign and new flags: a new item is New even when in a campaign,
        // only "A" with "H" is Campaign.
        QCOMPARE(result_row_kind("A", "H"), ResultRowKind::Campaign);
        QCOMPARE(result_row_kind("A", "E"), ResultRowKind::New);
        QCOMPARE(result_row_kind("P", "E"), ResultRowKind::New);
        QCOMPARE(result_row_kind("P", "H"), ResultRowKind::Normal);
        // The flags are compared with their case, so lower-case "a" and "e" give Normal.
        QCOMPARE(result_row_kind("a", "e"), ResultRowKind::Normal);
        QCOMPARE(picture_icon("E"), CellIcon::Picture);
        QCOMPARE(picture_icon("H"), CellIcon::None);
        // Only "Yok" is out of stock; any other non-empty state shows the in-stock icon and an
        // empty state shows none.
        QCOMPARE(stock_state_icon("Yok"), CellIcon::StockOut);
        QCOMPARE(stock_state_icon("Var"), CellIcon::StockIn);
        QCOMPARE(stock_state_icon("Yolda"), CellIcon::StockIn);
        QCOMPARE(stock_state_icon(QStringLiteral("Sipariş Üzerine").toUtf8()), CellIcon::StockIn);
        QCOMPARE(stock_state_icon(""), CellIcon::None);

        CatalogueResultModel model(ResultGrid::Catalogue);
        model.setResult(result_fixture::result());
        const int picture = col(ResultGrid::Catalogue, "klasik_arama_resim");
        const int state = col(ResultGrid::Catalogue, "klasik_arama_stok_durumu");
        QCOMPARE(
            model.index(0, picture).data(CatalogueResultModel::IconRole).toInt(), int(CellIcon::Picture));
        QCOMPARE(model.index(1, picture).data(CatalogueResultModel::IconRole).toInt(), int(CellIcon::None));
        QCOMPARE(model.index(1, state).data(CatalogueResultModel::IconRole).toInt(), int(CellIcon::StockOut));
        QCOMPARE(model.index(2, state).data(CatalogueResultModel::IconRole).toInt(), int(CellIcon::StockIn));
        // Column 0, the stock code, has no icon, so IconRole is invalid there.
        QVERIFY(!model.index(0, 0).data(CatalogueResultModel::IconRole).isValid());
        // The header of the picture column reports its cell kind, so a view can tell it apart
        // without reading data.
        QCOMPARE(model.headerData(picture, Qt::Horizontal, CatalogueResultModel::CellKindRole).toInt(),
            int(CellKind::PictureIcon));
    }

    // The hint of the list price: the unformatted net cost with VAT.
    void priceHint()
    {
        CatalogueResultModel model(ResultGrid::Catalogue);
        model.setResult(result_fixture::result());
        const int list = col(ResultGrid::Catalogue, "klasik_arama_liste_fiyati");
        // The net cost appears unformatted: 1200 rather than "1.200,00".
        QCOMPARE(model.index(0, list).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Tüm iskontolar düşülmüş KDV dahil maliyet : 1200"));
        // Decimals keep the comma but lose trailing zeros: 10,69, and -18,6 for row 1's -18,60.
        QCOMPARE(model.index(3, list).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Tüm iskontolar düşülmüş KDV dahil maliyet : 10,69"));
        QCOMPARE(model.index(1, list).data(Qt::ToolTipRole).toString(),
            QStringLiteral("Tüm iskontolar düşülmüş KDV dahil maliyet : -18,6"));
        // Only the list price column has this hint; the next column has none.
        QVERIFY(!model.index(0, list + 1).data(Qt::ToolTipRole).isValid());
        CatalogueResultModel equivalents(ResultGrid::Equivalents);
        equivalents.setResult(result_fixture::result());
        const int equivalentsState = col(ResultGrid::Equivalents, "esdeger_stok_durumu");
        // In the equivalents grid no column of row 0 except the stock state has a hint, the list
        // price included.
        for (int c = 0; c < equivalents.columnCount(); ++c)
            if (c != equivalentsState)
                QVERIFY(!equivalents.index(0, c).data(Qt::ToolTipRole).isValid());
    }

    void stockStateHint_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("hint");
        const int catalogue = int(ResultGrid::Catalogue);
        const int equivalents = int(ResultGrid::Equivalents);
        // Fixture rows 0 to 3 hold the states Var, Yok, Sipariş Üzerine and Yolda.
        QTest::newRow("Var") << catalogue << 0 << "Var";
        QTest::newRow("Yolda") << catalogue << 3 << "Yolda";
        QTest::newRow("Sipariş Üzerine") << catalogue << 2 << QStringLiteral("Sipariş Üzerine");
        QTest::newRow("Yok") << catalogue << 1 << "Yok";
        QTest::newRow("Var, equivalents") << equivalents << 0 << "Var";
        QTest::newRow("Yolda, equivalents") << equivalents << 3 << "Yolda";
    }

    // The stock icon is one for every state in stock: its hint names the state.
    void stockStateHint()
    {
        QFETCH(int, grid);
        QFETCH(int, row);
        QFETCH(QString, hint);
        // The grid travels through the data table as an int and is cast back here.
        const auto g = static_cast<ResultGrid>(grid);
        CatalogueResultModel model(g);
        model.setResult(result_fixture::result());
        const int state
            = col(g, g == ResultGrid::Catalogue ? "klasik_arama_stok_durumu" : "esdeger_stok_durumu");
        QCOMPARE(model.index(row, state).data(Qt::ToolTipRole).toString(), hint);
    }

    void headers()
    {
        CatalogueResultModel model(ResultGrid::Catalogue);
        const int net = col(ResultGrid::Catalogue, "klasik_arama_net_maliyet");
        // The display header breaks with \n, while CaptionRole keeps the \r\n form.
        QCOMPARE(model.headerData(net, Qt::Horizontal).toString(), QStringLiteral("Kdvli Net \nTL Maliyet"));
        QCOMPARE(model.headerData(net, Qt::Horizontal, CatalogueResultModel::CaptionRole).toString(),
            QStringLiteral("Kdvli Net \r\nTL Maliyet"));
    }

    // Fields by name, any case; a result without a column reads as empty.
    void fieldsByName()
    {
        CatalogueResultModel model(ResultGrid::Catalogue);
        model.setResult(result_fixture::result());
        // Field names match in any case; row 2's grup_id is 0.
        QCOMPARE(model.integer(2, QStringLiteral("GRUP_ID")), qint64(0));
        QCOMPARE(model.integer(0, QStringLiteral("grup_id")), qint64(7));
        QCOMPARE(model.number(1, QStringLiteral("fiyat1")), 100.0);
        QVERIFY(model.isNull(3, QStringLiteral("stok_bakiye")));
        QVERIFY(!model.hasField(QStringLiteral("yok_boyle")));
        QCOMPARE(model.text(0, QStringLiteral("yok_boyle")), QString());
        // Row 9 lies past the five rows and reads as an empty text.
        QCOMPARE(model.text(9, QStringLiteral("stok_kodu")), QString());

        CatalogueResultModel partial(ResultGrid::Catalogue);
        // A result with only stok_kodu: every other column reads as empty.
        partial.setResult(ResultSet::fromRows({ QStringLiteral("stok_kodu") }, { { QByteArray("X1") } }));
        // Column 0 of the catalogue grid shows stok_kodu.
        QCOMPARE(partial.displayText(0, 0), QStringLiteral("X1"));
        QCOMPARE(
            partial.displayText(0, col(ResultGrid::Catalogue, "klasik_arama_liste_fiyati_tl")), QString());
        // Without the campaign and new fields the row is Normal.
        QCOMPARE(partial.rowKind(0), ResultRowKind::Normal);
    }
};

// No window is shown, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestResultModel)
#include "test_result_model.moc"
