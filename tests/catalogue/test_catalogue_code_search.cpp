// The stock-code search on the server: pr_stok_sorgulama narrows a word condition on
// stok_kod_listesi to the items whose codes hold the word's pieces
// (tb_kart_memory_stok_kod_parca), and must find exactly what the condition finds over all
// items. Each search is compared with the same search written so that the server cannot
// narrow it (the condition in one more pair of parentheses), and the number of rows the server
// read shows whether it narrowed. Also: long group lists and the session the procedure leaves.

#include "catalogue/catalogue_query_builder.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "test_database.h"

#include <QSet>
#include <QTest>
#include <algorithm>

namespace {

const QString kItems = QStringLiteral(" from vw_memory_stok  where ");

// A single-quoted procedure argument's text for a plain value (backslash and apostrophe
// escaped).
QString argument(const QString& value)
{
    QString out = value;
    out.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    out.replace(QLatin1String("'"), QLatin1String("\\'"));
    return out;
}

} // namespace

class TestCatalogueCodeSearch final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    Connection m_connection;
    int m_items = 0;

    // The priced item query of the customer 120.01.001; `rest` as written inside the call.
    QList<qint64> search(const QString& rest)
    {
        Query q(m_connection);
        q.setSql(QStringLiteral("call pr_stok_sorgulama('select  artis','%1','A','BAYI','120.01.001','1')")
                     .arg(rest));
        q.open();
        QList<qint64> out;
        for (q.first(); !q.eof(); q.next())
            out << q.text(QStringLiteral("artis")).toLongLong();
        return out;
    }

    qint64 sessionStatus(const QString& name)
    {
        Query q(m_connection);
        q.setSql(QStringLiteral("show session status like '%1'").arg(name));
        q.open();
        return q.text(QStringLiteral("Value")).toLongLong();
    }

    // Rows of tables (not of temporary tables) the server read during one search.
    QList<qint64> searchCountingReads(const QString& rest, qint64* read)
    {
        const qint64 before = sessionStatus(QStringLiteral("Rows_read"));
        const QList<qint64> rows = search(rest);
        *read = sessionStatus(QStringLiteral("Rows_read")) - before;
        return rows;
    }

    QString scalar(const QString& sql)
    {
        Query q(m_connection);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QString() : q.text(q.fieldNames().first());
    }

    static QSet<qint64> set(const QList<qint64>& list) { return QSet<qint64>(list.cbegin(), list.cend()); }

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_catalogue_code_search"), 2000))
            QSKIP("no test database server (run through scripts/test)");
        // Codes with the characters a like pattern escapes, a Turkish letter, an old number
        // with a blank; then the search tables are rebuilt.
        m_db.adminSql(QStringLiteral(
            "insert into tb_kart_stok(stok_kodu, urun_adi, tedarikci, grubu, fiyat1, aktif_pasif) values "
            "('TST_9182-7', 'DENEME BALATA', 'VALEO', 'FREN SİSTEMİ', 10, 'A'), "
            "('TST\\\\8841.5', 'DENEME DİSK', 'VALEO', 'FREN SİSTEMİ', 10, 'A'), "
            "('ÇİFT-7731', 'DENEME KAYIŞ', 'BOSCH', 'MOTOR', 10, 'A'), "
            "('TST-5566-P', 'DENEME PASİF', 'BOSCH', 'MOTOR', 10, 'P');"
            "insert into tb_kart_stok_eski_numara(stok_artis, eski_numara) "
            "select artis, 'OLD 44-0912' from tb_kart_stok where stok_kodu = 'ÇİFT-7731';"
            // old numbers in capitals and symbols, in lower case, with Turkish letters
            "insert into tb_kart_stok_eski_numara(stok_artis, eski_numara) "
            "select artis, 'AB\\\\12_3.4' from tb_kart_stok where stok_kodu = 'TST_9182-7' union all "
            "select artis, 'eski-55.31' from tb_kart_stok where stok_kodu = 'TST\\\\8841.5' union all "
            "select artis, 'ŞB/7702*1' from tb_kart_stok where stok_kodu = 'TST\\\\8841.5';"
            "call pr_kart_memory_stok_yenile();"));
        m_connection.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        m_connection.open();
        m_items = m_db.adminSql(QStringLiteral("select count(*) from tb_kart_memory_stok")).toInt();
        QVERIFY(m_items > 2000);
    }

    void codeWordFindsWhatTheConditionFinds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("narrowed");
        // {code}: the stock code of an item that has an old number; {old}: that old number
        QTest::newRow("whole code") << "{code}" << true;
        QTest::newRow("lower case") << "{code lower}" << true;
        QTest::newRow("without symbols") << "{code stripped}" << true;
        QTest::newRow("middle of the digits") << "{code middle}" << true;
        QTest::newRow("old number") << "{old}" << true;
        QTest::newRow("code and old number") << "{code middle} {old}" << true;
        QTest::newRow("empty word between") << "{code}  {old}" << true;
        QTest::newRow("symbol moved") << "{code moved symbol}" << true;
        QTest::newRow("underscore") << "TST_9182" << true;
        QTest::newRow("backslash") << "TST\\8841" << true;
        QTest::newRow("dotted i in lower case") << "çift-7731" << true;
        QTest::newRow("Turkish letters") << "ÇİFT-7731" << true;
        QTest::newRow("part of an old number with a blank") << "0912" << true;
        QTest::newRow("passive item") << "TST-5566" << true;
        QTest::newRow("nothing holds it") << "ZZQX9981" << true;
        QTest::newRow("three characters") << "{code short}" << false;
        QTest::newRow("symbols only") << "-.-./" << false;
    }

    void codeWordFindsWhatTheConditionFinds()
    {
        QFETCH(QString, typed);
        QFETCH(bool, narrowed);
        const QStringList item
            = m_db.adminSql(QStringLiteral("select s.stok_kodu, e.eski_numara from tb_kart_stok s join "
                                           "tb_kart_stok_eski_numara e on e.stok_artis = s.artis "
                                           "where s.aktif_pasif = 'A' and s.tedarikci = 'BOSCH' and "
                                           "s.stok_kodu like '%-%' order by s.artis limit 1"))
                  .split(QLatin1Char('\t'));
        QCOMPARE(item.size(), 2);
        const QString code = item.at(0);
        QString stripped = code;
        stripped.remove(QLatin1Char('-'));
        typed.replace(QLatin1String("{code lower}"), code.toLower())
            .replace(QLatin1String("{code stripped}"), stripped)
            .replace(QLatin1String("{code middle}"), code.mid(5, 5))
            .replace(QLatin1String("{code moved symbol}"),
                code.left(2) + QLatin1Char('-') + code.mid(2, 1) + code.mid(4))
            .replace(QLatin1String("{code short}"), code.mid(5, 3))
            .replace(QLatin1String("{code}"), code)
            .replace(QLatin1String("{old}"), item.at(1));

        // as the text route writes it, with the active-item and passive-supplier conditions
        const QString words = word_conditions(QStringLiteral("stok_kod_listesi"), typed);
        const QString tail
            = QStringLiteral(" and (aktif_pasif=\"A\") and (tedarikci<>\"SWAG\") and (1=1) limit 1500");
        qint64 read = 0;
        const QList<qint64> found = searchCountingReads(kItems + words + tail, &read);
        qint64 readAll = 0;
        const QList<qint64> expected
            = searchCountingReads(kItems + QLatin1Char('(') + words + QLatin1Char(')') + tail, &readAll);

        QCOMPARE(set(found), set(expected));
        QCOMPARE(found.size(), expected.size());
        // over all items: every item of a supplier that is not passive
        QVERIFY2(readAll >= m_items / 2, qPrintable(QString::number(readAll)));
        if (narrowed) {
            // the pieces' items (counted up to a limit) and the candidates, never every item
            QVERIFY2(read < m_items / 4, qPrintable(QString::number(read)));
            QVERIFY(std::is_sorted(found.cbegin(), found.cend()));
        } else {
            QVERIFY2(read >= m_items / 2, qPrintable(QString::number(read)));
        }
    }

    // The searches of the fixture find their items (the comparison above alone would pass
    // if both forms found nothing).
    void codeWordFindsItsItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("underscore") << "TST_9182"
                                    << "TST_9182-7";
        QTest::newRow("without symbols") << "TST91827"
                                         << "TST_9182-7";
        QTest::newRow("backslash") << "TST\\8841.5"
                                   << "TST\\8841.5";
        QTest::newRow("transliterated code") << "CIFT7731"
                                             << "ÇİFT-7731";
        QTest::newRow("old number with a blank") << "44-0912"
                                                 << "ÇİFT-7731";
        QTest::newRow("old number without its symbols") << "AB1234"
                                                        << "TST_9182-7";
        QTest::newRow("old number in lower case") << "ESKI5531"
                                                  << "TST\\8841.5";
        QTest::newRow("old number with Turkish letters") << "SB77021"
                                                         << "TST\\8841.5";
    }

    void codeWordFindsItsItem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        const QList<qint64> found = search(kItems + word_conditions(QStringLiteral("stok_kod_listesi"), typed)
            + QStringLiteral(" and (aktif_pasif=\"A\") limit 1500"));
        QCOMPARE(found,
            QList<qint64>(
                { m_db.adminSql(QStringLiteral("select artis from tb_kart_stok where stok_kodu = %1")
                                    .arg(sql_quote(code)))
                        .toLongLong() }));
    }

    // Conditions the server cannot read as "all of these" are run over all items: a stock-code
    // condition beside "or", or a like pattern with its own wildcard.
    void otherFormsAreRunAsTheyAre_data()
    {
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("mustFind");
        QTest::newRow("or beside the condition") << " from vw_memory_stok  where (stok_kod_listesi like "
                                                    "\"%TST_9182%\") or (stok_kod_listesi like \"%7731%\")"
                                                 << "ÇİFT-7731";
        QTest::newRow("wildcards for letters")
            << " from vw_memory_stok  where (stok_kod_listesi like \"%TS__9182%\") and (aktif_pasif=\"A\")"
            << "TST_9182-7";
        QTest::newRow("wildcard standing for a symbol")
            << " from vw_memory_stok  where (stok_kod_listesi like \"%TST_9182_7%\") and (aktif_pasif=\"A\")"
            << "TST_9182-7";
    }

    void otherFormsAreRunAsTheyAre()
    {
        QFETCH(QString, rest);
        QFETCH(QString, mustFind);
        const QList<qint64> found = search(argument(rest));
        const QSet<qint64> expected = [&] {
            QSet<qint64> s;
            for (const QString& line : m_db.adminSql(QStringLiteral("select artis") + rest)
                                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                s.insert(line.toLongLong());
            return s;
        }();
        QCOMPARE(set(found), expected);
        QVERIFY(expected.contains(
            m_db.adminSql(QStringLiteral("select artis from tb_kart_stok where stok_kodu = %1")
                              .arg(sql_quote(mustFind)))
                .toLongLong()));
    }

    // The rebuild fills the pieces table whatever its caller's session says about unique keys
    // (with unique_checks off, the server would fill the empty table in bulk and drop every
    // row of an "insert ignore" that meets a duplicate piece).
    void rebuildKeepsThePiecesWhateverTheSession()
    {
        const QString count = QStringLiteral("select count(*) from tb_kart_memory_stok_kod_parca");
        const int pieces = m_db.adminSql(count).toInt();
        QVERIFY(pieces > m_items);
        QCOMPARE(m_db.adminSql(QStringLiteral(
                     "set unique_checks = 0, foreign_key_checks = 0; call pr_kart_memory_stok_yenile(); "
                     "select @@session.unique_checks, @@session.foreign_key_checks, (%1)")
                                   .arg(count)),
            QStringLiteral("0\t0\t%1").arg(pieces));
        QCOMPARE(
            search(kItems + word_conditions(QStringLiteral("stok_kod_listesi"), QStringLiteral("TST_9182")))
                .size(),
            1);
    }

    // A group list longer than the server's limit for lists of values: the same rows as the
    // plain query, and the session's setting as it was, after a search and after a failed one.
    void longGroupListAndTheSessionLeftBehind()
    {
        // the groups of every fourth item and 1,200 groups nobody has
        const QString groups = m_db.adminSql(
            QStringLiteral("select concat((select group_concat(distinct grup_id order by grup_id) from "
                           "tb_kart_memory_stok where artis % 4 = 0), "
                           "',', (select group_concat(seq) from seq_900000001_to_900001200))"));
        QVERIFY(groups.count(QLatin1Char(',')) > 1500);
        const QString rest
            = QStringLiteral(" from vw_memory_stok  where (aktif_pasif=\"A\") and (grup_id in(%1))")
                  .arg(groups);
        const QString before = scalar(QStringLiteral("select @@session.in_predicate_conversion_threshold a"));
        QSet<qint64> expected;
        for (const QString& line :
            m_db.adminSql(QStringLiteral("select artis") + rest).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            expected.insert(line.toLongLong());
        QVERIFY(expected.size() > 500);
        QCOMPARE(set(search(rest)), expected);
        QCOMPARE(scalar(QStringLiteral("select @@session.in_predicate_conversion_threshold a")), before);

        bool failed = false;
        try {
            search(QStringLiteral(" from vw_memory_stok  where artis in (select 1 from mysql.user) and "
                                  "(stok_kod_listesi like \"%TST9182%\")"));
        } catch (const DatabaseError&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(scalar(QStringLiteral("select @@session.in_predicate_conversion_threshold a")), before);
        // and the next search runs as usual
        QCOMPARE(
            search(kItems + word_conditions(QStringLiteral("stok_kod_listesi"), QStringLiteral("TST_9182")))
                .size(),
            1);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueCodeSearch)
#include "test_catalogue_code_search.moc"
