// The rights of the client's logins on the reference server: what a dealer's or a sales
// representative's login may read, change and run, tried the way an attacker holding a
// login code and the deployment's database password would. Every statement runs under the
// login itself against a freshly loaded database; the administrator only lays out the rows
// and looks at the data schema afterwards.

#include "data/connection.h"
#include "data/failure.h"
#include "data/result_set.h"
#include "test_database.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {

// A login with a customer it may act for and one it may not.
struct LoginCase
{
    const char* label;
    const char* login;
    const char* own;
    const char* foreign;
};

// 120.01.001 belongs to the representative P01, 120.01.002 to P02 (demo data); PLS02 is P02's
// login and sees only his own customers.
constexpr LoginCase kLogins[] = {
    { "dealer", "120.01.001", "120.01.001", "120.01.002" },
    { "representative", "PLS02", "120.01.002", "120.01.001" },
};

} // namespace

class TestServerRights final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    bool m_hasDatabase = false;
    // per customer code: its row key, package id, and the keys of its fixture order and proforma
    QHash<QString, QHash<QString, QString>> m_keys;
    QString m_customerCount;

    QString keyOf(const QString& code, const char* what) const
    {
        return m_keys.value(code).value(QLatin1String(what));
    }

    // The statement with the login's names put in.
    QString fill(QString sql, const QString& login, const QString& own, const QString& foreign) const
    {
        sql.replace(QLatin1String("{veri}"), m_db.dataName());
        sql.replace(QLatin1String("{login}"), login);
        sql.replace(QLatin1String("{customer_count}"), m_customerCount);
        for (const char* what : { "artis", "paket", "siparis", "proforma" }) {
            sql.replace(QStringLiteral("{own_%1}").arg(QLatin1String(what)), keyOf(own, what));
            sql.replace(QStringLiteral("{foreign_%1}").arg(QLatin1String(what)), keyOf(foreign, what));
        }
        sql.replace(QLatin1String("{own}"), own);
        sql.replace(QLatin1String("{foreign}"), foreign);
        return sql;
    }

    std::unique_ptr<Connection> connectAs(const QString& login) const
    {
        // a stopped dealer's account is locked for new logins: its cases stand for a link that
        // logged in before the dealer was stopped
        auto c = std::make_unique<Connection>();
        m_db.openEvenIfLocked(*c, login);
        return c;
    }

    // A fingerprint of every customer-owned table of the data schema.
    QString dataFingerprint() const
    {
        return m_db.adminSql(QStringLiteral(
            "checksum table siparis_listesi, siparis, siparis_detay, proforma, proforma_detay, haftalik, "
            "beklemedekiler, tb_kart_cari_bilgiler, tb_kart_mesaj_alindimi, tb_kart_stok_bilgi_paylasimi, "
            "tb_kart_sepet_islemi, trigger_artislar, ayarlar, cari, plasiyer, tb_kart_memory_stok, "
            "tb_kart_arama_gecmisi"));
    }

    static void addPerLogin(const char* name, const char* sql)
    {
        for (const LoginCase& l : kLogins)
            QTest::addRow("%s: %s", l.label, name)
                << QString::fromLatin1(l.login) << QString::fromLatin1(l.own)
                << QString::fromLatin1(l.foreign) << QString::fromUtf8(sql);
    }

    static void addColumns()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("sql");
    }

private slots:
    void initTestCase()
    {
        m_hasDatabase = m_db.create(QStringLiteral("test_server_rights"));
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        // rows of both customers in every table a login owns rows of
        m_db.adminSql(QStringLiteral(
            "insert into siparis_listesi(cari_kodu, stok_kodu, miktar, plasiyermi, terminal_no) values "
            "('120.01.001', 'HAK-001', 1, 'H', 999), ('120.01.002', 'HAK-002', 2, 'H', 999);"
            // representatives' lines for customer codes that are gone
            "insert into siparis_listesi(cari_kodu, stok_kodu, miktar, plasiyermi, terminal_no, "
            "plasiyer_kodu) values "
            "('999.99.998', 'HAK', 1, 'E', -1, 'PLS01'), ('999.99.997', 'HAK', 1, 'E', -1, 'PLS02');"
            "insert into tb_kart_sepet_islemi(kod, plasiyermi) values ('120.01.001', 'H'), ('120.01.002', "
            "'H'),"
            " ('PLS01', 'E');"
            "insert into siparis(cari_artis, cari_kodu, aciklama) select artis, cari_kodu, 'hak' from cari"
            " where cari_kodu in ('120.01.001', '120.01.002');"
            "insert into siparis_detay(siparis_artis, stok_kodu, miktar) select artis, 'HAK', 1 from siparis"
            " where aciklama = 'hak';"
            "insert into proforma(paket_cari_id, musteri_unvani) select paket_cari_id, 'hak' from cari"
            " where cari_kodu in ('120.01.001', '120.01.002');"
            "insert into proforma_detay(proforma_artis, stok_kodu) select artis, 'HAK' from proforma"
            " where musteri_unvani = 'hak';"
            "insert into haftalik(cari_kodu, stok_kodu, miktar) values ('120.01.001', 'HAK', 1), "
            "('120.01.002', 'HAK', 1);"
            "insert into beklemedekiler(cari_artis, stok_artis, stok_kodu, miktar) select artis, 1, 'HAK', 1 "
            "from cari"
            " where cari_kodu in ('120.01.001', '120.01.002');"
            "insert into tb_kart_mesaj_alindimi(kodu, cari_kodu, zaman) values ('HAK', '120.01.001', now()),"
            " ('HAK', '120.01.002', now());"
            "insert into tb_kart_cari_bilgiler(cari_kodu, unvani) values ('120.01.001', 'hak'), "
            "('120.01.002', 'hak');"
            "insert into musteriye_acilis_mesaji(cari_kodu, aciklama) values ('120.01.001', 'hak'),"
            " ('120.01.002', 'hak');"));
        const QString rows = m_db.adminSql(QStringLiteral(
            "select c.cari_kodu, c.artis, c.paket_cari_id,"
            " (select max(s.artis) from siparis s where s.cari_artis = c.artis and s.aciklama = 'hak'),"
            " (select max(p.artis) from proforma p where p.paket_cari_id = c.paket_cari_id and "
            "p.musteri_unvani = 'hak')"
            " from cari c where c.cari_kodu in ('120.01.001', '120.01.002')"));
        for (const QString& line : rows.split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 5);
            m_keys[f[0]] = { { QStringLiteral("artis"), f[1] }, { QStringLiteral("paket"), f[2] },
                { QStringLiteral("siparis"), f[3] }, { QStringLiteral("proforma"), f[4] } };
        }
        m_customerCount = m_db.adminSql(QStringLiteral("select count(*) from cari"));
    }

    // Statements a login may not run at all: the server refuses them and nothing changes.
    void refusedStatements_data()
    {
        addColumns();
        addPerLogin("stop every client", "update ayarlar set sistem_girisi_durduruldumu='E'");
        addPerLogin("point the pages elsewhere", "update ayarlar set anasayfa2='http://example.invalid/'");
        addPerLogin("read the key secret", "select web_anahtar from ayarlar");
        addPerLogin("rebuild the catalogue", "call pr_kart_memory_stok_yenile()");
        addPerLogin("rebuild the catalogue in the data schema", "call {veri}.pr_kart_memory_stok_yenile()");
        addPerLogin("read the data schema", "select sifre999 from {veri}.cari");
        addPerLogin("change the data schema", "delete from {veri}.siparis_listesi");
        addPerLogin("call a routine of the data schema", "call {veri}.pr_cari_ac({foreign_artis})");
        addPerLogin("read the accounts", "select user, password from mysql.user");
        addPerLogin("change a customer", "update cari set aktif_pasif='P'");
        addPerLogin("change the catalogue", "update tb_kart_memory_stok set aktif_pasif='P'");
        addPerLogin("read the history", "select * from gecmis");
        addPerLogin("read the product notes", "select * from tb_kart_stok_bilgi_paylasimi");
        addPerLogin("open another customer", "call pr_cari_ac({foreign_artis})");
        addPerLogin("price for another customer",
            "call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok where artis<3','','',"
            "'{foreign}','1')");
        addPerLogin("another customer's passive suppliers",
            "select fn_cari_pasif_tedarikci_listesi({foreign_artis}) a");
        addPerLogin("another customer's basket size", "select fn_sepet_stok_satiri('{foreign}') a");
        addPerLogin("another customer's basket flag", "select fn_sepette_urun_varmi('{foreign}') a");
        addPerLogin("another customer's order", "select fn_siparis_dis_plasiyer_artis({foreign_siparis}) a");
        addPerLogin("search log under another package", "call pr_arama_sonucu('x',1,{foreign_paket},'H')");
        addPerLogin(
            "basket line for another customer", "call pr_sepete_ekle('{foreign}','HAK',1,'H',999,0,'')");
        addPerLogin("basket list for another customer",
            "call pr_sepete_liste_ekle('{foreign}','[{\"stok_kodu\":\"HAK\",\"miktar\":1}]','H',999,'')");
        addPerLogin("basket line in another representative's name",
            "call pr_sepete_ekle('{own}','HAK',1,'E',-1,0,'PLS01')");
        addPerLogin("move a basket line to another customer",
            "update siparis_listesi set cari_kodu='{foreign}' where cari_kodu='{own}'");
        addPerLogin("order for another customer",
            "insert into siparis(cari_artis,cari_kodu) values({foreign_artis},'{foreign}')");
        addPerLogin("line under another customer's order",
            "insert into siparis_detay(siparis_artis,stok_kodu) values({foreign_siparis},'HAK')");
        addPerLogin(
            "proforma for another customer", "insert into proforma(paket_cari_id) values({foreign_paket})");
        addPerLogin("proforma moved to another customer",
            "update proforma set paket_cari_id={foreign_paket} where artis={own_proforma}");
        addPerLogin("line under another customer's proforma",
            "insert into proforma_detay(proforma_artis,stok_kodu) values({foreign_proforma},'HAK')");
        addPerLogin("weekly list of another customer",
            "insert into haftalik(cari_kodu,stok_kodu,miktar) values('{foreign}','HAK',1)");
        addPerLogin("waiting item of another customer",
            "insert into beklemedekiler(cari_artis,stok_artis,stok_kodu) values({foreign_artis},1,'HAK')");
        addPerLogin("message mark of another customer",
            "insert into tb_kart_mesaj_alindimi(kodu,cari_kodu,zaman) values('HAK2','{foreign}',now())");
        addPerLogin("product note as another customer",
            "insert into tb_kart_stok_bilgi_paylasimi(aciklama,bayi_kodu,stok_kodu) "
            "values('x','{foreign}','HAK')");
        addPerLogin("details of another customer",
            "insert into tb_kart_cari_bilgiler(cari_kodu,unvani) values('{foreign}','x')");
        // a stopped dealer's login reads its own row (the login window says why it refuses) and
        // acts for nobody
        QTest::addRow("stopped dealer: basket line")
            << QStringLiteral("120.01.003") << QStringLiteral("120.01.003") << QStringLiteral("120.01.001")
            << QStringLiteral("call pr_sepete_ekle('120.01.003','HAK',1,'H',999,0,'')");
        QTest::addRow("stopped dealer: order")
            << QStringLiteral("120.01.003") << QStringLiteral("120.01.003") << QStringLiteral("120.01.001")
            << QStringLiteral("insert into siparis(cari_artis,cari_kodu) select artis,cari_kodu from cari "
                              "where cari_kodu='120.01.003'");
        QTest::addRow("stopped dealer: open the customer")
            << QStringLiteral("120.01.003") << QStringLiteral("120.01.003") << QStringLiteral("120.01.001")
            << QStringLiteral("call pr_cari_ac((select artis from cari where cari_kodu='120.01.003'))");
    }

    void refusedStatements()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, own);
        QFETCH(QString, foreign);
        QFETCH(QString, sql);
        const QString before = dataFingerprint();
        auto c = connectAs(login);
        // the server's refusals: no right, a row outside the login's, a wrapper's or a trigger's
        // check, a column that the login's table does not have
        static const QRegularExpression refusal(
            QStringLiteral("command denied|CHECK OPTION failed|yetkiniz yok|Başka bir plasiyer|"
                           "başka bir müşteriye ait|Unknown column 'web_anahtar'"));
        QString message;
        try {
            c->run(fill(sql, login, own, foreign));
        } catch (const DatabaseError& e) {
            message = e.message();
        }
        QVERIFY2(refusal.match(message).hasMatch(),
            qPrintable(fill(sql, login, own, foreign) + QStringLiteral(" -> ") + message));
        QCOMPARE(dataFingerprint(), before);
    }

    // Reads of other customers' rows and secrets run, and show nothing.
    void othersRowsAreInvisible_data()
    {
        addColumns();
        addPerLogin("another customer", "select count(*) from cari where cari_kodu='{foreign}'");
        addPerLogin("password digests of others",
            "select count(*) from cari where cari_kodu<>'{login}' and "
            "concat(sifre1,sifre2,sifre3,sifre999)<>''");
        addPerLogin(
            "other representatives", "select count(*) from plasiyer where plasiyer_giris_kodu<>'{login}'");
        addPerLogin("basket mirror", "select count(*) from siparis_listesi where cari_kodu='{foreign}'");
        addPerLogin("another representative's lines for a gone customer",
            "select count(*) from siparis_listesi where cari_kodu='999.99.998'");
        addPerLogin(
            "basket marks", "select count(*) from tb_kart_sepet_islemi where kod in('{foreign}','PLS01')");
        addPerLogin("orders", "select count(*) from siparis where cari_artis={foreign_artis}");
        addPerLogin(
            "order lines", "select count(*) from siparis_detay where siparis_artis={foreign_siparis}");
        addPerLogin("proformas", "select count(*) from proforma where paket_cari_id={foreign_paket}");
        addPerLogin(
            "proforma lines", "select count(*) from proforma_detay where proforma_artis={foreign_proforma}");
        addPerLogin("inserted keys",
            "select count(*) from trigger_artislar where cari_kodu='{foreign}' or cari_artis={foreign_artis}"
            " or (kaynak='Proforma' and cari_artis={foreign_paket})");
        addPerLogin("weekly lists", "select count(*) from haftalik where cari_kodu='{foreign}'");
        addPerLogin(
            "waiting items", "select count(*) from stok_bekleme_listesi where cari_artis={foreign_artis}");
        addPerLogin(
            "messages received", "select count(*) from tb_kart_mesaj_alindimi where cari_kodu='{foreign}'");
        addPerLogin(
            "opening message", "select count(*) from musteriye_acilis_mesaji where cari_kodu='{foreign}'");
        addPerLogin(
            "customer details", "select count(*) from tb_kart_cari_bilgiler where cari_kodu='{foreign}'");
        addPerLogin("another customer's title", "select length(fn_cari_kodundan_musteri_adi('{foreign}'))");
        QTest::addRow("revoked representative: customers")
            << QStringLiteral("PLS03") << QStringLiteral("120.01.003") << QStringLiteral("120.01.003")
            << QStringLiteral("select count(*) from cari");
    }

    void othersRowsAreInvisible()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, own);
        QFETCH(QString, foreign);
        QFETCH(QString, sql);
        auto c = connectAs(login);
        const auto r = c->run(fill(sql, login, own, foreign));
        QVERIFY(r);
        QCOMPARE(r->text(0, 0), QStringLiteral("0"));
    }

    // Updates and deletes aimed at other customers' rows find nothing to change.
    void othersRowsAreUntouchable_data()
    {
        addColumns();
        addPerLogin("delete basket lines", "delete from siparis_listesi where cari_kodu='{foreign}'");
        addPerLogin(
            "change basket lines", "update siparis_listesi set miktar=99 where cari_kodu='{foreign}'");
        addPerLogin(
            "delete basket marks", "delete from tb_kart_sepet_islemi where kod in('{foreign}','PLS01')");
        addPerLogin("delete a proforma", "delete from proforma where artis={foreign_proforma}");
        addPerLogin("change a proforma", "update proforma set aciklama='x' where artis={foreign_proforma}");
        addPerLogin(
            "delete proforma lines", "delete from proforma_detay where proforma_artis={foreign_proforma}");
        addPerLogin("delete a weekly list", "delete from haftalik where cari_kodu='{foreign}'");
    }

    void othersRowsAreUntouchable()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, own);
        QFETCH(QString, foreign);
        QFETCH(QString, sql);
        const QString before = dataFingerprint();
        auto c = connectAs(login);
        quint64 affected = 1;
        c->run(fill(sql, login, own, foreign), &affected);
        QCOMPARE(affected, quint64(0));
        QCOMPARE(dataFingerprint(), before);
    }

    // A dealer's login prices with its own group and special codes whatever codes a call
    // names (another group's discounts are not its to see); a representative with the codes
    // he names. 120.01.001 is in group A (25 % on "FREN SİSTEMİ"), 120.01.002 in group B
    // (17.5 %).
    void pricesGoByTheLoginsOwnCodes_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("discount");
        const QString search = QStringLiteral(
            "call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok where stok_kodu=\"{code}\"',"
            "'%1','%2','%3','1')");
        const QString proforma = QStringLiteral(
            "call pr_proforma_stok('select distinct artis',' from vw_memory_stok where(stok_kodu=\"{code}\")',"
            "'%1','0','1','0','0','0','0')");
        QTest::newRow("dealer, own codes") << "120.01.001" << search.arg("A", "BAYI", "120.01.001") << "25.00";
        QTest::newRow("dealer naming group B") << "120.01.001" << search.arg("B", "BAYI", "120.01.001") << "25.00";
        QTest::newRow("dealer naming group B for no customer") << "120.01.001" << search.arg("B", "", "") << "25.00";
        QTest::newRow("dealer's proforma naming group B") << "120.01.001" << proforma.arg("B") << "25.00";
        QTest::newRow("representative, his customer's codes") << "PLS02" << search.arg("B", "BAYI", "120.01.002") << "17.50";
        QTest::newRow("representative naming group A") << "PLS02" << search.arg("A", "BAYI", "120.01.002") << "25.00";
        QTest::newRow("representative's proforma for group A") << "PLS02" << proforma.arg("A") << "25.00";
    }

    void pricesGoByTheLoginsOwnCodes()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, statement);
        QFETCH(QString, discount);
        const QString code = m_db.adminSql(QStringLiteral(
            "select stok_kodu from tb_kart_memory_stok where grubu='FREN SİSTEMİ' and aktif_pasif='A' "
            "order by artis limit 1")).trimmed();
        QVERIFY(!code.isEmpty());
        QCOMPARE(m_db.adminSql(QStringLiteral("select group_concat(musteri_grup_kodu1 order by cari_kodu) from cari "
                                              "where cari_kodu in ('120.01.001','120.01.002')")).trimmed(),
            QStringLiteral("A,B"));
        auto c = connectAs(login);
        const auto r = c->run(QString(statement).replace(QLatin1String("{code}"), code));
        QVERIFY(r);
        const int column = r->columnIndex(QStringLiteral("musteri_iskontosu1"));
        QVERIFY(column >= 0);
        QCOMPARE(r->number(0, column), discount.toDouble());
    }

    // The same kinds of statements on the login's own rows work: each case writes, then reads
    // the result back under the login (one value).
    void ownRowsWork_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        for (const LoginCase& l : kLogins) {
            const QString login = QString::fromLatin1(l.login);
            const QString own = QString::fromLatin1(l.own);
            const bool rep = login.startsWith(QLatin1String("PLS"));
            QTest::addRow("%s: own customer row", l.label)
                << login << own << QStringList()
                << QStringLiteral("select count(*) from cari where cari_kodu='{own}'") << QStringLiteral("1");
            QTest::addRow("%s: open own customer", l.label)
                << login << own << QStringList() << QStringLiteral("call pr_cari_ac({own_artis})")
                << QStringLiteral("{own_artis}");
            QTest::addRow("%s: basket line added, read back, changed, removed", l.label)
                << login << own
                << QStringList {
                       rep ? QStringLiteral("call pr_sepete_ekle('{own}','HAK-Y',2,'E',-1,0,'{login}')")
                           : QStringLiteral("call pr_sepete_ekle('{own}','HAK-Y',2,'H',999,0,'')"),
                       QStringLiteral("update siparis_listesi set miktar=5 where cari_kodu='{own}' and stok_kodu='HAK-Y'"),
                       QStringLiteral("update siparis_listesi set gonderilsinmi='E' where artis=(select artis_no from "
                                      "trigger_artislar where kaynak='Sepet' and cari_kodu='{own}' and terminal_no=%1)")
                           .arg(rep ? -1 : 999),
                   }
                << QStringLiteral("select concat(count(*),' ',sum(miktar),' ',min(gonderilsinmi)) from siparis_listesi "
                                  "where cari_kodu='{own}' and stok_kodu='HAK-Y'")
                << QStringLiteral("1 5 E");
            QTest::addRow("%s: basket lines sent away", l.label)
                << login << own
                << QStringList { QStringLiteral("delete from siparis_listesi where cari_kodu='{own}'"),
                       QStringLiteral("delete from tb_kart_sepet_islemi where kod='{own}'") }
                << QStringLiteral("select count(*) from siparis_listesi where cari_kodu='{own}'")
                << QStringLiteral("0");
            QTest::addRow("%s: order with a line", l.label)
                << login << own
                << QStringList { QStringLiteral("insert into siparis(cari_artis,cari_kodu,aciklama) "
                                                "values({own_artis},'{own}','own order')"),
                       QStringLiteral(
                           "insert into siparis_detay(siparis_artis,stok_kodu) select max(artis),'HAK' "
                           "from siparis where aciklama='own order'") }
                << QStringLiteral(
                       "select count(*) from siparis_detay d join siparis s on s.artis=d.siparis_artis "
                       "where s.aciklama='own order'")
                << QStringLiteral("1");
            QTest::addRow("%s: proforma written, changed and deleted", l.label)
                << login << own
                << QStringList { QStringLiteral("insert into proforma(paket_cari_id,musteri_unvani) "
                                                "values({own_paket},'own'),"
                                                "({own_paket},'own, gone')"),
                       QStringLiteral("update proforma set aciklama='changed' where musteri_unvani='own'"),
                       QStringLiteral(
                           "insert into proforma_detay(proforma_artis,stok_kodu) select max(artis),"
                           "'HAK' from proforma where musteri_unvani='own'"),
                       QStringLiteral("delete from proforma where musteri_unvani='own, gone'") }
                << QStringLiteral("select concat(count(*),' ',max(aciklama)) from proforma where "
                                  "musteri_unvani like 'own%'")
                << QStringLiteral("1 changed");
            QTest::addRow("%s: weekly list", l.label)
                << login << own
                << QStringList { QStringLiteral("insert into haftalik(cari_kodu,stok_kodu,miktar) "
                                                "values('{own}','HAK-W',3)"),
                       QStringLiteral("delete from haftalik where cari_kodu='{own}' and stok_kodu='HAK'") }
                << QStringLiteral("select group_concat(stok_kodu) from haftalik where cari_kodu='{own}' and "
                                  "stok_kodu like 'HAK%'")
                << QStringLiteral("HAK-W");
            QTest::addRow("%s: message mark, details, note, waiting item", l.label)
                << login << own
                << QStringList { QStringLiteral("insert into tb_kart_mesaj_alindimi(kodu,cari_kodu,zaman) "
                                                "values('OWN','{own}',now())"),
                       QStringLiteral(
                           "insert into tb_kart_cari_bilgiler(cari_kodu,unvani) values('{own}','own')"),
                       QStringLiteral(
                           "insert into tb_kart_stok_bilgi_paylasimi(aciklama,bayi_kodu,stok_kodu) "
                           "values('own','{own}','HAK')"),
                       QStringLiteral("insert into beklemedekiler(cari_artis,stok_artis,stok_kodu) "
                                      "values({own_artis},1,'HAK-B')") }
                << QStringLiteral(
                       "select concat((select count(*) from tb_kart_mesaj_alindimi where cari_kodu='{own}' "
                       "and "
                       "kodu='OWN'),(select count(*) from tb_kart_cari_bilgiler where cari_kodu='{own}' and "
                       "unvani='own'),(select count(*) from beklemedekiler where stok_kodu='HAK-B'))")
                << QStringLiteral("111");
            QTest::addRow("%s: prices for own customer", l.label)
                << login << own << QStringList()
                << QStringLiteral("call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok "
                                  "where artis=1','',"
                                  "'','{own}','1')")
                << QStringLiteral("1");
        }
        QTest::addRow("dealer: own password digest")
            << QStringLiteral("120.01.001") << QStringLiteral("120.01.001") << QStringList()
            << QStringLiteral(
                   "select count(*) from cari where cari_kodu='120.01.001' and sifre999=md5('1234')")
            << QStringLiteral("1");
        QTest::addRow("representative: own row")
            << QStringLiteral("PLS02") << QStringLiteral("120.01.002") << QStringList()
            << QStringLiteral("select count(*) from plasiyer where sifre=md5('1234')") << QStringLiteral("1");
        QTest::addRow("stopped dealer: own row for the login statement")
            << QStringLiteral("120.01.003") << QStringLiteral("120.01.003") << QStringList()
            << QStringLiteral(
                   "select count(*) from cari where cari_kodu='120.01.003' and sifre999=md5('1234')")
            << QStringLiteral("1");
        QTest::addRow("representative: own line for a gone customer")
            << QStringLiteral("PLS02") << QStringLiteral("120.01.002") << QStringList()
            << QStringLiteral("select count(*) from siparis_listesi where cari_kodu='999.99.997'")
            << QStringLiteral("1");
        QTest::addRow("representative of all customers")
            << QStringLiteral("PLS01") << QStringLiteral("120.01.002") << QStringList()
            << QStringLiteral("select count(*) from cari") << QStringLiteral("{customer_count}");
    }

    void ownRowsWork()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, own);
        QFETCH(QStringList, statements);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        auto c = connectAs(login);
        const QString other = own == QLatin1String("120.01.001") ? QStringLiteral("120.01.002")
                                                                 : QStringLiteral("120.01.001");
        for (const QString& sql : statements)
            c->run(fill(sql, login, own, other));
        const auto r = c->run(fill(check, login, own, other));
        QVERIFY(r);
        QCOMPARE(r->text(0, 0), fill(expected, login, own, other));
    }
};

QTEST_GUILESS_MAIN(TestServerRights)
#include "test_server_rights.moc"
