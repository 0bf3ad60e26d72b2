/*
 * Checks the SQL text built by the follow-up statement functions, and the rounding done by
 * SpecialOrderAmounts::of, with no database or display. The expected strings put every value in
 * double quotes, with backslash escapes for quotes, backslashes and CR/LF. Numbers carry a decimal
 * point even though initTestCase sets a locale that uses a comma. The note and special-order cases
 * are data driven: each _data slot feeds its rows to the slot of the same name.
 */
#include "followups/followup_statements.h"
#include "followups/special_order.h"

#include <QLocale>
#include <QTest>

// The follow-ups' statements: every value quoted, codes and names trimmed where the rows keep
// them trimmed, quantities with a decimal point whatever the locale.
class TestFollowupStatements final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every case, so each builder is checked under a comma-decimal locale.
    void initTestCase()
    {
        // a locale whose decimal separator is the comma
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void tracking()
    {
        // Arguments are cari_artis 42, the title, stok_artis 7, the name, the date, the code and
        // the quantity. The title keeps its trailing blanks, with its quotes escaped as \". The
        // name and code are trimmed. The date is written year.month.day with points, and 2.5 stays
        // 2.5 rather than 2,5.
        QCOMPARE(tracking_insert_statement(42, QStringLiteral("OTO \"YILDIZ\" LTD  "), 7,
                     QStringLiteral("  FREN BALATASI "), QDate(2026, 3, 9), QStringLiteral(" BSH-1 "), 2.5),
            QStringLiteral(
                "insert into beklemedekiler(cari_artis,unvani,stok_artis,stok_adi,tarih,stok_kodu,miktar)"
                "values(42,\"OTO \\\"YILDIZ\\\" LTD  \",7,\"FREN BALATASI\",\"2026.03.09\",\"BSH-1\",2.5)"));
        // Only the rows of that customer whose durum is "Mevcut" are read.
        QCOMPARE(arrivals_statement(42),
            QStringLiteral("select * from stok_bekleme_listesi where(cari_artis=42) and (durum=\"Mevcut\")"));
    }

    void weekly()
    {
        // The customer code keeps its trailing blank. The stock code is trimmed and its backslash
        // is doubled, giving X\\1 in the SQL. 1234.75 is written with a point.
        QCOMPARE(weekly_insert_statement(
                     QStringLiteral("120.01.001 "), QStringLiteral(" X\\1 "), 1234.75, QStringLiteral("P01")),
            QStringLiteral("insert into haftalik(cari_kodu,stok_kodu,miktar,dis_plasiyer_no)"
                           "values(\"120.01.001 \",\"X\\\\1\",1234.75,\"P01\")"));
        // A quote inside the representative's code is escaped, so the literal ends where the
        // statement expects.
        QCOMPARE(weekly_rep_list_statement(QStringLiteral("P\"01")),
            QStringLiteral("select * from haftalik where dis_plasiyer_no=\"P\\\"01\""));
        // Each row gets its stock's name through fn_stok_adi, in artis order.
        QCOMPARE(weekly_rows_statement(QStringLiteral("120.01.001")),
            QStringLiteral(
                "select *,fn_stok_adi(stok_kodu) stk_adi from haftalik where cari_kodu=\"120.01.001\" "
                "order by artis"));
        // The ids are joined with commas inside one in (...) list.
        QCOMPARE(weekly_delete_statement(QStringLiteral("120.01.001"), { 5, 9, 12 }),
            QStringLiteral("delete from haftalik where cari_kodu=\"120.01.001\" and artis in (5,9,12)"));
        // An empty id list gives no statement at all, not a statement with an empty in () list.
        QVERIFY(weekly_delete_statement(QStringLiteral("120.01.001"), {}).isEmpty());
    }

    void note_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("expected");
        // With a picture, the resim column is added and filled by the :param0 placeholder, which
        // sits outside any quotes.
        QTest::addRow("with picture")
            << true
            << QStringLiteral(
                   "insert into tb_kart_stok_bilgi_paylasimi(aciklama,bayi_kodu,stok_kodu,resim)"
                   "values(\"2\\\" çap; \\' :param1\\r\\nsatır\",\"120.01.001\",\"BSH-1\",:param0)");
        // Without a picture, there is neither a resim column nor a placeholder, and the text part
        // is the same.
        QTest::addRow("without picture")
            << false
            << QStringLiteral("insert into tb_kart_stok_bilgi_paylasimi(aciklama,bayi_kodu,stok_kodu)"
                              "values(\"2\\\" çap; \\' :param1\\r\\nsatır\",\"120.01.001\",\"BSH-1\")");
    }

    // A quote, a line break and a parameter-like word in the note stay text.
    void note()
    {
        QFETCH(bool, picture);
        QFETCH(QString, expected);
        // The note loses its two leading blanks and its trailing blank. Its quote becomes \" and
        // its single quote \', and CR LF becomes \r\n. Its ":param1" stays inside the quoted
        // literal, so only :param0 can bind. The dealer code is trimmed on both sides and the
        // stock code on the right.
        QCOMPARE(note_insert_statement(QStringLiteral("  2\" çap; ' :param1\r\nsatır "),
                     QStringLiteral(" 120.01.001 "), QStringLiteral("BSH-1 "), picture),
            expected);
    }

    void purchaseHistory()
    {
        // The code is trimmed. The representative's id 3 goes into the having clause on the alias
        // computed by fn_siparis_dis_plasiyer_artis.
        QCOMPARE(purchase_history_statement(QStringLiteral("  BSH-1  "), 3),
            QStringLiteral("select *,fn_siparis_dis_plasiyer_artis(siparis_artis) dis_plasiyer_artis from "
                           "siparis_detay where stok_kodu=\"BSH-1\" having dis_plasiyer_artis=3"));
    }

    // The special order's amounts are kept as the order's sub-totals keep them: to the
    // ten-thousandth, the grand total the sum of the rounded parts, never a double's tail.
    void specialOrderAmounts_data()
    {
        // The price, quantity and VAT rate go in. The expected tutar, kdv and yekun are counted in
        // units of 0.0001.
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<double>("vatRate");
        QTest::addColumn<qint64>("tutar");
        QTest::addColumn<qint64>("kdv");
        QTest::addColumn<qint64>("yekun");
        // 100 × 3 = 300, which is 3000000 units. 18% of it is 54 (540000), and the sum is 3540000.
        QTest::newRow("whole amounts")
            << 100.0 << 3 << 18.0 << qint64(3000000) << qint64(540000) << qint64(3540000);
        // In a double, 0.1 × 3 is 0.30000000000000004; kept in units, it is exactly 3000, with 540
        // of VAT.
        QTest::newRow("a double's tail") << 0.1 << 3 << 18.0 << qint64(3000) << qint64(540) << qint64(3540);
        // 0.125 is 1250 units, and 10% of it is 125 units, kept without loss.
        QTest::newRow("a small VAT amount")
            << 0.125 << 1 << 10.0 << qint64(1250) << qint64(125) << qint64(1375);
        // 1.23456 × 2 = 2.46912, which becomes 24691 units, so the product is rounded rather than
        // the price (12346 × 2 would give 24692). 8% of 24691 is 1975.28, which becomes 1975, and
        // the total 26666 is 24691 + 1975.
        QTest::newRow("price beyond four decimals")
            << 1.23456 << 2 << 8.0 << qint64(24691) << qint64(1975) << qint64(26666);
        // 19.99 × 5 = 99.95, which is 999500 units; with a rate of 0, kdv is 0 and yekun equals
        // tutar.
        QTest::newRow("no VAT") << 19.99 << 5 << 0.0 << qint64(999500) << qint64(0) << qint64(999500);
    }
    void specialOrderAmounts()
    {
        QFETCH(double, price);
        QFETCH(int, quantity);
        QFETCH(double, vatRate);
        QFETCH(qint64, tutar);
        QFETCH(qint64, kdv);
        QFETCH(qint64, yekun);
        const SpecialOrderAmounts a = SpecialOrderAmounts::of(price, quantity, vatRate);
        QCOMPARE(a.tutar.units(), tutar);
        QCOMPARE(a.kdv.units(), kdv);
        // ara_toplam is compared as a whole amount against tutar, not through units().
        QCOMPARE(a.ara_toplam, a.tutar);
        QCOMPARE(a.yekun.units(), yekun);
    }
};

QTEST_GUILESS_MAIN(TestFollowupStatements)
#include "test_followup_statements.moc"
