/*
 * Runs the proforma's server side against the reference database under customer 1001's login. The
 * pricing and correction procedures are called directly, and ProformaStore's save, load and remove
 * are checked through the fixture's admin link. Helpers build a fixed header, two priced lines and
 * a saved proforma, so tests start from a known number. lineIds fingerprints a proforma's detail
 * rows to tell kept lines from replaced ones. Broken links come from a statement observer that
 * kills the session when a chosen statement starts. cleanup clears that observer and rolls back
 * any open transaction, so one test's failure does not leak into the next.
 */
#include "data/failure.h"
#include "data/transaction.h"
#include "proforma/proforma_statements.h"
#include "proforma/proforma_store.h"
#include "proforma/proforma_totals.h"
#include "proforma_fixture.h"

#include <QTest>
#include <cmath>

// The server side of the proforma against the reference database, under a customer's login:
// the two pricing procedures, the owner guard, and the store's saving, correcting, opening and
// removing, with a link broken in the middle of a save.
class TestProformaServer final : public QObject
{
    Q_OBJECT

private:
    ProformaFixture m_fx;

    // Rounds half away from zero to cents, as std::round does: 12.3456 becomes 1234.56, then 1235,
    // then 12.35.
    static double round2(double v) { return std::round(v * 100) / 100; }

    // Only the title varies, so saveNew can check the stored row against the fixed values K-1, 34
    // PF 1 and 2026-02-03.
    ProformaHeader header(const QString& title) const
    {
        ProformaHeader h;
        h.fatura_tarihi = QDate(2026, 2, 3);
        h.musteri_kodu = QStringLiteral("K-1");
        h.unvani = title;
        h.plaka = QStringLiteral("34 PF 1");
        h.adres = QStringLiteral("ADRES");
        h.fatura_notu = QStringLiteral("NOT");
        return h;
    }

    QList<ProformaLine> twoLines()
    {
        // Stocks 0 and 1 of the fixture, with quantities 2 and 1, priced by the server through the
        // fixture.
        return { m_fx.pricedLine(m_fx.stock(0).at(0), 2), m_fx.pricedLine(m_fx.stock(1).at(0), 1) };
    }

    // Saves for package customer 1001 with the last flag false; correctAndOpen sets it to true,
    // together with kart_no, for a correction. qFatal stops the whole run because QVERIFY cannot
    // be used in a function that returns a number.
    qint64 saveNew(const QString& title, const QList<ProformaLine>& lines)
    {
        ProformaStore store(MyConnection1());
        qint64 number = -1;
        const auto outcome
            = store.save(1001, header(title), lines, recompute_proforma_totals(lines), false, number);
        if (outcome != ProformaStore::SaveOutcome::Saved)
            qFatal("the save failed");
        return number;
    }

    QString lineIds(qint64 number) const
    {
        // Detail row ids in id order, joined by commas. An equal string means the same rows
        // survived; a different one means the rows were deleted and inserted again.
        return m_fx.admin(QStringLiteral(
            "select group_concat(artis order by artis) from proforma_detay where proforma_artis=%1")
                              .arg(number));
    }

private slots:
    void initTestCase()
    {
        if (!m_fx.create(QStringLiteral("test_proforma_server")))
            QSKIP("no test database server (run through scripts/test)");
    }

    void cleanup()
    {
        // An observer left set would kill the session at the next matching statement of a later
        // test.
        ProformaStore::setStatementObserver({});
        // A test that failed inside a save may leave a transaction open on the shared connection.
        if (MyConnection1().inTransaction())
            MyConnection1().rollback();
    }

    // pr_proforma_stok: the customer group's discount when the dialog gave none, the typed
    // ones otherwise; the amounts follow the documented arithmetic.
    void stockPricing_data()
    {
        QTest::addColumn<QString>("discounts");
        QTest::addColumn<bool>("typed");
        // Four quoted zero discounts count as none typed, so the first discount comes from the
        // customer group.
        QTest::newRow("none typed") << QStringLiteral("'0','0','0','0'") << false;
        QTest::newRow("typed") << QStringLiteral("'10','5','2.5','1'") << true;
    }

    void stockPricing()
    {
        QFETCH(QString, discounts);
        QFETCH(bool, typed);
        const QStringList stock = m_fx.stock(3);
        const ProformaLine l = m_fx.pricedLine(stock.at(0), 3, discounts);
        QCOMPARE(l.stok_kodu, stock.at(0));
        QCOMPARE(l.stok_artis, stock.at(1).toLongLong());
        QCOMPARE(l.miktar, 3.0);
        // The expected group discount is group A's row for this stock's group, else group A's row
        // with an empty group, else 0.
        const double group
            = m_fx.admin(QStringLiteral("select coalesce((select iskonto from tb_kart_musteri_grup_iskonto "
                                        "where musteri_grup_kodu='A' and grubu='%1'),"
                                        "(select iskonto from tb_kart_musteri_grup_iskonto where "
                                        "musteri_grup_kodu='A' and grubu=''),0)")
                             .arg(stock.at(2)))
                  .toDouble();
        // Only the first discount falls back to the group; the other three are 0 unless typed.
        const double isk[4]
            = { typed ? 10.0 : group, typed ? 5.0 : 0.0, typed ? 2.5 : 0.0, typed ? 1.0 : 0.0 };
        QCOMPARE(l.isk1, isk[0]);
        QCOMPARE(l.isk2, isk[1]);
        QCOMPARE(l.isk3, isk[2]);
        QCOMPARE(l.isk4, isk[3]);
        // The admin link answers one row as tab-separated columns: list price, rate (1 when the
        // currency has no rate) and VAT.
        const QStringList inputs = m_fx.admin(QStringLiteral("select s.fiyat1, coalesce(k.kur,1), s.kdv from "
                                                             "tb_kart_stok s left join doviz_kurlari k on "
                                                             "k.para_id=s.fiyat1_para_id where s.artis=%1")
                                                  .arg(stock.at(1)))
                                       .split(u'\t');
        QCOMPARE(l.standart_liste_fiyati, inputs.at(0).toDouble());
        QCOMPARE(l.kur, inputs.at(1).toDouble());
        QCOMPARE(l.kdv, inputs.at(2).toDouble());
        QCOMPARE(l.birim_liste_fiyati_tl, round2(l.standart_liste_fiyati * l.kur));
        QCOMPARE(l.tl_tutar, round2(l.birim_liste_fiyati_tl * 3));
        // Each discount applies to the previous rounded step. 100 with 10, 5, 2.5 and 1 gives 90,
        // then 85.5, then 83.36 (from 83.3625), then 82.53 (from 82.5264). The 0.0051 margin
        // allows one cent of rounding difference.
        double n = l.tl_tutar;
        const double steps[4]
            = { l.d_net_doviz_fiyati1, l.d_net_doviz_fiyati2, l.d_net_doviz_fiyati3, l.d_net_doviz_fiyati4 };
        for (int i = 0; i < 4; ++i) {
            n = round2(n * (100 - isk[i]) / 100);
            QVERIFY2(std::abs(steps[i] - n) < 0.0051, qPrintable(QStringLiteral("step %1").arg(i + 1)));
        }
        // VAT is taken on the last net step and rounded to cents; the VAT-inclusive figure must be
        // their exact sum.
        QVERIFY(std::abs(l.kdv_tutar - round2(l.d_net_doviz_fiyati4 * l.kdv / 100)) < 0.0051);
        QCOMPARE(l.d_net_doviz_fiyati_kdvli, l.d_net_doviz_fiyati4 + l.kdv_tutar);
    }

    void unknownStockGivesNoRow()
    {
        // A code that no stock has, containing a double quote, must give an empty result, not an
        // error.
        Query q(MyConnection1());
        q.setSql(
            proforma_stock_call(QStringLiteral("YOK-\"KOD"), QStringLiteral("A"), 1, EnteredDiscounts()));
        q.open();
        QVERIFY(q.isEmpty());
    }

    // pr_proforma_duzeltme against the rule book: its worked example, a line typed by hand in
    // lira (no rate), and net unit prices whose quotient is not exact (13.45 / 12 × 1.2 is
    // exactly 1.345, which rounds up; 10 / 3 × 1.18 = 3.9333…).
    void correction_data()
    {
        // Eight arguments: quantity, four discounts, unit list price, VAT percent and rate. The
        // refusal rows below show which slot each range rule guards.
        QTest::addColumn<QString>("args");
        // birim_liste_fiyati_tl, tl_tutar, d_net_doviz_fiyati1, kdv_tutar, d_net_doviz_fiyati_kdvli,
        // grid_net_fiyat_kdvli, doviz_tutar_kdvsiz
        QTest::addColumn<QList<double>>("expected");
        // Traced: 40 × 37.15 = 1486, and × 3 = 4458. Less 10 % and then 5 % gives 3811.59. VAT of
        // 20 % is 762.318, so 762.32. 4573.91 / 3 = 1524.636…, so 1524.64. 3811.59 / 37.15 =
        // 102.6.
        QTest::newRow("worked example")
            << QStringLiteral("3,10,5,0,0,40,20,37.15")
            << QList<double> { 1486, 4458, 3811.59, 762.32, 4573.91, 1524.64, 102.6 };
        // A rate of 0 gives the figures a rate of 1 would: 50 × 2 = 100, VAT 20, and 120 / 2 = 60
        // per unit.
        QTest::newRow("typed in lira")
            << QStringLiteral("2,0,0,0,0,50,20,0") << QList<double> { 50, 100, 100, 20, 120, 60, 100 };
        // 14.16 less 5 % is 13.452. The net is rounded to 13.45, while doviz_tutar_kdvsiz keeps
        // 13.452.
        QTest::newRow("half after an inexact division") << QStringLiteral(
            "12,5,0,0,0,1.18,20,1") << QList<double> { 1.18, 14.16, 13.45, 2.69, 16.14, 1.35, 13.452 };
        // The unit price rounds 3.3333 to 3.33, so tl_tutar is 3 × 3.33 = 9.99, whereas
        // doviz_tutar_kdvsiz is 3 × 3.3333 = 9.9999. VAT of 18 % on 9.99 is 1.7982, so 1.8.
        QTest::newRow("repeating quotient") << QStringLiteral("3,0,0,0,0,3.3333,18,1")
                                            << QList<double> { 3.33, 9.99, 9.99, 1.8, 11.79, 3.93, 9.9999 };
        // With nothing sold, every amount is 0 except the unit price, and the per-unit figure
        // comes out 0 rather than failing.
        QTest::newRow("quantity 0") << QStringLiteral("0,0,0,0,0,10,20,1")
                                    << QList<double> { 10, 0, 0, 0, 0, 0, 0 };
    }

    void correction()
    {
        QFETCH(QString, args);
        QFETCH(QList<double>, expected);
        Query q(MyConnection1());
        q.setSql(QStringLiteral("call pr_proforma_duzeltme(") + args + QLatin1Char(')'));
        q.open();
        const char* columns[] = { "birim_liste_fiyati_tl", "tl_tutar", "d_net_doviz_fiyati1", "kdv_tutar",
            "d_net_doviz_fiyati_kdvli", "grid_net_fiyat_kdvli", "doviz_tutar_kdvsiz" };
        // Numbers are compared for exact equality; a failure shows the column's text as the server
        // sent it.
        for (int i = 0; i < 7; ++i)
            QVERIFY2(q.number(QString::fromLatin1(columns[i])) == expected.at(i),
                qPrintable(QStringLiteral("%1: %2").arg(
                    QString::fromLatin1(columns[i]), q.text(QString::fromLatin1(columns[i])))));
    }

    void correctionRefuses_data()
    {
        QTest::addColumn<QString>("args");
        // Each row breaks one range: a discount outside 0 to 100, a negative quantity, or VAT over
        // 100. The procedure raises an error, which open turns into DatabaseError.
        QTest::newRow("discount over 100") << QStringLiteral("1,120,0,0,0,10,20,1");
        QTest::newRow("negative discount") << QStringLiteral("1,0,0,-5,0,10,20,1");
        QTest::newRow("negative quantity") << QStringLiteral("-1,0,0,0,0,10,20,1");
        QTest::newRow("VAT over 100") << QStringLiteral("1,0,0,0,0,10,200,1");
    }

    void correctionRefuses()
    {
        QFETCH(QString, args);
        Query q(MyConnection1());
        q.setSql(QStringLiteral("call pr_proforma_duzeltme(") + args + QLatin1Char(')'));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
    }

    // A new proforma: its number is the one trigger_artislar holds for "Proforma" and the
    // package customer; header, totals and lines as sent.
    void saveNew()
    {
        const QList<ProformaLine> lines = twoLines();
        const qint64 number = saveNew(QStringLiteral("YENİ KAYIT"), lines);
        // The counter row for source Proforma and customer 1001 must hold the number just handed
        // out.
        QCOMPARE(QString::number(number),
            m_fx.admin(QStringLiteral(
                "select artis_no from trigger_artislar where kaynak='Proforma' and cari_artis=1001")));
        QCOMPARE(m_fx.admin(QStringLiteral(
                     "select concat_ws('|',paket_cari_id,musteri_unvani,cari_kodu,plaka_no,tarih) "
                     "from proforma where artis=%1")
                                .arg(number)),
            QStringLiteral("1001|YENİ KAYIT|K-1|34 PF 1|2026-02-03"));
        const ProformaTotals t = recompute_proforma_totals(lines);
        // Totals are compared as text with four decimals, the form in which the stored columns
        // come back.
        QCOMPARE(m_fx.admin(QStringLiteral(
                     "select concat_ws('|',tutar,iskonto,ara_toplam,kdv,yekun) from proforma where artis=%1")
                                .arg(number)),
            QStringLiteral("%1|%2|%3|%4|%5")
                .arg(t.alt_toplam, 0, 'f', 4)
                .arg(t.alt_iskonto, 0, 'f', 4)
                .arg(t.alt_ara_toplam, 0, 'f', 4)
                .arg(t.alt_kdv_tutar, 0, 'f', 4)
                .arg(t.alt_yekun, 0, 'f', 4));
        QCOMPARE(m_fx.admin(
                     QStringLiteral("select group_concat(stok_kodu order by artis) from proforma_detay where "
                                    "proforma_artis=%1")
                         .arg(number)),
            lines.at(0).stok_kodu + u',' + lines.at(1).stok_kodu);
    }

    void saveWithoutLinesStoresTheHeaderOnly()
    {
        ProformaStore store(MyConnection1());
        qint64 number = -1;
        // A single blank line counts as no lines.
        QCOMPARE(store.save(1001, header(QStringLiteral("SATIRSIZ")), { blank_proforma_line() },
                     ProformaTotals(), false, number),
            ProformaStore::SaveOutcome::Saved);
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma where artis=%1").arg(number)), 1);
        QCOMPARE(
            m_fx.count(
                QStringLiteral("select count(*) from proforma_detay where proforma_artis=%1").arg(number)),
            0);
        // statements() is the store's record of what it ran, so no detail insert was even
        // attempted.
        for (const QString& s : store.statements())
            QVERIFY2(!s.startsWith(QStringLiteral("insert into proforma_detay")), qPrintable(s));
    }

    // Correcting replaces every line and updates the header; opening reads both back.
    void correctAndOpen()
    {
        const qint64 number = saveNew(QStringLiteral("DÜZELTİLECEK"), twoLines());
        const QString before = lineIds(number);
        const QList<ProformaLine> replaced = { m_fx.pricedLine(m_fx.stock(5).at(0), 4) };
        ProformaHeader h = header(QStringLiteral("DÜZELTİLDİ"));
        h.kart_no = number;
        ProformaStore store(MyConnection1());
        qint64 stored = -1;
        QCOMPARE(store.save(1001, h, replaced, recompute_proforma_totals(replaced), true, stored),
            ProformaStore::SaveOutcome::Saved);
        // A correction keeps the proforma's number.
        QCOMPARE(stored, number);
        // Changed ids show that the old rows were deleted and new ones inserted, not updated in
        // place.
        QVERIFY(lineIds(number) != before);
        QCOMPARE(
            m_fx.count(
                QStringLiteral("select count(*) from proforma_detay where proforma_artis=%1").arg(number)),
            1);

        // Loading for the owner reads the header and lines back, stok_adi included.
        const std::optional<StoredProforma> p = store.load(1001, number);
        QVERIFY(p);
        QCOMPARE(p->header.unvani, QStringLiteral("DÜZELTİLDİ"));
        QCOMPARE(p->header.kart_no, number);
        QCOMPARE(p->lines.size(), 1);
        QCOMPARE(p->lines.at(0).stok_kodu, replaced.at(0).stok_kodu);
        QCOMPARE(p->lines.at(0).tl_tutar, replaced.at(0).tl_tutar);
        QCOMPARE(p->lines.at(0).stok_adi, replaced.at(0).stok_adi);
    }

    // Another package customer's proforma is neither opened, corrected nor removed, and a
    // direct change of it by the customer's login finds nothing to change.
    void otherCustomersProforma()
    {
        // Customer 1002's proforma comes from the reference data, not from this test.
        const QString other
            = m_fx.admin(QStringLiteral("select min(artis) from proforma where paket_cari_id=1002"));
        QVERIFY(!other.isEmpty());
        const qint64 number = other.toLongLong();
        const QString lines = lineIds(number);
        ProformaStore store(MyConnection1());
        QVERIFY(!store.load(1001, number));
        QVERIFY(!store.remove(1001, number));
        ProformaHeader h = header(QStringLiteral("BAŞKASININ"));
        h.kart_no = number;
        qint64 stored = -1;
        // A correction aimed at it reports NotFound instead of writing, and its lines and title
        // stay as they were.
        QCOMPARE(
            store.save(1001, h, {}, ProformaTotals(), true, stored), ProformaStore::SaveOutcome::NotFound);
        QCOMPARE(lineIds(number), lines);
        QVERIFY(m_fx.admin(QStringLiteral("select musteri_unvani from proforma where artis=%1").arg(number))
            != QStringLiteral("BAŞKASININ"));

        const QString total
            = m_fx.admin(QStringLiteral("select yekun from proforma where artis=%1").arg(number));
        Query q(MyConnection1());
        q.setSql(QStringLiteral("update proforma set yekun=0 where artis=%1").arg(number));
        // The customer's own login changes no row of another customer, in either the header table
        // or the detail table.
        QCOMPARE(q.execSql(), quint64(0));
        q.setSql(QStringLiteral("delete from proforma_detay where proforma_artis=%1").arg(number));
        QCOMPARE(q.execSql(), quint64(0));
        QCOMPARE(m_fx.admin(QStringLiteral("select yekun from proforma where artis=%1").arg(number)), total);
        QCOMPARE(lineIds(number), lines);
    }

    void removeTakesTheLines()
    {
        const qint64 number = saveNew(QStringLiteral("SİLİNECEK"), twoLines());
        ProformaStore store(MyConnection1());
        QVERIFY(store.remove(1001, number));
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma where artis=%1").arg(number)), 0);
        QCOMPARE(
            m_fx.count(
                QStringLiteral("select count(*) from proforma_detay where proforma_artis=%1").arg(number)),
            0);
    }

    // The link breaks between the removal of the old lines and the insert of the new ones:
    // the server keeps the proforma as it was, lines included.
    void brokenLinkDuringCorrectionKeepsTheLines()
    {
        const qint64 number = saveNew(QStringLiteral("KORUNACAK"), twoLines());
        const QString before = lineIds(number);
        // The observer runs as each statement starts, so matching the detail delete kills the
        // session at that point of the save.
        ProformaStore::setStatementObserver([this](const QString& sql) {
            if (sql.startsWith(QStringLiteral("delete from proforma_detay")))
                m_fx.killSession();
        });
        ProformaHeader h = header(QStringLiteral("YARIM KALAN"));
        h.kart_no = number;
        const QList<ProformaLine> replaced = { m_fx.pricedLine(m_fx.stock(7).at(0), 1) };
        ProformaStore store(MyConnection1());
        qint64 stored = -1;
        bool lost = false;
        try {
            store.save(1001, h, replaced, recompute_proforma_totals(replaced), true, stored);
        } catch (const DatabaseError& e) {
            // Only a loss of connection counts; any other database error leaves lost false and
            // fails the test.
            lost = e.isConnectionLoss();
        }
        QVERIFY(lost);
        // The failed save must leave no transaction open on the connection.
        QVERIFY(!MyConnection1().inTransaction());
        // The same ids and the old title show that both the header and the lines were kept.
        QCOMPARE(lineIds(number), before);
        QCOMPARE(m_fx.admin(QStringLiteral("select musteri_unvani from proforma where artis=%1").arg(number)),
            QStringLiteral("KORUNACAK"));
        // the next statement heals the link
        ProformaStore::setStatementObserver({});
        QVERIFY(store.load(1001, number));
    }

    // A new proforma cut off before its commit leaves nothing behind, and the check of the
    // save's mark on a new link says so.
    void brokenLinkBeforeCommitOfNewProforma()
    {
        const int before = m_fx.count(QStringLiteral("select count(*) from proforma"));
        ProformaStore::setStatementObserver([this](const QString& sql) {
            // Killed at the stamp update, the save never commits, so the title YARIM must not
            // appear.
            if (sql.startsWith(QStringLiteral("update proforma set kayit_damgasi")))
                m_fx.killSession();
        });
        ProformaStore store(MyConnection1());
        qint64 stored = -1;
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
            store.save(1001, header(QStringLiteral("YARIM")), twoLines(), ProformaTotals(), false, stored));
        // No number is handed back for a proforma that was not committed.
        QCOMPARE(stored, qint64(-1));
        QVERIFY(!store.hasPendingSave());
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma")), before);
        QCOMPARE(m_fx.count(QStringLiteral("select count(*) from proforma where musteri_unvani='YARIM'")), 0);
    }

    // Inside a transaction a link found dead is a failure, not a silent reconnect: a statement
    // on a new link would run outside the transaction.
    void transactionIsNotHealed()
    {
        // a table of the test's own in the client schema, written by the customer login
        m_fx.db().clientSql(
            QStringLiteral("create table if not exists deneme_islem (artis int auto_increment primary key, "
                           "v int); grant select, insert on deneme_islem to ")
            + m_fx.db().customerRole());
        // The query is bound before the transaction and reused after it, on the reopened link.
        Query q(MyConnection1());
        {
            Transaction t(MyConnection1());
            q.setSql(QStringLiteral("insert into deneme_islem(v) values(1)"));
            q.execSql();
            // The first insert has run; killing the session now makes the second statement meet a
            // dead link inside the transaction.
            m_fx.killSession();
            q.setSql(QStringLiteral("insert into deneme_islem(v) values(2)"));
            QVERIFY_THROWS_EXCEPTION(DatabaseError, q.execSql());
        }
        // A count of 0 shows that value 1 went away with the killed session's uncommitted work.
        QCOMPARE(
            m_fx.db().clientSql(QStringLiteral("select count(*) from deneme_islem")), QStringLiteral("0"));
        // Outside a transaction the dead link is reopened, and only 3 ends up in the table.
        q.setSql(QStringLiteral("insert into deneme_islem(v) values(3)"));
        q.execSql();
        QCOMPARE(m_fx.db().clientSql(QStringLiteral("select group_concat(v) from deneme_islem")),
            QStringLiteral("3"));
    }
};

// Nothing here shows a widget, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestProformaServer)
#include "test_proforma_server.moc"
