// dervani-bench-orders: "Siparişlerim" and "Sepete Aktar" on the plain local link and through
// the delaying proxy (20 ms each way, a 40 ms round trip). The customer gets `orders` past
// orders (one of them of `lines` lines) for the run and loses them afterwards. Timed: opening
// the list (the first page and the lines of the newest order, as the window does), the list
// narrowed by a stock code, the next page, opening the large order, and its reorder (preview
// and "Sepete Aktar" into an empty basket) beside a paste of the same lines through "Listeden
// Ekle". Prints the times; asserts nothing.
//
//   dervani-bench-orders --port P --database NAME [--host H] [--user CODE] [--password PW]
//                        [--orders N] [--lines N] [--delay MS] [--repeat N]
// (bench/run-basket-bench runs it after the basket benchmark.)

#include "basket/basket.h"
#include "basket/basket_table.h"
#include "basket/order_history.h"
#include "basket/parts_list_import.h"
#include "basket/reorder_preview.h"
#include "bench_options.h"
#include "common/login_flow.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/sql_text.h"
#include "delaying_proxy.h"
#include "session/session_state.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The bench's own counts on top of the shared login options; each default holds when its option is
// absent.
struct Options : BenchLogin
{
    int orders = 2000;
    int lines = 100;
    int delay = 20;
    int repeat = 3;
};

// Fills only host, port, database and credentials; the port is a parameter because the same
// options serve both the direct link and the proxy's port.
ConnectionSettings settingsFor(
    const Options& o, unsigned int port, const QString& user, const QString& password)
{
    ConnectionSettings s;
    s.host = o.host;
    s.port = port;
    s.database = o.database;
    s.user = user;
    s.password = password;
    return s;
}

// The headline figure is the best (lowest) run, followed by every run in order: {12.3, 9.8, 10.1}
// prints 9.8 ms then [12.3 9.8 10.1]. An empty list prints 0.
void print(const char* what, const std::vector<double>& ms)
{
    std::printf("  %-52s %9.1f ms  [", what, ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()));
    for (size_t i = 0; i < ms.size(); ++i)
        std::printf("%s%.1f", i ? " " : "", ms[i]);
    std::printf("]\n");
}

// Runs `before` outside the timer on each repeat and times only `f`, converting nanoseconds to
// milliseconds (2500000 ns becomes 2.5 ms).
std::vector<double> timed(
    int repeat, const std::function<void()>& f, const std::function<void()>& before = {})
{
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// Throwing Failure sends a wrong result to the catch in main, which removes the seeded rows before
// exiting with 1.
void check(bool ok, const QString& what)
{
    if (!ok)
        throw Failure(QStringLiteral("Bench"), what);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(bench_login_options());
    parser.addOptions(
        { { QStringLiteral("orders"), QStringLiteral("past orders of the customer"), QStringLiteral("n") },
            { QStringLiteral("lines"), QStringLiteral("lines of the large order"), QStringLiteral("n") },
            { QStringLiteral("delay"), QStringLiteral("proxy delay each way, ms"), QStringLiteral("ms") },
            { QStringLiteral("repeat"), QStringLiteral("runs per measurement"), QStringLiteral("n") } });
    parser.addHelpOption();
    parser.process(app);
    Options o;
    // Bad login options end with 2, kept apart from the 1 of a run that failed.
    if (!read_bench_login(parser, "dervani-bench-orders", o))
        return 2;
    o.orders = bench_number(parser, QStringLiteral("orders"), o.orders, 1);
    o.lines = bench_number(parser, QStringLiteral("lines"), o.lines, 1);
    // A delay of 0 is allowed, unlike the other counts, which need at least 1.
    o.delay = bench_number(parser, QStringLiteral("delay"), o.delay, 0);
    o.repeat = bench_number(parser, QStringLiteral("repeat"), o.repeat, 1);

    // the bench's orders are written and removed by the server's administrator (the private
    // server of run-basket-bench: root without a password on 127.0.0.1)
    Connection root;
    // the customer's own link and session
    Connection connection;
    SessionState session;
    const QString mark = QStringLiteral("dervani-bench-orders");
    // The lines go before their orders because they are found only through the join to siparis by
    // its aciklama mark; once those rows were gone, the first delete would find nothing. The
    // customer's siparis_listesi rows are cleared too. It runs before seeding and on every exit.
    const auto cleanUp = [&] {
        root.run(QStringLiteral("delete d from siparis_detay d join siparis s on s.artis=d.siparis_artis "
                                "where s.aciklama=%1")
                     .arg(sql_quote(mark)));
        root.run(QStringLiteral("delete from siparis where aciklama=%1").arg(sql_quote(mark)));
        root.run(
            QStringLiteral("delete l from siparis_listesi l where l.cari_kodu=%1").arg(sql_quote(o.user)));
    };
    try {
        ConnectionSettings admin = settingsFor(o, o.port, QStringLiteral("root"), QString());
        // The administrator works on the database name with _veri appended, not on the name given
        // on the command line.
        admin.database = o.database + QStringLiteral("_veri"); // the data schema beside the client's
        root.setSettings(admin);
        root.open();
        // Leftovers of an earlier aborted run are removed first, so they cannot add to the counts
        // checked below.
        cleanUp();
        // The quoted customer code is reused by the statements below. The first insert joins the
        // customer's cari row to seq_1_to_N, giving N orders: seq 1 is dated now() and each later
        // one 7 hours earlier (seq 3 is 14 hours ago), with onay_durumu 'B' below seq 20 and 'O'
        // from there on. An unknown code inserts nothing.
        const QString cari = sql_quote(o.user);
        // `orders` orders a few hours apart, three to six lines each; the newest has `lines` lines
        root.run(QStringLiteral(
            "insert into siparis(cari_artis,cari_kodu,paket_cari_id,unvani,tarih,sevkiyat_turu,"
            "onay_durumu,tutar,yekun,aciklama) select c.artis,c.cari_kodu,c.paket_cari_id,"
            "c.unvani,now()-interval q.seq*7-7 hour,q.seq mod 3,if(q.seq<20,'B','O'),100,118,%2 "
            "from cari c join seq_1_to_%3 q where c.cari_kodu=%1")
                     .arg(cari, sql_quote(mark))
                     .arg(o.orders));
        // the active items numbered, so that each line picks one by a number
        root.run(QStringLiteral(
            "create temporary table bench_stok(sira int primary key,artis int,stok_kodu "
            "varchar(30),urun_adi varchar(255),tedarikci varchar(30)) select row_number() over "
            "(order by artis) sira,artis,stok_kodu,urun_adi,tedarikci from tb_kart_memory_stok "
            "where aktif_pasif='A'"));
        // The count of numbered active items in bench_stok, where sira runs from 1 to this count;
        // it is the modulus of the line insert below.
        const qint64 items = root.run(QStringLiteral("select count(*) from bench_stok"))->integer(0, 0);
        root.run(QStringLiteral(
            "insert into siparis_detay(siparis_artis,stok_artis,stok_kodu,urun_adi,tedarikci,birim,"
            "miktar,onaylanan_miktar,birim_net_fiyat,toplam_net_tutar_tl_kdv_dahil) "
            "select s.artis,m.artis,m.stok_kodu,m.urun_adi,m.tedarikci,'ADET',1+l.seq mod 4,"
            "1+l.seq mod 4,10,10*(1+l.seq mod 4) from siparis s join seq_1_to_6 l on "
            "l.seq<=3+s.artis mod 4 join bench_stok m on m.sira=1+(s.artis*7+l.seq*131) mod %2 "
            "where s.aciklama=%1")
                     .arg(sql_quote(mark), QString::number(items)));
        // The newest order is the seq 1 row dated now(); the artis tie-break keeps the choice
        // fixed. Its generated lines are then replaced by exactly the first `lines` active items
        // with minumum_siparis_adedi at most 1, with quantities from 1 to 3. If fewer items
        // qualify, fewer lines go in and the line-count checks fail.
        const qint64 large
            = root
                  .run(QStringLiteral(
                      "select artis from siparis where aciklama=%1 order by tarih desc,artis desc limit 1")
                           .arg(sql_quote(mark)))
                  ->integer(0, 0);
        root.run(QStringLiteral("delete from siparis_detay where siparis_artis=%1").arg(large));
        root.run(QStringLiteral(
            "insert into siparis_detay(siparis_artis,stok_artis,stok_kodu,urun_adi,tedarikci,birim,"
            "miktar,onaylanan_miktar,birim_net_fiyat,toplam_net_tutar_tl_kdv_dahil) "
            "select %1,artis,stok_kodu,urun_adi,tedarikci,'ADET',1+artis mod 3,1+artis mod 3,10,"
            "10*(1+artis mod 3) from (select m.artis,m.stok_kodu,m.urun_adi,m.tedarikci from "
            "tb_kart_memory_stok m join tb_kart_stok s on s.artis=m.artis where "
            "m.aktif_pasif='A' and s.minumum_siparis_adedi<=1 order by m.artis limit %2) t")
                     .arg(large)
                     .arg(o.lines));
        // The stock code of the eighth line of the large order by artis is the text that narrows
        // the list further on.
        const QString code
            = root.run(QStringLiteral("select stok_kodu from siparis_detay where siparis_artis=%1 "
                                      "order by artis limit 1 offset 7")
                           .arg(large))
                  ->text(0, 0);
        // Counts every order of the customer through the cari join, not only the marked ones, so
        // the first-page check compares against this total.
        const qint64 total = root.run(QStringLiteral("select count(*) from siparis s join cari c on "
                                                     "c.artis=s.cari_artis where c.cari_kodu=%1")
                                          .arg(cari))
                                 ->integer(0, 0);

        connection.setSettings(settingsFor(o, o.port, o.user, o.password));
        connection.open();
        // On a failed login the seeded rows are removed before exiting with 1.
        if (customer_login(connection, session, o.user, o.loginPassword, 999) != LoginOutcome::Succeeded) {
            std::fprintf(stderr, "the customer login of %s failed\n", qPrintable(o.user));
            cleanUp();
            return 1;
        }
        // The customer key comes from the session filled by the login and is the key of every page
        // fetch below.
        const qint64 cariArtis = session.cari_artis;

        std::printf("orders of %s: %lld (pages of %d), the newest of %d lines, best of %d runs (all runs in "
                    "brackets)\n",
            qPrintable(o.user), static_cast<long long>(total), kOrderHistoryPage, o.lines, o.repeat);

        // Measures the same steps on whatever settings `connection` currently holds; it is called
        // once for the direct link and once through the proxy.
        const auto run = [&](const char* link) {
            std::printf("%s:\n", link);
            print("round trip (select 1)",
                timed(o.repeat, [&] { connection.run(QStringLiteral("select 1")); }));
            QList<OrderSummary> first;
            print("open the list: first page + newest order's lines", timed(o.repeat, [&] {
                bool more = false;
                first = fetch_order_page(connection, cariArtis, {}, nullptr, &more);
                // The first page must be full, or hold all orders when there are fewer than a
                // page, and must start with the large order, since that order is dated now(). For
                // example, with 2000 orders it must hold exactly kOrderHistoryPage orders.
                check(first.size() == qMin<qint64>(kOrderHistoryPage, total)
                        && first.constFirst().artis == large,
                    QStringLiteral("the first page"));
                check(fetch_order_lines(connection, first.constFirst().artis).size() == o.lines,
                    QStringLiteral("the large order's lines"));
            }));
            // The next page starts after the last order of `first`, which is the result of the
            // final run of the previous measurement.
            print("next page", timed(o.repeat, [&] {
                bool more = false;
                check(!fetch_order_page(connection, cariArtis, {}, &first.constLast(), &more).isEmpty(),
                    QStringLiteral("the next page"));
            }));
            OrderHistoryFilter f;
            f.text = code;
            print("list narrowed by a stock code", timed(o.repeat, [&] {
                check(!fetch_order_page(connection, cariArtis, f, nullptr, nullptr).isEmpty(),
                    QStringLiteral("the filtered list"));
            }));
            // Filled by every run; the last run's lines feed the reorder and the paste below.
            QList<OrderLine> lines;
            print("open the large order (its lines)",
                timed(o.repeat, [&] { lines = fetch_order_lines(connection, large); }));

            std::vector<double> previewMs, addMs, pasteMs, pasteAddMs;
            // Before each repeat the administrator empties the customer's siparis_listesi outside
            // the timers, so every reorder and paste starts from an empty basket.
            for (int i = 0; i < o.repeat; ++i) {
                root.run(QStringLiteral("delete from siparis_listesi where cari_kodu=%1").arg(cari));
                Basket basket(connection, session);
                basket.sepet()->open();
                ReorderPreview preview(connection);
                QElapsedTimer t;
                t.start();
                // Only the look-up is timed here; all `lines` rows must come back ticked.
                preview.lookUp(lines, basket.session());
                previewMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                check(preview.rows()->tickedCount() == o.lines, QStringLiteral("the reorder preview"));
                t.restart();
                preview.addToBasket(basket, {});
                addMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                check(basket.sepet()->lineCount() == o.lines, QStringLiteral("the reordered basket"));

                // the same lines pasted through "Listeden Ekle"
                root.run(QStringLiteral("delete from siparis_listesi where cari_kodu=%1").arg(cari));
                // A second empty basket takes the same lines, converted by reorder_entries, so
                // both ways add the same items and can be compared.
                Basket pasteBasket(connection, session);
                pasteBasket.sepet()->open();
                PartsListImport pasted(connection);
                t.restart();
                pasted.lookUp(reorder_entries(lines), pasteBasket.session());
                pasteMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                t.restart();
                pasted.addToBasket(pasteBasket, {});
                pasteAddMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                check(pasteBasket.sepet()->lineCount() == o.lines, QStringLiteral("the pasted basket"));
            }
            print("reorder: preview (look-up, today's prices)", previewMs);
            print("reorder: Sepete Aktar to the last line", addMs);
            print("the same lines pasted: preview", pasteMs);
            print("the same lines pasted: Sepete Ekle", pasteAddMs);
        };

        run("plain local link");
        // The proxy forwards to the server's port with o.delay ms added each way; a returned port
        // of 0 means it did not start.
        DelayingProxy proxy(static_cast<std::uint16_t>(o.port), o.delay);
        const std::uint16_t slow = proxy.start();
        if (slow == 0) {
            std::fprintf(stderr, "the proxy did not start\n");
            cleanUp();
            return 1;
        }
        // The connection is reopened on the proxy's port, but the session from the first login is
        // kept and no new login is made.
        connection.close();
        connection.setSettings(settingsFor(o, slow, o.user, o.password));
        connection.open();
        char title[80];
        // snprintf truncates the title to fit the 80-byte buffer.
        std::snprintf(title, sizeof title, "through the proxy, %d ms each way (%d ms round trip)", o.delay,
            2 * o.delay);
        run(title);
        connection.close();
        proxy.stop();
        cleanUp();
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(f.className()), qPrintable(f.message()));
        try {
            cleanUp();
        } catch (const Failure&) { }
        return 1;
    }
    return 0;
}
