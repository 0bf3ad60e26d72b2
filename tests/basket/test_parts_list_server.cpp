#include "basket/basket.h"
#include "basket/basket_pricing.h"
#include "basket/basket_table.h"
#include "basket/parts_list_import.h"
#include "basket_fixture.h"
#include "data/failure.h"

#include <QLocale>
#include <QTest>

// A pasted parts list against the reference server: the codes looked up as stock codes, OEM
// numbers and old numbers, the preview's statuses and prices, the rows added to the basket
// with their mirror rows, a repeated code and one already in the basket raising their line,
// and a stop half-way that leaves only whole lines.
class TestPartsListServer final : public QObject
{
    Q_OBJECT

private:
    using F = BasketField;
    using Status = PartsListStatus;
    BasketFixture m_f;
    std::unique_ptr<Basket> m_basket;
    std::unique_ptr<PartsListImport> m_rows;
    QString m_ambiguousOem; // an OEM number several active items carry
    QStringList m_ambiguousCodes; // those items, sorted
    const QString m_cari = QStringLiteral("120.01.001");

    BasketTable& sepet() { return *m_basket->sepet(); }

    QString serverPrice(const QString& code, const QString& quantity, const QString& column)
    {
        const SessionState& s = session_state();
        Connection admin;
        admin.setSettings(m_f.db.rootSettings());
        admin.open();
        const auto r
            = admin.run(QStringLiteral("call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok "
                                       "where stok_kodu=\"%1\"','%2','%3','%4','%5')")
                            .arg(code, s.musteri_grup_kodu1, s.ozel_kod5, s.cari_kodu, quantity));
        return r->text(0, r->columnIndex(column));
    }

    // The customer's mirror rows as "stok_kodu miktar", in key order, each with a key.
    QStringList mirror()
    {
        QStringList out;
        for (const QString& row : m_f.mirror(m_cari)) {
            const QStringList cells = row.split(QLatin1Char(' '));
            out << cells.value(0) + QLatin1Char(' ') + cells.value(1);
        }
        return out;
    }

    // The basket as "stok_kodu miktar" per line; every line carries its mirror key.
    QStringList lines()
    {
        QStringList out;
        for (const BasketLine& l : sepet().lines()) {
            out << l.text(F::stok_kodu) + QLatin1Char(' ') + QString::number(l.number(F::miktar));
            if (l.integer(F::artis) <= 0)
                out << QStringLiteral("no mirror key");
        }
        return out;
    }

    void preview(const QString& text)
    {
        const PartsListParse parsed = parse_parts_list(text);
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        m_rows->lookUp(parsed, m_basket->session());
    }

private slots:
    void initTestCase()
    {
        if (!m_f.create(QStringLiteral("test_parts_list_server")))
            QSKIP("no test database server (run through scripts/test)");
        QVERIFY2(m_f.missing().isEmpty(), qPrintable(m_f.missing()));
        // one OEM number on a single item, one old number
        m_f.db.adminSql(QStringLiteral("insert into tb_kart_stok_oem(stok_artis,oem_no,oem_no_sade) select "
                                       "artis,'TST 77.88-A','TST7788A' "
                                       "from tb_kart_stok where stok_kodu=%1; "
                                       "insert into tb_kart_stok_eski_numara(stok_artis,eski_numara) select "
                                       "artis,'ESKI/PL-1' from tb_kart_stok "
                                       "where stok_kodu=%2")
                            .arg(sql_quote(m_f.secondCode), sql_quote(m_f.campaignCode)));
        m_ambiguousOem = m_f.db.adminSql(QStringLiteral(
            "select min(o.oem_no) from tb_kart_stok_oem o join tb_kart_stok s on s.artis=o.stok_artis "
            "where s.aktif_pasif='A' group by o.oem_no_sade having count(distinct s.artis) between 2 and 4 "
            "and "
            "max(s.minumum_siparis_adedi)<=1 "
            "order by o.oem_no_sade limit 1"));
        m_ambiguousCodes = m_f.db
                               .adminSql(QStringLiteral(
                                   "select distinct s.stok_kodu from tb_kart_stok_oem o join tb_kart_stok s "
                                   "on s.artis=o.stok_artis where s.aktif_pasif='A' and "
                                   "o.oem_no_sade=fn_oem_sade(%1) order by s.stok_kodu")
                                             .arg(sql_quote(m_ambiguousOem)))
                               .split(QLatin1Char('\n'));
        QVERIFY(!m_ambiguousOem.isEmpty());
        QVERIFY(m_ambiguousCodes.size() >= 2);
        QVERIFY(m_f.minimum > 1);
    }

    void init()
    {
        m_f.loginCustomer(m_cari);
        m_f.clearBasket(m_cari);
        m_basket = std::make_unique<Basket>(MyConnection1(), session_state());
        sepet().open();
        m_rows = std::make_unique<PartsListImport>(MyConnection1());
    }

    void previewAndAdd()
    {
        const QString block = QStringLiteral("Stok Kodu\tMiktar\tAçıklama\n"
                                             "%1\t2\tfiltre\n"
                                             "tst-7788 a\t1,5\n"
                                             "ESKI/PL-1\t3\n"
                                             "YOK-KOD-999\t1\n"
                                             "%2\t1\n"
                                             "%3\t1\n"
                                             "%1\t4\n"
                                             "X\"\\Y'\t2\n"
                                             "%4\tiki\n")
                                  .arg(m_f.plainCode, m_ambiguousOem, m_f.minimumCode, m_f.secondCode);
        preview(block);
        const QList<PartsListImport::Row>& r = m_rows->rows();
        QCOMPARE(r.size(), 9);
        const QList<Status> statuses = { Status::Found, Status::Found, Status::Found, Status::NotFound,
            Status::Ambiguous, Status::BelowMinimum, Status::Found, Status::NotFound, Status::NotANumber };
        for (int i = 0; i < r.size(); ++i)
            QVERIFY2(r.at(i).status == statuses.at(i), qPrintable(QStringLiteral("row %1").arg(i)));
        QCOMPARE(r.at(0).entry.line, 2);
        QCOMPARE(r.at(1).stokKodu, m_f.secondCode); // by its OEM number
        QCOMPARE(r.at(1).entry.quantity, 1.5);
        QCOMPARE(r.at(2).stokKodu, m_f.campaignCode); // by its old number
        QCOMPARE(r.at(4).candidates.byNumber, m_ambiguousCodes);
        // the pick list tells the candidates apart: name, supplier, net amount for the quantity
        QCOMPARE(r.at(4).choices.size(), m_ambiguousCodes.size());
        const QStringList choiceTexts = m_rows->index(4, PartsListImport::BulunanColumn)
                                            .data(PartsListImport::ChoicesRole)
                                            .toStringList();
        for (qsizetype k = 0; k < m_ambiguousCodes.size(); ++k) {
            const PartsListImport::Choice& c = r.at(4).choices.at(k);
            const QString code = m_ambiguousCodes.at(k);
            QCOMPARE(c.stokKodu, code);
            QVERIFY(c.priced);
            QCOMPARE(c.urunAdi, serverPrice(code, QStringLiteral("1"), QStringLiteral("urun_adi")));
            QCOMPARE(c.tedarikci, serverPrice(code, QStringLiteral("1"), QStringLiteral("tedarikci")));
            QCOMPARE(c.netKdvli,
                serverPrice(code, QStringLiteral("1"), QStringLiteral("grid_tl_fiyati_kdvli")).toDouble());
            QCOMPARE(choiceTexts.value(k),
                QStringLiteral("%1 · %2 · %3 · %4 TL")
                    .arg(code, c.urunAdi, c.tedarikci,
                        QLocale(QLocale::Turkish).toString(c.netKdvli, 'f', 2)));
        }
        QVERIFY(r.at(0).choices.isEmpty());
        QCOMPARE(r.at(5).minimum, m_f.minimum);
        // the preview's amount is the server's for the line's quantity
        QCOMPARE(r.at(1).netKdvli,
            serverPrice(m_f.secondCode, QStringLiteral("1.5"), QStringLiteral("grid_tl_fiyati_kdvli"))
                .toDouble());
        QCOMPARE(
            r.at(0).urunAdi, serverPrice(m_f.plainCode, QStringLiteral("2"), QStringLiteral("urun_adi")));
        QCOMPARE(m_rows->tickedCount(), 4);
        QCOMPARE(
            m_rows->index(5, PartsListImport::EkleColumn).flags() & Qt::ItemIsUserCheckable, Qt::ItemFlags());

        // the dealer picks the second candidate of the OEM number and unticks the old number
        QVERIFY(m_rows->setData(m_rows->index(4, PartsListImport::BulunanColumn), m_ambiguousCodes.at(1)));
        QCOMPARE(r.at(4).status, Status::Found);
        QCOMPARE(r.at(4).stokKodu, m_ambiguousCodes.at(1));
        QVERIFY(m_rows->setData(
            m_rows->index(2, PartsListImport::EkleColumn), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(m_rows->tickedCount(), 4);
        double total = 0;
        for (int i : { 0, 1, 4, 6 })
            total += r.at(i).netKdvli;
        QCOMPARE(m_rows->tickedTotal(), total);

        const PartsListImport::AddSummary s = m_rows->addToBasket(*m_basket, {});
        QCOMPARE(s.added, 3);
        QCOMPARE(s.raised, 1);
        QCOMPARE(s.notAdded, 5);
        QVERIFY(!s.cancelled);
        const QStringList expected = { m_f.plainCode + QStringLiteral(" 6"),
            m_f.secondCode + QStringLiteral(" 1.5"), m_ambiguousCodes.at(1) + QStringLiteral(" 1") };
        QCOMPARE(lines(), expected);
        QCOMPARE(mirror(), expected);
        // the raised line is priced for its new quantity
        QCOMPARE(sepet().line(0).number(F::toplam_net_tutar_tl_kdv_dahil),
            serverPrice(m_f.plainCode, QStringLiteral("6"), QStringLiteral("grid_tl_fiyati_kdvli"))
                .toDouble());
        QCOMPARE(m_rows->notAddedText(),
            QStringLiteral("ESKI/PL-1\t3\nYOK-KOD-999\t1\n%1\t1\nX\"\\Y'\t2\n%2\tiki\n")
                .arg(m_f.minimumCode, m_f.secondCode));
        // a second press adds nothing twice
        QCOMPARE(m_rows->tickedCount(), 0);
        QCOMPARE(m_rows->addToBasket(*m_basket, {}).added, 0);
        QCOMPARE(mirror(), expected);
    }

    void codeAlreadyInBasketRaisesItsLine()
    {
        m_basket->fill_basket_line(m_f.secondCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        preview(QStringLiteral("%1;2\n%2;1").arg(m_f.secondCode, m_f.plainCode));
        const PartsListImport::AddSummary s = m_rows->addToBasket(*m_basket, {});
        QCOMPARE(s.raised, 1);
        QCOMPARE(s.added, 1);
        const QStringList expected
            = { m_f.secondCode + QStringLiteral(" 3"), m_f.plainCode + QStringLiteral(" 1") };
        QCOMPARE(lines(), expected);
        QCOMPARE(mirror(), expected);
    }

    // Codes no item can carry (empty, longer than any number) are not found, and the lines
    // around them are.
    void unusableCodesAreNotFound()
    {
        preview(QStringLiteral("%1;1\n;2\n%2;1\n").arg(m_f.plainCode, QString(60, QLatin1Char('A'))));
        const QList<PartsListImport::Row>& r = m_rows->rows();
        QCOMPARE(r.size(), 3);
        QCOMPARE(r.at(0).status, PartsListStatus::Found);
        QCOMPARE(r.at(1).status, PartsListStatus::NotFound);
        QCOMPARE(r.at(2).status, PartsListStatus::NotFound);
    }

    // Several new lines at once, for a sales representative: one line each, in order, with the
    // representative's mirror rows and their keys; a stock the server does not price is left
    // out; the statements are one pricing batch and one mirror call.
    void newLinesTogether()
    {
        m_f.loginSalesRep();
        const QString cari = QStringLiteral("120.01.004");
        m_f.clearBasket(cari);
        m_basket->clearLog();
        const QList<bool> made = m_basket->fill_basket_lines(
            { { m_f.campaignCode, 2 }, { QStringLiteral("YOK-BOYLE-STOK"), 1 }, { m_f.plainCode, 1.5 } });
        QCOMPARE(made, QList<bool>({ true, false, true }));
        QCOMPARE(m_f.mirror(cari),
            QStringList({ m_f.campaignCode + QStringLiteral(" 2 E -1 PLS01 0 E"),
                m_f.plainCode + QStringLiteral(" 1.5 E -1 PLS01 0 E") }));
        QCOMPARE(sepet().lineCount(), 2);
        const QString keys = m_f.db.adminSql(QStringLiteral(
            "select group_concat(artis order by artis) from siparis_listesi where cari_kodu=%1")
                                                 .arg(sql_quote(cari)));
        QCOMPARE(QStringLiteral("%1,%2")
                     .arg(sepet().line(0).integer(F::artis))
                     .arg(sepet().line(1).integer(F::artis)),
            keys);
        QCOMPARE(sepet().line(1).number(F::tutar),
            serverPrice(m_f.plainCode, QStringLiteral("1.5"), QStringLiteral("brut_tutar")).toDouble());
        QCOMPARE(m_basket->totals(), compute_basket_totals(*m_basket->sepet()));
        QCOMPARE(m_basket->log().size(), 4);
        QVERIFY(
            m_basket->log().last().startsWith(QStringLiteral("call pr_sepete_liste_ekle(\"120.01.004\",")));
        QVERIFY(!m_basket->mirrorInDoubt());
        // the representative's change tells the customer
        QVERIFY(m_f.marks().contains(QStringLiteral("120.01.004/H")));
    }

    // When the mirror rows are refused, none is written and the new lines leave the basket;
    // the line that was there stays.
    void refusedMirrorRowsLeaveNoLine()
    {
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        m_basket->setSessionSource([] {
            BasketSession s = basket_session(session_state());
            s.cari_kodu = QStringLiteral("YOK.01.999"); // the server refuses the rows
            return s;
        });
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, m_basket->fill_basket_lines({ { m_f.secondCode, 1 }, { m_f.campaignCode, 1 } }));
        QCOMPARE(lines(), QStringList({ m_f.plainCode + QStringLiteral(" 1") }));
        QCOMPARE(m_basket->totals(), compute_basket_totals(*m_basket->sepet()));
        QVERIFY(m_basket->mirrorInDoubt());
        m_basket->setSessionSource({});
        QCOMPARE(mirror(), QStringList({ m_f.plainCode + QStringLiteral(" 1") }));
        QCOMPARE(m_f.db.adminSql(
                     QStringLiteral("select count(*) from siparis_listesi where cari_kodu='YOK.01.999'")),
            QStringLiteral("0"));
    }

    // Stopped before the third line: two whole lines with their mirror rows; the rest stays
    // ticked and goes in with the next press.
    void stopHalfWay()
    {
        const QStringList codes
            = m_f.db
                  .adminSql(QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' and "
                                           "minumum_siparis_adedi<=1 order by artis limit 4 offset 10"))
                  .split(QLatin1Char('\n'));
        QCOMPARE(codes.size(), 4);
        preview(codes.join(QLatin1Char('\n')));
        QCOMPARE(m_rows->tickedCount(), 4);
        QList<int> calls;
        const PartsListImport::AddSummary s = m_rows->addToBasket(
            *m_basket,
            [&](int done, int total) {
                calls << done;
                Q_UNUSED(total);
                return done < 2;
            },
            2);
        QVERIFY(s.cancelled);
        QCOMPARE(s.added, 2);
        QCOMPARE(s.notAdded, 2);
        QCOMPARE(calls, QList<int>({ 0, 2 }));
        const QStringList firstTwo
            = { codes.at(0) + QStringLiteral(" 1"), codes.at(1) + QStringLiteral(" 1") };
        QCOMPARE(lines(), firstTwo);
        QCOMPARE(mirror(), firstTwo);
        QCOMPARE(m_rows->notAddedText(), QStringLiteral("%1\t1\n%2\t1\n").arg(codes.at(2), codes.at(3)));

        QCOMPARE(m_rows->addToBasket(*m_basket, {}).added, 2);
        QCOMPARE(lines().size(), 4);
        QCOMPARE(mirror(), lines());
    }
};

QTEST_GUILESS_MAIN(TestPartsListServer)
#include "test_parts_list_server.moc"
