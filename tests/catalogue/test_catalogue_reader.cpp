// The catalogue procedures that run text sent by the client (pr_hzl, pr_stok_sorgulama,
// pr_proforma_stok, pr_resim_ac), called by a customer's login as the client calls them: the
// text reads the catalogue and nothing else, and a condition that runs too long ends at the
// time limit with a clear error, leaving the session usable.

#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "test_database.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

const QString kCustomer = QStringLiteral("120.01.001");

// The call of each procedure with the condition part `cond` in the place the client writes
// its conditions.
QString callOf(const QString& procedure, const QString& cond)
{
    if (procedure == QLatin1String("pr_hzl"))
        return QStringLiteral("call pr_hzl('%1')").arg(cond);
    if (procedure == QLatin1String("pr_stok_sorgulama"))
        return QStringLiteral(
            "call pr_stok_sorgulama('select  artis',' from vw_memory_stok  where %1 limit 1500',"
            "'A','BAYI','120.01.001','1')")
            .arg(cond);
    return QStringLiteral(
        "call pr_proforma_stok('select distinct artis',' from vw_memory_stok where%1','A','0',"
        "'1','0','0','0','0')")
        .arg(cond);
}

} // namespace

class TestCatalogueReader final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    Connection m_connection;

    QStringList column(const QString& sql, const QString& name = QString())
    {
        Query q(m_connection);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.text(name.isEmpty() ? q.fieldNames().value(0) : name);
        return out;
    }

    // Runs the call and returns the server's error text (empty when it succeeded).
    QString errorOf(const QString& sql, QStringList* rows = nullptr)
    {
        try {
            const QStringList list = column(sql);
            if (rows)
                *rows = list;
        } catch (const DatabaseError& e) {
            return e.message();
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_catalogue_reader"), 2000))
            QSKIP("no test database server (run through scripts/test)");
        m_connection.setSettings(m_db.userSettings(kCustomer));
        m_connection.open();
        // a short limit, so that the runaway conditions below end soon
        m_db.adminSql(QStringLiteral("update tb_kart_katalog_ayar set sorgu_sure_siniri = 1"));
    }

    // The account the texts run as holds no right on the database as a whole but temporary
    // tables, whatever an earlier load of a database of this name gave it.
    void readerHasNoDatabaseWideRights()
    {
        m_db.adminSql(
            QStringLiteral("grant select on `%1`.* to 'dervani_katalog'@'localhost'").arg(m_db.dataName()));
        m_connection.close();
        QVERIFY(m_db.create(m_db.name()));
        m_connection.open();
        m_db.adminSql(QStringLiteral("update tb_kart_katalog_ayar set sorgu_sure_siniri = 1"));
        QCOMPARE(m_db.adminSql(QStringLiteral(
                     "select group_concat(privilege_type) from information_schema.schema_privileges "
                     "where grantee = '''dervani_katalog''@''localhost''' and table_schema = database()")),
            QStringLiteral("CREATE TEMPORARY TABLES"));
    }

    void refusesDataOutsideTheCatalogue_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("cond");
        const QString unionCari
            = QStringLiteral("1) union select concat(cari_kodu,\":\",sifre999),1 from cari #");
        QTest::newRow("suggestions, union over customers") << "pr_hzl" << unionCari;
        QTest::newRow("suggestions, settings in a subquery")
            << "pr_hzl"
            << "(tex_text like \"% FREN%\") and exists (select 1 from ayarlar where web_anahtar like \"D%\")";
        QTest::newRow("suggestions, server accounts")
            << "pr_hzl"
            << "1) union select concat(user,\":\",password),1 from mysql.user #";
        QTest::newRow("item query, union over customers") << "pr_stok_sorgulama"
                                                          << "(artis<=3) union select artis from cari";
        QTest::newRow("item query, customer discounts")
            << "pr_stok_sorgulama"
            << "(artis in (select iskonto*100 from tb_kart_cari_iskonto))";
        QTest::newRow("item query, settings") << "pr_stok_sorgulama"
                                              << "(artis=(select ascii(web_anahtar) from ayarlar limit 1))";
        QTest::newRow("item query, server accounts")
            << "pr_stok_sorgulama"
            << "(artis<=3) union select length(password) from mysql.user";
        QTest::newRow("proforma line, customers' passwords")
            << "pr_proforma_stok"
            << "(stok_kodu=\"X\") or artis in (select ascii(sifre999) from cari)";
        QTest::newRow("proforma line, orders") << "pr_proforma_stok"
                                               << "(artis in (select artis from siparis))";
    }

    void refusesDataOutsideTheCatalogue()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, cond);
        QStringList rows;
        const QString error = errorOf(callOf(procedure, cond), &rows);
        QVERIFY2(error.contains(QLatin1String("denied")), qPrintable(error + rows.join(QLatin1Char(','))));
        QVERIFY2(error.contains(QLatin1String("dervani_katalog")), qPrintable(error));
    }

    // The picture procedure reads registered picture tables only.
    void pictureFromAnyOtherTableGivesNoRow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("customers") << "cari";
        QTest::newRow("settings") << "ayarlar";
        QTest::newRow("other database") << "mysql.user";
        QTest::newRow("quoted name") << "`cari`";
    }

    void pictureFromAnyOtherTableGivesNoRow()
    {
        QFETCH(QString, table);
        QCOMPARE(column(QStringLiteral("call pr_resim_ac(\"%1\",1)").arg(table), QStringLiteral("uzantisi")),
            QStringList());
    }

    // A condition that would keep the server busy ends at the limit with the clear error;
    // the session goes on as before.
    void runawayConditionEndsAtTheLimit_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("cond");
        QTest::newRow("suggestions") << "pr_hzl"
                                     << "(tex_text like \"% FREN%\") and sleep(30)=0";
        QTest::newRow("item query") << "pr_stok_sorgulama"
                                    << "(artis<=3) and (sleep(30)=0)";
        QTest::newRow("item query, heavy function") << "pr_stok_sorgulama"
                                                    << "(artis=1) and benchmark(2000000000, md5(artis))=0";
        QTest::newRow("proforma line") << "pr_proforma_stok"
                                       << "(stok_kodu=\"X\") or (sleep(30)=0)";
    }

    void runawayConditionEndsAtTheLimit()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, cond);
        QElapsedTimer timer;
        timer.start();
        const QString error = errorOf(callOf(procedure, cond));
        const qint64 ms = timer.elapsed();
        QVERIFY2(error.contains(QStringLiteral(
                     "Katalog sorgusu 1 saniyede bitmedi; arama koşullarını daraltıp yeniden deneyin.")),
            qPrintable(error));
        QVERIFY2(ms >= 900 && ms < 6000, qPrintable(QString::number(ms)));
        QCOMPARE(column(QStringLiteral("select 1 + 1")), QStringList { QStringLiteral("2") });
        QCOMPARE(column(callOf(QStringLiteral("pr_stok_sorgulama"), QStringLiteral("(artis<=3)")),
                     QStringLiteral("artis")),
            QStringList({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
    }

    // Within the limit a slow query finishes; the client's own statements outside the
    // catalogue procedures are never ended by it.
    void statementsWithinOrOutsideTheLimitRunToTheEnd()
    {
        QCOMPARE(column(callOf(QStringLiteral("pr_stok_sorgulama"),
                            QStringLiteral("(artis=2) and (sleep(0.3)=0)")),
                     QStringLiteral("artis")),
            QStringList { QStringLiteral("2") });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(column(QStringLiteral("select sleep(2.5)")), QStringList { QStringLiteral("0") });
        QVERIFY(timer.elapsed() >= 2400);
    }
};

QTEST_MAIN(TestCatalogueReader)
#include "test_catalogue_reader.moc"
