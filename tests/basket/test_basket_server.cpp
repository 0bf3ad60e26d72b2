#include "basket/basket.h"
#include "basket/basket_statements.h"
#include "basket/basket_table.h"
#include "basket_fixture.h"
#include "data/conflict_retry.h"
#include "data/data_module.h"
#include "data/failure.h"
#include "wait_frame_recorder.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// The basket's operations against the reference server, as a customer and as a sales
// representative: pricing, the mirror row and its key, re-pricing, deleting, the send mark,
// the reload and the change marks; and a failed mirror insert.
class TestBasketServer final : public QObject
{
    Q_OBJECT

private:
    using F = BasketField;
    BasketFixture m_f;
    std::unique_ptr<Basket> m_basket;
    QStringList m_waitFrame;
    std::unique_ptr<WaitFrameRecorder> m_waitFrameRecorder;

    BasketTable& sepet() { return *m_basket->sepet(); }

    // The priced row the server gives for the session's customer.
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

    qint64 mirrorKey(const QString& cari, const QString& code)
    {
        return m_f.db
            .adminSql(
                QStringLiteral("select max(artis) from siparis_listesi where cari_kodu=%1 and stok_kodu=%2")
                    .arg(sql_quote(cari), sql_quote(code)))
            .toLongLong();
    }

private slots:
    void initTestCase()
    {
        if (!m_f.create(QStringLiteral("test_basket_server")))
            QSKIP("no test database server (run through scripts/test)");
        QVERIFY2(m_f.missing().isEmpty(), qPrintable(m_f.missing()));
        m_waitFrameRecorder = std::make_unique<WaitFrameRecorder>(MyConnection1(), m_waitFrame);
    }

    void init()
    {
        m_f.loginCustomer();
        m_f.clearBasket(QStringLiteral("120.01.001"));
        m_f.clearBasket(QStringLiteral("120.01.004"));
        m_basket = std::make_unique<Basket>(MyConnection1(), session_state());
        sepet().open();
        m_waitFrame.clear();
    }

    void cleanupTestCase() { m_waitFrameRecorder.reset(); }

    // A new line is priced by the server for its quantity, gets its mirror row and the key the
    // server recorded for it.
    void newLineOfACustomer()
    {
        QSignalSpy totals(m_basket.get(), &Basket::totalsChanged);
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 3, 0, -1, SendMark::Marked);
        QCOMPARE(sepet().lineCount(), 1);
        const BasketLine& l = sepet().line(0);
        QCOMPARE(l.text(F::stok_kodu), m_f.plainCode);
        QCOMPARE(l.number(F::miktar), 3.0);
        QCOMPARE(l.number(F::tutar),
            serverPrice(m_f.plainCode, QStringLiteral("3"), QStringLiteral("brut_tutar")).toDouble());
        QCOMPARE(l.number(F::toplam_net_tutar_tl_kdv_dahil),
            serverPrice(m_f.plainCode, QStringLiteral("3"), QStringLiteral("grid_tl_fiyati_kdvli"))
                .toDouble());
        QCOMPARE(l.text(F::gonderilsinmi), QStringLiteral("E"));
        QCOMPARE(l.number(F::isk6), 0.0);
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")),
            QStringList { m_f.plainCode + QStringLiteral(" 3 H 999  0 E") });
        QCOMPARE(qint64(l.integer(F::artis)), mirrorKey(QStringLiteral("120.01.001"), m_f.plainCode));
        QVERIFY(totals.count() >= 1);
        QCOMPARE(m_basket->totals().tutari, Currency::fromDouble(l.number(F::tutar)));
        QCOMPARE(m_waitFrame, QStringList({ QStringLiteral("show"), QStringLiteral("hide") }));
        const QStringList log = m_basket->log();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.at(1),
            QStringLiteral("call pr_sepete_ekle(\"120.01.001\",\"%1\",3,\"H\",999,0,\"\")")
                .arg(m_f.plainCode));
        QCOMPARE(log.at(2),
            QStringLiteral("select artis_no from trigger_artislar where(kaynak=\"Sepet\") and "
                           "(terminal_no=999) and (cari_kodu=\"120.01.001\")"));
        QVERIFY(!m_basket->mirrorInDoubt());
        // the customer's own change marks nobody but the representatives with lines there
        QCOMPARE(m_f.marks(), QString());
    }

    void newLineOfASalesRep()
    {
        m_f.loginSalesRep();
        m_basket->fill_basket_line(m_f.campaignCode, MirrorRow::Create, 2, 0, -1, SendMark::Marked);
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.004")),
            QStringList({ m_f.campaignCode + QStringLiteral(" 2 E -1 PLS01 0 E"),
                m_f.plainCode + QStringLiteral(" 1 E -1 PLS01 0 E") }));
        QCOMPARE(qint64(sepet().line(0).integer(F::artis)),
            mirrorKey(QStringLiteral("120.01.004"), m_f.campaignCode));
        QCOMPARE(qint64(sepet().line(1).integer(F::artis)),
            mirrorKey(QStringLiteral("120.01.004"), m_f.plainCode));
        QVERIFY(m_basket->log().contains(
            QStringLiteral("select artis_no from trigger_artislar where(kaynak=\"Sepet\") and "
                           "(terminal_no=-1) and (cari_kodu=\"120.01.004\")")));
        // a campaign line's currency amount is its campaign price times the quantity
        const BasketLine& campaign = sepet().line(0);
        QVERIFY(campaign.number(F::grid_kmp_fiyati) > 0);
        QCOMPARE(campaign.number(F::doviz_tutar), campaign.number(F::grid_kmp_fiyati) * 2);
        QCOMPARE(sepet().line(1).number(F::doviz_tutar), sepet().line(1).number(F::liste_fiyati));
        // the representative's change tells the customer
        QCOMPARE(m_f.marks(), QStringLiteral("120.01.004/H"));
    }

    // Quantity 0: priced for 0, stored as 1.
    void quantityZeroIsStoredAsOne()
    {
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Keep, 0, 0, -1, SendMark::Marked);
        QCOMPARE(sepet().line(0).number(F::miktar), 1.0);
        QCOMPARE(sepet().line(0).number(F::tutar), 0.0);
        QCOMPARE(sepet().line(0).integer(F::artis), -1); // mode "E": no mirror row
        QVERIFY(m_f.mirror(QStringLiteral("120.01.001")).isEmpty());
    }

    void unpricedStockAddsNothing()
    {
        m_basket->fill_basket_line(
            QStringLiteral("YOK-BOYLE-STOK"), MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        QCOMPARE(sepet().lineCount(), 0);
        QVERIFY(m_f.mirror(QStringLiteral("120.01.001")).isEmpty());
        QCOMPARE(m_basket->log().size(), 1);
    }

    // Re-pricing keeps artis and isk6, marks the line "E" and updates the mirror's quantity;
    // the mirror's own send mark stays.
    void repriceKeepsKeyAndPocketValue()
    {
        m_f.loginSalesRep();
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        const qint64 key = sepet().line(0).integer(F::artis);
        BasketLine l = sepet().line(0);
        l.setNumber(F::isk6, 7.5);
        l.setText(F::gonderilsinmi, QStringLiteral("H"));
        sepet().post(0, l);
        m_f.db.adminSql(
            QStringLiteral("update siparis_listesi set gonderilsinmi='H' where artis=%1").arg(key));
        sepet().setCurrentRow(0);
        m_basket->clearLog();
        m_basket->reprice_basket_line(m_f.plainCode, 4);
        const BasketLine& after = sepet().line(0);
        QCOMPARE(qint64(after.integer(F::artis)), key);
        QCOMPARE(after.number(F::isk6), 7.5);
        QCOMPARE(after.text(F::gonderilsinmi), QStringLiteral("E"));
        QCOMPARE(after.number(F::miktar), 4.0);
        QCOMPARE(after.number(F::tutar),
            serverPrice(m_f.plainCode, QStringLiteral("4"), QStringLiteral("brut_tutar")).toDouble());
        QCOMPARE(m_basket->log().last(),
            QStringLiteral("update siparis_listesi set "
                           "cari_kodu=\"120.01.004\",stok_kodu='%1',miktar=4,plasiyermi=\"E\","
                           "terminal_no=-1,plasiyer_kodu=\"P02\",cepteki=7.5 where artis=%2")
                .arg(m_f.plainCode)
                .arg(key));
        // the statement names the customer's outside representative (P02); the row keeps the
        // login code of the representative who put it, by which that one's baskets are listed
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.004")),
            QStringList { m_f.plainCode + QStringLiteral(" 4 E -1 PLS01 7.5 H") });

        // to 0: stored as 0
        m_basket->reprice_basket_line(m_f.plainCode, 0);
        QCOMPARE(sepet().line(0).number(F::miktar), 0.0);
    }

    void repriceWithoutMirrorRowChangesNothingOnTheServer()
    {
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Keep, 1, 0, -1, SendMark::Marked);
        m_f.db.adminSql(QStringLiteral("insert into siparis_listesi(cari_kodu,stok_kodu,miktar,terminal_no) "
                                       "values('120.01.001','ELLE',1,999)"));
        m_basket->reprice_basket_line(m_f.plainCode, 2);
        QVERIFY(m_basket->log().last().endsWith(QStringLiteral(" where artis=-1")));
        QCOMPARE(
            m_f.mirror(QStringLiteral("120.01.001")), QStringList { QStringLiteral("ELLE 1 H 999  0 E") });
    }

    // Deleting a line deletes its mirror row first; a line without one deletes nothing.
    void deleteFollowsTheMirror()
    {
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        m_basket->fill_basket_line(m_f.secondCode, MirrorRow::Create, 2, 0, -1, SendMark::Marked);
        m_basket->fill_basket_line(m_f.campaignCode, MirrorRow::Keep, 1, 0, -1, SendMark::Marked);
        const qint64 firstKey = mirrorKey(QStringLiteral("120.01.001"), m_f.plainCode);
        m_basket->clearLog();
        m_basket->deleteLine(0);
        QCOMPARE(m_basket->log().first(),
            QStringLiteral("delete from siparis_listesi where artis=\"%1\"").arg(firstKey));
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")),
            QStringList { m_f.secondCode + QStringLiteral(" 2 H 999  0 E") });
        m_basket->deleteLine(1); // the line without a mirror row
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")).size(), 1);
        m_basket->deleteLine(0); // the last line: the basket is empty, the totals 0
        QCOMPARE(sepet().lineCount(), 0);
        QCOMPARE(m_basket->totals(), BasketTotals());
        QVERIFY(m_f.mirror(QStringLiteral("120.01.001")).isEmpty());
    }

    // Unticking "Gönder" takes the line out of all five totals and marks its mirror row "H";
    // ticking it again brings both back.
    void sendMarkFollowsTheMirrorAndTheTotals()
    {
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 2, 0, -1, SendMark::Marked);
        m_basket->fill_basket_line(m_f.campaignCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        const BasketTotals both = m_basket->totals();
        const BasketTotals first = compute_basket_totals(QList<BasketLine> { sepet().line(0) });
        const QModelIndex box = sepet().index(1, BasketTable::columnOf(F::gonderilsinmi));
        QVERIFY(sepet().setData(box, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(m_basket->totals(), first);
        QVERIFY(m_basket->totals().yekun.units() < both.yekun.units());
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")).at(1),
            m_f.campaignCode + QStringLiteral(" 1 H 999  0 H"));
        QCOMPARE(m_basket->log().last(),
            QStringLiteral("update siparis_listesi set gonderilsinmi=\"H\" where artis=%1")
                .arg(sepet().line(1).integer(F::artis)));
        QVERIFY(sepet().setData(
            sepet().index(0, BasketTable::columnOf(F::gonderilsinmi)), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(m_basket->totals(), BasketTotals()); // every line "H": all 0, as if empty
        sepet().setData(box, Qt::Checked, Qt::CheckStateRole);
        sepet().setData(
            sepet().index(0, BasketTable::columnOf(F::gonderilsinmi)), Qt::Checked, Qt::CheckStateRole);
        QCOMPARE(m_basket->totals(), both);
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")).at(1),
            m_f.campaignCode + QStringLiteral(" 1 H 999  0 E"));
    }

    // The reload rebuilds the basket from the mirror in the server's order; a stock the server
    // no longer prices is skipped and its row stays.
    void reloadFromTheMirror()
    {
        m_f.db.adminSql(QStringLiteral(
            "insert into siparis_listesi(cari_kodu,stok_kodu,miktar,plasiyermi,terminal_no,cepteki,"
            "gonderilsinmi) values ('120.01.001',%1,2,'H',999,0,'E'),('120.01.001','ESKI-STOK',5,'H',999,0,"
            "'E'),('120.01.001',%2,3,'E',-1,4.5,'H'),('120.01.002',%1,9,'H',999,0,'E')")
                            .arg(
                                sql_quote(m_f.campaignCode + QStringLiteral(" ")), sql_quote(m_f.plainCode)));
        m_basket->fill_basket_line(m_f.secondCode, MirrorRow::Keep, 1, 0, -1, SendMark::Marked);
        m_basket->clearLog();
        m_basket->reload_basket();
        QCOMPARE(sepet().lineCount(), 2);
        QCOMPARE(sepet().line(0).text(F::stok_kodu), m_f.campaignCode);
        QCOMPARE(sepet().line(0).number(F::miktar), 2.0);
        QCOMPARE(sepet().line(1).text(F::stok_kodu), m_f.plainCode);
        QCOMPARE(sepet().line(1).number(F::miktar), 3.0);
        QCOMPARE(sepet().line(1).number(F::isk6), 4.5);
        QCOMPARE(sepet().line(1).text(F::gonderilsinmi), QStringLiteral("H"));
        QCOMPARE(qint64(sepet().line(1).integer(F::artis)),
            mirrorKey(QStringLiteral("120.01.001"), m_f.plainCode));
        QCOMPARE(sepet().line(1).number(F::tutar),
            serverPrice(m_f.plainCode, QStringLiteral("3"), QStringLiteral("brut_tutar")).toDouble());
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.001")).size(), 3);
        QCOMPARE(m_basket->totals(), compute_basket_totals(QList<BasketLine> { sepet().line(0) }));
        QCOMPARE(m_basket->log().at(0),
            QStringLiteral("select * from siparis_listesi where(cari_kodu=\"120.01.001\")"));
        QCOMPARE(m_basket->log().size(), 1 + 3); // the select and one pricing call per row
        // the focused line (without a mirror row) is gone: the focus stays at its place
        QCOMPARE(sepet().currentRow(), 0);
    }

    void changeMarks_data()
    {
        QTest::addColumn<bool>("salesRep");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("customerCheck");
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<QString>("marksAfter");
        QTest::newRow("customer, own mark") << false << "120.01.001/H" << false << true << "";
        QTest::newRow("customer, a representative's mark")
            << false << "PLS01/E" << false << false << "PLS01/E";
        QTest::newRow("customer, no mark") << false << "" << false << false << "";
        QTest::newRow("sales rep, own mark") << true << "PLS01/E" << false << true << "";
        QTest::newRow("sales rep, the customer's mark")
            << true << "120.01.004/H" << false << false << "120.01.004/H";
        QTest::newRow("button: customer code, any kind") << true << "120.01.004/H" << true << true << "";
        QTest::newRow("button, customer") << false << "120.01.001/E" << true << true << "";
        QTest::newRow("button, other code") << false << "PLS01/E" << true << false << "PLS01/E";
    }

    // A mark makes the basket rebuild from the mirror and is then deleted; without one the
    // basket stays as it is.
    void changeMarks()
    {
        QFETCH(bool, salesRep);
        QFETCH(QString, mark);
        QFETCH(bool, customerCheck);
        QFETCH(bool, reloads);
        if (salesRep)
            m_f.loginSalesRep();
        const QString cari = session_state().cari_kodu;
        m_f.db.adminSql(QStringLiteral(
            "insert into siparis_listesi(cari_kodu,stok_kodu,miktar,terminal_no) values(%1,%2,1,999)")
                            .arg(sql_quote(cari), sql_quote(m_f.plainCode)));
        m_f.db.adminSql(QStringLiteral("delete from tb_kart_sepet_islemi"));
        if (!mark.isEmpty())
            m_f.db.adminSql(QStringLiteral("insert into tb_kart_sepet_islemi(kod,plasiyermi) values(%1,%2)")
                                .arg(sql_quote(mark.section(QLatin1Char('/'), 0, 0)),
                                    sql_quote(mark.section(QLatin1Char('/'), 1, 1))));
        if (customerCheck)
            m_basket->checkCustomerMarks();
        else
            m_basket->checkChangeMarks();
        QCOMPARE(sepet().lineCount(), reloads ? 1 : 0);
        QTEST(m_f.marks(), "marksAfter");
    }

    // Who is told about a change: the customer when a representative changed the basket, the
    // representatives with lines in it when the customer did; never the one who made it.
    void serverMarksTheOtherSide()
    {
        m_f.loginSalesRep();
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        QCOMPARE(m_f.marks(), QStringLiteral("120.01.004/H"));
        m_f.db.adminSql(QStringLiteral("delete from tb_kart_sepet_islemi"));
        m_f.loginCustomer(QStringLiteral("120.01.004"));
        Basket customerBasket(MyConnection1(), session_state());
        customerBasket.sepet()->open();
        customerBasket.reload_basket();
        QCOMPARE(m_f.marks(), QString()); // reading changes nothing
        customerBasket.sepet()->setData(
            customerBasket.sepet()->index(0, BasketTable::columnOf(F::gonderilsinmi)), Qt::Unchecked,
            Qt::CheckStateRole);
        QCOMPARE(m_f.marks(), QStringLiteral("PLS01/E"));
    }

    // A basket works for the session it was given, not the run's record (emptied here).
    void basketOfTheGivenSession()
    {
        m_f.loginSalesRep();
        const SessionState own = session_state();
        reset_session_state();
        Basket basket(MyConnection1(), own);
        basket.sepet()->open();
        basket.fill_basket_line(m_f.plainCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        QCOMPARE(basket.sepet()->lineCount(), 1);
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.004")).size(), 1);
        QCOMPARE(m_f.mirror(QStringLiteral("120.01.004")).constFirst().section(QLatin1Char(' '), 0, 0),
            m_f.plainCode);
    }

    // Two clients add a line for the same customer and terminal at once (the dealer on two
    // workstations with one terminal number, or a representative on two): each key select,
    // run after both inserts, reads the key of its own connection's line.
    void keyOfTheInsertingConnection_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("customer");
        QTest::newRow("customer, one terminal number")
            << QStringLiteral("120.01.001") << QStringLiteral("120.01.001");
        QTest::newRow("sales representative") << QStringLiteral("PLS01") << QStringLiteral("120.01.004");
    }

    void keyOfTheInsertingConnection()
    {
        QFETCH(QString, login);
        QFETCH(QString, customer);
        BasketSession s;
        s.cari_kodu = customer;
        s.is_sales_rep = login != customer;
        s.rep_login_code = login;
        s.terminal_no = 999;
        // both on one server: a key's connection number is its server's own (against a cluster,
        // each node cleans up after its own connections)
        Connection admin;
        ConnectionSettings settings = m_f.db.rootSettings();
        settings.port = TestDatabase::onePort();
        admin.setSettings(settings);
        admin.open();
        Connection a;
        Connection b;
        for (Connection* c : { &a, &b }) {
            settings = m_f.db.userSettings(login);
            settings.port = TestDatabase::onePort();
            c->setSettings(settings);
            c->open();
        }
        auto key = [&s](Connection& c) {
            const auto r = c.run(basket_mirror_key_statement(s));
            return r && r->rowCount() > 0 ? r->integer(0, 0) : qint64(0);
        };
        // the quantity of the mirror row a key names (each insert below has its own)
        auto quantityOf = [this](qint64 artis) {
            return m_f.db
                .adminSql(QStringLiteral("select miktar from siparis_listesi where artis=%1").arg(artis))
                .toDouble();
        };
        a.run(basket_mirror_insert_statement(s, m_f.plainCode, 1, 0));
        b.run(basket_mirror_insert_statement(s, m_f.secondCode, 2, 0));
        QCOMPARE(quantityOf(key(a)), 1.0);
        QCOMPARE(quantityOf(key(b)), 2.0);
        // and again the other way round
        b.run(basket_mirror_insert_statement(s, m_f.plainCode, 3, 0));
        a.run(basket_mirror_insert_statement(s, m_f.secondCode, 4, 0));
        QCOMPARE(quantityOf(key(b)), 3.0);
        QCOMPARE(quantityOf(key(a)), 4.0);
        // a connection that ended leaves no key behind once the next line is added
        const unsigned long ended = b.sessionId();
        b.close();
        QTRY_COMPARE(
            admin
                .run(QStringLiteral("select count(*) from information_schema.processlist where id=%1")
                         .arg(ended))
                ->integer(0, 0),
            qint64(0));
        a.run(basket_mirror_insert_statement(s, m_f.plainCode, 5, 0));
        QCOMPARE(
            m_f.db.adminSql(QStringLiteral("select count(*) from trigger_artislar where kaynak='Sepet' and "
                                           "cari_kodu=%1 and baglanti_no=%2")
                                .arg(sql_quote(customer))
                                .arg(ended)),
            QStringLiteral("0"));
    }

    // When the mirror row cannot be made, the line does not stay looking saved: it leaves the
    // basket, the failure goes on, and the basket counts as in doubt until it is rebuilt.
    void failedMirrorInsertLeavesNoSavedLookingLine()
    {
        m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
        m_basket->setSessionSource([] {
            BasketSession s = basket_session(session_state());
            s.cari_kodu = QStringLiteral("YOK.01.999"); // the server refuses the row
            return s;
        });
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
            m_basket->fill_basket_line(m_f.secondCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked));
        QCOMPARE(sepet().lineCount(), 1);
        QCOMPARE(sepet().line(0).text(F::stok_kodu), m_f.plainCode);
        QCOMPARE(m_basket->totals(), compute_basket_totals(QList<BasketLine> { sepet().line(0) }));
        QVERIFY(m_basket->mirrorInDoubt());
        m_basket->setSessionSource({});
        QVERIFY(m_basket->reloadIfInDoubt());
        QVERIFY(!m_basket->mirrorInDoubt());
        QCOMPARE(sepet().lineCount(), 1);
        QVERIFY(!m_basket->reloadIfInDoubt());
    }

    // A conflict at the key row (the row every add of the customer and terminal writes, where a
    // cluster refuses one of two adds made at once on different nodes) rolls the mirror row
    // back with it, so the add that runs again writes the one row, and an add that gives up
    // writes none. An administrator's trigger on the key table plays the conflict: it refuses
    // as many inserts of this connection as the connection's @deneme_cakisma_kalan says (a
    // session variable, which a rollback does not undo).
    void conflictAtTheKeyRowLeavesNoExtraMirrorRow_data()
    {
        QTest::addColumn<int>("conflicts");
        QTest::addColumn<bool>("added");
        QTest::newRow("one conflict, the add runs again") << 1 << true;
        QTest::newRow("conflicts past the bound, the add gives up") << kConflictRetries + 1 << false;
    }

    void conflictAtTheKeyRowLeavesNoExtraMirrorRow()
    {
        QFETCH(int, conflicts);
        QFETCH(bool, added);
        Connection admin; // one statement with its own semicolons, as the command-line client cannot
        admin.setSettings(m_f.db.rootSettings());
        admin.open();
        admin.run(QStringLiteral(
            "create or replace trigger tr_deneme_cakisma before insert on trigger_artislar for each row "
            "if coalesce(@deneme_cakisma_kalan, 0) > 0 then "
            "set @deneme_cakisma_kalan = @deneme_cakisma_kalan - 1; "
            "signal sqlstate '40001' set mysql_errno = 1213, "
            "message_text = 'Deadlock found when trying to get lock; try restarting transaction'; "
            "end if"));
        const auto dropTrigger = qScopeGuard(
            [this] { m_f.db.adminSql(QStringLiteral("drop trigger if exists tr_deneme_cakisma")); });
        MyConnection1().run(QStringLiteral("set @deneme_cakisma_kalan = %1").arg(conflicts));
        const long long retriesBefore = conflict_retries_so_far();
        if (added) {
            m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 2, 0, -1, SendMark::Marked);
            QCOMPARE(sepet().lineCount(), 1);
            QCOMPARE(sepet().line(0).number(F::artis),
                double(mirrorKey(QStringLiteral("120.01.001"), m_f.plainCode)));
        } else {
            QVERIFY_THROWS_EXCEPTION(DatabaseError,
                m_basket->fill_basket_line(m_f.plainCode, MirrorRow::Create, 2, 0, -1, SendMark::Marked));
            QCOMPARE(sepet().lineCount(), 0);
        }
        QCOMPARE(conflict_retries_so_far() - retriesBefore,
            static_cast<long long>(std::min(conflicts, kConflictRetries)));
        QCOMPARE(m_f.db.adminSql(
                     QStringLiteral("select count(*) from siparis_listesi where cari_kodu='120.01.001'")),
            added ? QStringLiteral("1") : QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestBasketServer)
#include "test_basket_server.moc"
