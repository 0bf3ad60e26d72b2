/*
 * Exercises Query, Connection::runBatch and the SQL text helpers against a real test database.
 * initTestCase adds a table, deneme, with one fully filled row and one all-null row, plus a
 * procedure that runs dynamic SQL; it then opens m_connection with the customer login. Every test
 * shares that connection and that table, and the slots run in declaration order. So each test must
 * leave the connection usable and restore the table's row count, which batchRefusesWrites later
 * expects to be 2.
 */
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "test_database.h"

#include <QTest>

class TestQuery final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    // Opened once in initTestCase. A server error or a failed batch must leave it ready for the
    // next statement.
    Connection m_connection;

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_query")))
            QSKIP("no test database server (run through scripts/test)");
        // a table and a procedure of the test's own in the client schema, used by the customer login
        m_db.clientSql(
            QStringLiteral(
                "create table deneme (artis int auto_increment primary key, metin text, sayi int, oran "
                "double, "
                "tarih date, veri blob);"
                "insert into deneme(metin, sayi, oran, tarih, veri) values "
                "('Çağrı Öztürk', 42, 12.5, '2024-01-31', x'00ff10'), (null, null, null, null, null);"
                "grant select, insert, update, delete on deneme to ")
            + m_db.customerRole());
        // The procedure is created through a root login on the test database; the customer role is
        // only granted execute on it afterwards.
        ConnectionSettings adminSettings = m_db.rootSettings();
        adminSettings.database = m_db.name();
        Connection admin;
        admin.setSettings(adminSettings);
        admin.open();
        // The procedure joins p_kosul into a select and runs it as a prepared statement. A literal
        // passed inside its single-quoted argument is therefore parsed twice, which is what the
        // InsideSingleQuoted quoting is tested against.
        admin.run(QStringLiteral("create procedure pr_deneme_dinamik(p_kosul text) "
                                 "begin set @s = concat('select count(*) sayi from deneme where ', p_kosul); "
                                 "prepare st from @s; execute st; deallocate prepare st; end"));
        admin.run(QStringLiteral("grant execute on procedure pr_deneme_dinamik to ") + m_db.customerRole());
        m_connection.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        m_connection.open();
    }

    void readsColumnsByNameAnyCase()
    {
        Query q(m_connection);
        q.setSql(QStringLiteral("select metin, sayi, oran, tarih, veri from deneme order by artis"));
        q.open();
        QCOMPARE(q.rowCount(), 2);
        // Column names are looked up regardless of case: "METIN" and "Sayi" find metin and sayi.
        QCOMPARE(q.text(QStringLiteral("METIN")), QStringLiteral("Çağrı Öztürk"));
        QCOMPARE(q.integer(QStringLiteral("Sayi")), 42);
        QCOMPARE(q.number(QStringLiteral("oran")), 12.5);
        QCOMPARE(q.date(QStringLiteral("tarih")), QDate(2024, 1, 31));
        QCOMPARE(q.blob(QStringLiteral("veri")), QByteArray::fromHex("00ff10"));
        q.next();
        QVERIFY(!q.eof());
        // On the all-null row every accessor returns an empty, zero or invalid value instead of
        // failing.
        QVERIFY(q.isNull(QStringLiteral("metin")));
        QCOMPARE(q.text(QStringLiteral("metin")), QString());
        QCOMPARE(q.integer(QStringLiteral("sayi")), 0);
        QCOMPARE(q.number(QStringLiteral("oran")), 0.0);
        QVERIFY(!q.date(QStringLiteral("tarih")).isValid());
        QVERIFY(q.blob(QStringLiteral("veri")).isEmpty());
        q.next();
        QVERIFY(q.eof());
    }

    void unknownColumnFails()
    {
        Query q(m_connection);
        q.setSql(QStringLiteral("select 1 a"));
        q.open();
        // An unknown column name fails on the client side with Failure, not with a DatabaseError
        // from the server.
        QVERIFY_THROWS_EXCEPTION(Failure, q.text(QStringLiteral("b")));
    }

    void callReturnsItsResultAndDrains()
    {
        Query q(m_connection);
        q.setSql(QStringLiteral("call pr_cari_ac(:d_cari_artis)"));
        // The parameter name is given here without its colon; execReportsAffectedRows also passes
        // it with one, and both forms bind.
        q.setParam(QStringLiteral("d_cari_artis"), 1);
        q.open();
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.text(QStringLiteral("cari_kodu")), QStringLiteral("120.01.001"));
        QCOMPARE(q.text(QStringLiteral("dis_plasiyer_kodu")), QStringLiteral("P01"));
        // the connection is ready for the next statement at once
        Query next(m_connection);
        next.setSql(QStringLiteral("call pr_ayarlar_acilis"));
        next.open();
        QCOMPARE(next.text(QStringLiteral("versiyon")), QStringLiteral("1.0"));
    }

    void serverErrorCarriesItsText()
    {
        Query q(m_connection);
        q.setSql(QStringLiteral("select * from yok_boyle_tablo"));
        try {
            q.open();
            QFAIL("no failure");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.className(), QStringLiteral("DatabaseError"));
            QVERIFY2(e.message().contains(QLatin1String("yok_boyle_tablo")), qPrintable(e.message()));
            // A server error is not a connection loss, so it is reported to the caller and never
            // retried.
            QVERIFY(!e.isConnectionLoss());
        }
        // the connection goes on
        q.setSql(QStringLiteral("select 1 a"));
        q.open();
        QCOMPARE(q.integer(QStringLiteral("a")), 1);
    }

    void execReportsAffectedRows()
    {
        Query q(m_connection);
        q.setSql(QStringLiteral("update deneme set sayi=sayi+1 where sayi=:d_sayi"));
        q.setParam(QStringLiteral(":d_sayi"), 42);
        // The first run raises the 42 to 43, so the same statement then matches no row and reports
        // 0. The row keeps sayi 43, which is still the only non-null sayi counted further down.
        QCOMPARE(q.execSql(), quint64(1));
        q.setParam(QStringLiteral("d_sayi"), 42);
        QCOMPARE(q.execSql(), quint64(0));
    }

    void hostileTextStaysOneLiteral_data()
    {
        // Each value attacks the escaping differently: quotes of both kinds, backslashes, LIKE
        // wildcards, NUL, line breaks and ctrl-Z.
        QTest::addColumn<QString>("value");
        QTest::newRow("double quotes") << "\"); delete from deneme; -- \"";
        QTest::newRow("apostrophes") << "O'Neil ' or '1'='1";
        QTest::newRow("backslashes") << "C:\\yol\\\\ \\\" son\\";
        QTest::newRow("percent and underscore") << "%_%";
        QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("line breaks") << "bir\r\niki\nüç\r";
        QTest::newRow("ctrl z") << QStringLiteral("x") + QChar(0x1a);
    }

    // A pasted text goes through the quoting helper: the statement stays one statement, the
    // server stores exactly the text, and a lookup by it finds it again.
    void hostileTextStaysOneLiteral()
    {
        QFETCH(QString, value);
        Query q(m_connection);
        q.setSql(QStringLiteral("insert into deneme(metin) values(:d_metin)"));
        q.setParam(QStringLiteral("d_metin"), value);
        QCOMPARE(q.execSql(), quint64(1));

        q.clear();
        // The equality lookup must find exactly the one row just inserted, which proves that the
        // literal built by sql_quote equals the stored text.
        q.setSql(QStringLiteral("select count(*) n from deneme where metin=") + sql_quote(value));
        q.open();
        QCOMPARE(q.integer(QStringLiteral("n")), 1);
        // sql_like_text escapes the value's own wildcards, so that only the surrounding % match
        // anything. Unescaped, the "%_%" row would become "%%_%%" and also match 'Çağrı Öztürk',
        // giving two rows.
        q.setSql(QStringLiteral("select metin from deneme where metin like ")
            + sql_quote(QLatin1Char('%') + sql_like_text(value) + QLatin1Char('%')));
        q.open();
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.text(QStringLiteral("metin")), value);

        // the same literal nested inside a single-quoted argument of a call
        q.setSql(QStringLiteral("call pr_deneme_dinamik('metin=")
            + sql_quote(value, SqlQuoteLevel::InsideSingleQuoted) + QStringLiteral("')"));
        q.open();
        // A count of 1 means the literal survived the procedure's second parse and still compared
        // as one value.
        QCOMPARE(q.integer(QStringLiteral("sayi")), 1);

        // The row with a non-null sayi is still there, so no injected statement changed the table.
        QCOMPARE(m_db.clientSql(QStringLiteral("select count(*) from deneme where sayi is not null")),
            QStringLiteral("1"));
        q.setSql(QStringLiteral("delete from deneme where metin=:d_metin"));
        q.setParam(QStringLiteral("d_metin"), value);
        // Deleting the inserted row brings the table back to its two original rows for the tests
        // that follow.
        QCOMPARE(q.execSql(), quint64(1));
    }

    void bindParameters_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // Parameter names match regardless of case. Strings are bound double-quoted with backslash
        // escapes, and numbers are bound bare.
        QTest::newRow("string and number") << "select * from t where a=:d_a and b=:D_B"
                                           << "select * from t where a=\"x\\\"y\" and b=12.5";
        // Placeholders inside single-quoted, double-quoted or backtick-quoted text are left alone;
        // only the bare one is replaced.
        QTest::newRow("inside literals untouched")
            << "select ':d_a', \":d_a\", `:d_a` from t where a=:d_a"
            << "select ':d_a', \":d_a\", `:d_a` from t where a=\"x\\\"y\"";
        QTest::newRow("escaped quote in literal") << "select 'it\\'s :d_a' x"
                                                  << "select 'it\\'s :d_a' x";
        QTest::newRow("unknown name kept") << "select :d_yok"
                                           << "select :d_yok";
        // Text after "--" up to the line break is a comment and is left as it is; binding resumes
        // on the next line.
        QTest::newRow("comment untouched") << "select 1 -- :d_a\n, :d_b"
                                           << "select 1 -- :d_a\n, 12.5";
        // A null QVariant becomes the word null, and a date becomes a double-quoted "yyyy.MM.dd"
        // string.
        QTest::newRow("null") << "select :d_bos"
                              << "select null";
        QTest::newRow("date") << "select :d_tarih"
                              << "select \"2024.01.31\"";
    }

    void bindParameters()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const QList<QPair<QString, QVariant>> params = {
            { QStringLiteral("d_a"), QStringLiteral("x\"y") },
            { QStringLiteral("d_b"), 12.5 },
            { QStringLiteral("d_bos"), QVariant() },
            { QStringLiteral("d_tarih"), QDate(2024, 1, 31) },
        };
        QCOMPARE(bind_parameters(sql, params), expected);
    }

    // Reads sent together: each statement's first result, in order, whatever mix of calls
    // (result set plus status) and selects; an empty result stays an empty result.
    void batchReturnsEachStatementsResult()
    {
        // pr_cari_ac(999999) matches no row; its slot must hold an empty result rather than a null
        // pointer. The semicolon inside 'a;b' must not split that statement.
        const QStringList statements = {
            QStringLiteral("call pr_ayarlar_acilis()"),
            QStringLiteral("select metin from deneme order by artis limit 1"),
            QStringLiteral("call pr_cari_ac(999999)"),
            QStringLiteral("select 'a;b' as t"),
            QStringLiteral("call pr_cari_ac(1)"),
        };
        const auto results = m_connection.runBatch(statements);
        QCOMPARE(results.size(), size_t(5));
        QCOMPARE(
            results[0]->text(0, results[0]->columnIndex(QStringLiteral("versiyon"))), QStringLiteral("1.0"));
        QCOMPARE(results[1]->text(0, 0), QStringLiteral("Çağrı Öztürk"));
        QVERIFY(results[2] != nullptr);
        QCOMPARE(results[2]->rowCount(), 0);
        QCOMPARE(results[3]->text(0, 0), QStringLiteral("a;b"));
        QCOMPARE(results[4]->text(0, results[4]->columnIndex(QStringLiteral("cari_kodu"))),
            QStringLiteral("120.01.001"));
    }

    // A failing statement stops the batch with the server's text; afterwards the connection
    // is back to one statement per request.
    void batchFailureAndSingleStatementsAfterwards()
    {
        try {
            // The second statement fails, so the third is never reached and the server's text
            // comes back to the caller.
            m_connection.runBatch({ QStringLiteral("select 1"),
                QStringLiteral("select * from yok_boyle_tablo"), QStringLiteral("select 2") });
            QFAIL("the batch did not fail");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("yok_boyle_tablo")), qPrintable(e.message()));
        }
        // After a failed batch and then a good one, text holding two statements is still refused,
        // because several statements per request are allowed only while a batch runs.
        m_connection.runBatch({ QStringLiteral("select 1") });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m_connection.run(QStringLiteral("select 1; select 2")));
        QCOMPARE(m_connection.run(QStringLiteral("select 3"))->text(0, 0), QStringLiteral("3"));
    }

    // Only reads travel together: a write is refused before anything is sent.
    void batchRefusesWrites()
    {
        // The delete is refused with a client-side Failure before anything is sent. The count of 2
        // below proves it never ran.
        QVERIFY_THROWS_EXCEPTION(Failure,
            m_connection.runBatch({ QStringLiteral("select 1"), QStringLiteral("delete from deneme") }));
        QCOMPARE(
            m_connection.run(QStringLiteral("select count(*) from deneme"))->text(0, 0), QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"
