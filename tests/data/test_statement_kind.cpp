/*
 * Checks is_read_only_statement against statements paired with the expected flag. The rows show
 * that leading blanks, line breaks, a comment or an opening parenthesis are skipped before the
 * first keyword, and that case does not matter. A CALL counts as read-only only for particular
 * procedure names.
 */
#include "data/statement_kind.h"

#include <QTest>

class TestStatementKind final : public QObject
{
    Q_OBJECT

private slots:
    void classify_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("select") << "select * from cari" << true;
        QTest::newRow("upper case, blanks") << "  \r\n SELECT 1" << true;
        QTest::newRow("comment first") << "/* x */ select 1" << true;
        QTest::newRow("parenthesised") << "(select 1) union (select 2)" << true;
        QTest::newRow("show") << "show tables" << true;
        // Calling a function inside a select still counts as reading.
        QTest::newRow("function call") << "select fn_web_cari_kod_sifrele(\"X\") sonuc" << true;
        // These procedure names are taken as readers, with or without an argument list.
        QTest::newRow("read call") << "call pr_stok_sorgulama('a','b')" << true;
        QTest::newRow("read call upper") << "CALL PR_CARI_AC(5)" << true;
        QTest::newRow("read call blanks") << "call   pr_ayarlar_acilis" << true;
        QTest::newRow("write call") << "call pr_sepete_ekle(1,2)" << false;
        QTest::newRow("log call") << "call pr_arama_sonucu(\"x\",1,2,\"H\")" << false;
        // The procedure name must match as a whole; a longer name that begins with a reader's name
        // is treated as writing.
        QTest::newRow("prefix of a reader") << "call pr_stok_sorgulama_yaz(1)" << false;
        QTest::newRow("insert") << "insert into gecmis(kodu) values(\"x\")" << false;
        QTest::newRow("update") << "update cari set unvani=\"x\"" << false;
        QTest::newRow("delete") << "delete from siparis_listesi where artis=1" << false;
        // FOR UPDATE locks the rows, so this select is not read-only.
        QTest::newRow("select for update") << "select * from cari for update" << false;
        // The keyword must end at a word boundary; selection does not count as select.
        QTest::newRow("selecting word") << "selection" << false;
        QTest::newRow("empty") << "" << false;
    }

    void classify()
    {
        QFETCH(QString, sql);
        QFETCH(bool, readOnly);
        QCOMPARE(is_read_only_statement(sql), readOnly);
    }
};

QTEST_GUILESS_MAIN(TestStatementKind)
#include "test_statement_kind.moc"
