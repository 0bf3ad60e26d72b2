/*
 * Tests the order history queries (fetch_order_page, fetch_order_lines) and ReorderPreview against
 * the test database, comparing them with values the test computes through admin SQL over the same
 * tables. Each test logs in as a customer or a representative through BasketFixture before
 * querying, so the login decides which orders are visible. Orders that pages and reorder insert
 * are removed at their end. Reorder runs once per login kind: it previews a four-line order, adds
 * the ticked rows to a basket, and compares the basket lines and mirror rows.
 */
#include "basket/basket.h"
#include "basket/basket_entry.h"
#include "basket/basket_table.h"
#include "basket/order_history.h"
#include "basket/reorder_preview.h"
#include "basket_fixture.h"

#include <QSet>
#include <QTest>

// Past orders against the reference server, under the customers' and representatives' own
// logins: a login sees the orders of its own customers only, the list is the server's
// (newest first, line counts, totals, state, shipping), the text and date filters and the
// pages, and a reorder with an item no longer sold, one already in the basket, one below its
// minimum and a changed price, ending in the right basket and mirror rows.
class TestOrderHistoryServer final : public QObject
{
    Q_OBJECT

private:
    using F = BasketField;
    BasketFixture m_f;
    const QString m_cari = QStringLiteral("120.01.001"); // P01's customer
    const QString m_other = QStringLiteral("120.01.002"); // P02's customer
    QString m_notSoldCode; // an item the catalogue no longer sells

    // Runs SQL with admin rights and returns the result as text; expectations come from here, not
    // from the logged-in connection.
    QString admin(const QString& sql) const { return m_f.db.adminSql(sql); }

    // The orders of a customer as the server holds them, newest first: "artis" per order.
    QStringList serverOrders(const QString& cariKodu, const QString& where = {}) const
    {
        // group_concat yields one comma-separated string ordered by date, then key, newest first.
        // The where fragment is appended after the customer condition, so it must begin with
        // "and".
        const QString out
            = admin(QStringLiteral("select group_concat(s.artis order by s.tarih desc, s.artis desc "
                                   "separator ',') from siparis s join cari c on c.artis=s.cari_artis "
                                   "where c.cari_kodu=%1 %2")
                        .arg(sql_quote(cariKodu), where));
        // A customer with no matching orders gives NULL, read back as "NULL" or empty, and becomes
        // an empty list.
        return out == QLatin1String("NULL") || out.isEmpty() ? QStringList() : out.split(QLatin1Char(','));
    }

    // Keys as strings, so a fetched page compares directly with serverOrders.
    static QStringList numbers(const QList<OrderSummary>& rows)
    {
        QStringList out;
        for (const OrderSummary& o : rows)
            out << QString::number(o.artis);
        return out;
    }

    // Runs the pricing procedure for one code and quantity as the current session's customer, on a
    // root connection. Returns the named column of the first row as text, or an empty string when
    // the procedure returns no rows.
    QString todayPrice(const QString& code, const QString& quantity, const QString& column)
    {
        const SessionState& s = session_state();
        Connection root;
        root.setSettings(m_f.db.rootSettings());
        root.open();
        const auto r
            = root.run(QStringLiteral("call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok "
                                      "where stok_kodu=\"%1\"','%2','%3','%4','%5')")
                           .arg(code, s.musteri_grup_kodu1, s.ozel_kod5, s.cari_kodu, quantity));
        return r->rowCount() ? r->text(0, r->columnIndex(column)) : QString();
    }

    // A new order of the customer with the given lines (code, quantity, unit net); its number.
    qint64 addOrder(const QString& cariKodu, const QList<std::tuple<QString, double, double>>& lines,
        const QString& tarih = QStringLiteral("now()"))
    {
        // tarih is spliced in unquoted, so a literal date must carry its own quotes, as in
        // pages(); the state is 'B'.
        admin(QStringLiteral(
            "insert into siparis(cari_artis,cari_kodu,paket_cari_id,tarih,sevkiyat_turu,onay_durumu) "
            "select artis,cari_kodu,paket_cari_id,%2,1,'B' from cari where cari_kodu=%1")
                  .arg(sql_quote(cariKodu), tarih));
        const qint64 artis = admin(QStringLiteral("select max(artis) from siparis")).toLongLong();
        // Detail rows take literal values instead of catalogue data: the name is "Eski adı " plus
        // the code and the supplier is ESKI. A passive code therefore still gets a line, and
        // reorder reads that name back.
        for (const auto& [code, miktar, net] : lines)
            admin(
                QStringLiteral("insert into siparis_detay(siparis_artis,stok_kodu,urun_adi,tedarikci,miktar,"
                               "onaylanan_miktar,birim_net_fiyat,toplam_net_tutar_tl_kdv_dahil) "
                               "values(%1,%2,concat('Eski adı ',%2),'ESKI',%3,%3,%4,%3*%4)")
                    .arg(artis)
                    .arg(sql_quote(code), number_to_sql_text(miktar), number_to_sql_text(net)));
        return artis;
    }

    void removeOrder(qint64 artis)
    {
        // Deletes the order's lines first, then its header.
        admin(QStringLiteral(
            "delete from siparis_detay where siparis_artis=%1; delete from siparis where artis=%1")
                  .arg(artis));
    }

    // One string per basket line: the code, the quantity, and a marker when artis is not positive,
    // such as "X 4" or "X 4 (no mirror key)".
    QStringList basketLines(Basket& basket)
    {
        QStringList out;
        for (const BasketLine& l : basket.sepet()->lines())
            out << l.text(F::stok_kodu) + QLatin1Char(' ') + QString::number(l.number(F::miktar))
                    + (l.integer(F::artis) > 0 ? QString() : QStringLiteral(" (no mirror key)"));
        return out;
    }

private slots:
    void initTestCase()
    {
        // Creates the test database, or skips the class when no server can be reached.
        if (!m_f.create(QStringLiteral("test_order_history_server")))
            QSKIP("no test database server (run through scripts/test)");
        // an item that was sold and is no longer: passive in the catalogue
        m_notSoldCode = admin(QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' and "
                                             "minumum_siparis_adedi=1 order by artis desc limit 1"));
        admin(QStringLiteral("update tb_kart_stok set aktif_pasif='P' where stok_kodu=%1; "
                             "update tb_kart_memory_stok set aktif_pasif='P' where stok_kodu=%1")
                  .arg(sql_quote(m_notSoldCode)));
        // After the item is made passive, checks that one was found and that both customers have
        // at least eight orders, which dateRange's indexes and pages' walk need.
        QVERIFY(!m_notSoldCode.isEmpty());
        QVERIFY(serverOrders(m_cari).size() >= 8);
        QVERIFY(serverOrders(m_other).size() >= 8);
    }

    void ownOrdersOnly_data()
    {
        // Columns: the login, the customer it works for, the customer whose orders are asked for,
        // and whether that customer's orders are visible.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("workingFor");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("sees");
        QTest::newRow("customer, its own") << "120.01.001"
                                           << "120.01.001"
                                           << "120.01.001" << true;
        QTest::newRow("customer, another's") << "120.01.001"
                                             << "120.01.001"
                                             << "120.01.002" << false;
        QTest::newRow("representative, his customer") << "PLS02"
                                                      << "120.01.002"
                                                      << "120.01.002" << true;
        QTest::newRow("representative, not his customer") << "PLS02"
                                                          << "120.01.002"
                                                          << "120.01.001" << false;
        // PLS01 sees 120.01.002's orders while working for 120.01.004.
        QTest::newRow("representative who sees all") << "PLS01"
                                                     << "120.01.004"
                                                     << "120.01.002" << true;
    }

    void ownOrdersOnly()
    {
        QFETCH(QString, login);
        QFETCH(QString, workingFor);
        QFETCH(QString, asked);
        QFETCH(bool, sees);
        // Logins starting with PLS go through loginSalesRep, all others through loginCustomer.
        if (login.startsWith(QStringLiteral("PLS")))
            m_f.loginSalesRep(login, workingFor);
        else
            m_f.loginCustomer(login);
        bool more = true;
        const QList<OrderSummary> rows
            = fetch_order_page(MyConnection1(), m_f.cariArtis(asked), {}, nullptr, &more, 500);
        QVERIFY(!more);
        // A customer the login may not see yields an empty list.
        QCOMPARE(numbers(rows), sees ? serverOrders(asked) : QStringList());
        // the lines of an order follow the same rule
        const qint64 order = serverOrders(asked).constFirst().toLongLong();
        const int lines
            = admin(QStringLiteral("select count(*) from siparis_detay where siparis_artis=%1").arg(order))
                  .toInt();
        QVERIFY(lines > 0);
        QCOMPARE(fetch_order_lines(MyConnection1(), order).size(), sees ? lines : 0);
    }

    // Every column of the list is the server's.
    void listIsTheServers()
    {
        // Builds the server's own text for each field with concat_ws and compares it with the
        // fetched summary formatted the same way: the date as dd.MM.yyyy HH:mm, the line count,
        // the total in tr_TR money format, the state code and the shipping name.
        m_f.loginCustomer(m_cari);
        const QList<OrderSummary> rows
            = fetch_order_page(MyConnection1(), m_f.cariArtis(m_cari), {}, nullptr, nullptr, 500);
        QVERIFY(!rows.isEmpty());
        for (const OrderSummary& o : rows) {
            // The shipping name is the row at offset sevkiyatTuru among the shipping types ordered
            // by siralama, then artis, so sevkiyatTuru 1 picks the second type; when there is no
            // such row, the name is empty.
            const QString expected = admin(QStringLiteral(
                "select concat_ws('|', date_format(s.tarih,'%d.%m.%Y %H:%i'), "
                "(select count(*) from siparis_detay d where d.siparis_artis=s.artis), "
                "format(s.yekun,2,'tr_TR'), s.onay_durumu, "
                "coalesce((select t.sevkiyat_aciklamasi from tb_kart_sevkiyat_turleri t order by "
                "t.siralama, t.artis limit 1 offset %2), '')) from siparis s where s.artis=%1")
                                               .arg(o.artis)
                                               .arg(o.sevkiyatTuru));
            const QString shown = QStringList { o.tarih.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                QString::number(o.lineCount), order_money_text(o.yekun), o.onayDurumu, o.sevkiyat }
                                      .join(QLatin1Char('|'));
            QCOMPARE(shown, expected);
        }
        // the demo's waiting and approved orders read as such
        QCOMPARE(order_state_text(rows.constFirst().state), QStringLiteral("Onay Bekliyor"));
        QCOMPARE(order_state_text(rows.constLast().state), QStringLiteral("Onaylandı"));
    }

    void textFilter_data()
    {
        QTest::addColumn<bool>("byName");
        QTest::newRow("stock code") << false;
        QTest::newRow("part of a product name, lower case") << true;
    }

    void textFilter()
    {
        QFETCH(bool, byName);
        m_f.loginCustomer(m_cari);
        // a line of the customer's oldest order
        const QString oldest = serverOrders(m_cari).constLast();
        const QString code = admin(QStringLiteral(
            "select stok_kodu from siparis_detay where siparis_artis=%1 order by artis limit 1")
                                       .arg(oldest));
        const QString name = admin(
            QStringLiteral("select urun_adi from siparis_detay where siparis_artis=%1 order by artis limit 1")
                .arg(oldest));
        QVERIFY(!code.isEmpty());
        OrderHistoryFilter f;
        // (lower case where the text is plain ASCII: the server compares without regard to case)
        const QString fragment = name.mid(2, 8);
        bool ascii = true;
        for (const QChar c : fragment)
            ascii = ascii && c.unicode() < 128;
        f.text = byName ? (ascii ? fragment.toLower() : fragment) : code;
        // The same pattern the filter should use is built here to compute the expected orders.
        const QString like = sql_quote(QLatin1Char('%') + sql_like_text(f.text) + QLatin1Char('%'));
        const QStringList expected = serverOrders(m_cari,
            QStringLiteral("and exists(select 1 from siparis_detay d where d.siparis_artis=s.artis and "
                           "(d.stok_kodu like %1 or d.urun_adi like %1))")
                .arg(like));
        QVERIFY(expected.contains(oldest));
        // A stock code must narrow the list, while a name fragment may match every order.
        QVERIFY(expected.size() < serverOrders(m_cari).size() || byName);
        QCOMPARE(numbers(fetch_order_page(MyConnection1(), m_f.cariArtis(m_cari), f, nullptr, nullptr, 500)),
            expected);
        // A text that no line contains gives an empty page.
        f.text = QStringLiteral("YOK-BÖYLE-BİR-KOD");
        QVERIFY(fetch_order_page(MyConnection1(), m_f.cariArtis(m_cari), f, nullptr, nullptr, 500).isEmpty());
    }

    void dateRange()
    {
        m_f.loginCustomer(m_cari);
        const QStringList all = serverOrders(m_cari);
        // the days of the third and the sixth newest order, both included
        const QDate to = QDate::fromString(
            admin(QStringLiteral("select date(tarih) from siparis where artis=%1").arg(all.at(2))),
            Qt::ISODate);
        const QDate from = QDate::fromString(
            admin(QStringLiteral("select date(tarih) from siparis where artis=%1").arg(all.at(5))),
            Qt::ISODate);
        QVERIFY(from.isValid() && to.isValid() && from <= to);
        OrderHistoryFilter f;
        f.from = from;
        f.to = to;
        const QStringList expected = serverOrders(m_cari,
            QStringLiteral("and date(s.tarih) between '%1' and '%2'")
                .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)));
        QVERIFY(expected.contains(all.at(2)));
        QVERIFY(expected.contains(all.at(5)));
        QVERIFY(!expected.contains(all.constLast()));
        QCOMPARE(numbers(fetch_order_page(MyConnection1(), m_f.cariArtis(m_cari), f, nullptr, nullptr, 500)),
            expected);
    }

    // Pages of three walk the whole list once, orders of the same second included.
    void pages()
    {
        // Adds five orders with the same timestamp, so the order within that second is decided by
        // key.
        m_f.loginCustomer(m_cari);
        QList<qint64> added;
        for (int i = 0; i < 5; ++i)
            added << addOrder(m_cari, { { m_f.plainCode, 1, 1 } }, QStringLiteral("'2026-01-15 12:00:00'"));
        const qint64 artis = m_f.cariArtis(m_cari);
        QList<OrderSummary> walked;
        bool more = true;
        int pages = 0;
        while (more) {
            // The first page passes nullptr; each later one passes the last walked summary as the
            // point to continue after, until more comes back false.
            const QList<OrderSummary> page = fetch_order_page(
                MyConnection1(), artis, {}, walked.isEmpty() ? nullptr : &walked.constLast(), &more, 3);
            QVERIFY(page.size() <= 3);
            QVERIFY(!page.isEmpty());
            walked << page;
            // A walk of 20 pages or more fails the test instead of looping.
            QVERIFY(++pages < 20);
        }
        const QStringList walkedNumbers = numbers(walked);
        // The walk must reproduce the server's list exactly and hold no key twice: 13 orders come
        // as pages of 3, 3, 3, 3 and 1.
        QCOMPARE(walkedNumbers, serverOrders(m_cari));
        QCOMPARE(QSet<QString>(walkedNumbers.begin(), walkedNumbers.end()).size(), walked.size());
        // Removes the five orders added above.
        for (qint64 a : added)
            removeOrder(a);
    }

    void reorder_data()
    {
        QTest::addColumn<bool>("salesRep");
        QTest::newRow("customer") << false;
        QTest::newRow("representative") << true;
    }

    void reorder()
    {
        QFETCH(bool, salesRep);
        if (salesRep)
            m_f.loginSalesRep(QStringLiteral("PLS01"), m_cari);
        else
            m_f.loginCustomer(m_cari);
        m_f.clearBasket(m_cari);
        Basket basket(MyConnection1(), session_state());
        basket.sepet()->open();
        basket.fill_basket_line(m_f.secondCode, MirrorRow::Create, 1, 0, -1, SendMark::Marked);

        // Today's prices at the quantities ordered, read as text from the procedure and converted.
        const double secondToday
            = todayPrice(m_f.secondCode, QStringLiteral("3"), QStringLiteral("grid_net_fiyat_kdvli"))
                  .toDouble();
        const double plainToday
            = todayPrice(m_f.plainCode, QStringLiteral("2"), QStringLiteral("grid_net_fiyat_kdvli"))
                  .toDouble();
        // plainToday above 1 makes the ordered 1.00 a price rise.
        QVERIFY(plainToday > 1);
        const double minimumToday = todayPrice(
            m_f.minimumCode, number_to_sql_text(m_f.minimum - 1), QStringLiteral("grid_net_fiyat_kdvli"))
                                        .toDouble();
        const qint64 order = addOrder(m_cari,
            { { m_f.plainCode, 2, 1.0 }, { m_notSoldCode, 1, 50 }, { m_f.secondCode, 3, secondToday },
                { m_f.minimumCode, m_f.minimum - 1, minimumToday } });
        const QList<OrderLine> lines = fetch_order_lines(MyConnection1(), order);
        QCOMPARE(lines.size(), 4);

        ReorderPreview preview(MyConnection1());
        const BasketTable* sepet = basket.sepet();
        // The callback returns the basket quantity of a code, or 0 when the basket has no such
        // line; for secondCode it gives 1.
        preview.lookUp(lines, basket.session(), [sepet](const QString& code) {
            const int l = find_basket_line(*sepet, code);
            return l >= 0 ? sepet->line(l).number(BasketField::miktar) : 0.0;
        });
        const QList<PartsListImport::Row>& rows = preview.rows()->rows();
        // Rows keep the order's line order, one status per line.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).status, PartsListStatus::Found);
        QCOMPARE(rows.at(1).status, PartsListStatus::NotFound);
        QCOMPARE(rows.at(2).status, PartsListStatus::Found);
        QCOMPARE(rows.at(3).status, PartsListStatus::BelowMinimum);
        // plainCode costs more today than the 1.00 ordered, so its change is Up; the passive item
        // has no price today, so its change is Unknown.
        QCOMPARE(preview.change(0), PriceChange::Up);
        QCOMPARE(preview.change(1), PriceChange::Unknown);
        QCOMPARE(preview.change(2), PriceChange::Same);
        QCOMPARE(preview.change(3), PriceChange::Same);
        QCOMPARE(preview.priceChangedCount(), 1);
        QCOMPARE(preview.notSoldCount(), 1);
        QCOMPARE(preview.inBasket(2), 1.0);
        const auto cell = [&](int r, int c) { return preview.index(r, c).data().toString(); };
        // The old price is shown in Turkish money format: 1.0 becomes "1,00".
        QCOMPARE(cell(0, ReorderPreview::EskiFiyatColumn), QStringLiteral("1,00"));
        QCOMPARE(cell(0, ReorderPreview::YeniFiyatColumn), order_money_text(plainToday));
        QCOMPARE(cell(1, ReorderPreview::DurumColumn), QStringLiteral("Artık satılmıyor, eklenmeyecek"));
        QCOMPARE(cell(1, ReorderPreview::UrunColumn), QStringLiteral("Eski adı ") + m_notSoldCode);
        QCOMPARE(cell(1, ReorderPreview::YeniFiyatColumn), QString());
        QCOMPARE(cell(2, ReorderPreview::DurumColumn), QStringLiteral("Sepette 1 var: miktar artırılacak"));
        QCOMPARE(cell(2, ReorderPreview::FarkColumn), QString());
        QVERIFY(cell(0, ReorderPreview::FarkColumn).startsWith(QLatin1Char('+')));
        // The passive row cannot be ticked, and the below-minimum row ends up unticked, so the two
        // ticked rows are plainCode and secondCode.
        QVERIFY(!(preview.index(1, ReorderPreview::EkleColumn).flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(preview.rows()->tickedCount(), 2);

        // plainCode is added, and secondCode is raised from 1 to 4 (the 1 already in the basket
        // plus the 3 ordered). The passive row and the below-minimum row count as not added.
        const PartsListImport::AddSummary s = preview.addToBasket(basket, {});
        QCOMPARE(s.added, 1);
        QCOMPARE(s.raised, 1);
        QCOMPARE(s.notAdded, 2);
        // The raised line stays first and the new line follows; neither line carries the no-mirror
        // marker.
        const QStringList expected
            = { m_f.secondCode + QStringLiteral(" 4"), m_f.plainCode + QStringLiteral(" 2") };
        QCOMPARE(basketLines(basket), expected);
        // "stok_kodu miktar plasiyermi terminal_no" of the mirror rows
        QStringList mirror;
        // Mirror rows come as text; the first four space-separated fields are kept.
        for (const QString& row : m_f.mirror(m_cari))
            mirror << row.section(QLatin1Char(' '), 0, 3);
        // A representative's rows read E with terminal -1, and a customer's read H with 999.
        const QString who = salesRep ? QStringLiteral(" E -1") : QStringLiteral(" H 999");
        QCOMPARE(mirror,
            QStringList(
                { m_f.secondCode + QStringLiteral(" 4") + who, m_f.plainCode + QStringLiteral(" 2") + who }));
        // the added line is priced for today, not at the order's price
        QCOMPARE(basket.sepet()->line(1).number(F::birim_net_fiyat), plainToday);
        // After adding, the status column reports what was done to each row.
        QCOMPARE(cell(0, ReorderPreview::DurumColumn), QStringLiteral("Sepete eklendi"));
        QCOMPARE(cell(2, ReorderPreview::DurumColumn), QStringLiteral("Sepetteki miktar artırıldı"));
        // Removes the test order and empties the basket, so the next data row starts clean.
        removeOrder(order);
        m_f.clearBasket(m_cari);
    }
};

QTEST_GUILESS_MAIN(TestOrderHistoryServer)
#include "test_order_history_server.moc"
