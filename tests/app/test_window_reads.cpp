/*
 * Checks the database reads the main window's subsystems make at open: pick lists, the
 * passive-supplier filter, shipping types, the opening message, missing customer details and the
 * technical catalogue addresses. The reads go through m_connection, logged in as customer
 * 120.01.001, while m_db's admin connection changes the tables between reads. The two supplier
 * tests set every supplier active again at the end because all tests share one database. literal
 * and activeSupplier ask the database for values, so expectations are not written against fixed
 * data.
 */
#include "basket/shipping_types.h"
#include "catalogue/search_session_reads.h"
#include "data/connection.h"
#include "followups/customer_opening.h"
#include "test_database.h"

#include <QTest>

// What the main window reads when it opens, as the subsystems read it for it, under a
// customer's login against the reference database.
class TestWindowReads final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    Connection m_connection;

    // The supplier's quoted form comes from fn_tedarikci_literali, so the expected filter text
    // uses the database's own quoting.
    QString literal(const QString& supplier) const
    {
        return m_db.adminSql(QStringLiteral("select fn_tedarikci_literali('%1')").arg(supplier)).trimmed();
    }
    // Picks the supplier at position offset in code order, whatever its flag; offsets 0 and 1 give
    // two different suppliers when the table has at least two rows.
    QString activeSupplier(int offset) const
    {
        return m_db
            .adminSql(
                QStringLiteral("select tedarikci from tb_kart_tedarikci order by tedarikci limit 1 offset %1")
                    .arg(offset))
            .trimmed();
    }

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_window_reads")))
            QSKIP("no test database server (run through scripts/test)");
        // The connection is opened once with the customer's settings and stays open for all tests.
        m_connection.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        m_connection.open();
    }

    // The pick lists follow the catalogue: an active supplier is offered, a passive one not,
    // and no list ends in an empty item.
    void pickLists()
    {
        const QString supplier = activeSupplier(0);
        // Every supplier is made active first, so the chosen one must be offered.
        m_db.adminSql(QStringLiteral("update tb_kart_tedarikci set aktif_pasif='A'"));
        SearchPickLists lists = read_search_pick_lists(m_connection);
        QVERIFY(lists.tedarikciler.contains(supplier));
        for (const QStringList* list : { &lists.araclar, &lists.tedarikciler, &lists.urun_grubu }) {
            QVERIFY(!list->isEmpty());
            // The last item must not be empty, on each of the three lists.
            QVERIFY(!list->last().isEmpty());
        }
        // Only the chosen supplier turns passive, and the next read must leave it out.
        m_db.adminSql(QStringLiteral("update tb_kart_tedarikci set aktif_pasif='P' where tedarikci='%1'")
                          .arg(supplier));
        lists = read_search_pick_lists(m_connection);
        QVERIFY(!lists.tedarikciler.contains(supplier));
        m_db.adminSql(QStringLiteral("update tb_kart_tedarikci set aktif_pasif='A'"));
    }

    void passiveSupplierFilter_data()
    {
        QTest::addColumn<bool>("generalPassive");
        QTest::addColumn<bool>("customerPassive");
        QTest::newRow("none") << false << false;
        QTest::newRow("a passive supplier for everyone") << true << false;
        QTest::newRow("a passive supplier for the customer") << false << true;
        QTest::newRow("both") << true << true;
    }
    void passiveSupplierFilter()
    {
        QFETCH(bool, generalPassive);
        QFETCH(bool, customerPassive);
        const QString general = activeSupplier(0);
        const QString own = activeSupplier(1);
        // The customer's artis is the key used by the per-customer passive table and by the filter
        // read.
        const qint64 cariArtis
            = m_db.adminSql(QStringLiteral("select artis from cari where cari_kodu='120.01.001'"))
                  .toLongLong();
        // Both kinds of passive marks are cleared, so each row starts from the same state.
        m_db.adminSql(QStringLiteral(
            "update tb_kart_tedarikci set aktif_pasif='A'; delete from tb_kart_cari_pasif_tedarikci"));
        if (generalPassive)
            m_db.adminSql(QStringLiteral("update tb_kart_tedarikci set aktif_pasif='P' where tedarikci='%1'")
                              .arg(general));
        if (customerPassive)
            m_db.adminSql(QStringLiteral(
                "insert into tb_kart_cari_pasif_tedarikci(cari_artis,tedarikci) values(%1,'%2')")
                              .arg(cariArtis)
                              .arg(own));

        const QString generalPart = QStringLiteral("(tedarikci<>%1)").arg(literal(general));
        const QString ownPart
            = customerPassive ? QStringLiteral("(tedarikci<>%1)").arg(literal(own)) : QStringLiteral("(1=1)");
        // Tracing the rows: none gives "(1=1)"; general only gives "(tedarikci<>X) and (1=1)";
        // customer only gives "(tedarikci<>Y)"; both give both parts joined by " and ".
        const QString expected = generalPassive ? generalPart + QStringLiteral(" and ") + ownPart : ownPart;
        QCOMPARE(read_passive_supplier_filter(m_connection, cariArtis), expected);
        m_db.adminSql(QStringLiteral(
            "update tb_kart_tedarikci set aktif_pasif='A'; delete from tb_kart_cari_pasif_tedarikci"));
    }

    void shippingTypesInTheirOrder()
    {
        // With the table empty the read must return an empty list.
        m_db.adminSql(QStringLiteral("delete from tb_kart_sevkiyat_turleri"));
        QVERIFY(read_shipping_types(m_connection).isEmpty());
        // Rows are inserted out of siralama order, so the result must follow siralama: G (1), K
        // (2), A (3).
        m_db.adminSql(
            QStringLiteral("insert into tb_kart_sevkiyat_turleri(kod,sevkiyat_aciklamasi,siralama) values"
                           "('K','Kargo',2),('A','Ambar',3),('G','Gel Al',1)"));
        const QList<ShippingType> types = read_shipping_types(m_connection);
        QStringList shown;
        for (const ShippingType& t : types)
            shown << t.kod + QLatin1Char('=') + t.sevkiyat_aciklamasi;
        QCOMPARE(shown,
            QStringList(
                { QStringLiteral("G=Gel Al"), QStringLiteral("K=Kargo"), QStringLiteral("A=Ambar") }));
    }

    void openingMessage()
    {
        m_db.adminSql(QStringLiteral("delete from musteriye_acilis_mesaji"));
        // With no row for the customer the read returns an empty optional.
        QVERIFY(!read_opening_message(m_connection, QStringLiteral("120.01.001")));
        // The text holds double quotes and non-ASCII letters, which must come back unchanged.
        m_db.adminSql(QStringLiteral("insert into musteriye_acilis_mesaji(cari_kodu,aciklama) values"
                                     "('120.01.001','Hoş geldiniz \"bayi\"')"));
        QCOMPARE(read_opening_message(m_connection, QStringLiteral("120.01.001")),
            std::optional<QString>(QStringLiteral("Hoş geldiniz \"bayi\"")));
    }

    void customerDetailsAskedOnce()
    {
        m_db.adminSql(QStringLiteral("delete from tb_kart_cari_bilgiler where cari_kodu='120.01.001'"));
        // Details count as missing while the customer has no row; one inserted row with unvani is
        // enough to stop asking.
        QVERIFY(customer_details_missing(m_connection, QStringLiteral("120.01.001")));
        m_db.adminSql(QStringLiteral(
            "insert into tb_kart_cari_bilgiler(cari_kodu,unvani) values('120.01.001','Güneş Oto')"));
        QVERIFY(!customer_details_missing(m_connection, QStringLiteral("120.01.001")));
    }

    void technicalCatalogueAddresses()
    {
        // Both addresses are written directly and must come back unchanged in their own fields.
        m_db.adminSql(QStringLiteral("update ayarlar set anasayfa2='http://127.0.0.1:1/giris', "
                                     "anasayfa3='http://127.0.0.1:1/katalog'"));
        const TechnicalCatalogueAddresses addresses = read_technical_catalogue_addresses(m_connection);
        QCOMPARE(addresses.sign_in, QStringLiteral("http://127.0.0.1:1/giris"));
        QCOMPARE(addresses.catalogue, QStringLiteral("http://127.0.0.1:1/katalog"));
    }
};

// QTEST_GUILESS_MAIN is enough because these tests only read from the database.
QTEST_GUILESS_MAIN(TestWindowReads)
#include "test_window_reads.moc"
