/*
 * Checks, text for text and without a database, the SQL that order sending and the dealer list
 * build: the order header taken from the session, the header and line inserts, the note's normal
 * form, the delete of the sent lines' mirror rows, the outcome query and the dealer list's filter.
 * Typed texts must appear inside double-quoted literals with backslash escapes before quotes and
 * backslashes. customerHeader and line provide fixed inputs, and valuesOf cuts an insert down to
 * its value list, so that data-driven rows can compare only its start.
 */
#include "basket/dealer_list_statements.h"
#include "basket/order_statements.h"
#include "session/session_state.h"

#include <QTest>

// Registers OrderHeader with the meta-type system so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(OrderHeader)

// The statements of "Gönder" and of the sales representative's customer choice, text for
// text; typed values stay inside their literals.
class TestOrderStatements final : public QObject
{
    Q_OBJECT

private:
    // The totals agree with each other: 10% discount 1250.5 − 125.05 = 1125.45, 20% tax 225.09,
    // total 1350.54. The note carries blanks and a trailing CRLF so that the header statement's
    // trimming shows.
    static OrderHeader customerHeader()
    {
        OrderHeader h;
        h.sevkiyat_turu = 2;
        h.sevkiyat_onemi = 1;
        h.paket_cari_id = 1001;
        h.ozel_kod5 = QStringLiteral("BAYI");
        h.cari_artis = 1;
        h.cari_kodu = QStringLiteral("120.01.001");
        h.unvani = QStringLiteral("Güneş Oto Yedek Parça Ltd. Şti.");
        h.aciklama = QStringLiteral("  ACELE  \r\n");
        h.totals.tutari = Currency::fromDouble(1250.5);
        h.totals.iskonto = Currency::fromDouble(125.05);
        h.totals.ara_toplam = Currency::fromDouble(1125.45);
        h.totals.kdv_toplam = Currency::fromDouble(225.09);
        h.totals.yekun = Currency::fromDouble(1350.54);
        h.dis_plasiyer_kodu = QStringLiteral("P01");
        h.dis_plasiyer_adi = QStringLiteral("Ahmet Yıldırım");
        h.dis_plasiyer_artis = 1;
        h.ic_plasiyer_kodu = QStringLiteral("I01");
        h.ic_plasiyer_adi = QStringLiteral("Zeynep Aydın");
        h.ic_plasiyer_artis = 4;
        return h;
    }

    // Only the code, the quantity and the mark vary; doviz_tutar, tutar and the gross total scale
    // with quantity, so quantity 2 gives 25, 878.085 and 900.72. iskonto_yapilmis_tutar is 0.1 +
    // 0.2, a double that is not exactly 0.3, yet the expected statement prints 0.3.
    static BasketLine line(const QString& code, double quantity, const QString& mark)
    {
        BasketLine l;
        l.setNumber(BasketField::stok_artis, 501);
        l.setText(BasketField::stok_kodu, code);
        l.setNumber(BasketField::puan_orani, 1.5);
        l.setText(BasketField::urun_adi, QStringLiteral("FREN BALATASI \"ÖN\""));
        l.setText(BasketField::birim, QStringLiteral("ADET"));
        l.setText(BasketField::tedarikci, QStringLiteral("BOSCH"));
        l.setNumber(BasketField::kdv, 20);
        l.setNumber(BasketField::liste_fiyati, 12.5);
        l.setNumber(BasketField::liste_fiyati_para_id, 2);
        l.setText(BasketField::liste_fiyati_para_maskesi, QStringLiteral("EUR"));
        l.setNumber(BasketField::doviz_kuru, 35.1234);
        l.setNumber(BasketField::doviz_tutar, 12.5 * quantity);
        l.setNumber(BasketField::liste_fiyati_tl, 439.0425);
        l.setNumber(BasketField::miktar, quantity);
        l.setNumber(BasketField::isk1, 10);
        l.setNumber(BasketField::isk2, 5);
        l.setNumber(BasketField::isk3, 0);
        l.setNumber(BasketField::musteri_kampanya_iskontosu, 0);
        l.setNumber(BasketField::isk_hesap1, 11.25);
        l.setNumber(BasketField::isk_hesap2, 10.6875);
        l.setNumber(BasketField::isk_hesap3, 10.6875);
        l.setNumber(BasketField::isk_hesap4, 10.6875);
        l.setNumber(BasketField::iskonto_yapilmis_tutar, 0.1 + 0.2);
        l.setNumber(BasketField::kdv_tutar, 75.06);
        l.setNumber(BasketField::tutar, 439.0425 * quantity);
        l.setNumber(BasketField::birim_net_fiyat, 450.36);
        l.setNumber(BasketField::toplam_net_tutar_tl_kdv_dahil, 450.36 * quantity);
        l.setNumber(BasketField::musteri_liste_fiyati, 12.5);
        l.setNumber(BasketField::paket_stok_id, 70001);
        l.setNumber(BasketField::artis, 33);
        l.setText(BasketField::gonderilsinmi, mark);
        return l;
    }

    static QString valuesOf(const QString& statement)
    {
        // Skips past the eight characters of ")values(" and drops the closing parenthesis; for
        // "insert into t(a)values(1,2)" it gives "1,2".
        return statement.mid(statement.indexOf(QLatin1String(")values(")) + 8).chopped(1);
    }

private slots:
    void headerFromSession()
    {
        // The session is shared state, so it is reset before this test and again after it, to keep
        // other tests unaffected.
        reset_session_state();
        SessionState& s = session_state();
        s.is_sales_rep = true;
        s.plasiyer_giris_kodu = QStringLiteral("PLS02");
        s.cari_artis = 7;
        s.cari_kodu = QStringLiteral("120.02.001");
        s.paket_cari_id = 1011;
        s.ic_plasiyer_artis = 4;
        // The header's arguments are the shipping type, the importance, the note and the totals;
        // the rest comes from the session.
        const OrderHeader h = order_header(s, 3, 0, QStringLiteral("NOT"), BasketTotals());
        QVERIFY(h.is_sales_rep);
        QCOMPARE(h.rep_login_code, QStringLiteral("PLS02"));
        QCOMPARE(h.sevkiyat_turu, 3);
        QCOMPARE(h.cari_artis, qint64(7));
        QCOMPARE(h.ic_plasiyer_artis, qint64(4));
        // a customer's session sends no representative's code, whatever the record holds
        s.is_sales_rep = false;
        // With is_sales_rep off, the rep code comes out empty although plasiyer_giris_kodu is
        // still set.
        QCOMPARE(order_header(s, 0, 0, {}, {}).rep_login_code, QString());
        reset_session_state();
    }

    void headerStatement()
    {
        // A customer's header carries "H" and an empty representative code, the note trimmed to
        // "ACELE", and now() for the date. Its values follow the column order, so tax 225.09 comes
        // before the subtotal 1125.45.
        QCOMPARE(order_header_statement(customerHeader()),
            QStringLiteral(
                "insert into siparis(plasiyermi_gonderdi,sevkiyat_turu,sevkiyat_onemi,paket_cari_id,"
                "giris_plasiyer_kodu,cari_ozel_kod5,cari_artis,cari_kodu,unvani,aciklama,tarih,tutar,iskonto,"
                "kdv,"
                "ara_toplam,yekun,dis_plasiyer_kodu,dis_plasiyer_adi,dis_plasiyer_artis,ic_plasiyer_kodu,"
                "ic_plasiyer_adi,ic_plasiyer_artis)values(\"H\",2,1,1001,\"\",\"BAYI\",1,\"120.01.001\","
                "\"Güneş Oto Yedek Parça Ltd. Şti.\",\"ACELE\",now(),1250.5,125.05,225.09,1125.45,1350.54,"
                "\"P01\",\"Ahmet Yıldırım\",1,\"I01\",\"Zeynep Aydın\",4)"));
    }

    // What the header's values become for the cases that matter: who sends, the note's
    // trimming and inner line breaks, texts that could end the literal.
    void headerValues_data()
    {
        QTest::addColumn<OrderHeader>("header");
        QTest::addColumn<QString>("expectedStart");

        // A representative's header sends "E" and its login code, and zero shipping choices go
        // through as 0.
        OrderHeader rep = customerHeader();
        rep.is_sales_rep = true;
        rep.rep_login_code = QStringLiteral("PLS01");
        rep.sevkiyat_turu = 0;
        rep.sevkiyat_onemi = 0;
        QTest::newRow("sales rep") << rep << QStringLiteral("\"E\",0,0,1001,\"PLS01\",");

        OrderHeader note = customerHeader();
        // Leading and trailing blanks and line breaks are dropped, and the inner LF is written as
        // an escaped CRLF inside the literal.
        note.aciklama = QStringLiteral("\n  BIRINCI SATIR\nIKINCI SATIR \r\n\r\n");
        QTest::newRow("two-line note") << note
                                       << QStringLiteral("\"H\",2,1,1001,\"\",\"BAYI\",1,\"120.01.001\","
                                                         "\"Güneş Oto Yedek Parça Ltd. Şti.\","
                                                         "\"BIRINCI SATIR\\r\\nIKINCI SATIR\",now()");

        // Every double quote, single quote and backslash gets a backslash in front, so the note's
        // closing quote and parenthesis stay text inside its literal.
        OrderHeader quotes = customerHeader();
        quotes.unvani = QStringLiteral("A\"B'C\\D");
        quotes.aciklama = QStringLiteral("X\"),(1);--");
        QTest::newRow("quotes and backslashes")
            << quotes
            << QStringLiteral("\"H\",2,1,1001,\"\",\"BAYI\",1,\"120.01.001\",\"A\\\"B\\'C\\\\D\",\"X\\\"),(1)"
                              ";--\",now()");
    }

    void headerValues()
    {
        QFETCH(OrderHeader, header);
        QFETCH(QString, expectedStart);
        // Only the start is compared; the columns after it are covered by headerStatement.
        const QString values = valuesOf(order_header_statement(header));
        QVERIFY2(values.startsWith(expectedStart), qPrintable(values));
    }

    void noteText_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("stored");
        // Stored notes are trimmed at both ends, so blanks and breaks alone give an empty text. An
        // inner LF becomes CRLF, an existing CRLF is not doubled, an empty inner line survives,
        // and inner blanks are kept.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks only") << QStringLiteral(" \r\n\t ") << QString();
        QTest::newRow("inner LF") << QStringLiteral("A\nB") << QStringLiteral("A\r\nB");
        QTest::newRow("inner CRLF kept") << QStringLiteral("A\r\nB") << QStringLiteral("A\r\nB");
        QTest::newRow("empty inner line") << QStringLiteral("A\n\nB\n") << QStringLiteral("A\r\n\r\nB");
        QTest::newRow("inner blanks") << QStringLiteral(" A  B ") << QStringLiteral("A  B");
    }

    void noteText()
    {
        QFETCH(QString, note);
        QFETCH(QString, stored);
        QCOMPARE(order_note_text(note), stored);
    }

    // Two marked lines and one that stays: the first line, then the tuples with a line "," between
    // them, the lines joined by line breaks; price and quantity twice each; integers as digits.
    void linesStatement()
    {
        // The second marked line has a negative quantity, a cleared isk3 (written as 0) and a name
        // with a backslash and single quotes.
        BasketLine second = line(QStringLiteral("KOD-2"), -3, QStringLiteral("E"));
        second.clear(BasketField::isk3);
        second.setText(BasketField::urun_adi, QStringLiteral("TEXT \\ WITH 'QUOTE' "));
        // The middle line is marked "H" and leaves no tuple.
        const QList<BasketLine> lines = { line(QStringLiteral("KOD-1"), 2, QStringLiteral("E")),
            line(QStringLiteral("KALAN"), 1, QStringLiteral("H")), second };
        const QString header = QStringLiteral(
            "insert into "
            "siparis_detay(siparis_artis,fiyat,stok_paket_id,grid_kmp_fiyati,stok_artis,stok_kodu,puan_orani,"
            "urun_adi,birim,tedarikci,kdv,liste_fiyati,liste_fiyati_para_id,liste_fiyati_para_maskesi,doviz_"
            "kuru,"
            "doviz_tutar,liste_fiyati_tl,miktar,onaylanan_miktar,isk1,isk2,isk3,isk4,musteri_kampanya_"
            "iskontosu,"
            "isk_hesap1,isk_hesap2,isk_hesap3,isk_hesap4,isk_hesap5,isk_hesap6,isk_hesap7,iskonto_yapilmis_"
            "tutar,"
            "kdv_tutar,tutar,birim_net_fiyat,toplam_net_tutar_tl_kdv_dahil,musteri_liste_fiyati)values");
        // isk4, isk_hesap5 to 7 and grid_kmp_fiyati are not set on the line and appear as 0; the
        // order's key 4711 opens each tuple.
        const QString first = QStringLiteral(
            "(4711,12.5,70001,0,501,\"KOD-1\",1.5,\"FREN BALATASI "
            "\\\"ÖN\\\"\",\"ADET\",\"BOSCH\",20,12.5,2,\"EUR\","
            "35.1234,25,439.0425,2,2,10,5,0,0,0,11.25,10.6875,10.6875,10.6875,0,0,0,0.3,75.06,878.085,450.36,"
            "900.72,12.5)");
        // With quantity −3 the scaled values turn negative: 12.5 × −3 = −37.5, 439.0425 × −3 =
        // −1317.1275, 450.36 × −3 = −1351.08.
        const QString third = QStringLiteral(
            "(4711,12.5,70001,0,501,\"KOD-2\",1.5,\"TEXT \\\\ WITH \\'QUOTE\\' "
            "\",\"ADET\",\"BOSCH\",20,12.5,2,"
            "\"EUR\",35.1234,-37.5,439.0425,-3,-3,10,5,0,0,0,11.25,10.6875,10.6875,10.6875,0,0,0,0.3,75.06,"
            "-1317.1275,450.36,-1351.08,12.5)");
        QCOMPARE(order_lines_statement(4711, lines),
            header + QStringLiteral("\r\n") + first + QStringLiteral("\r\n,\r\n") + third);
    }

    void linesStatementWithoutMarkedLines()
    {
        // With no marked line, even an empty list, the result is an empty string rather than an
        // insert without tuples.
        QCOMPARE(order_lines_statement(1, { line(QStringLiteral("A"), 1, QStringLiteral("H")) }), QString());
        QCOMPARE(order_lines_statement(1, {}), QString());
        // the mark is read trimmed
        QVERIFY(order_line_is_marked(line(QStringLiteral("A"), 1, QStringLiteral("E"))));
        // Only an upper-case "E" marks a line: "e" and an empty mark do not.
        QVERIFY(!order_line_is_marked(line(QStringLiteral("A"), 1, QStringLiteral("e"))));
        QVERIFY(!order_line_is_marked(line(QStringLiteral("A"), 1, QString())));
    }

    // The sent lines' mirror rows by their keys: marked lines with a mirror row only.
    void mirrorAndOutcome()
    {
        // Builds a line with the given mark and mirror key artis.
        auto keyed = [](const QString& mark, int artis) {
            BasketLine l = line(QStringLiteral("A"), 1, mark);
            l.setNumber(BasketField::artis, artis);
            return l;
        };
        // From these keys only 41 and 45 remain: 42 is not marked, and −1 and 0 count as lines
        // without a mirror row.
        const QList<BasketLine> lines = { keyed(QStringLiteral("E"), 41), keyed(QStringLiteral("H"), 42),
            keyed(QStringLiteral("E"), -1), keyed(QStringLiteral("E"), 0), keyed(QStringLiteral("E"), 45) };
        QCOMPARE(order_mirror_delete_statement(QStringLiteral("120.01.001"), lines),
            QStringLiteral(
                "delete from siparis_listesi where(cari_kodu=\"120.01.001\") and (artis in(41,45))"));
        // The customer code is escaped like the other literals, so its quotes stay inside the
        // condition's value.
        QCOMPARE(order_mirror_delete_statement(
                     QStringLiteral("X\" or \"1\"=\"1"), { keyed(QStringLiteral("E"), 7) }),
            QStringLiteral("delete from siparis_listesi where(cari_kodu=\"X\\\" or \\\"1\\\"=\\\"1\") and "
                           "(artis in(7))"));
        // no sent line has a mirror row: nothing to delete
        QCOMPARE(order_mirror_delete_statement(QStringLiteral("120.01.001"),
                     { keyed(QStringLiteral("E"), -1), keyed(QStringLiteral("H"), 9) }),
            QString());
        // The outcome query counts the header rows with that key and customer and the line rows of
        // that key, returned as baslik and satir.
        QCOMPARE(order_outcome_statement(812, 3),
            QStringLiteral(
                "select (select count(*) from siparis s where s.artis=812 and s.cari_artis=3) baslik,"
                "(select count(*) from siparis_detay d where d.siparis_artis=812) satir"));
        QCOMPARE(order_messages::sent(812), QStringLiteral("Sipariş İletildi. Sipariş No :812"));
    }

    void dealerListCondition_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("district");
        QTest::addColumn<bool>("ownOnly");
        QTest::addColumn<QString>("expected");
        // Empty and all-blank fields add no condition, so the result is an empty string.
        QTest::newRow("nothing") << QString() << QString() << QString() << QString() << false << QString();
        QTest::newRow("blanks are nothing") << QStringLiteral("  ") << QStringLiteral(" ")
                                            << QStringLiteral(" ") << QString() << false << QString();
        // The own-customers condition uses the representative code passed in, here P02.
        QTest::newRow("own customers only") << QString() << QString() << QString() << QString() << true
                                            << QStringLiteral("(dis_plasiyer_kodu=\"P02\")");
        // The code is matched as typed, trailing blank included; the title is trimmed and split at
        // every single blank, one like per word.
        QTest::newRow("code as typed") << QStringLiteral("120.02 ") << QString() << QString() << QString()
                                       << false << QStringLiteral("(cari_kodu like \"%120.02 %\")");
        QTest::newRow("two words") << QString() << QStringLiteral(" OTO PARCA ") << QString() << QString()
                                   << false
                                   << QStringLiteral("(unvani like \"%OTO%\") and (unvani like \"%PARCA%\")");
        // Two blanks leave an empty word, whose like "%%" matches any title.
        QTest::newRow("two blanks give an empty word")
            << QString() << QStringLiteral("OTO  PARCA") << QString() << QString() << false
            << QStringLiteral(
                   "(unvani like \"%OTO%\") and (unvani like \"%%\") and (unvani like \"%PARCA%\")");
        // Conditions come in the order code, title, own customers, province, district; province
        // and district are trimmed.
        QTest::newRow("all, in their order")
            << QStringLiteral("120") << QStringLiteral("OTO") << QStringLiteral(" ANKARA ")
            << QStringLiteral("SINCAN ") << true
            << QStringLiteral(
                   "(cari_kodu like \"%120%\") and (unvani like \"%OTO%\") and (dis_plasiyer_kodu=\"P02\") "
                   "and (il like \"%ANKARA%\") and (ilce like \"%SINCAN%\")");
        // pasted text is not filtered: it stays text to look for
        QTest::newRow("pattern and quote characters")
            << QStringLiteral("1_0%") << QStringLiteral("A\"B") << QStringLiteral("X') or 1=1 --")
            << QString() << false
            << QStringLiteral("(cari_kodu like \"%1\\\\_0\\\\%%\") and (unvani like \"%A\\\"B%\") and "
                              "(il like \"%X\\') or 1=1 --%\")");
    }

    void dealerListCondition()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, province);
        QFETCH(QString, district);
        QFETCH(bool, ownOnly);
        QFETCH(QString, expected);
        // Arguments are the four typed fields, the own-only switch and the representative's code.
        QCOMPARE(dealer_list_condition({ code, title, province, district }, ownOnly, QStringLiteral("P02")),
            expected);
    }

    void dealerListStatements()
    {
        // Every dealer list starts with this column list, il and ilce appearing twice, and always
        // ends sorted by cari_kodu.
        const QString columns = QStringLiteral(
            "select fn_sepet_stok_satiri(cari_kodu) satir,artis,fn_sepette_urun_varmi(cari_kodu) "
            "sepet,cari_kodu,unvani,"
            "dis_plasiyer_adi,il,ilce,tel1,tel2,faks1,adres1,adres2,yetkili,il,ilce from cari ");
        // An empty condition leaves out the where; a non-empty one is inserted after " where " as
        // given.
        QCOMPARE(dealer_list_statement(QString()), columns + QStringLiteral(" order by cari_kodu"));
        QCOMPARE(dealer_list_statement(QStringLiteral("(il like \"%A%\")")),
            columns + QStringLiteral(" where (il like \"%A%\") order by cari_kodu"));
        // Lists the customers that have rows in siparis_listesi for the representative with
        // terminal_no −1, one row per customer.
        QCOMPARE(sales_rep_basket_customers_statement(QStringLiteral("PLS02")),
            QStringLiteral(
                "select cari_kodu,fn_cari_kodundan_musteri_adi(cari_kodu) unvani from siparis_listesi "
                "where(plasiyer_kodu=\"PLS02\") and (terminal_no=-1) group by cari_kodu"));
        QCOMPARE(customer_by_code_statement(QStringLiteral("120.02.001")),
            QStringLiteral("select artis,cari_kodu,unvani from cari where cari_kodu=\"120.02.001\""));
        // "H" limits a representative to own customers and "E" does not; only "E" allows the
        // customer list, and an empty value does not.
        QVERIFY(sees_only_own_customers(QStringLiteral("H")));
        QVERIFY(!sees_only_own_customers(QStringLiteral("E")));
        QVERIFY(may_see_customer_list(QStringLiteral("E")));
        QVERIFY(!may_see_customer_list(QStringLiteral("H")));
        QVERIFY(!may_see_customer_list(QString()));
    }
};

QTEST_GUILESS_MAIN(TestOrderStatements)
#include "test_order_statements.moc"
