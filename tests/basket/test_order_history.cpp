/*
 * Tests the order-history code without a server, through pure functions and models. The statement
 * builders are checked as exact strings, and ResultSet::fromRows gives text rows that
 * read_order_summaries turns into OrderSummary values. Those values then fill OrderListModel,
 * lines fill OrderLinesModel, and reorder_entries turns lines into parts-list entries. The
 * remaining tests feed fixed inputs to price_change and order_print_html. All of it runs under
 * QTEST_GUILESS_MAIN.
 */
#include "basket/order_history.h"
#include "basket/order_history_model.h"
#include "common/export_roles.h"
#include "data/result_set.h"

#include <QTest>

// The past orders without a server: the list and lines statements (filters, the next page's
// key, values that try to leave their literal), reading the rows, the lines a reorder takes
// and how they enter the parts-list preview, price changes, the grids' texts and the printed
// order.
class TestOrderHistory final : public QObject
{
    Q_OBJECT

private:
    // Builds a line whose approved quantity equals its quantity and whose total is birimNet ×
    // miktar; for example, line("X", 2, 10.5) gives a total of 21, which the printed order shows
    // as 21,00.
    static OrderLine line(const QString& code, double miktar, double birimNet = 10)
    {
        OrderLine l;
        l.stokKodu = code;
        l.urunAdi = QStringLiteral("Ürün ") + code;
        l.miktar = miktar;
        l.onaylananMiktar = miktar;
        l.birimNet = birimNet;
        l.toplamNet = birimNet * miktar;
        return l;
    }

private slots:
    // Each row gives the date bounds and text of a filter, and the where clause expected after the
    // customer condition for customer 42.
    void listStatement_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        const QString base = QStringLiteral("s.cari_artis=42");
        // The pattern literal fills both %1 places, so stock code and product name are searched
        // with the same literal.
        const QString exists
            = QStringLiteral(" and exists(select 1 from siparis_detay d where d.siparis_artis=s.artis "
                             "and (d.stok_kodu like %1 or d.urun_adi like %1))");
        QTest::newRow("everything") << QDate() << QDate() << QString() << base;
        QTest::newRow("blank text narrows nothing") << QDate() << QDate() << QStringLiteral("   ") << base;
        // The last day is included by comparing, with a strict less-than, against the day after
        // it.
        QTest::newRow("date range, the last day included")
            << QDate(2026, 1, 5) << QDate(2026, 1, 31) << QString()
            << base + QStringLiteral(" and s.tarih>=\"2026.01.05\" and s.tarih<\"2026.02.01\"");
        QTest::newRow("only an end") << QDate() << QDate(2026, 12, 31) << QString()
                                     << base + QStringLiteral(" and s.tarih<\"2027.01.01\"");
        QTest::newRow("a code, trimmed") << QDate() << QDate() << QStringLiteral(" FLT-100 ")
                                         << base + exists.arg(QStringLiteral("\"%FLT-100%\""));
        // The user's % and _ each get a doubled backslash in the statement, while the % wildcards
        // that the builder adds around them stay bare.
        QTest::newRow("pattern characters are literal")
            << QDate() << QDate() << QStringLiteral("50%_A")
            << base + exists.arg(QStringLiteral("\"%50\\\\%\\\\_A%\""));
        // Both kinds of quote get a backslash in front, so the text cannot close the double-quoted
        // literal.
        QTest::newRow("quotes stay inside the literal")
            << QDate() << QDate() << QStringLiteral("a\" or 1=1 -- '")
            << base + exists.arg(QStringLiteral("\"%a\\\" or 1=1 -- \\'%\""));
        // The % of %1 is escaped like any other, and the 1 stays as it is, so the user's text is
        // not filled in like a placeholder.
        QTest::newRow("a placeholder in the text stays text")
            << QDate() << QDate() << QStringLiteral("%1")
            << base + exists.arg(QStringLiteral("\"%\\\\%1%\""));
    }

    void listStatement()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, text);
        QFETCH(QString, where);
        OrderHistoryFilter f;
        f.from = from;
        f.to = to;
        f.text = text;
        // The page size is 100 and the limit asked for is one more (101).
        const QString sql = order_history_statement(42, f, nullptr, 100);
        // The shipment description is joined by position: row_number() minus 1 numbers the
        // shipment types from 0, to match s.sevkiyat_turu.
        QCOMPARE(sql,
            QStringLiteral(
                "select s.artis,s.tarih,s.onay_durumu,s.sevkiyat_turu,s.sevkiyat_onemi,"
                "s.plasiyermi_gonderdi,s.ozel_siparismi,s.tutar,s.iskonto,s.kdv,s.ara_toplam,s.yekun,"
                "s.aciklama,(select count(*) from siparis_detay d where d.siparis_artis=s.artis) "
                "satir_sayisi,coalesce(t.sevkiyat_aciklamasi,\"\") sevkiyat from siparis s left join "
                "(select sevkiyat_aciklamasi,row_number() over (order by siralama,artis)-1 sira from "
                "tb_kart_sevkiyat_turleri) t on t.sira=s.sevkiyat_turu where ")
                + where + QStringLiteral(" order by s.tarih desc,s.artis desc limit 101"));
    }

    // The next page starts after the last order shown, with orders of the same second kept
    // apart by their number.
    void nextPageKey()
    {
        // The date text is put into the statement exactly as it is stored in tarihText.
        OrderSummary last;
        last.artis = 977;
        last.tarihText = QStringLiteral("2026-03-04 10:15:00");
        const QString sql = order_history_statement(7, {}, &last, 3);
        // The key follows the sort order (tarih desc, artis desc): an earlier time, or the same
        // time with a smaller number; a page size of 3 asks for 4 rows.
        QVERIFY(sql.contains(QStringLiteral("where s.cari_artis=7 and (s.tarih<\"2026-03-04 10:15:00\" or "
                                            "(s.tarih=\"2026-03-04 10:15:00\" and s.artis<977)) order by")));
        QVERIFY(sql.endsWith(QStringLiteral("limit 4")));
    }

    void linesStatement()
    {
        QCOMPARE(order_lines_statement(5501),
            QStringLiteral("select artis,stok_kodu,urun_adi,tedarikci,birim,miktar,onaylanan_miktar,"
                           "birim_net_fiyat,toplam_net_tutar_tl_kdv_dahil from siparis_detay where "
                           "siparis_artis=5501 order by artis"));
    }

    void readSummaries()
    {
        // The column names follow the list statement's select list, including satir_sayisi and
        // sevkiyat.
        const QStringList names = { "artis", "tarih", "onay_durumu", "sevkiyat_turu", "sevkiyat_onemi",
            "plasiyermi_gonderdi", "ozel_siparismi", "tutar", "iskonto", "kdv", "ara_toplam", "yekun",
            "aciklama", "satir_sayisi", "sevkiyat" };
        const auto result = ResultSet::fromRows(names,
            { { "12", "2026-03-04 10:15:00", "B", "2", "1", "E", "H", "100.5", "10", "18.09", "90.5",
                  "108.59", "Acele", "3", "Kargo" },
                { "11", "2026-03-01 09:00:00", "O", "9", "0", "H", "E", "0", "0", "0", "0", "0", "", "0",
                    "" },
                { "10", "2026-02-01 09:00:00", "R", "0", "0", "H", "H", "1", "0", "0", "1", "1", "", "1",
                    "" } });
        const QList<OrderSummary> rows = read_order_summaries(*result);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).artis, 12);
        QCOMPARE(rows.at(0).tarih, QDateTime(QDate(2026, 3, 4), QTime(10, 15)));
        // B reads as Waiting, O as Approved and R as Refused; sevkiyat_onemi 1 makes the order
        // urgent, plasiyermi_gonderdi E marks a representative's order and ozel_siparismi E a
        // special one.
        QCOMPARE(rows.at(0).state, OrderState::Waiting);
        QCOMPARE(rows.at(0).sevkiyat, QStringLiteral("Kargo"));
        QVERIFY(rows.at(0).acil);
        QVERIFY(rows.at(0).salesRep);
        QCOMPARE(rows.at(0).lineCount, 3);
        QCOMPARE(rows.at(0).yekun, 108.59);
        QCOMPARE(rows.at(1).state, OrderState::Approved);
        QVERIFY(rows.at(1).special);
        QCOMPARE(rows.at(2).state, OrderState::Refused);

        OrderListModel model;
        model.setRows(rows);
        const auto cell
            = [&](int r, int c, int role = Qt::DisplayRole) { return model.index(r, c).data(role); };
        // Display texts use day.month.year hour:minute and a decimal comma, while ExportValueRole
        // keeps the plain number.
        QCOMPARE(cell(0, OrderListModel::TarihColumn).toString(), QStringLiteral("04.03.2026 10:15"));
        QCOMPARE(cell(0, OrderListModel::YekunColumn).toString(), QStringLiteral("108,59"));
        QCOMPARE(cell(0, OrderListModel::YekunColumn, ExportValueRole).toDouble(), 108.59);
        QCOMPARE(cell(0, OrderListModel::DurumColumn).toString(), QStringLiteral("Onay Bekliyor"));
        QCOMPARE(cell(1, OrderListModel::DurumColumn).toString(), QStringLiteral("Onaylandı"));
        QCOMPARE(cell(2, OrderListModel::DurumColumn).toString(), QStringLiteral("Reddedildi"));
        // An urgent order adds "(Acil)" after the shipment.
        QCOMPARE(cell(0, OrderListModel::SevkiyatColumn).toString(), QStringLiteral("Kargo (Acil)"));
        QCOMPARE(cell(1, OrderListModel::NotColumn).toString(), QStringLiteral("Özel sipariş"));
        // the next page goes below
        model.appendRows({ rows.at(2) });
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.order(3)->artis, 10);
        QVERIFY(!model.order(4));
    }

    void orderState_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("waiting") << "B"
                                 << "Onay Bekliyor";
        // A lower-case letter with blanks around it still maps; an unknown letter shows the column
        // text, which is why the text is passed along.
        QTest::newRow("approved, padded") << " o "
                                          << "Onaylandı";
        QTest::newRow("refused") << "R"
                                 << "Reddedildi";
        QTest::newRow("unknown letter shown as it is") << "X"
                                                       << "X";
    }

    void orderState()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QCOMPARE(order_state_text(order_state(column), column), text);
    }

    // A reorder takes the ticked lines, or all of them when none is ticked.
    void linesToReorder()
    {
        OrderLinesModel model;
        // Nothing is ticked yet, so a reorder takes all three lines.
        model.setLines(9, { line("A", 1), line("B", 2), line("C", 3) });
        QCOMPARE(model.linesToReorder().size(), 3);
        QVERIFY(model.setData(model.index(2, OrderLinesModel::SecColumn), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model.setData(model.index(0, OrderLinesModel::SecColumn), Qt::Checked, Qt::CheckStateRole));
        // Only the selection column takes a check state.
        QVERIFY(!model.setData(model.index(1, OrderLinesModel::KodColumn), Qt::Checked, Qt::CheckStateRole));
        QStringList codes;
        for (const OrderLine& l : model.linesToReorder())
            codes << l.stokKodu;
        QCOMPARE(codes, QStringList({ "A", "C" }));
        // another order's lines start unticked
        model.setLines(10, { line("D", 1) });
        QCOMPARE(model.tickedCount(), 0);
        model.setAllTicked(true);
        QCOMPARE(model.tickedCount(), 1);
        // A whole quantity is shown without decimals.
        QCOMPARE(model.index(0, OrderLinesModel::MiktarColumn).data().toString(), QStringLiteral("1"));
    }

    void reorderEntries_data()
    {
        QTest::addColumn<double>("miktar");
        QTest::addColumn<QString>("quantityText");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("quantity");
        QTest::newRow("whole") << 4.0 << "4" << true << 4.0;
        QTest::newRow("fraction") << 2.5 << "2,5" << true << 2.5;
        QTest::newRow("zero") << 0.0 << "0" << false << 0.0;
        QTest::newRow("negative") << -3.0 << "-3" << false << 0.0;
    }

    void reorderEntries()
    {
        QFETCH(double, miktar);
        QFETCH(QString, quantityText);
        QFETCH(bool, valid);
        QFETCH(double, quantity);
        // The first line's code is trimmed, and entries are numbered from 1 in line order; the
        // quantity text uses a decimal comma, and zero or negative quantities are invalid with
        // quantity 0.
        const PartsListParse parsed
            = reorder_entries({ line(QStringLiteral(" FLT-1 "), 1), line("X", miktar) });
        QVERIFY(parsed.error.isEmpty());
        QCOMPARE(parsed.entries.size(), 2);
        QCOMPARE(parsed.entries.at(0).code, QStringLiteral("FLT-1"));
        QCOMPARE(parsed.entries.at(0).line, 1);
        const PartsListEntry& e = parsed.entries.at(1);
        QCOMPARE(e.line, 2);
        QCOMPARE(e.quantityText, quantityText);
        QCOMPARE(e.quantityValid, valid);
        QCOMPARE(e.quantity, quantity);
    }

    void priceChange_data()
    {
        QTest::addColumn<double>("old");
        QTest::addColumn<double>("today");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("change");
        // A difference under half a kuruş counts as Same: 120.404 − 120.40 = 0.004, while 120.41 −
        // 120.40 = 0.01 counts as Up.
        QTest::newRow("same") << 120.40 << 120.40 << true << int(PriceChange::Same);
        QTest::newRow("under half a kuruş") << 120.40 << 120.404 << true << int(PriceChange::Same);
        QTest::newRow("one kuruş up") << 120.40 << 120.41 << true << int(PriceChange::Up);
        QTest::newRow("down") << 120.40 << 99.0 << true << int(PriceChange::Down);
        QTest::newRow("no longer sold") << 120.40 << 0.0 << false << int(PriceChange::Unknown);
    }

    void priceChange()
    {
        QFETCH(double, old);
        QFETCH(double, today);
        QFETCH(bool, known);
        QFETCH(int, change);
        // With known false the value given to price_change is nullopt and today is not used, which
        // gives Unknown.
        QCOMPARE(int(price_change(old, known ? std::optional<double>(today) : std::nullopt)), change);
    }

    void printedOrder()
    {
        OrderSummary o;
        o.artis = 321;
        o.tarih = QDateTime(QDate(2026, 3, 4), QTime(10, 15));
        o.state = OrderState::Approved;
        o.sevkiyat = QStringLiteral("Kargo");
        // The note's CRLF and markup are expected to come out as <br> and escaped text, and the
        // stock code is escaped the same way.
        o.aciklama = QStringLiteral("iki\r\nsatır <b>");
        o.yekun = 1234.5;
        const QString html
            = order_print_html(o, { line(QStringLiteral("<K&1>"), 2, 10.5) }, QStringLiteral("Güneş %1"));
        QVERIFY(html.contains(QStringLiteral("Sipariş No: 321")));
        QVERIFY(html.contains(QStringLiteral("04.03.2026 10:15")));
        QVERIFY(html.contains(QStringLiteral("Onaylandı")));
        // The heading text appears with its %1 unchanged, so it is not used as an argument
        // template.
        QVERIFY(html.contains(QStringLiteral("Güneş %1")));
        QVERIFY(html.contains(QStringLiteral("iki<br>satır &lt;b&gt;")));
        QVERIFY(html.contains(QStringLiteral("&lt;K&amp;1&gt;")));
        // Prices use a decimal comma and a dot for thousands: 10.5 gives 10,50, 2 × 10.5 gives
        // 21,00 and 1234.5 gives 1.234,50.
        QVERIFY(html.contains(QStringLiteral(">10,50<")));
        QVERIFY(html.contains(QStringLiteral(">21,00<")));
        QVERIFY(html.contains(QStringLiteral(">1.234,50<")));
    }
};

QTEST_GUILESS_MAIN(TestOrderHistory)
#include "test_order_history.moc"
