// The rights of the client's logins on the reference server: what a dealer's or a sales
// representative's login may read, change and run, tried the way an attacker holding a
// login code and the deployment's database password would. Every statement runs under the
// login itself against a freshly loaded database; the administrator only lays out the rows
// and looks at the data schema afterwards.
//
// Over 600 lines because its cases share one loaded reference database (each test program loads its
// own, so a split would load it again for each part), which the cases change under the logins they
// try.

#include "data/connection.h"
#include "data/failure.h"
#include "data/result_set.h"
#include "test_database.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// A login with a customer it may act for and one it may not.
struct LoginCase
{
    // Prefix of every row name built from kLogins ("dealer: ..."), so the same case name gives two
    // distinct rows, one per login.
    const char* label;
    // Code that connectAs opens the session under; fill() also puts it in place of {login}, for
    // example as the representative code on basket rows.
    const char* login;
    // Customer whose keys fill the {own_*} placeholders. keyOf finds keys only for the two codes
    // initTestCase looks up, so any other code here leaves those placeholders empty.
    const char* own;
    // Customer whose keys fill the {foreign_*} placeholders; for each login it is the customer of
    // the other representative, so every statement naming it must fail or find nothing.
    const char* foreign;
};

// 120.01.001 belongs to the representative P01, 120.01.002 to P02 (demo data); PLS02 is P02's
// login and sees only his own customers.
constexpr LoginCase kLogins[] = {
    { "dealer", "120.01.001", "120.01.001", "120.01.002" },
    { "representative", "PLS02", "120.01.002", "120.01.001" },
};

} // namespace

// Runs each data-driven case under a real login session against one shared database. initTestCase
// seeds rows and records their keys, the _data functions build rows from kLogins, fill() puts the
// names and keys into each statement, and connectAs opens the session. Each case then checks one
// of three things: a refusal message, a single value read back, or an unchanged fingerprint read
// as administrator. Qt runs the functions in declaration order, so later cases see the rows that
// earlier ones added or removed, unless a case deletes its own marker rows.
class TestServerRights final : public QObject
{
    Q_OBJECT

private:
    // One database for the whole test program: created in initTestCase, and read or changed with
    // administrator rights through adminSql alongside the logins' own sessions.
    TestDatabase m_db;
    // Set from create(); each test function checks it before touching m_db and skips with the same
    // message when there is no server.
    bool m_hasDatabase = false;
    // Mutable so that the const dataFingerprint can build the union query on its first call and
    // reuse it. The column lists are read at that moment, so columns added to these tables later
    // are not covered.
    mutable QString m_fingerprintSql;
    // per customer code: its row key, package id, and the keys of its fixture order and proforma
    QHash<QString, QHash<QString, QString>> m_keys;
    // Text of count(*) over cari, read as administrator after seeding. fill() puts it in place of
    // {customer_count}, so a login's count can be compared with the whole table.
    QString m_customerCount;

    // Empty string when the code or the key name is missing, because QHash::value returns a
    // default-constructed value. For example, keyOf("120.01.003", "artis") gives "", since
    // initTestCase only looks up 120.01.001 and 120.01.002.
    QString keyOf(const QString& code, const char* what) const
    {
        return m_keys.value(code).value(QLatin1String(what));
    }

    // The statement with the login's names put in.
    QString fill(QString sql, const QString& login, const QString& own, const QString& foreign) const
    {
        // {veri} becomes the data schema's name, which the login may not reach; the refused cases
        // use it to name that schema's tables and routines directly.
        sql.replace(QLatin1String("{veri}"), m_db.dataName());
        sql.replace(QLatin1String("{login}"), login);
        sql.replace(QLatin1String("{customer_count}"), m_customerCount);
        // Each of the six key names gives two placeholders. For own = 120.01.001, {own_paket}
        // becomes that customer's paket_cari_id and {foreign_paket} becomes 120.01.002's, both as
        // read in initTestCase.
        for (const char* what : { "artis", "paket", "siparis", "proforma", "onayli", "temsilci" }) {
            // "{own_%1}" with "siparis" gives "{own_siparis}", which is replaced by the key of the
            // own customer's seeded 'hak' order.
            sql.replace(QStringLiteral("{own_%1}").arg(QLatin1String(what)), keyOf(own, what));
            sql.replace(QStringLiteral("{foreign_%1}").arg(QLatin1String(what)), keyOf(foreign, what));
        }
        // The plain {own} and {foreign} never occur inside the suffixed placeholders ("{own_" is
        // not "{own}"), so replacing them last does not change the suffixed ones.
        sql.replace(QLatin1String("{own}"), own);
        sql.replace(QLatin1String("{foreign}"), foreign);
        // Placeholders not listed here stay as they are; a placeholder spelt wrongly in a case
        // therefore reaches the server as literal text.
        return sql;
    }

    // Returns a new connection on each call, owned by the caller. The tests that need two sessions
    // at once (the locking case) or a second session later (the rebuild case) call it again.
    std::unique_ptr<Connection> connectAs(const QString& login) const
    {
        // a stopped dealer's account is locked for new logins: its cases stand for a link that
        // logged in before the dealer was stopped
        auto c = std::make_unique<Connection>();
        m_db.openEvenIfLocked(*c, login);
        return c;
    }

    // A fingerprint of every customer-owned table of the data schema: per table, a line with its
    // row count and the sum of its rows' CRC-32 over every column's value (a failed comparison
    // names the first table that changed). By content, not by checksum table, whose figure for
    // the same rows differs from one node of a cluster to another (measured on `cari`).
    QStringList dataFingerprint() const
    {
        // Built once per test program on the first call; every later call runs the cached text.
        if (m_fingerprintSql.isEmpty()) {
            // Only these tables are compared. A change to a table outside the list, such as gecmis
            // or musteriye_acilis_mesaji, does not show in the fingerprint.
            static const char* const tables[]
                = { "siparis_listesi", "siparis", "siparis_detay", "proforma", "proforma_detay", "haftalik",
                      "beklemedekiler", "tb_kart_cari_bilgiler", "tb_kart_mesaj_alindimi",
                      "tb_kart_stok_bilgi_paylasimi", "tb_kart_sepet_islemi", "trigger_artislar", "ayarlar",
                      "cari", "plasiyer", "tb_kart_memory_stok", "tb_kart_arama_gecmisi" };
            // One select per table, joined below into a single statement so a fingerprint costs
            // one administrator round trip after the first call.
            QStringList parts;
            for (const char* table : tables) {
                // Builds, in column order, a comma list such as "coalesce(`artis`,
                // '<N>'),coalesce(`cari_kodu`, '<N>')". concat_ws drops NULL arguments, so without
                // the marker a value changed to NULL would shift the remaining values into other
                // positions.
                const QString columns = m_db.adminSql(
                    QStringLiteral("select group_concat(concat('coalesce(`', column_name, '`, ''<N>'')') "
                                   "order by ordinal_position) from information_schema.columns "
                                   "where table_schema = database() and table_name = '%1'")
                        .arg(QLatin1String(table)));
                // For each table: its name, its row count, and the sum of each row's crc32 over
                // its values joined by char(1). coalesce turns the NULL sum of an empty table into
                // 0, so an emptied table still gives a comparable line.
                parts << QStringLiteral(
                    "select '%1', count(*), coalesce(sum(crc32(concat_ws(char(1), %2))), 0) "
                    "from `%1`")
                             .arg(QLatin1String(table), columns);
            }
            // union all keeps one output row per table, in the order of the table list above.
            m_fingerprintSql = parts.join(QStringLiteral(" union all "));
        }
        // One list element per table line, so a failed QCOMPARE of two fingerprints shows the
        // first table whose count or sum differs.
        return m_db.adminSql(m_fingerprintSql).split(QLatin1Char('\n'));
    }

    // Adds one row per entry of kLogins, named "label: name", with the columns in the order that
    // addColumns declares. The SQL is read as UTF-8 because some cases carry non-ASCII text.
    static void addPerLogin(const char* name, const char* sql)
    {
        for (const LoginCase& l : kLogins)
            QTest::addRow("%s: %s", l.label, name)
                << QString::fromLatin1(l.login) << QString::fromLatin1(l.own)
                << QString::fromLatin1(l.foreign) << QString::fromUtf8(sql);
    }

    // Column order must match the order of the values streamed in addPerLogin and in the
    // hand-written rows: login, own, foreign, sql.
    static void addColumns()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("sql");
    }

private slots:
    // Seeds rows for both customers in every table a login owns rows of, then records the keys the
    // placeholders need. Everything here runs as administrator, so the rights under test play no
    // part in the setup.
    void initTestCase()
    {
        // Returns false when no database server is reachable; QSKIP in initTestCase then skips
        // every test function of the program.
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
            " ('120.01.002', 'hak');"
            // an order of each customer the distributor has approved
            "insert into siparis(cari_artis, cari_kodu, aciklama, onay_durumu, onaylayan) select artis, "
            "cari_kodu,"
            " 'onayli', 'O', 'merkez' from cari where cari_kodu in ('120.01.001', '120.01.002');"
            // a client's transaction left open is ended after two seconds here
            "update tb_kart_istemci_ayar set kilit_sure_siniri = 2;"));
        // The seed marks its rows so they can be found again: orders and proformas by the text
        // 'hak', the approved order by 'onayli'. Per customer, the seven columns are code, artis,
        // paket_cari_id, the 'hak' order's key, the 'hak' proforma's key, the approved order's key
        // and the plasiyer_kodu of its outside representative.
        const QString rows = m_db.adminSql(QStringLiteral(
            "select c.cari_kodu, c.artis, c.paket_cari_id,"
            " (select max(s.artis) from siparis s where s.cari_artis = c.artis and s.aciklama = 'hak'),"
            " (select max(p.artis) from proforma p where p.paket_cari_id = c.paket_cari_id and "
            "p.musteri_unvani = 'hak'),"
            " (select max(s.artis) from siparis s where s.cari_artis = c.artis and s.aciklama = 'onayli'),"
            " (select p.plasiyer_kodu from plasiyer p where p.artis = c.dis_plasiyer_artis)"
            " from cari c where c.cari_kodu in ('120.01.001', '120.01.002')"));
        // adminSql gives one tab-separated line per row; the query returns one row per customer
        // code found in cari.
        for (const QString& line : rows.split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char('\t'));
            // A line with another field count stops the run here, before any wrong key is stored
            // where the placeholders would read it.
            QCOMPARE(f.size(), 7);
            // The key names must match the placeholder suffixes in fill(). For example,
            // {foreign_onayli} for the dealer becomes f[5] from 120.01.002's line.
            m_keys[f[0]] = { { QStringLiteral("artis"), f[1] }, { QStringLiteral("paket"), f[2] },
                { QStringLiteral("siparis"), f[3] }, { QStringLiteral("proforma"), f[4] },
                { QStringLiteral("onayli"), f[5] }, { QStringLiteral("temsilci"), f[6] } };
        }
        // Read after the seed, whose inserts add no cari rows, so it is the full customer count
        // that the "representative of all customers" row compares with.
        m_customerCount = m_db.adminSql(QStringLiteral("select count(*) from cari"));
    }

    // Statements a login may not run at all: the server refuses them and nothing changes.
    void refusedStatements_data()
    {
        // Each row expects the statement to throw with a message matching the refusal pattern in
        // refusedStatements, and the fingerprint to stay the same.
        addColumns();
        // Changes to the settings table, the routines that rebuild the search tables, and anything
        // in {veri} or mysql must fail on rights alone.
        addPerLogin("stop every client", "update ayarlar set sistem_girisi_durduruldumu='E'");
        addPerLogin("point the pages elsewhere", "update ayarlar set anasayfa2='http://example.invalid/'");
        // Passes when the server reports the column as unknown, as the refusal pattern allows: the
        // login's ayarlar has no web_anahtar column to read.
        addPerLogin("read the key secret", "select web_anahtar from ayarlar");
        addPerLogin("rebuild the catalogue", "call pr_kart_memory_stok_yenile()");
        addPerLogin("rebuild the catalogue in the data schema", "call {veri}.pr_kart_memory_stok_yenile()");
        addPerLogin("read the data schema", "select sifre999 from {veri}.cari");
        addPerLogin("change the data schema", "delete from {veri}.siparis_listesi");
        addPerLogin("call a routine of the data schema", "call {veri}.pr_cari_ac({foreign_artis})");
        addPerLogin("read the accounts", "select user, password from mysql.user");
        // Changes to cari and to the catalogue table: for a login these tables may be read but not
        // changed.
        addPerLogin("change a customer", "update cari set aktif_pasif='P'");
        addPerLogin("change the catalogue", "update tb_kart_memory_stok set aktif_pasif='P'");
        addPerLogin("read the history", "select * from gecmis");
        addPerLogin("read the product notes", "select * from tb_kart_stok_bilgi_paylasimi");
        // Routines and functions that take a customer key or code: given the other customer's,
        // each must be refused rather than return that customer's data.
        addPerLogin("open another customer", "call pr_cari_ac({foreign_artis})");
        addPerLogin("price for another customer",
            "call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok where artis<3','','',"
            "'{foreign}','1')");
        addPerLogin("another customer's passive suppliers",
            "select fn_cari_pasif_tedarikci_listesi({foreign_artis}) a");
        addPerLogin("another customer's basket size", "select fn_sepet_stok_satiri('{foreign}') a");
        addPerLogin("another customer's basket flag", "select fn_sepette_urun_varmi('{foreign}') a");
        addPerLogin("another customer's order", "select fn_siparis_dis_plasiyer_artis({foreign_siparis}) a");
        // The search log routine given the other customer's package id instead of the login's own.
        addPerLogin("search log under another package", "call pr_arama_sonucu('x',1,{foreign_paket},'H')");
        addPerLogin(
            "basket line for another customer", "call pr_sepete_ekle('{foreign}','HAK',1,'H',999,0,'')");
        addPerLogin("basket list for another customer",
            "call pr_sepete_liste_ekle('{foreign}','[{\"stok_kodu\":\"HAK\",\"miktar\":1}]','H',999,'')");
        // The kind and code say "representative PLS01" while the customer is the login's own;
        // neither login is PLS01, so the row would carry another representative's name.
        addPerLogin("basket line in another representative's name",
            "call pr_sepete_ekle('{own}','HAK',1,'E',-1,0,'PLS01')");
        // Moving rows the login owns to another customer must fail as well, not only writing new
        // ones under it.
        addPerLogin("move a basket line to another customer",
            "update siparis_listesi set cari_kodu='{foreign}' where cari_kodu='{own}'");
        addPerLogin("order for another customer",
            "insert into siparis(cari_artis,cari_kodu) values({foreign_artis},'{foreign}')");
        addPerLogin("line under another customer's order",
            "insert into siparis_detay(siparis_artis,stok_kodu) values({foreign_siparis},'HAK')");
        addPerLogin(
            "proforma for another customer", "insert into proforma(paket_cari_id) values({foreign_paket})");
        // {own_proforma} is the login's seeded 'hak' proforma; the update would move it to the
        // other customer's package.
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
        // keys are the server's: a row at the key's maximum would stop everyone's inserts
        addPerLogin("order under a key of its own",
            "insert into siparis(artis,cari_artis,cari_kodu) values(2147483647,{own_artis},'{own}')");
        addPerLogin("order line under a key of its own",
            "insert into siparis_detay(artis,siparis_artis,stok_kodu) "
            "values(2147483647,{own_siparis},'HAK')");
        addPerLogin("proforma under a key of its own",
            "insert into proforma(artis,paket_cari_id) values(2147483647,{own_paket})");
        addPerLogin("proforma line under a key of its own",
            "insert into proforma_detay(artis,proforma_artis,stok_kodu) "
            "values(2147483647,{own_proforma},'HAK')");
        addPerLogin("weekly row under a key of its own",
            "insert into haftalik(artis,cari_kodu,stok_kodu,miktar) values(2147483647,'{own}','HAK',1)");
        // gecmis is also a table the login may not read (see "read the history"), so writing a row
        // under a chosen key must fail too.
        addPerLogin("history row under a key of its own",
            "insert into gecmis(artis,kodu) values(2147483647,'{own}')");
        addPerLogin("waiting item under a key of its own",
            "insert into beklemedekiler(artis,cari_artis,stok_artis,stok_kodu) "
            "values(2147483647,{own_artis},1,'HAK')");
        addPerLogin("product note under a key of its own",
            "insert into tb_kart_stok_bilgi_paylasimi(artis,aciklama,bayi_kodu,stok_kodu) "
            "values(2147483647,'x','{own}','HAK')");
        // the distributor's columns
        addPerLogin("order approved by itself",
            "insert into siparis(cari_artis,cari_kodu,onay_durumu,onaylayan) "
            "values({own_artis},'{own}','O','x')");
        addPerLogin("order line already shipped",
            "insert into siparis_detay(siparis_artis,stok_kodu,miktar,sevk_edilen_miktar) "
            "values({own_siparis},'HAK',1,1)");
        // {own_onayli} is the seeded order with onay_durumu 'O'; adding a line to it must fail
        // even though it is the login's own order.
        addPerLogin("line added to an approved order",
            "insert into siparis_detay(siparis_artis,stok_kodu,miktar) values({own_onayli},'HAK',1)");
        addPerLogin("product note published at once",
            "insert into tb_kart_stok_bilgi_paylasimi(aciklama,bayi_kodu,stok_kodu,aktif) "
            "values('x','{own}','HAK','E')");
        // A future kayit_zamani must be refused rather than accepted as given.
        addPerLogin("product note dated in the future",
            "insert into tb_kart_stok_bilgi_paylasimi(aciklama,bayi_kodu,stok_kodu,kayit_zamani) "
            "values('x','{own}','HAK','2099-01-01')");
        // names on basket rows: a customer's client writes "H", no representative and its
        // terminal; a representative's "E", terminal -1 and his own login code
        addPerLogin("basket line in the other kind's name",
            "call pr_sepete_ekle('{own}','HAK',1,'H',999,0,'{login}')");
        // Terminal -1 marks a representative's row, so it needs the representative's code; an
        // empty code must fail for both kinds of login.
        addPerLogin("basket line under terminal -1 without a representative",
            "call pr_sepete_ekle('{own}','HAK',1,'E',-1,0,'')");
        // Moves the login's basket lines to a code with no customer while claiming the
        // representative kind with the login's own code; both logins must be refused.
        addPerLogin("basket line moved to an unknown customer code",
            "update siparis_listesi set "
            "cari_kodu='999.99.999',plasiyermi='E',terminal_no=-1,plasiyer_kodu='{login}' "
            "where cari_kodu='{own}'");
        // a stopped dealer's login reads its own row (the login window says why it refuses) and
        // acts for nobody
        QTest::addRow("stopped dealer: basket line")
            << QStringLiteral("120.01.003") << QStringLiteral("120.01.003") << QStringLiteral("120.01.001")
            << QStringLiteral("call pr_sepete_ekle('120.01.003','HAK',1,'H',999,0,'')");
        // 120.01.003 has no keys in m_keys, so these rows name the code directly and look up its
        // artis with a subquery instead of using {own_artis}. The foreign value is given but not
        // used.
        QTest::addRow("stopped dealer: order")
            << QStringLiteral("120.01.003") << QStringLiteral("120.01.003") << QStringLiteral("120.01.001")
            << QStringLiteral("insert into siparis(cari_artis,cari_kodu) select artis,cari_kodu from cari "
                              "where cari_kodu='120.01.003'");
        QTest::addRow("stopped dealer: open the customer")
            << QStringLiteral("120.01.003") << QStringLiteral("120.01.003") << QStringLiteral("120.01.001")
            << QStringLiteral("call pr_cari_ac((select artis from cari where cari_kodu='120.01.003'))");
    }

    // Shared check for every refused row: the statement fails with a recognised refusal and leaves
    // the covered tables as they were.
    void refusedStatements()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, own);
        QFETCH(QString, foreign);
        QFETCH(QString, sql);
        // Taken before the login's session opens, so anything the statement wrote before failing
        // would also show as a difference.
        const QStringList before = dataFingerprint();
        auto c = connectAs(login);
        // the server's refusals: no right, a row outside the login's, a wrapper's or a trigger's
        // check, a column that the login's table does not have
        static const QRegularExpression refusal(
            QStringLiteral("command denied|CHECK OPTION failed|yetkiniz yok|Başka bir plasiyer|"
                           "başka bir müşteriye ait|Unknown column 'web_anahtar'|yalnızca onay bekleyen"));
        // Stays empty when run() does not throw; an empty message matches none of the
        // alternatives, so a statement that succeeds fails the row.
        QString message;
        try {
            // The placeholders are filled with this row's login and customers just before running.
            c->run(fill(sql, login, own, foreign));
        } catch (const DatabaseError& e) {
            message = e.message();
        }
        // The failure text shows the statement exactly as sent, followed by the server's message
        // or nothing.
        QVERIFY2(refusal.match(message).hasMatch(),
            qPrintable(fill(sql, login, own, foreign) + QStringLiteral(" -> ") + message));
        // Catches refusals that still changed a row, for example a trigger's error raised after an
        // earlier statement in the same text had written.
        QCOMPARE(dataFingerprint(), before);
    }

    // Reads of other customers' rows and secrets run, and show nothing.
    void othersRowsAreInvisible_data()
    {
        // Each row is a count that must read "0" under the login: the statement runs, but the rows
        // it names are filtered out.
        addColumns();
        addPerLogin("another customer", "select count(*) from cari where cari_kodu='{foreign}'");
        // concat gives NULL when any digest column is NULL, and NULL<>'' is not true, so a row
        // counts only when all four columns are non-NULL and together non-empty. For the
        // representative every visible cari row is "another", so 0 means none shows such digests.
        addPerLogin("password digests of others",
            "select count(*) from cari where cari_kodu<>'{login}' and "
            "concat(sifre1,sifre2,sifre3,sifre999)<>''");
        // The representative sees only his own plasiyer row; for the dealer, whose code is no
        // plasiyer_giris_kodu, any visible row would count.
        addPerLogin(
            "other representatives", "select count(*) from plasiyer where plasiyer_giris_kodu<>'{login}'");
        addPerLogin("basket mirror", "select count(*) from siparis_listesi where cari_kodu='{foreign}'");
        // 999.99.998 is the seeded line of PLS01 for a code with no customer; neither PLS02 nor
        // the dealer may see it.
        addPerLogin("another representative's lines for a gone customer",
            "select count(*) from siparis_listesi where cari_kodu='999.99.998'");
        // Basket marks of the other customer and of PLS01 (seeded as kind 'E'); both counts must
        // be hidden from either login.
        addPerLogin(
            "basket marks", "select count(*) from tb_kart_sepet_islemi where kod in('{foreign}','PLS01')");
        addPerLogin("orders", "select count(*) from siparis where cari_artis={foreign_artis}");
        addPerLogin(
            "order lines", "select count(*) from siparis_detay where siparis_artis={foreign_siparis}");
        addPerLogin("proformas", "select count(*) from proforma where paket_cari_id={foreign_paket}");
        addPerLogin(
            "proforma lines", "select count(*) from proforma_detay where proforma_artis={foreign_proforma}");
        // A row names the other customer in trigger_artislar in three ways: by code, by artis, or,
        // for source 'Proforma', by the package id in cari_artis. All three must be hidden.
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
        // length('') is 0; the function must give an empty title for a customer the login may not
        // see.
        addPerLogin("another customer's title", "select length(fn_cari_kodundan_musteri_adi('{foreign}'))");
        // PLS03 sees no customer at all; own and foreign are given only to fill the columns, since
        // the statement has no placeholders.
        QTest::addRow("revoked representative: customers")
            << QStringLiteral("PLS03") << QStringLiteral("120.01.003") << QStringLiteral("120.01.003")
            << QStringLiteral("select count(*) from cari");
    }

    // Reads only, so no fingerprint is taken: success is the single value "0" in the first cell.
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
        // text(0, 0) is the first column of the first row, where every count in these rows sits.
        QCOMPARE(r->text(0, 0), QStringLiteral("0"));
    }

    // Updates and deletes aimed at other customers' rows find nothing to change.
    void othersRowsAreUntouchable_data()
    {
        // Each statement runs without an error but matches no row, because the login's view of the
        // table leaves out the other customer's rows.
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
        const QStringList before = dataFingerprint();
        auto c = connectAs(login);
        // Starts at 1, so that a run() that did not set the count would still fail the comparison
        // with 0.
        quint64 affected = 1;
        c->run(fill(sql, login, own, foreign), &affected);
        // Zero affected rows shows the WHERE clause matched nothing the login can reach; the
        // fingerprint below shows nothing else changed either.
        QCOMPARE(affected, quint64(0));
        QCOMPARE(dataFingerprint(), before);
    }

    // A dealer's login prices with its own group and special codes whatever codes a call
    // names (another group's discounts are not its to see); a representative with the codes
    // he names. 120.01.001 is in group A (25 % on "FREN SİSTEMİ"), 120.01.002 in group B
    // (17.5 %).
    void pricesGoByTheLoginsOwnCodes_data()
    {
        // The statement's {code} is replaced at run time by a catalogue item read as
        // administrator; discount is the expected musteri_iskontosu1 as text.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("discount");
        // %1 is the group code the call names, %2 the second code ("BAYI" or empty) and %3 the
        // customer code. The inner double quotes keep the stock code inside the single-quoted
        // argument.
        const QString search = QStringLiteral("call pr_stok_sorgulama('select distinct artis',' from "
                                              "vw_memory_stok where stok_kodu=\"{code}\"',"
                                              "'%1','%2','%3','1')");
        // The proforma routine takes only a group code here, in its third argument.
        const QString proforma = QStringLiteral("call pr_proforma_stok('select distinct artis',' from "
                                                "vw_memory_stok where(stok_kodu=\"{code}\")',"
                                                "'%1','0','1','0','0','0','0')");
        // Every dealer row expects group A's 25.00, whether the call names A, B or no customer at
        // all.
        QTest::newRow("dealer, own codes")
            << "120.01.001" << search.arg("A", "BAYI", "120.01.001") << "25.00";
        QTest::newRow("dealer naming group B")
            << "120.01.001" << search.arg("B", "BAYI", "120.01.001") << "25.00";
        QTest::newRow("dealer naming group B for no customer")
            << "120.01.001" << search.arg("B", "", "") << "25.00";
        QTest::newRow("dealer's proforma naming group B") << "120.01.001" << proforma.arg("B") << "25.00";
        // a stopped dealer acts for nobody, and its prices still go by its own group (C: 10 %)
        QTest::newRow("stopped dealer naming group B for no customer")
            << "120.01.003" << search.arg("B", "BAYI", "") << "10.00";
        // The representative's result follows the group he names: B gives 17.50 and A gives 25.00,
        // the proforma included.
        QTest::newRow("representative, his customer's codes")
            << "PLS02" << search.arg("B", "BAYI", "120.01.002") << "17.50";
        QTest::newRow("representative naming group A")
            << "PLS02" << search.arg("A", "BAYI", "120.01.002") << "25.00";
        QTest::newRow("representative's proforma for group A") << "PLS02" << proforma.arg("A") << "25.00";
    }

    void pricesGoByTheLoginsOwnCodes()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, statement);
        QFETCH(QString, discount);
        // The first active item of the group with the listed discounts, by artis; trimmed so that
        // surrounding whitespace from adminSql does not reach the stock code.
        const QString code = m_db.adminSql(QStringLiteral("select stok_kodu from tb_kart_memory_stok where "
                                                          "grubu='FREN SİSTEMİ' and aktif_pasif='A' "
                                                          "order by artis limit 1"))
                                 .trimmed();
        // An empty code would leave stok_kodu="" in the condition and return no rows to read a
        // discount from.
        QVERIFY(!code.isEmpty());
        // The expected figures hold only while the demo data puts 120.01.001 in A and 120.01.002
        // in B; ordered by code, group_concat gives "A,B".
        QCOMPARE(m_db.adminSql(QStringLiteral(
                                   "select group_concat(musteri_grup_kodu1 order by cari_kodu) from cari "
                                   "where cari_kodu in ('120.01.001','120.01.002')"))
                     .trimmed(),
            QStringLiteral("A,B"));
        auto c = connectAs(login);
        // Replaced on a copy, so the fetched statement keeps its {code} placeholder.
        const auto r = c->run(QString(statement).replace(QLatin1String("{code}"), code));
        QVERIFY(r);
        // Found by name rather than by position; a missing column fails the row before number() is
        // read.
        const int column = r->columnIndex(QStringLiteral("musteri_iskontosu1"));
        QVERIFY(column >= 0);
        QCOMPARE(r->number(0, column), discount.toDouble());
    }

    // The same kinds of statements on the login's own rows work: each case writes, then reads
    // the result back under the login (one value).
    void ownRowsWork_data()
    {
        // statements run in order under the login, then check is read back under the same login;
        // expected is filled like the statements, so it may carry placeholders.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        for (const LoginCase& l : kLogins) {
            const QString login = QString::fromLatin1(l.login);
            const QString own = QString::fromLatin1(l.own);
            // kLogins holds one dealer and one representative, told apart by the "PLS" prefix of
            // the login code.
            const bool rep = login.startsWith(QLatin1String("PLS"));
            QTest::addRow("%s: own customer row", l.label)
                << login << own << QStringList()
                << QStringLiteral("select count(*) from cari where cari_kodu='{own}'") << QStringLiteral("1");
            // The routine's first cell must be the customer's own artis, so expected is the
            // placeholder itself, filled when the row runs.
            QTest::addRow("%s: open own customer", l.label)
                << login << own << QStringList() << QStringLiteral("call pr_cari_ac({own_artis})")
                << QStringLiteral("{own_artis}");
            // The line is added with the kind the login uses: 'E', terminal -1 and its code for
            // the representative; 'H', terminal 999 and no code for the dealer. It is then changed
            // to quantity 5 and marked as sent through the key recorded in trigger_artislar. "1 5
            // E" is one row, quantity sum 5, flag E.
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
            // Removes the login's own basket lines, the seeded ones included, and its basket mark;
            // later functions in this run see no basket lines for either own customer.
            QTest::addRow("%s: basket lines sent away", l.label)
                << login << own
                << QStringList { QStringLiteral("delete from siparis_listesi where cari_kodu='{own}'"),
                       QStringLiteral("delete from tb_kart_sepet_islemi where kod='{own}'") }
                << QStringLiteral("select count(*) from siparis_listesi where cari_kodu='{own}'")
                << QStringLiteral("0");
            // Both logins insert an order named 'own order'. The check still reads 1 for each
            // because max(artis) and the join see only the login's own customer's rows.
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
            // Two proformas are written; one is changed and gets a line, and the other is deleted.
            // "1 changed" is the count of 'own%' titles and the largest aciklama left, as seen by
            // the login.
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
            // Adds HAK-W and deletes the seeded HAK row, so the only 'HAK%' row left for the own
            // customer is HAK-W.
            QTest::addRow("%s: weekly list", l.label)
                << login << own
                << QStringList { QStringLiteral("insert into haftalik(cari_kodu,stok_kodu,miktar) "
                                                "values('{own}','HAK-W',3)"),
                       QStringLiteral("delete from haftalik where cari_kodu='{own}' and stok_kodu='HAK'") }
                << QStringLiteral("select group_concat(stok_kodu) from haftalik where cari_kodu='{own}' and "
                                  "stok_kodu like 'HAK%'")
                << QStringLiteral("HAK-W");
            // Four inserts into tables with one row per customer; the check concatenates three
            // counts, each 1, into "111". The beklemedekiler count is not filtered by customer, so
            // it relies on the login seeing only its own waiting items.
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
            // Pricing with the login's own customer code must run; the first cell of the result
            // must be "1".
            QTest::addRow("%s: prices for own customer", l.label)
                << login << own << QStringList()
                << QStringLiteral("call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok "
                                  "where artis=1','',"
                                  "'','{own}','1')")
                << QStringLiteral("1");
        }
        // A login reads its own password digest; the count is 1 only when sifre999 equals the md5
        // of the demo data's password.
        QTest::addRow("dealer: own password digest")
            << QStringLiteral("120.01.001") << QStringLiteral("120.01.001") << QStringList()
            << QStringLiteral(
                   "select count(*) from cari where cari_kodu='120.01.001' and sifre999=md5('1234')")
            << QStringLiteral("1");
        // No code filter: the representative sees only his own plasiyer row, so the count is 1
        // when that row's digest matches.
        QTest::addRow("representative: own row")
            << QStringLiteral("PLS02") << QStringLiteral("120.01.002") << QStringList()
            << QStringLiteral("select count(*) from plasiyer where sifre=md5('1234')") << QStringLiteral("1");
        // The stopped dealer's login still reads its own cari row, as its login statement needs.
        QTest::addRow("stopped dealer: own row for the login statement")
            << QStringLiteral("120.01.003") << QStringLiteral("120.01.003") << QStringList()
            << QStringLiteral(
                   "select count(*) from cari where cari_kodu='120.01.003' and sifre999=md5('1234')")
            << QStringLiteral("1");
        // PLS02's own seeded line for the code that has no customer stays visible to him, unlike
        // PLS01's.
        QTest::addRow("representative: own line for a gone customer")
            << QStringLiteral("PLS02") << QStringLiteral("120.01.002") << QStringList()
            << QStringLiteral("select count(*) from siparis_listesi where cari_kodu='999.99.997'")
            << QStringLiteral("1");
        // PLS01 sees every customer, so the count must equal the administrator's m_customerCount.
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
        // The other of the two keyed customers; for the stopped dealer's own 120.01.003 it gives
        // 120.01.001.
        const QString other = own == QLatin1String("120.01.001") ? QStringLiteral("120.01.002")
                                                                 : QStringLiteral("120.01.001");
        // No catch here: each statement must succeed for the row to pass.
        for (const QString& sql : statements)
            c->run(fill(sql, login, own, other));
        // Read back under the same login, so the result also shows what that login may see.
        const auto r = c->run(fill(check, login, own, other));
        QVERIFY(r);
        // Filled too, so {own_artis} and {customer_count} in expected become the same values the
        // statements used.
        QCOMPARE(r->text(0, 0), fill(expected, login, own, other));
    }

    // What a client names that is the distributor's to know is filled in by the server: each
    // case inserts under the login, then the administrator reads the row back.
    void serverFillsInItsOwnColumns_data()
    {
        // Each row inserts once under the login, and the administrator reads the stored values
        // back, so the login's row filter does not hide what the server wrote.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        for (const LoginCase& l : kLogins) {
            const QString login = QString::fromLatin1(l.login);
            const QString own = QString::fromLatin1(l.own);
            const bool rep = login.startsWith(QLatin1String("PLS"));
            // Fills every distributor-owned column with a false value: the opposite kind, PLS03,
            // package 9, 'SAHTE', the other customer's code on the own key, a foreign title, a
            // future date and P03. The check compares each with the customer's real values.
            QTest::addRow("%s: order in another name, under other representatives", l.label)
                << login << own
                << QStringLiteral(
                       "insert into siparis(plasiyermi_gonderdi,giris_plasiyer_kodu,paket_cari_id,"
                       "cari_ozel_kod5,cari_artis,cari_kodu,unvani,aciklama,tarih,dis_plasiyer_kodu,"
                       "dis_plasiyer_artis,ic_plasiyer_kodu) values('%1','PLS03',9,'SAHTE',{own_artis},"
                       "'{foreign}','Sahte Unvan','forged','2099-01-01','P03',3,'P03')")
                       .arg(rep ? QStringLiteral("H") : QStringLiteral("E"))
                << QStringLiteral(
                       "select "
                       "concat_ws('|',plasiyermi_gonderdi,giris_plasiyer_kodu,s.paket_cari_id=c.paket_cari_"
                       "id,"
                       "binary cari_ozel_kod5=binary c.ozel_kod5,s.cari_kodu,binary s.unvani=binary c.unvani,"
                       "date(tarih)=current_date,s.dis_plasiyer_kodu,s.dis_plasiyer_artis=c.dis_plasiyer_"
                       "artis,"
                       "onay_durumu) from siparis s join cari c on c.artis=s.cari_artis where "
                       "s.aciklama='forged' "
                       "and s.cari_artis={own_artis}")
                << QStringLiteral("%1|%2|1|1|{own}|1|1|{own_temsilci}|1|B")
                       .arg(rep ? QStringLiteral("E") : QStringLiteral("H"), rep ? login : QString());
            // Adds a line to the 'forged' order of the row before, through max(artis) under the
            // login, so this row depends on that one running first. The approved quantity 300 must
            // come back as the ordered 3.
            QTest::addRow("%s: order line's approved quantity", l.label)
                << login << own
                << QStringLiteral(
                       "insert into siparis_detay(siparis_artis,stok_kodu,miktar,onaylanan_miktar) "
                       "select max(artis),'HAK-ONAY',3,300 from siparis where aciklama='forged'")
                << QStringLiteral("select concat(round(miktar),' ',round(onaylanan_miktar)) from "
                                  "siparis_detay where stok_kodu='HAK-ONAY'")
                << QStringLiteral("3 3");
            // The representative number P03 is replaced by the customer's own outside
            // representative, {own_temsilci} from initTestCase.
            QTest::addRow("%s: weekly row under another representative", l.label)
                << login << own
                << QStringLiteral("insert into haftalik(cari_kodu,stok_kodu,miktar,dis_plasiyer_no) "
                                  "values('{own}','HAK-R',1,'P03')")
                << QStringLiteral("select dis_plasiyer_no from haftalik where stok_kodu='HAK-R'")
                << QStringLiteral("{own_temsilci}");
            // A new note must be stored inactive ('H'), dated today and unpublished (yayin_zamani
            // NULL), whatever the insert leaves out.
            QTest::addRow("%s: product note waits for review", l.label)
                << login << own
                << QStringLiteral("insert into tb_kart_stok_bilgi_paylasimi(aciklama,bayi_kodu,stok_kodu) "
                                  "values('x','{own}','HAK-N')")
                << QStringLiteral(
                       "select concat(aktif,' ',date(kayit_zamani)=current_date,' ',yayin_zamani is null) "
                       "from tb_kart_stok_bilgi_paylasimi where stok_kodu='HAK-N'")
                << QStringLiteral("H 1 1");
        }
    }

    void serverFillsInItsOwnColumns()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, own);
        QFETCH(QString, statement);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        const QString other = own == QLatin1String("120.01.001") ? QStringLiteral("120.01.002")
                                                                 : QStringLiteral("120.01.001");
        auto c = connectAs(login);
        c->run(fill(statement, login, own, other));
        // The checks filter by stock code, as administrator over every customer's rows, which is
        // why the rows below are removed after each case.
        QCOMPARE(m_db.adminSql(fill(check, login, own, other)), fill(expected, login, own, other));
        // Without these deletes the second login's check would read two lines (one per login) and
        // fail the comparison; the 'forged' orders stay in place.
        m_db.adminSql(QStringLiteral("delete from siparis_detay where stok_kodu='HAK-ONAY';"
                                     "delete from haftalik where stok_kodu='HAK-R';"
                                     "delete from tb_kart_stok_bilgi_paylasimi where stok_kodu='HAK-N'"));
    }

    // A special order's line is held to the offer its header answers, as the header is: the
    // offer's item, quantity and price, one line.
    void specialOrderLineFollowsItsOffer_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("own");
        for (const LoginCase& l : kLogins)
            QTest::addRow("%s", l.label) << QString::fromLatin1(l.login) << QString::fromLatin1(l.own);
    }

    void specialOrderLineFollowsItsOffer()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, own);
        // The offer's item, special price and tax rate, read as administrator and split on '|'.
        const QStringList offer
            = m_db.adminSql(QStringLiteral("select concat_ws('|', stok_kodu, ozel_fiyat, kdv) from "
                                           "tb_kart_mesaj where kodu = 'FIRSAT-FREN'"))
                  .split(u'|');
        // Three fields means the offer row exists; otherwise the indexes below would be out of
        // range.
        QCOMPARE(offer.size(), 3);
        const double price = offer[1].toDouble();
        // The header orders quantity 2, so its amount is twice the offer's price.
        const double amount = price * 2;
        auto c = connectAs(login);
        // The header carries the totals the offer gives: with a price of 10.0000 and a tax rate of
        // 20, tutar and ara_toplam are 20.0000, kdv is 4.0000 and yekun is 24.0000, all with four
        // decimals.
        c->run(QStringLiteral(
            "insert into siparis(cari_artis,cari_kodu,aciklama,tutar,kdv,ara_toplam,yekun,ozel_siparismi,"
            "ozel_siparis_kodu,ozel_siparis_stok_kodu,ozel_siparis_fiyati,ozel_siparis_miktari) "
            "values(%1,'%2','special %3',%4,%5,%4,%6,'E','FIRSAT-FREN','%7',%8,2)")
                   .arg(keyOf(own, "artis"), own, login, QString::number(amount, 'f', 4),
                       QString::number(amount * offer[2].toDouble() / 100, 'f', 4),
                       QString::number(amount * (1 + offer[2].toDouble() / 100), 'f', 4), offer[0],
                       QString::number(price, 'f', 4)));
        // %1 is the item, %2 the price, %3 the quantity and %4 the login, which names the header
        // ('special PLS02'), so each login adds its line to its own header.
        const QString line
            = QStringLiteral("insert into siparis_detay(siparis_artis,stok_kodu,fiyat,miktar) "
                             "select max(artis),'%1',%2,%3 from siparis where aciklama='special %4'");
        // Three lines each differ from the offer in one value: another item, a price of 0.01, and
        // quantity 200. Each must fail with the special-order refusal.
        for (const QString& forged :
            { line.arg(QStringLiteral("HAK"), QString::number(price, 'f', 4), QStringLiteral("2"), login),
                line.arg(offer[0], QStringLiteral("0.01"), QStringLiteral("2"), login),
                line.arg(offer[0], QString::number(price, 'f', 4), QStringLiteral("200"), login) }) {
            QString message;
            try {
                c->run(forged);
            } catch (const DatabaseError& e) {
                message = e.message();
            }
            QVERIFY2(message.contains(QStringLiteral("Özel sipariş reddedildi")),
                qPrintable(forged + u' ' + message));
        }
        // The line that matches the offer in item, price and quantity is accepted.
        c->run(line.arg(offer[0], QString::number(price, 'f', 4), QStringLiteral("2"), login));
        QString message;
        try {
            // A second matching line must also be refused: a special order holds a single line.
            c->run(line.arg(offer[0], QString::number(price, 'f', 4), QStringLiteral("2"), login));
        } catch (const DatabaseError& e) {
            message = e.message();
        }
        QVERIFY2(message.contains(QStringLiteral("Özel sipariş reddedildi")), qPrintable(message));
        // Counted as administrator: exactly the one accepted line is under this login's header.
        QCOMPARE(m_db.adminSql(QStringLiteral(
                     "select count(*) from siparis_detay d join siparis s on s.artis = d.siparis_artis "
                     "where s.aciklama = 'special %1'")
                                   .arg(login)),
            QStringLiteral("1"));
    }

    // A login that locks rows through a filtered view (other customers' rows among them) and
    // keeps its transaction open does not hold up another customer's order, nor the portal's
    // password change of another customer, for long: the server ends such a transaction after
    // its limit (2 seconds here). The victim's own wait for a lock is cut at 10 seconds, so that
    // a held lock shows as a failure, not a hang.
    void lockAttackDoesNotHoldOthersUp_data()
    {
        // portal chooses the waiting session: false is the other customer's login sending an
        // order, true is the portal changing that customer's password.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("attack");
        QTest::addColumn<bool>("portal");
        // Each case runs for both logins, the locking login's foreign customer being the one that
        // waits.
        const auto add = [](const char* name, const char* attack, bool portal) {
            for (const LoginCase& l : kLogins)
                QTest::addRow("%s: %s", l.label, name)
                    << QString::fromLatin1(l.login) << QString::fromLatin1(l.own)
                    << QString::fromLatin1(l.foreign) << QString::fromLatin1(attack) << portal;
        };
        // Locks every siparis row the login's view reaches, the other customer's included, per the
        // comment above.
        add("order while orders are locked", "select count(*) from siparis where artis>0 for update", false);
        add("password change while customers are locked", "select count(*) from cari for update", true);
        add("password change while customers are share-locked",
            "select count(*) from cari lock in share mode", true);
    }

    void lockAttackDoesNotHoldOthersUp()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, own);
        QFETCH(QString, foreign);
        QFETCH(QString, attack);
        QFETCH(bool, portal);
        // The value the seed set in tb_kart_istemci_ayar; the time bound below is derived from it.
        const int limit
            = m_db.adminSql(QStringLiteral("select kilit_sure_siniri from tb_kart_istemci_ayar")).toInt();
        QCOMPARE(limit, 2);
        auto attacker = connectAs(login);
        // The transaction is opened and never committed; the connection lives until the function
        // returns, so only the server's limit can end it.
        attacker->beginTransaction();
        attacker->run(fill(attack, login, own, foreign));

        // the other customer sends an order (header and a line) under its own login, or the
        // portal changes its password
        std::unique_ptr<Connection> victim;
        // The portal connects with its own settings, not as a customer login.
        if (portal) {
            victim = std::make_unique<Connection>();
            victim->setSettings(m_db.portalSettings());
            victim->open();
        } else {
            victim = connectAs(foreign);
        }
        // Lock waits end after 10 seconds instead of the session's default, so a lock still held
        // would show as an error.
        victim->run(QStringLiteral("set session innodb_lock_wait_timeout = 10"));
        QElapsedTimer clock;
        clock.start();
        QString failure;
        // the portal's password form goes through its routine, which also remakes the account
        const QString foreignKey = keyOf(foreign, "artis");
        // The current digest, read as administrator, is passed as the old one so the change is
        // accepted, and is put back at the end.
        const QString oldDigest = portal
            ? m_db.adminSql(QStringLiteral("select sifre1 from cari where cari_kodu = '%1'").arg(foreign))
            : QString();
        // Arguments: the customer's key, 1, the old digest and the new one.
        const QString changePassword = QStringLiteral("call pr_portal_sifre_degistir(%1, 1, '%2', '%3')");
        const QString newDigest = QStringLiteral("0123456789abcdef0123456789abcdef");
        QString changed;
        try {
            victim->beginTransaction();
            if (portal) {
                // The routine's first cell is kept; "E" means the password was changed.
                changed = victim->run(changePassword.arg(foreignKey, oldDigest, newDigest))->text(0, 0);
            } else {
                // Header and line under the other customer's own login, as its client would send
                // them.
                victim->run(QStringLiteral(
                    "insert into siparis(cari_artis,cari_kodu,aciklama) values(%1,'%2','victim')")
                                .arg(keyOf(foreign, "artis"), foreign));
                victim->run(
                    QStringLiteral("insert into siparis_detay(siparis_artis,stok_kodu,miktar) "
                                   "select max(artis),'HAK-V',1 from siparis where aciklama='victim'"));
            }
            victim->commit();
        } catch (const DatabaseError& e) {
            failure = e.message();
        }
        // Time from the start of the waiting transaction to its commit or failure.
        const qint64 ms = clock.elapsed();
        qInfo("the other customer's %s took %lld ms while the lock was held",
            portal ? "password change" : "order", ms);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // With a limit of 2 the bound is 4000 ms, below the 10-second lock wait, so only a lock
        // ended by the server passes.
        QVERIFY2(ms <= (limit + 2) * 1000, qPrintable(QString::number(ms)));
        if (portal) {
            QCOMPARE(changed, QStringLiteral("E"));
            // Swapping the digests restores the customer's old password, so the later cases see
            // cari as it was.
            QCOMPARE(victim->run(changePassword.arg(foreignKey, newDigest, oldDigest))->text(0, 0),
                QStringLiteral("E"));
        }
        if (!portal)
            QCOMPARE(
                m_db.adminSql(QStringLiteral("select count(*) from siparis_detay where stok_kodu='HAK-V'")),
                QStringLiteral("1"));
        // Order lines first, through their header's 'victim' text, then the headers.
        m_db.adminSql(
            QStringLiteral("delete d from siparis_detay d join siparis s on s.artis=d.siparis_artis "
                           "where s.aciklama='victim'; delete from siparis where aciklama='victim'"));
    }

    // Every step of a hostile catalogue call ends within the limit (2 seconds here) plus a
    // second or two: rows multiplied past the priced-row cap with the session's memory limits
    // raised, a condition of 320 KB that the stock-code step would read piece by piece, an
    // item query that runs on past the limit, and a condition over the length cap; the quick
    // search's suggestions the same with half a megabyte of words and over the cap.
    void catalogueCallEndsWithinItsLimit_data()
    {
        // refusal is a pattern the error must match; when it is empty, only the time is checked
        // and the call may succeed or fail.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("refusal");
        // %1 takes the condition after single quotes have been doubled, as the routine's second
        // argument.
        const QString items = QStringLiteral("call pr_stok_sorgulama('select  artis','%1','','','','1')");
        const QString suggestions = QStringLiteral("call pr_hzl('%1')");
        // the quick search's conditions, one per word: half a megabyte (under the cap of
        // 512 KB) and 600 KB
        const auto suggestionWords = [](qsizetype size) {
            // Word conditions are appended until the text reaches size, so the result is at least
            // size characters long.
            QString words = QStringLiteral("(tex_text like \"% ABCD%\")");
            while (words.size() < size)
                words += QStringLiteral(" and (tex_text like \"% AB_D%\")");
            return words;
        };
        // A cross join with up to 60 rows multiplies each item, so the result passes the cap on
        // priced rows.
        const QString multiplied = QStringLiteral(
            " from vw_memory_stok, (select 1 x from tb_kart_memory_stok_kod_parca limit 60) z");
        // At least 320 × 1024 characters of stock-code words; this case has no refusal pattern, so
        // it only has to finish within the bound.
        QString words = QStringLiteral(" from vw_memory_stok where (stok_kod_listesi like \"%ABCD%\")");
        while (words.size() < 320 * 1024)
            words += QStringLiteral(" and (stok_kod_listesi like \"%ABCD%\")");
        // 300 × 1024 copies of "1," give 614400 characters of list, over the length cap.
        const QString tooLong = QStringLiteral(" from vw_memory_stok where artis in(")
            + QStringLiteral("1,").repeated(300 * 1024) + QStringLiteral("1)");
        for (const LoginCase& l : kLogins) {
            const QString login = QString::fromLatin1(l.login);
            // Either message passes: the routine may stop on the row cap or on the time limit,
            // whichever it reaches first.
            QTest::addRow("%s: rows multiplied", l.label)
                << login << items << multiplied << QStringLiteral("çok fazla ürün|saniyede bitmedi");
            QTest::addRow("%s: 320 KB of stock-code words", l.label) << login << items << words << QString();
            QTest::addRow("%s: an item query past the limit", l.label)
                << login << items << QStringLiteral(" from vw_memory_stok where sleep(0.01)=0")
                << QStringLiteral("saniyede bitmedi");
            QTest::addRow("%s: a condition over the length cap", l.label)
                << login << items << tooLong << QStringLiteral("çok uzun");
            QTest::addRow("%s: 500 KB of suggestion words", l.label)
                << login << suggestions << suggestionWords(500 * 1024) << QString();
            QTest::addRow("%s: a suggestion condition over the length cap", l.label)
                << login << suggestions << suggestionWords(600 * 1024) << QStringLiteral("çok uzun");
        }
    }

    void catalogueCallEndsWithinItsLimit()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        QFETCH(QString, call);
        QFETCH(QString, condition);
        QFETCH(QString, refusal);
        // The limit is set before each row and set back to 10 after the call, before any check can
        // fail the row.
        const int limit = 2;
        m_db.adminSql(QStringLiteral("update tb_kart_katalog_ayar set sorgu_sure_siniri = %1").arg(limit));
        auto c = connectAs(login);
        // Raised on the session so the multiplied rows are not stopped by the session's memory
        // limits, and so the end can check that the values the session set are still there.
        c->run(QStringLiteral("set session max_heap_table_size = 1073741824, tmp_table_size = 1073741824"));
        // The condition sits in a single-quoted argument, so each ' becomes ''. arg() does not
        // scan the text it puts in, so the '%' signs in the condition stay as they are.
        call = call.arg(QString(condition).replace(QLatin1Char('\''), QLatin1String("''")));
        QElapsedTimer clock;
        clock.start();
        QString message;
        try {
            c->run(call);
        } catch (const DatabaseError& e) {
            message = e.message();
        }
        const qint64 ms = clock.elapsed();
        m_db.adminSql(QStringLiteral("update tb_kart_katalog_ayar set sorgu_sure_siniri = 10"));
        qInfo("the call ended after %lld ms: %s", ms, qPrintable(message.left(120)));
        // The same bound of the limit plus two seconds, 4000 ms, for every step.
        QVERIFY2(ms <= (limit + 2) * 1000, qPrintable(QString::number(ms)));
        if (!refusal.isEmpty())
            QVERIFY2(QRegularExpression(refusal).match(message).hasMatch(), qPrintable(message.left(300)));
        // the session goes on, with its own values as it set them (after a refusal; a call ended
        // at its deadline can be ended inside its handler, before it gives them back)
        const auto r = c->run(QStringLiteral("select @@session.max_heap_table_size"));
        // A call ended at its deadline may not have put the memory values back, so they are
        // compared only when the message is not the time-limit one.
        if (!message.contains(QStringLiteral("saniyede bitmedi")))
            QCOMPARE(r->text(0, 0), QStringLiteral("1073741824"));
    }

    // The rebuild of the search tables while a login's reader keeps a transaction open on
    // them: the searches never see an empty table, and the rebuild ends (the reader's idle
    // transaction is ended after its limit) instead of failing.
    void rebuildDoesNotEmptyTablesForAReader_data()
    {
        // One row per login; the reader runs under that login while the administrator rebuilds.
        QTest::addColumn<QString>("login");
        for (const LoginCase& l : kLogins)
            QTest::addRow("%s", l.label) << QString::fromLatin1(l.login);
    }

    void rebuildDoesNotEmptyTablesForAReader()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(QString, login);
        // Row counts of the three search tables as one line, for example "500 120 900".
        const QString counts = QStringLiteral("select concat((select count(*) from tb_kart_memory_stok),' ',"
                                              "(select count(*) from tb_kart_memory_stok_araclar),' ',"
                                              "(select count(*) from tb_kart_memory_hzl))");
        const QString before = m_db.adminSql(counts);
        // " 0" is found only where a space comes before a count starting with 0, which means a
        // zero second or third count; the first count has no space before it.
        QVERIFY(!before.contains(QLatin1String(" 0")));
        auto reader = connectAs(login);
        // The reader reads both views inside a transaction it leaves open, holding on to the
        // tables behind them during the rebuild.
        reader->beginTransaction();
        reader->run(QStringLiteral("select count(*) from vw_memory_stok"));
        reader->run(QStringLiteral("select count(*) from vw_stok_arac_listesi"));

        // A separate administrator session with root settings runs the rebuild, which the logins
        // may not call.
        Connection admin;
        admin.setSettings(m_db.rootSettings());
        admin.open();
        // (as an administrator's session would be set to give up on a held table)
        admin.run(QStringLiteral("set session lock_wait_timeout = 8"));
        QString failure;
        try {
            admin.run(QStringLiteral("call pr_kart_memory_stok_yenile()"));
        } catch (const DatabaseError& e) {
            failure = e.message();
        }
        // The rebuild must end without an error while the reader's transaction stays open until
        // the server ends it.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Same counts after the rebuild as before, as read by the administrator.
        QCOMPARE(m_db.adminSql(counts), before);
        // searches go on over the new tables
        auto searcher = connectAs(login);
        const auto r = searcher->run(QStringLiteral("select count(*) from vw_stok_arac_listesi"));
        // section(' ', 1, 1) is the second count, tb_kart_memory_stok_araclar's, which the view's
        // count must match.
        QCOMPARE(r->text(0, 0), before.section(QLatin1Char(' '), 1, 1));
    }

    // A login's rights end at its own deployment's schemas: another database loaded on the same
    // server (here one without customers) is closed to it. The loader also refuses login codes
    // that an account name cannot hold safely.
    void rightsEndAtTheOwnDeployment()
    {
        if (!m_hasDatabase)
            QSKIP("no test database server (run through scripts/test)");
        // A second database on the same server, removed again at the end of this function.
        const QString other = m_db.name() + QStringLiteral("_diger");
        // Runs the loader for the second database. Five minutes are allowed, and a failed load
        // stops the whole program through qFatal. The loader's standard error is returned, where
        // it reports the codes it refuses.
        auto load = [&](const QStringList& extra) {
            QProcess p;
            p.start(TestDatabase::sourceDir() + QStringLiteral("/server/db/load"),
                QStringList { QStringLiteral("--port"), QString::number(TestDatabase::port()),
                    QStringLiteral("--database"), other, QStringLiteral("--size"), QStringLiteral("100") }
                    + extra);
            if (!p.waitForFinished(300000) || p.exitCode() != 0)
                qFatal("load failed: %s", p.readAll().constData());
            return QString::fromUtf8(p.readAllStandardError());
        };
        // Loaded without demo data, so the second database has no customers.
        load({ QStringLiteral("--no-demo") });
        // The dealer and PLS02 must both get "command denied" on the second database's table, view
        // and routine.
        for (const char* code : { "120.01.001", "PLS02" }) {
            auto c = connectAs(QString::fromLatin1(code));
            for (const QString& sql : { QStringLiteral("select count(*) from `%1`.ayarlar").arg(other),
                     QStringLiteral("select count(*) from `%1`.vw_memory_stok").arg(other),
                     QStringLiteral("call `%1`.pr_ayarlar_acilis()").arg(other) }) {
                QString message;
                try {
                    c->run(sql);
                } catch (const DatabaseError& e) {
                    message = e.message();
                }
                QVERIFY2(message.contains(QLatin1String("command denied")),
                    qPrintable(QString::fromLatin1(code) + u' ' + sql));
            }
        }

        // login codes: "@" would make user() read as another login, quotes and blanks as another
        // code; "%" and "_" mean nothing in an account's user name
        const QString veri = other + QStringLiteral("_veri");
        // Adds four customer codes as root straight into the second data schema: with '@', with a
        // quote, with a trailing blank, and with '%' and '_'.
        QProcess::execute(QStringLiteral("mariadb"),
            { QStringLiteral("--no-defaults"), QStringLiteral("-h127.0.0.1"),
                QStringLiteral("-P") + QString::number(TestDatabase::port()), QStringLiteral("-uroot"), veri,
                QStringLiteral("-e"),
                QStringLiteral("insert into cari(cari_kodu, unvani) values ('T28@120.01.001', 'x'), "
                               "('T28''TIRNAK', 'x'),"
                               " ('T28 ', 'x'), ('T28%YUZDE_ALT', 'x')") });
        // Reloads only the accounts, so logins are made for the codes just added.
        const QString refused = load({ QStringLiteral("--access-only") });
        // The codes with '@', a quote or a trailing blank must get no login.
        QVERIFY(!m_db.hasLogin(QStringLiteral("T28@120.01.001")));
        QVERIFY(!m_db.hasLogin(QStringLiteral("T28'TIRNAK")));
        QVERIFY(!m_db.hasLogin(QStringLiteral("T28 ")));
        // The code with '%' and '_' gets a login, since those characters are taken literally in an
        // account's user name.
        QVERIFY(m_db.hasLogin(QStringLiteral("T28%YUZDE_ALT")));
        // The loader names the refused '@' code on its standard error.
        QVERIFY2(refused.contains(QLatin1String("T28@120.01.001")), qPrintable(refused));
        // Removes the account, the roles and both databases made here, so they do not stay on the
        // server after the test.
        m_db.adminSql(QStringLiteral(
            "drop user if exists 'T28%YUZDE_ALT'@'%'; drop role if exists 'dervani_giris_T28%YUZDE_ALT';"
            "drop role if exists `%1_musteri`; drop role if exists `%1_plasiyer`;"
            "drop database `%1`; drop database `%2`")
                          .arg(other, veri));
    }
};

// Runs without a GUI application; the moc include below is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestServerRights)
#include "test_server_rights.moc"
