/*
 * Checks that the basket's SQL statements come out exactly as expected for a customer session and
 * for a sales-representative session. Two fixture sessions feed a data-driven table in which each
 * row pairs a built statement with its exact expected text. A final group of rows checks that
 * quotes, apostrophes and backslashes in values are escaped so that they stay inside their
 * literal. A separate test checks how a basket session is copied from the global session state.
 */
#include "basket/basket_statements.h"
#include "session/session_state.h"

#include <QTest>

// The basket's statements, text for text, for both kinds of session; values that could change
// what a statement does stay inside their literals.
class TestBasketStatements final : public QObject
{
    Q_OBJECT

private:
    // A plain customer session; is_sales_rep keeps its default, which the expected texts below
    // treat as a customer ("H").
    static BasketSession customer()
    {
        BasketSession s;
        s.cari_kodu = QStringLiteral("120.01.001");
        s.musteri_grup_kodu1 = QStringLiteral("A");
        s.ozel_kod5 = QStringLiteral("BAYI");
        s.terminal_no = 999;
        s.dis_plasiyer_kodu = QStringLiteral("P01");
        return s;
    }
    // Starts from the customer so that group codes, terminal 999 and P01 carry over; only the
    // account, the rep flag and the login code change.
    static BasketSession salesRep()
    {
        BasketSession s = customer();
        s.cari_kodu = QStringLiteral("120.01.004");
        s.is_sales_rep = true;
        s.rep_login_code = QStringLiteral("PLS01");
        return s;
    }

private slots:
    void fromSession()
    {
        // The session state is global, so it is reset before and after the test to keep other
        // tests from seeing these values.
        reset_session_state();
        SessionState& st = session_state();
        st.cari_kodu = QStringLiteral("C1");
        st.musteri_grup_kodu1 = QStringLiteral("G");
        st.ozel_kod5 = QStringLiteral("O");
        st.is_sales_rep = true;
        st.plasiyer_giris_kodu = QStringLiteral("PLS02");
        st.dis_plasiyer_kodu = QStringLiteral("P02");
        st.terminal_no = 3;
        const BasketSession s = basket_session(st);
        QCOMPARE(s.cari_kodu, QStringLiteral("C1"));
        QCOMPARE(s.musteri_grup_kodu1, QStringLiteral("G"));
        QCOMPARE(s.ozel_kod5, QStringLiteral("O"));
        QVERIFY(s.is_sales_rep);
        // plasiyer_giris_kodu in the session state becomes rep_login_code in the basket session,
        // while dis_plasiyer_kodu keeps its name.
        QCOMPARE(s.rep_login_code, QStringLiteral("PLS02"));
        QCOMPARE(s.dis_plasiyer_kodu, QStringLiteral("P02"));
        QCOMPARE(s.terminal_no, 3);
        reset_session_state();
    }

    void statements_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const BasketSession c = customer();
        const BasketSession r = salesRep();
        // The stock code loses its surrounding spaces, and the quantity is written as written, so
        // 2.5 gives '2.5' and 0 gives '0'.
        QTest::newRow("pricing, trimmed code")
            << basket_pricing_statement(c, QStringLiteral(" BSH-0001 "), 2.5)
            << "call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok where "
               "stok_kodu=\"BSH-0001\"',"
               "'A','BAYI','120.01.001','2.5')";
        QTest::newRow("pricing for 0")
            << basket_pricing_statement(r, QStringLiteral("X"), 0)
            << "call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok where "
               "stok_kodu=\"X\"','A','BAYI','120.01.004','0')";
        // For a customer the statement ignores the passed 7 and writes 0 and an empty rep code; it
        // takes terminal 999 from the session.
        QTest::newRow("insert, customer") << basket_mirror_insert_statement(c, QStringLiteral("BSH-0001"), 3,
            7) << "call pr_sepete_ekle(\"120.01.001\",\"BSH-0001\",3,\"H\",999,0,\"\")";
        // A rep's insert uses "E", terminal -1 instead of the session's 999, the passed 7, and the
        // login code PLS01.
        QTest::newRow("insert, sales rep") << basket_mirror_insert_statement(r, QStringLiteral("BSH-0001"),
            1.25, 7) << "call pr_sepete_ekle(\"120.01.004\",\"BSH-0001\",1.25,\"E\",-1,7,\"PLS01\")";
        // Lines are sent as a JSON array inside one double-quoted literal, so escaping happens
        // twice: A"B\C becomes A\"B\\C in JSON, and each of those backslashes and quotes is
        // escaped again for SQL.
        QTest::newRow("list insert, customer") << basket_mirror_list_insert_statement(
            c, { { QStringLiteral("BSH-0001"), 3 }, { QStringLiteral("A\"B\\C"), 1.5 } })
                                               << "call "
                                                  "pr_sepete_liste_ekle(\"120.01.001\",\"[[\\\"BSH-0001\\\","
                                                  "3],[\\\"A\\\\\\\"B\\\\\\\\C\\\",1.5]]\","
                                                  "\"H\",999,\"\")";
        QTest::newRow("list insert, sales rep")
            << basket_mirror_list_insert_statement(r, { { QStringLiteral("BSH-0001"), 2 } })
            << "call pr_sepete_liste_ekle(\"120.01.004\",\"[[\\\"BSH-0001\\\",2]]\",\"E\",-1,\"PLS01\")";
        QTest::newRow("key, customer") << basket_mirror_key_statement(c)
                                       << "select artis_no from trigger_artislar where(kaynak=\"Sepet\") and "
                                          "(terminal_no=999) and (cari_kodu=\"120.01.001\")";
        QTest::newRow("key, sales rep")
            << basket_mirror_key_statement(r)
            << "select artis_no from trigger_artislar where(kaynak=\"Sepet\") and "
               "(terminal_no=-1) and (cari_kodu=\"120.01.004\")";
        // A customer's update writes an empty plasiyer_kodu and cepteki 0 whatever is passed, here
        // 7.
        QTest::newRow("update, customer")
            << basket_mirror_update_statement(c, QStringLiteral("BSH-0001"), 4, 7, 55)
            << "update siparis_listesi set "
               "cari_kodu=\"120.01.001\",stok_kodu='BSH-0001',miktar=4,plasiyermi=\"H\","
               "terminal_no=999,plasiyer_kodu=\"\",cepteki=0 where artis=55";
        // A rep's update writes dis_plasiyer_kodu (P01), not the login code, and the given 7.5.
        // The artis value -1 is passed through unchanged.
        QTest::newRow("update, sales rep")
            << basket_mirror_update_statement(r, QStringLiteral("BSH-0001"), 0, 7.5, -1)
            << "update siparis_listesi set "
               "cari_kodu=\"120.01.004\",stok_kodu='BSH-0001',miktar=0,plasiyermi=\"E\","
               "terminal_no=-1,plasiyer_kodu=\"P01\",cepteki=7.5 where artis=-1";
        // This statement takes no session; its values are bound later through the named
        // placeholders.
        QTest::newRow("send mark")
            << basket_send_mark_statement()
            << "update siparis_listesi set gonderilsinmi=:d_gonderilsinmi where artis=:d_artis";
        QTest::newRow("reload") << basket_reload_statement(QStringLiteral("120.01.001"))
                                << "select * from siparis_listesi where(cari_kodu=\"120.01.001\")";
        // A customer's change marks are keyed by the account code with "H"; a rep's are keyed by
        // the login code with "E".
        QTest::newRow("marks, customer") << basket_change_mark_count_statement(c)
                                         << "select count(*) miktar from tb_kart_sepet_islemi where "
                                            "kod=\"120.01.001\" and plasiyermi=\"H\"";
        QTest::newRow("marks, sales rep") << basket_change_mark_count_statement(
            r) << "select count(*) miktar from tb_kart_sepet_islemi where kod=\"PLS01\" and plasiyermi=\"E\"";
        QTest::newRow("mark deletion, customer") << basket_change_mark_delete_statement(
            c) << "delete from tb_kart_sepet_islemi where kod=\"120.01.001\" and plasiyermi=\"H\"";
        QTest::newRow("mark deletion, sales rep") << basket_change_mark_delete_statement(
            r) << "delete from tb_kart_sepet_islemi where kod=\"PLS01\" and plasiyermi=\"E\"";
        // The customer's marks are keyed by the account code with no plasiyermi filter, even in a
        // rep session.
        QTest::newRow("customer marks, sales rep") << basket_customer_mark_count_statement(
            r) << "select count(*) miktar from tb_kart_sepet_islemi where kod=\"120.01.004\"";
        QTest::newRow("customer mark deletion") << basket_customer_mark_delete_statement(
            c) << "delete from tb_kart_sepet_islemi where kod=\"120.01.001\"";
        // Both numbers become quoted strings, and the stock code reaches the encoding function
        // through fn_stok_grup_id.
        QTest::newRow("portal codes")
            << basket_add_codes_statement(500017, 1001, QStringLiteral("BSH-0001"))
            << "select fn_web_cari_kod_sifrele(\"500017\") sonuc,fn_web_cari_kod_sifrele(\"1001\") cari,"
               "fn_web_cari_kod_sifrele(fn_stok_grup_id(\"BSH-0001\")) grup_id";

        // hostile values stay one literal each
        BasketSession h = customer();
        // A double quote in the account code is preceded by a backslash, so the rest stays inside
        // the string and the "or (1=1" is never read as SQL.
        h.cari_kodu = QStringLiteral("X\") or (1=1");
        QTest::newRow("quote in a customer code") << basket_reload_statement(
            h.cari_kodu) << "select * from siparis_listesi where(cari_kodu=\"X\\\") or (1=1\")";
        // The apostrophe is escaped with a backslash, so the injected assignment and comment stay
        // part of stok_kodu.
        QTest::newRow("apostrophe in the single-quoted stock code")
            << basket_mirror_update_statement(c, QStringLiteral("A',miktar=0 where 1=1 -- "), 1, 0, 5)
            << "update siparis_listesi set cari_kodu=\"120.01.001\",stok_kodu='A\\',miktar=0 where 1=1 -- "
               "',miktar=1,"
               "plasiyermi=\"H\",terminal_no=999,plasiyer_kodu=\"\",cepteki=0 where artis=5";
        // The stock code sits in a double-quoted literal nested in a single-quoted argument. The
        // inner escaping turns A"B'C into A\"B\'C; the outer escaping then doubles each backslash
        // and escapes the apostrophe, giving A\\"B\\\'C.
        QTest::newRow("quote in the priced stock code")
            << basket_pricing_statement(c, QStringLiteral("A\"B'C"), 1)
            << "call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok where "
               "stok_kodu=\"A\\\\\"B\\\\\\'C\"',"
               "'A','BAYI','120.01.001','1')";
    }

    // Runs once for each row of statements_data; a failure names the row tag.
    void statements()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
};

// The statements need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBasketStatements)
#include "test_basket_statements.moc"
