// Sending the basket as an order against the reference server: the lines sent, the refusals, a
// lost link, and a pending order or a basket in doubt found out first.
//
// Over 600 lines because its cases share one loaded reference database (each test program loads its
// own, so a split would load it again for each part).

#include "basket/basket.h"
#include "basket/basket_table.h"
#include "basket/order_statements.h"
#include "basket/order_submission.h"
#include "common/failure_funnel.h"
#include "common/server_helpers.h"
#include "cut_proxy.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/query.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QTest>
#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(BasketField)

// "Gönder" against the real server, as the customer 120.01.001 logs in: the order's rows
// value by value against the basket, the refusals, the clock, lines that come back or not,
// texts stored as typed, and the link cut at every statement of the submission.
class TestOrderSubmission final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    std::unique_ptr<CutProxy> m_proxy;
    Connection m_admin;
    std::unique_ptr<Basket> m_basket;
    std::unique_ptr<OrderSubmission> m_submission;
    QStringList m_stocks;
    qint64 m_cariArtis = 0;
    qint64 m_lastOrder = 0;

    // the page as the ports see it
    int m_shippingType = 1;
    int m_shippingPriority = 1;
    QString m_note;
    QDateTime m_now;
    QStringList m_messages;
    QStringList m_reports;
    QList<BasketField> m_focused;
    QStringList m_failures;

    const QString kCustomer = QStringLiteral("120.01.001");

    OrderSubmissionPorts ports()
    {
        OrderSubmissionPorts p;
        p.shipping_type = [this] { return m_shippingType; };
        p.shipping_priority = [this] { return m_shippingPriority; };
        p.note = [this] { return m_note; };
        p.clear_note = [this] { m_note.clear(); };
        p.show_message = [this](const QString& text) { m_messages << text; };
        p.show_error_report = [this](const QString& text) { m_reports << text; };
        p.focus_grid_column = [this](BasketField field) { m_focused << field; };
        p.now = [this] { return m_now; };
        return p;
    }

    std::unique_ptr<ResultSet> admin(const QString& sql) { return m_admin.run(sql); }

    qint64 adminNumber(const QString& sql) { return m_db.adminSql(sql).toLongLong(); }

    // A mirror row of the customer's basket; returns its key.
    qint64 mirrorRow(const QString& stock, double quantity, const QString& mark)
    {
        m_admin.run(
            QStringLiteral("insert into siparis_listesi(cari_kodu,stok_kodu,miktar,plasiyermi,terminal_no,"
                           "plasiyer_kodu,cepteki,gonderilsinmi) values('%1','%2',%3,'H',999,'',0,'%4')")
                .arg(kCustomer, stock)
                .arg(quantity)
                .arg(mark));
        return m_admin.run(QStringLiteral("select last_insert_id()"))->text(0, 0).toLongLong();
    }

    // The basket filled from mirror rows: (stock index, quantity, mark) each.
    void fillBasket(const QList<std::tuple<int, double, QString>>& rows)
    {
        for (const auto& [stock, quantity, mark] : rows)
            mirrorRow(m_stocks.at(stock), quantity, mark);
        m_basket->reload_basket();
        QCOMPARE(m_basket->sepet()->lineCount(), rows.size());
    }

    // The customer's orders since the test case began.
    QList<qint64> newOrders()
    {
        QList<qint64> ids;
        const auto r = admin(
            QStringLiteral("select artis from siparis where cari_artis=%1 and artis>%2 order by artis")
                .arg(m_cariArtis)
                .arg(m_lastOrder));
        for (int i = 0; i < r->rowCount(); ++i)
            ids << r->text(i, 0).toLongLong();
        return ids;
    }

    int detailCount(qint64 orderId)
    {
        return static_cast<int>(adminNumber(
            QStringLiteral("select count(*) from siparis_detay where siparis_artis=%1").arg(orderId)));
    }

    // The mirror rows and the basket lines as comparable texts: key, stock, quantity, mark.
    QStringList mirrorRows()
    {
        QStringList out;
        const auto r
            = admin(QStringLiteral("select artis,stok_kodu,miktar,gonderilsinmi from siparis_listesi "
                                   "where cari_kodu='%1' order by artis")
                        .arg(kCustomer));
        for (int i = 0; i < r->rowCount(); ++i)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r->text(i, 0), r->text(i, 1))
                       .arg(r->text(i, 2).toDouble())
                       .arg(r->text(i, 3));
        return out;
    }

    QStringList basketRows()
    {
        QStringList out;
        for (const BasketLine& l : m_basket->sepet()->lines())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(l.integer(BasketField::artis))
                       .arg(l.text(BasketField::stok_kodu))
                       .arg(l.number(BasketField::miktar))
                       .arg(l.text(BasketField::gonderilsinmi));
        std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char(' '), 0, 0).toLongLong()
                < b.section(QLatin1Char(' '), 0, 0).toLongLong();
        });
        return out;
    }

    // The basket of the fault cuts: two lines to send, one to keep.
    static QList<std::tuple<int, double, QString>> faultCutBasket()
    {
        return { { 0, 2, QStringLiteral("E") }, { 1, 1, QStringLiteral("H") },
            { 3, 4, QStringLiteral("E") } };
    }

    void send()
    {
        guarded([this] { m_submission->a_gonderExecute(); });
    }

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_order_submission")))
            QSKIP("no test database server (run through scripts/test)");
        m_admin.setSettings(m_db.rootSettings());
        m_admin.open();
        m_proxy = std::make_unique<CutProxy>(TestDatabase::port());
        ConnectionSettings s = m_db.userSettings(kCustomer);
        s.port = m_proxy->port();
        s.ssl_ca.clear(); // the proxy follows plain links only
        MyConnection1().setSettings(s);
        MyConnection1().open();
        set_failure_sink([this](const QString&, const QString& message) { m_failures << message; });
        m_cariArtis
            = adminNumber(QStringLiteral("select artis from cari where cari_kodu='%1'").arg(kCustomer));
        const auto r = admin(
            QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' and kampanya='P' "
                           "and minumum_siparis_adedi=1 order by artis limit 4"));
        for (int i = 0; i < r->rowCount(); ++i)
            m_stocks << r->text(i, 0);
        QCOMPARE(m_stocks.size(), 4);
    }

    void init()
    {
        reset_session_state();
        session_state().terminal_no = 999;
        open_customer(MyConnection1(), session_state(), m_cariArtis);
        QCOMPARE(session_state().cari_kodu, kCustomer);
        m_admin.run(QStringLiteral("delete from siparis_listesi where cari_kodu='%1'").arg(kCustomer));
        m_lastOrder = adminNumber(QStringLiteral("select coalesce(max(artis),0) from siparis"));
        m_basket = std::make_unique<Basket>(MyConnection1(), session_state());
        m_basket->sepet()->open();
        m_submission
            = std::make_unique<OrderSubmission>(MyConnection1(), session_state(), *m_basket, ports());
        m_shippingType = 1;
        m_shippingPriority = 1;
        m_note.clear();
        m_now = QDateTime(QDate(2026, 3, 10), QTime(10, 30));
        m_messages.clear();
        m_reports.clear();
        m_focused.clear();
        m_failures.clear();
        m_proxy->disarm();
    }

    void cleanup()
    {
        m_submission.reset();
        m_basket.reset();
    }

    // Two lines marked "E" and one "H": the order's header and lines, column by column,
    // against the basket and the session; afterwards only the "H" line is left, on both sides.
    void sendsTheMarkedLines()
    {
        fillBasket(
            { { 0, 2, QStringLiteral("E") }, { 1, 1, QStringLiteral("H") }, { 2, 3, QStringLiteral("E") } });
        const QList<BasketLine> before = m_basket->sepet()->lines();
        const BasketTotals totals = m_basket->totals();
        QVERIFY(totals.yekun.units() > 0);
        m_note = QStringLiteral(" ACELE GONDERILSIN \n");

        send();
        QCOMPARE(m_failures, QStringList());
        const QList<qint64> orders = newOrders();
        QCOMPARE(orders.size(), 1);
        const qint64 id = orders.first();
        QCOMPARE(m_messages, QStringList { QStringLiteral("Sipariş İletildi. Sipariş No :%1").arg(id) });

        const SessionState& s = session_state();
        const auto h = admin(QStringLiteral("select * from siparis where artis=%1").arg(id));
        auto col = [&h](const char* name) { return h->text(0, h->columnIndex(QString::fromLatin1(name))); };
        QCOMPARE(col("plasiyermi_gonderdi"), QStringLiteral("H"));
        QCOMPARE(col("sevkiyat_turu"), QStringLiteral("1"));
        QCOMPARE(col("sevkiyat_onemi"), QStringLiteral("1"));
        QCOMPARE(col("paket_cari_id").toLongLong(), s.paket_cari_id);
        QCOMPARE(col("giris_plasiyer_kodu"), QString());
        QCOMPARE(col("cari_ozel_kod5"), s.ozel_kod5);
        QCOMPARE(col("cari_artis").toLongLong(), m_cariArtis);
        QCOMPARE(col("cari_kodu"), kCustomer);
        QCOMPARE(col("unvani"), s.unvani);
        QCOMPARE(col("aciklama"), QStringLiteral("ACELE GONDERILSIN"));
        QVERIFY(!col("tarih").isEmpty());
        QCOMPARE(col("tutar").toDouble(), totals.tutari.toDouble());
        QCOMPARE(col("iskonto").toDouble(), totals.iskonto.toDouble());
        QCOMPARE(col("kdv").toDouble(), totals.kdv_toplam.toDouble());
        QCOMPARE(col("ara_toplam").toDouble(), totals.ara_toplam.toDouble());
        QCOMPARE(col("yekun").toDouble(), totals.yekun.toDouble());
        QCOMPARE(col("dis_plasiyer_kodu"), s.dis_plasiyer_kodu);
        QCOMPARE(col("dis_plasiyer_adi"), s.dis_plasiyer_adi);
        QCOMPARE(col("dis_plasiyer_artis").toLongLong(), s.dis_plasiyer_artis);
        QCOMPARE(col("ic_plasiyer_kodu"), s.ic_plasiyer_kodu);
        QCOMPARE(col("ic_plasiyer_adi"), s.ic_plasiyer_adi);
        QCOMPARE(col("ic_plasiyer_artis").toLongLong(), s.ic_plasiyer_artis);
        QVERIFY(!s.dis_plasiyer_adi.isEmpty());
        QVERIFY(!s.ic_plasiyer_adi.isEmpty());

        // each line, in basket order: (column, field, decimals kept by the column; -1 text, 0 integer)
        using F = BasketField;
        const struct
        {
            const char* column;
            F field;
            int decimals;
        } columns[] = {
            { "fiyat", F::liste_fiyati, 4 },
            { "stok_paket_id", F::paket_stok_id, 0 },
            { "grid_kmp_fiyati", F::grid_kmp_fiyati, 4 },
            { "stok_artis", F::stok_artis, 0 },
            { "stok_kodu", F::stok_kodu, -1 },
            { "puan_orani", F::puan_orani, 2 },
            { "urun_adi", F::urun_adi, -1 },
            { "birim", F::birim, -1 },
            { "tedarikci", F::tedarikci, -1 },
            { "kdv", F::kdv, 2 },
            { "liste_fiyati", F::liste_fiyati, 4 },
            { "liste_fiyati_para_id", F::liste_fiyati_para_id, 0 },
            { "liste_fiyati_para_maskesi", F::liste_fiyati_para_maskesi, -1 },
            { "doviz_kuru", F::doviz_kuru, 4 },
            { "doviz_tutar", F::doviz_tutar, 4 },
            { "liste_fiyati_tl", F::liste_fiyati_tl, 4 },
            { "miktar", F::miktar, 4 },
            { "onaylanan_miktar", F::miktar, 4 },
            { "isk1", F::isk1, 4 },
            { "isk2", F::isk2, 4 },
            { "isk3", F::isk3, 4 },
            { "isk4", F::isk4, 4 },
            { "musteri_kampanya_iskontosu", F::musteri_kampanya_iskontosu, 4 },
            { "isk_hesap1", F::isk_hesap1, 4 },
            { "isk_hesap2", F::isk_hesap2, 4 },
            { "isk_hesap3", F::isk_hesap3, 4 },
            { "isk_hesap4", F::isk_hesap4, 4 },
            { "isk_hesap5", F::isk_hesap5, 4 },
            { "isk_hesap6", F::isk_hesap6, 4 },
            { "isk_hesap7", F::isk_hesap7, 4 },
            { "iskonto_yapilmis_tutar", F::iskonto_yapilmis_tutar, 4 },
            { "kdv_tutar", F::kdv_tutar, 4 },
            { "tutar", F::tutar, 4 },
            { "birim_net_fiyat", F::birim_net_fiyat, 4 },
            { "toplam_net_tutar_tl_kdv_dahil", F::toplam_net_tutar_tl_kdv_dahil, 4 },
            { "musteri_liste_fiyati", F::musteri_liste_fiyati, 4 },
        };
        const auto d = admin(
            QStringLiteral("select * from siparis_detay where siparis_artis=%1 order by artis").arg(id));
        QCOMPARE(d->rowCount(), 2);
        const QList<BasketLine> sent = { before.at(0), before.at(2) };
        for (int row = 0; row < 2; ++row) {
            for (const auto& c : columns) {
                const QString stored = d->text(row, d->columnIndex(QString::fromLatin1(c.column)));
                const BasketLine& line = sent.at(row);
                const QByteArray where = QByteArray(c.column) + " of line " + QByteArray::number(row);
                if (c.decimals < 0) {
                    QVERIFY2(stored == line.text(c.field), where.constData());
                } else if (c.decimals == 0) {
                    QVERIFY2(stored.toLongLong() == line.integer(c.field), where.constData());
                } else {
                    const double scale = std::pow(10.0, c.decimals);
                    QVERIFY2(std::abs(stored.toDouble() - std::round(line.number(c.field) * scale) / scale)
                            < 0.5 / scale,
                        (where + ": " + stored.toUtf8() + " vs "
                            + QByteArray::number(line.number(c.field), 'g', 17))
                            .constData());
                }
            }
        }

        // the key the server recorded, the history row, what is left
        QCOMPARE(
            adminNumber(QStringLiteral("select artis_no from trigger_artislar where kaynak='Siparis' and "
                                       "cari_artis=%1")
                            .arg(m_cariArtis)),
            id);
        QCOMPARE(m_db.adminSql(QStringLiteral(
                     "select concat(evrak_no,'|',kodu) from gecmis where aciklama='Sipariş Gönderme' "
                     "order by artis desc limit 1")),
            QStringLiteral("%1|%2").arg(id).arg(kCustomer));
        QCOMPARE(m_basket->sepet()->lineCount(), 1);
        QCOMPARE(m_basket->sepet()->line(0).text(BasketField::stok_kodu), m_stocks.at(1));
        QCOMPARE(mirrorRows(), basketRows());
        QCOMPARE(m_basket->totals(), BasketTotals());
        QCOMPARE(m_note, QString());
    }

    // The refusals before anything is written: the message, and neither an order nor a
    // changed mirror (the clean-up's deletion of lines without a stock code excepted).
    void refusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("linesAfter");
        QTest::newRow("empty basket")
            << QStringLiteral("empty") << QStringLiteral("Sepet Boş !") << false << 0;
        QTest::newRow("no shipping type") << QStringLiteral("no shipping")
                                          << QStringLiteral("Lütfen Sevkiyat Türünü Seçiniz !") << false << 2;
        QTest::newRow("only a line without stock code")
            << QStringLiteral("no code") << QStringLiteral("Boş Sipariş Gönderilemez !") << false << 0;
        QTest::newRow("one line without stock key")
            << QStringLiteral("no key") << QStringLiteral("Boş Sipariş Gönderilemez !") << false << 1;
        QTest::newRow("nothing marked")
            << QStringLiteral("nothing marked") << QStringLiteral("Gönderilecek Ürün Listesi Bulunamadı !")
            << false << 2;
        QTest::newRow("line without product name")
            << QStringLiteral("no name") << QStringLiteral("Ürün Adını Belirtiniz !") << true << 2;
        QTest::newRow("line without quantity")
            << QStringLiteral("no quantity") << QStringLiteral("Miktarı Belirtiniz !") << true << 2;
    }

    void refusals()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(bool, report);
        QFETCH(int, linesAfter);
        BasketTable& sepet = *m_basket->sepet();
        if (situation == QLatin1String("no shipping")) {
            fillBasket({ { 0, 1, QStringLiteral("E") }, { 1, 1, QStringLiteral("E") } });
            m_shippingType = -1;
        } else if (situation == QLatin1String("no code")) {
            // a line left without a stock code, with a mirror row of its own
            BasketLine empty;
            empty.setText(BasketField::stok_kodu, QStringLiteral("  "));
            empty.setNumber(
                BasketField::artis, static_cast<double>(mirrorRow(QString(), 1, QStringLiteral("E"))));
            empty.setText(BasketField::gonderilsinmi, QStringLiteral("E"));
            sepet.append(empty);
        } else if (situation == QLatin1String("no key")) {
            BasketLine line;
            line.setText(BasketField::stok_kodu, QStringLiteral("X1"));
            line.setNumber(BasketField::stok_artis, 0);
            line.setText(BasketField::gonderilsinmi, QStringLiteral("E"));
            sepet.append(line);
        } else if (situation == QLatin1String("nothing marked")) {
            fillBasket({ { 0, 1, QStringLiteral("H") }, { 1, 1, QStringLiteral("H") } });
        } else if (situation == QLatin1String("no name") || situation == QLatin1String("no quantity")) {
            // the second line is the faulty one; the first is sendable, the check covers all
            fillBasket({ { 0, 1, QStringLiteral("E") }, { 1, 1, QStringLiteral("H") } });
            BasketLine line = sepet.line(1);
            if (situation == QLatin1String("no name"))
                line.setText(BasketField::urun_adi, QStringLiteral("   "));
            else
                line.setNumber(BasketField::miktar, 0);
            sepet.post(1, line);
        }
        const QStringList mirrorBefore = mirrorRows();
        sepet.first();

        send();
        QCOMPARE(m_failures, QStringList());
        QCOMPARE(m_messages + m_reports, QStringList { message });
        QCOMPARE(!m_reports.isEmpty(), report);
        QCOMPARE(newOrders(), QList<qint64>());
        QCOMPARE(sepet.lineCount(), linesAfter);
        if (situation == QLatin1String("no code")) {
            QCOMPARE(mirrorRows(), QStringList()); // the clean-up took its mirror row along
        } else {
            QCOMPARE(mirrorRows(), mirrorBefore);
        }
        if (report) {
            QCOMPARE(m_focused,
                QList<BasketField> {
                    situation == QLatin1String("no name") ? BasketField::urun_adi : BasketField::miktar });
            QCOMPARE(sepet.currentRow(), 1);
        }
    }

    // The local clock decides the notice; the order goes anyway.
    void afterSixNotice_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("notice");
        QTest::newRow("17:59:59") << QTime(17, 59, 59) << false;
        QTest::newRow("18:00:00") << QTime(18, 0, 0) << true;
        QTest::newRow("23:59:59") << QTime(23, 59, 59) << true;
        QTest::newRow("00:00:00") << QTime(0, 0, 0) << false;
    }

    void afterSixNotice()
    {
        QFETCH(QTime, time);
        QFETCH(bool, notice);
        fillBasket({ { 0, 1, QStringLiteral("E") } });
        m_now = QDateTime(QDate(2026, 3, 10), time);
        send();
        const QList<qint64> orders = newOrders();
        QCOMPARE(orders.size(), 1);
        QStringList expected;
        if (notice)
            expected << QStringLiteral("18`den sonra gönderilen siparişler yarın sevk edilir !");
        expected << order_messages::sent(orders.first());
        QCOMPARE(m_messages, expected);
    }

    // A negative quantity passes the checks and goes as it is; a line marked "E" only in the
    // basket (its mirror row says "H") goes, and its mirror row with it, so it cannot go twice;
    // a line without a mirror row goes and does not come back.
    void linesThatComeBackOrNot()
    {
        fillBasket({ { 0, 2, QStringLiteral("E") }, { 1, 1, QStringLiteral("H") } });
        BasketTable& sepet = *m_basket->sepet();
        BasketLine locallyMarked = sepet.line(1);
        locallyMarked.setText(BasketField::gonderilsinmi, QStringLiteral("E"));
        sepet.post(1, locallyMarked);
        m_basket->fill_basket_line(m_stocks.at(2), MirrorRow::Keep, -2, 0, -1, SendMark::Marked);
        QCOMPARE(sepet.lineCount(), 3);
        QCOMPARE(sepet.line(2).number(BasketField::miktar), -2.0);
        m_basket->refresh_basket_totals();

        send();
        QCOMPARE(m_failures, QStringList());
        const QList<qint64> orders = newOrders();
        QCOMPARE(orders.size(), 1);
        QCOMPARE(m_db.adminSql(QStringLiteral(
                     "select group_concat(concat(stok_kodu,'=',round(miktar),'/',round(onaylanan_miktar)) "
                     "order by artis separator ' ') from siparis_detay where siparis_artis=%1")
                                   .arg(orders.first())),
            QStringLiteral("%1=2/2 %2=1/1 %3=-2/-2").arg(m_stocks.at(0), m_stocks.at(1), m_stocks.at(2)));
        QCOMPARE(sepet.lineCount(), 0);
        QCOMPARE(mirrorRows(), QStringList());
    }

    // Ticking "Gönder" while the link is down: the grid's setData returns as usual, the
    // failure goes to the failure funnel, and the basket counts as in doubt, so the next
    // "Gönder" rebuilds it first (the tick shows "H", the mirror still says "E").
    void tickWithTheLinkDown()
    {
        fillBasket({ { 0, 1, QStringLiteral("E") }, { 1, 1, QStringLiteral("E") } });
        BasketTable& sepet = *m_basket->sepet();
        m_proxy->arm(1, CutProxy::Cut::BeforeExecution);
        bool accepted = false;
        try {
            accepted = sepet.setData(sepet.index(1, BasketTable::columnOf(BasketField::gonderilsinmi)),
                Qt::Unchecked, Qt::CheckStateRole);
        } catch (...) {
            QFAIL("a failure went out of setData");
        }
        QVERIFY(m_proxy->fired());
        m_proxy->disarm();
        QVERIFY(accepted);
        QCOMPARE(m_failures.size(), 1);
        QVERIFY2(m_failures.first().contains(QStringLiteral("MySQL server")), qPrintable(m_failures.first()));
        QCOMPARE(sepet.line(1).text(BasketField::gonderilsinmi), QStringLiteral("H"));
        QVERIFY(m_basket->mirrorInDoubt());
    }

    // A line that the customer's other workstation adds after this basket was read is not in
    // the order and keeps its mirror row: the basket shows it afterwards.
    void lineAddedElsewhereStays()
    {
        fillBasket({ { 0, 2, QStringLiteral("E") }, { 1, 1, QStringLiteral("H") } });
        const qint64 elsewhere = mirrorRow(m_stocks.at(2), 5, QStringLiteral("E"));

        send();
        QCOMPARE(m_failures, QStringList());
        const QList<qint64> orders = newOrders();
        QCOMPARE(orders.size(), 1);
        QCOMPARE(m_db.adminSql(QStringLiteral(
                     "select group_concat(stok_kodu) from siparis_detay where siparis_artis=%1")
                                   .arg(orders.first())),
            m_stocks.at(0));
        QCOMPARE(
            adminNumber(QStringLiteral("select count(*) from siparis_listesi where artis=%1").arg(elsewhere)),
            1);
        QCOMPARE(basketRows(), mirrorRows());
        QCOMPARE(m_basket->sepet()->lineCount(), 2);
    }

    // A basket in doubt (here: a new line whose mirror key could not be read) is rebuilt from
    // the mirror before "Gönder" looks at it: the line goes once, under its real key, and its
    // mirror row goes with it instead of bringing it back for a second order.
    void basketInDoubtIsRebuiltFirst()
    {
        fillBasket({ { 0, 1, QStringLiteral("E") } });
        m_basket->fill_basket_line(m_stocks.at(1), MirrorRow::Create, 3, 0, -1, SendMark::Marked);
        BasketTable& sepet = *m_basket->sepet();
        QCOMPARE(sepet.lineCount(), 2);
        QVERIFY(sepet.line(1).integer(BasketField::artis) > 0);
        BasketLine unknownKey = sepet.line(1);
        unknownKey.setNumber(BasketField::artis, 0);
        sepet.post(1, unknownKey);
        m_basket->markMirrorInDoubt();

        send();
        QCOMPARE(m_failures, QStringList());
        const QList<qint64> orders = newOrders();
        QCOMPARE(orders.size(), 1);
        QCOMPARE(detailCount(orders.first()), 2);
        QCOMPARE(mirrorRows(), QStringList());
        QCOMPARE(sepet.lineCount(), 0);
        QVERIFY(!m_basket->mirrorInDoubt());
    }

    // Notes and names with quotes, backslashes and line breaks are stored as typed (the note
    // trimmed at both ends, its inner line break kept); a sales representative's order names
    // the representative.
    void textsStoredAsTyped()
    {
        fillBasket({ { 0, 1, QStringLiteral("E") } });
        // the title and special code of an order are the customer card's (the server fills
        // them in from it, whatever the statement says): the card holds the same texts
        m_db.adminSql(
            QStringLiteral("update cari set unvani = 'Güneş \"Oto\" \\\\ Yedek''Parça', ozel_kod5 = 'B\\\\' "
                           "where cari_kodu = '120.01.001'"));
        SessionState& s = session_state();
        s.unvani = QStringLiteral("Güneş \"Oto\" \\ Yedek'Parça");
        s.ozel_kod5 = QStringLiteral("B\\");
        m_note = QStringLiteral("\r\n İLK \"SATIR\" \\ 'X', %_\nİKİNCİ SATIR  \r\n");
        m_shippingType = 0;
        m_shippingPriority = 0;

        send();
        QCOMPARE(m_failures, QStringList());
        const QList<qint64> orders = newOrders();
        QCOMPARE(orders.size(), 1);
        const auto h = admin(
            QStringLiteral("select unvani,aciklama,cari_ozel_kod5,plasiyermi_gonderdi,giris_plasiyer_kodu,"
                           "sevkiyat_turu,sevkiyat_onemi from siparis where artis=%1")
                .arg(orders.first()));
        m_db.adminSql(
            QStringLiteral("update cari set unvani = 'Güneş Oto Yedek Parça Ltd. Şti.', ozel_kod5 = 'BAYI' "
                           "where cari_kodu = '120.01.001'"));
        QCOMPARE(h->text(0, 0), QStringLiteral("Güneş \"Oto\" \\ Yedek'Parça"));
        QCOMPARE(h->text(0, 1), QStringLiteral("İLK \"SATIR\" \\ 'X', %_\r\nİKİNCİ SATIR"));
        QCOMPARE(h->text(0, 2), QStringLiteral("B\\"));
        QCOMPARE(h->text(0, 3), QStringLiteral("H"));
        QCOMPARE(h->text(0, 4), QString());
        QCOMPARE(h->text(0, 5), QStringLiteral("0"));
        QCOMPARE(h->text(0, 6), QStringLiteral("0"));
    }

    // A server error between the header and the mirror deletion: no header without lines, the
    // mirror and the basket as they were, the failure goes on to the handler.
    void serverErrorLeavesNothing()
    {
        fillBasket({ { 0, 1, QStringLiteral("E") }, { 1, 1, QStringLiteral("E") } });
        BasketTable& sepet = *m_basket->sepet();
        BasketLine tooLarge = sepet.line(1);
        tooLarge.setNumber(BasketField::kdv, 1e7); // more than the lines' VAT column holds
        sepet.post(1, tooLarge);
        const QStringList mirrorBefore = mirrorRows();
        const QStringList basketBefore = basketRows();
        const QString history
            = QStringLiteral("select count(*) from gecmis where aciklama='Sipariş Gönderme'");
        const qint64 historyBefore = adminNumber(history);

        send();
        QCOMPARE(m_failures.size(), 1);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(newOrders(), QList<qint64>());
        QCOMPARE(mirrorRows(), mirrorBefore);
        QCOMPARE(basketRows(), basketBefore);
        QVERIFY(!MyConnection1().inTransaction());
        QCOMPARE(adminNumber(history), historyBefore);
    }

    // The link cut at each statement of the submission, before or after the server ran it:
    // exactly zero or one order, never a header without lines, the basket as the mirror has
    // it, the dealer told which it was; "Gönder" again never sends the same lines twice.
    void faultCuts_data()
    {
        QTest::addColumn<int>("statement");
        QTest::addColumn<int>("cut");
        // as many statements as an undisturbed submission of the same basket sends, the reload
        // afterwards included: counted on the link, so that a statement added later is cut too
        init();
        fillBasket(faultCutBasket());
        m_proxy->disarm();
        send();
        const int statements = m_proxy->commandsSeen();
        QCOMPARE(newOrders().size(), 1);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(statements >= m_submission->log().size());
        cleanup();
        for (int n = 1; n <= statements; ++n) {
            QTest::addRow("statement %d, not run", n) << n << int(CutProxy::Cut::BeforeExecution);
            QTest::addRow("statement %d, run", n) << n << int(CutProxy::Cut::AfterExecution);
        }
    }

    void faultCuts()
    {
        QFETCH(int, statement);
        QFETCH(int, cut);
        fillBasket(faultCutBasket());
        const QStringList basketBefore = basketRows();
        m_submission->clearLog();
        m_proxy->arm(statement, static_cast<CutProxy::Cut>(cut));
        send();
        const bool fired = m_proxy->fired();
        m_proxy->disarm();
        QVERIFY2(fired, qPrintable(m_submission->log().join(QStringLiteral(" | "))));

        const QList<qint64> orders = newOrders();
        QVERIFY(orders.size() <= 1);
        if (orders.isEmpty()) {
            QCOMPARE(basketRows(), basketBefore);
            QVERIFY2(
                m_messages == QStringList { order_messages::not_sent_after_loss() } || !m_failures.isEmpty(),
                qPrintable(m_messages.join(QLatin1Char('|'))));
        } else {
            QCOMPARE(detailCount(orders.first()), 2);
            QCOMPARE(m_basket->sepet()->lineCount(), 1);
            QVERIFY2(m_messages == QStringList { order_messages::sent(orders.first()) }
                    || m_messages == QStringList { order_messages::sent_after_loss(orders.first()) },
                qPrintable(m_messages.join(QLatin1Char('|'))));
        }
        QCOMPARE(basketRows(), mirrorRows());
        QVERIFY(!m_submission->hasPendingOrder());

        // "Gönder" again
        m_messages.clear();
        m_failures.clear();
        send();
        QCOMPARE(m_failures, QStringList());
        const QList<qint64> after = newOrders();
        QCOMPARE(after.size(), 1);
        QCOMPARE(detailCount(after.first()), 2);
        if (!orders.isEmpty())
            QCOMPARE(m_messages, QStringList { order_messages::nothing_marked() });
        QCOMPARE(basketRows(), mirrorRows());
        QCOMPARE(m_basket->sepet()->lineCount(), 1);
    }

    // The server out of reach while the commit's fate is found out: the order stays pending,
    // and the next "Gönder" finds out first and sends nothing.
    void pendingOrderIsFoundOutFirst()
    {
        fillBasket({ { 0, 1, QStringLiteral("E") }, { 1, 1, QStringLiteral("E") } });
        Connection& c = MyConnection1();
        const ConnectionSettings reachable = c.settings();
        // the commit runs, its answer is lost, and reconnecting fails
        m_submission->clearLog();
        m_proxy->arm(7, CutProxy::Cut::AfterExecution);
        ConnectionSettings unreachable = reachable;
        unreachable.port = 1;
        bool switched = false;
        QObject guard;
        QObject::connect(&c, &Connection::connectionLost, &guard, [&] {
            if (!switched) {
                c.setSettings(unreachable);
                switched = true;
            }
        });
        send();
        QVERIFY(m_proxy->fired());
        QCOMPARE(m_submission->log().at(6), QStringLiteral("commit"));
        QVERIFY(m_submission->hasPendingOrder());
        QCOMPARE(m_failures.size(), 1);
        QCOMPARE(m_messages, QStringList());
        const QList<qint64> orders = newOrders();
        QCOMPARE(orders.size(), 1);
        QCOMPARE(m_submission->pendingOrderId(), orders.first());

        // the reconnect question's "yes", as the failure handler would answer it
        c.setSettings(reachable);
        c.open();
        m_proxy->disarm();
        send();
        QVERIFY(!m_submission->hasPendingOrder());
        QCOMPARE(m_messages, QStringList { order_messages::sent_after_loss(orders.first()) });
        QCOMPARE(newOrders(), orders);
        QCOMPARE(m_basket->sepet()->lineCount(), 0);
        QCOMPARE(basketRows(), mirrorRows());
    }
};

QTEST_GUILESS_MAIN(TestOrderSubmission)
#include "test_order_submission.moc"
