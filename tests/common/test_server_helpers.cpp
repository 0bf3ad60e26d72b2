/*
 * Runs the server helper functions against a test database made by TestDatabase, skipping
 * everything when no server can be reached. initTestCase logs the program's connection in as
 * 120.01.001 and opens it once. Each test then resets the shared session state, calls a helper on
 * that connection or on a TestSession of its own, and checks the outcome through admin SQL on
 * m_db. Covered are filling a session from a cari row, writing history and search log rows,
 * deleting rows by checked table and field names, trigger keys, the web customer code, group
 * lookups, stock pictures and the sales-rep flag text.
 */
#include "common/server_helpers.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/failure.h"
#include "data/query.h"
#include "session/session_state.h"
#include "test_database.h"
#include "test_session.h"
#include "wait_frame_recorder.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

class TestServerHelpers final : public QObject
{
    Q_OBJECT

private:
    // The created database; its adminSql reads back what the helpers wrote and sets up rows for
    // them.
    TestDatabase m_db;

    // The host part (without the port) the server sees for the program's own session: its own
    // row of the process list, which every login may read, asked on its own link (so on its own
    // node of a cluster).
    QString clientHost()
    {
        Query q(MyConnection1());
        // substring_index keeps the part before the first colon, so a "host:port" value gives
        // "host".
        q.setSql(QStringLiteral("select substring_index(host, ':', 1) h from information_schema.processlist "
                                "where id = connection_id()"));
        q.open();
        return q.text(QStringLiteral("h"));
    }

private slots:
    void initTestCase()
    {
        // create returns false without a reachable server; the whole test is then skipped, not
        // failed.
        if (!m_db.create(QStringLiteral("test_server_helpers")))
            QSKIP("no test database server (run through scripts/test)");
        // The program's connection logs in with the user settings of 120.01.001 and stays open for
        // every test.
        MyConnection1().setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        MyConnection1().open();
    }

    // Several tests load a customer into session_state(), so each starts from a reset shared
    // state.
    void init() { reset_session_state(); }

    void openCustomerFillsTheSession()
    {
        // The cari row's artis, read through the admin link.
        const qint64 artis
            = m_db.adminSql(QStringLiteral("select artis from cari where cari_kodu='120.01.001'"))
                  .toLongLong();
        // on a connection and into a session of the test's own: the program's stay as they are
        TestSession own;
        own.openAs(m_db, QStringLiteral("120.01.001"));
        // open_customer fills only the session given; the check that follows shows the program's
        // shared session keeps a cari_artis of 0.
        open_customer(own.connection, own.session, artis);
        QCOMPARE(session_state().cari_artis, qint64(0));
        const SessionState& s = own.session;
        QCOMPARE(s.cari_artis, artis);
        QCOMPARE(s.cari_kodu, QStringLiteral("120.01.001"));
        QCOMPARE(s.unvani, QStringLiteral("Güneş Oto Yedek Parça Ltd. Şti."));
        QCOMPARE(s.paket_cari_id, 1001);
        QCOMPARE(s.ozel_kod5, QStringLiteral("BAYI"));
        QCOMPARE(s.musteri_grup_kodu1, QStringLiteral("A"));
        QCOMPARE(s.ulke_kodu, QStringLiteral("TR"));
        QCOMPARE(s.dis_plasiyer_kodu, QStringLiteral("P01"));
        QCOMPARE(s.dis_plasiyer_adi, QStringLiteral("Ahmet Yıldırım"));
        QCOMPARE(s.ic_plasiyer_kodu, QStringLiteral("I01"));
        // The representatives' artis values are only required to be positive.
        QVERIFY(s.dis_plasiyer_artis > 0 && s.ic_plasiyer_artis > 0);
    }

    void openCustomerWithoutRowChangesNothing()
    {
        TestSession own;
        own.openAs(m_db, QStringLiteral("120.01.001"));
        own.session.cari_kodu = QStringLiteral("ONCEKI");
        // 999999 matches no cari row, and the session must be left as it was, not cleared.
        open_customer(own.connection, own.session, 999999);
        QCOMPARE(own.session.cari_kodu, QStringLiteral("ONCEKI"));
    }

    void writeHistory_data()
    {
        QTest::addColumn<bool>("salesRep");
        QTest::addColumn<QString>("kodu");
        QTest::newRow("customer") << false << "120.01.001";
        // For a sales representative the kodu written is the representative's code, a slash and
        // the customer code.
        QTest::newRow("sales representative") << true << "P01/120.01.001";
    }

    void writeHistory()
    {
        QFETCH(bool, salesRep);
        QFETCH(QString, kodu);
        // Loads cari artis 1 into the shared session; the unvani checked below comes from it.
        open_customer(MyConnection1(), session_state(), 1);
        // the login of the session given, not of the program's (a customer's)
        SessionState session = session_state();
        session.is_sales_rep = salesRep;
        session.dis_plasiyer_kodu = QStringLiteral("P01");
        // Empties gecmis so the one row read back is the one written here.
        m_db.adminSql(QStringLiteral("delete from gecmis"));
        // The description is given with blanks around it and comes back trimmed; the note with
        // double quotes comes back unchanged in ozel1.
        write_history(MyConnection1(), session, QStringLiteral(" Sipariş Gönderme "), QStringLiteral("1234"),
            {}, {}, {}, QStringLiteral("ek \"not\""));
        // adminSql returns the row's columns separated by tabs, ten here.
        const QStringList row
            = m_db
                  .adminSql(QStringLiteral(
                      "select "
                      "kodu,unvani,evrak_no,aciklama,parca_no,kayit_zamani,ozel1,ip_adres,program_versiyon,"
                      "length(kayit_saati) from gecmis"))
                  .split(u'\t');
        QCOMPARE(row.size(), 10);
        QCOMPARE(row.at(0), kodu);
        QCOMPARE(row.at(1), QStringLiteral("Güneş Oto Yedek Parça Ltd. Şti."));
        QCOMPARE(row.at(2), QStringLiteral("1234"));
        QCOMPARE(row.at(3), QStringLiteral("Sipariş Gönderme"));
        QCOMPARE(row.at(4), QString());
        QCOMPARE(row.at(5), QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
        QCOMPARE(row.at(6), QStringLiteral("ek \"not\""));
        // the client's address as the server sees this connection: "127.0.0.1", or "localhost"
        // when the server resolves names
        QCOMPARE(row.at(7), clientHost());
        QVERIFY(
            QStringList({ QStringLiteral("127.0.0.1"), QStringLiteral("localhost") }).contains(row.at(7)));
        QCOMPARE(row.at(8), QStringLiteral("1.0"));
        // Only the length of kayit_saati, 8, is checked, since its value changes with the clock.
        QCOMPARE(row.at(9), QStringLiteral("8"));
    }

    void deleteRows()
    {
        // basket mirror rows of the logged-in customer, the rows the client deletes this way
        m_db.adminSql(QStringLiteral("insert into siparis_listesi(cari_kodu,stok_kodu,miktar) "
                                     "values('120.01.001','SILINECEK',1),('120.01.001','KALACAK',1)"));
        // Deletes the siparis_listesi rows whose stok_kodu is SILINECEK; the KALACAK row must
        // remain.
        delete_rows(MyConnection1(), QStringLiteral("siparis_listesi"), QStringLiteral("stok_kodu"),
            QStringLiteral("SILINECEK"));
        QCOMPARE(m_db.adminSql(QStringLiteral("select group_concat(stok_kodu) from siparis_listesi where "
                                              "stok_kodu in ('SILINECEK','KALACAK')")),
            QStringLiteral("KALACAK"));
        // A table name carrying more SQL, and in the next check a field name that is an
        // expression, must both be refused with Failure.
        QVERIFY_THROWS_EXCEPTION(Failure,
            delete_rows(
                MyConnection1(), QStringLiteral("cari; drop table cari"), QStringLiteral("x"), QString()));
        QVERIFY_THROWS_EXCEPTION(Failure,
            delete_rows(MyConnection1(), QStringLiteral("cari"), QStringLiteral("1=1 or artis"), QString()));
        // Removes the row left behind so later runs start without it.
        m_db.adminSql(QStringLiteral("delete from siparis_listesi where stok_kodu='KALACAK'"));
    }

    void triggerRowKey()
    {
        m_db.adminSql(QStringLiteral(
            "insert into trigger_artislar(kaynak,cari_artis,artis_no) values('deneme_kaynak',1,4711)"));
        // The source is given with blanks around it and still matches; another cari artis or an
        // unknown source gives 0.
        QCOMPARE(trigger_row_key(MyConnection1(), QStringLiteral(" deneme_kaynak "), 1), 4711);
        QCOMPARE(trigger_row_key(MyConnection1(), QStringLiteral("deneme_kaynak"), 2), 0);
        QCOMPARE(trigger_row_key(MyConnection1(), QStringLiteral("yok"), 1), 0);
        m_db.adminSql(QStringLiteral("delete from trigger_artislar where kaynak='deneme_kaynak'"));
    }

    void webCustomerCodeIsOpaque()
    {
        const QString code = web_customer_code(MyConnection1(), QStringLiteral("120.01.001"));
        QVERIFY(!code.isEmpty());
        // neither the value nor its bytes in hexadecimal show (the key is hexadecimal digits,
        // so a short run such as "120" can come up by chance)
        QVERIFY(!code.contains(QLatin1String("120.01.001")));
        QVERIFY(!code.contains(QLatin1String(QByteArray("120.01.001").toHex())));
        // the key carries the login that asked for it (the session's) and the time it was made
        const std::optional<TestDatabase::WebKeyParts> parts = m_db.webKey(code);
        QVERIFY(parts);
        QCOMPARE(parts->value, QStringLiteral("120.01.001"));
        QCOMPARE(parts->owner, QStringLiteral("120.01.001"));
        // made is in seconds since the epoch; a minute's leeway allows for a slow run.
        QVERIFY(qAbs(parts->made - QDateTime::currentSecsSinceEpoch()) < 60);
        // A different customer code gives a different key.
        QVERIFY(web_customer_code(MyConnection1(), QStringLiteral("120.01.002")) != code);
    }

    void groupLookups()
    {
        QStringList waitFrame;
        // The recorder appends show and hide from the connection's wait signals while it lives;
        // resetting it after the first lookup stops the recording.
        auto recorder = std::make_unique<WaitFrameRecorder>(MyConnection1(), waitFrame);
        const QString oem
            = m_db.adminSql(QStringLiteral("select oem_no from tb_kart_stok_oem order by artis limit 1"));
        QVERIFY(!oem.isEmpty());
        // the number is sent without its special characters and blanks
        QCOMPARE(oem_group(MyConnection1(), QStringLiteral(" ") + oem + QStringLiteral(" ")),
            m_db.adminSql(QStringLiteral("select fn_stok_oem_grubu('%1')").arg(oem)));
        // One lookup shows the wait frame once and hides it again.
        QCOMPARE(waitFrame, QStringList({ QStringLiteral("show"), QStringLiteral("hide") }));
        recorder.reset();

        // An unknown OEM number, brand or model gives the string 9999999999.
        QCOMPARE(oem_group(MyConnection1(), QStringLiteral("YOK-0000")), QStringLiteral("9999999999"));
        QCOMPARE(
            vehicle_brand_group(MyConnection1(), QStringLiteral("YOK MARKA")), QStringLiteral("9999999999"));
        QCOMPARE(vehicle_model_group(MyConnection1(), QStringLiteral("YOK MARKA"), QStringLiteral("YOK")),
            QStringLiteral("9999999999"));
        const QString brand
            = m_db.adminSql(QStringLiteral("select marka from tb_kart_arac_marka order by artis limit 1"));
        // A leading blank on the brand is dropped, matching the server function's result for the
        // bare brand, which is not the unknown value.
        QCOMPARE(vehicle_brand_group(MyConnection1(), QStringLiteral(" ") + brand),
            m_db.adminSql(QStringLiteral("select fn_arac_marka_grubu('%1')").arg(brand)));
        QVERIFY(vehicle_brand_group(MyConnection1(), brand) != QStringLiteral("9999999999"));
    }

    void searchLog()
    {
        open_customer(MyConnection1(), session_state(), 1);
        // the customer and the flag of the session given, not of the program's
        SessionState salesRep = session_state();
        salesRep.is_sales_rep = true;
        // The text is stored trimmed, with the count, the session's paket_cari_id and E because
        // that session is a sales representative.
        log_search_result(MyConnection1(), salesRep, QStringLiteral("  FREN BALATA  "), 42);
        QCOMPARE(
            m_db.adminSql(QStringLiteral("select concat_ws('|',arama,sonuc_sayisi,paket_cari_id,plasiyermi) "
                                         "from tb_kart_arama_gecmisi "
                                         "order by artis desc limit 1")),
            QStringLiteral("FREN BALATA|42|1001|E"));
    }

    void stockPictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("jpeg") << "jpg";
        QTest::newRow("bitmap") << "bmp";
    }

    void stockPictures()
    {
        QFETCH(QString, kind);
        // Finds a stock with a picture of this extension in either picture table, giving its table
        // name from resim_tablo_adi and its artis.
        const QStringList row
            = m_db.adminSql(QStringLiteral("select s.resim_tablo_adi, s.artis from tb_kart_stok s join "
                                           "(select stok_artis, uzantisi from tb_kart_stok_resim_1 "
                                           "union all select stok_artis, uzantisi from tb_kart_stok_resim_2) "
                                           "r on r.stok_artis = s.artis "
                                           "where lower(r.uzantisi) = '%1' limit 1")
                                .arg(kind))
                  .split(u'\t');
        QCOMPARE(row.size(), 2);
        const StockPicture picture = read_stock_picture(MyConnection1(), row.at(0), row.at(1).toLongLong());
        // kind comes back as the extension in lower case, as the query matched it.
        QCOMPARE(picture.kind, kind);
        QVERIFY(!picture.data.isEmpty());
        // An unknown stock artis, and a table that is not one of the picture tables, both give an
        // empty picture.
        QVERIFY(read_stock_picture(MyConnection1(), row.at(0), 99999999).isEmpty());
        QVERIFY(
            read_stock_picture(MyConnection1(), QStringLiteral("cari"), row.at(1).toLongLong()).isEmpty());
    }

    void salesRepFlag()
    {
        SessionState session;
        // A default session is not a sales representative and gives H; setting the flag gives E.
        QCOMPARE(sales_rep_flag_text(session), QStringLiteral("H"));
        session.is_sales_rep = true;
        QCOMPARE(sales_rep_flag_text(session), QStringLiteral("E"));
    }
};

QTEST_GUILESS_MAIN(TestServerHelpers)
#include "test_server_helpers.moc"
