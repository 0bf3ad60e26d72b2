// dervani-bench-load: K dealers at once, each a thread with its own connection under its own
// customer login, running the program's statements (its statement builders, its connection and
// its transaction rules, no windows) session after session for a fixed time: log in and read
// the basket, type in the quick search (a suggestion call per word begun), a dozen searches of
// the kinds dealers use (words, stock code, OEM number, vehicle), an item's equivalents, 5-15
// lines priced and put into the basket, one quantity changed, the order sent the way the order
// button sends it (one transaction, retried after a conflict that rolled it back whole; after a
// lost link the order is looked up before anything is sent again). Short think times between
// steps.
//
// It prints sessions per minute, statements per second, p50/p95/p99 per kind of statement,
// errors by kind and the server's CPU (the given server processes' CPU time over the run), then
// checks as the administrator that every order a session sent is on the server exactly once
// with all its lines and quantities, that no order header is without lines, and that every
// dealer's basket as the program holds it equals the basket's mirror rows. Exit status 1 when a
// check fails.
//
//   dervani-bench-load --port P --database NAME --dealers K --seconds S [--host H] [--ca FILE]
//                      [--admin-port P] [--admin-user U] [--admin-password PW]
//                      [--think-ms MIN,MAX] [--server-pids PID,PID,...] [--prefix CODE]
//                      [--kill-after S --kill-command CMD]
// The dealers are the customers whose codes start with --prefix (bench/run-load-bench makes
// them, password "1234" on terminal 999). --kill-command runs once, --kill-after seconds into
// the run (the failover test kills a node with it); the time until every dealer worked again is
// printed.

#include "basket/basket_line.h"
#include "basket/basket_pricing.h"
#include "basket/basket_statements.h"
#include "basket/order_statements.h"
#include "catalogue/catalogue_criteria.h"
#include "catalogue/catalogue_query_builder.h"
#include "catalogue/detail_statements.h"
#include "common/login_flow.h"
#include "data/conflict_retry.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/login_secret.h"
#include "data/result_set.h"
#include "data/sql_text.h"
#include "data/text_utils.h"
#include "load_dealer.h"
#include "load_options.h"
#include "load_stats.h"
#include "session/session_state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using F = BasketField;

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

double processCpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    // fields after the command name in brackets: utime and stime are fields 14 and 15
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return static_cast<double>(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / 100.0;
}

std::unique_ptr<Connection> adminConnection(const LoadOptions& o)
{
    auto c = std::make_unique<Connection>();
    ConnectionSettings s;
    s.host = o.host;
    s.port = o.adminPort ? o.adminPort : o.port;
    s.database = o.database + QStringLiteral("_veri");
    s.user = o.adminUser;
    s.password = o.adminPassword;
    s.ssl_ca = o.ca;
    c->setSettings(s);
    c->open();
    return c;
}

QStringList column(Connection& c, const QString& sql)
{
    QStringList out;
    const std::unique_ptr<ResultSet> r = c.run(sql);
    for (int row = 0; r && row < r->rowCount(); ++row)
        out << r->text(row, 0);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<LoadOptions> options = read_load_options(app);
    if (!options)
        return 2;
    const LoadOptions& o = *options;

    Catalogue catalogue;
    QStringList codes;
    {
        const std::unique_ptr<Connection> adminLink = adminConnection(o);
        Connection& admin = *adminLink;
        catalogue.words = column(admin,
            QStringLiteral("select distinct substring_index(urun_adi, ' ', 1) from tb_kart_memory_stok where "
                           "aktif_pasif='A' limit 40"));
        catalogue.codes = column(admin,
            QStringLiteral("select stok_kodu from tb_kart_memory_stok where aktif_pasif='A' order by "
                           "crc32(artis) limit 300"));
        catalogue.oems = column(
            admin, QStringLiteral("select oem_no from tb_kart_stok_oem order by crc32(artis) limit 100"));
        for (const QString& pair : column(admin,
                 QStringLiteral("select concat(marka, '|', ortak_model_adi) from tb_kart_memory_stok_araclar "
                                "group by marka, ortak_model_adi order by count(*) desc limit 20")))
            catalogue.vehicles.append(
                { pair.section(QLatin1Char('|'), 0, 0), pair.section(QLatin1Char('|'), 1) });
        codes = column(admin,
            QStringLiteral("select cari_kodu from cari where cari_kodu like %1 order by cari_kodu limit %2")
                .arg(sql_quote(o.prefix + QLatin1Char('%')))
                .arg(o.dealers));
    }
    if (codes.size() < o.dealers || catalogue.codes.isEmpty() || catalogue.words.isEmpty()
        || catalogue.oems.isEmpty() || catalogue.vehicles.isEmpty()) {
        std::fprintf(stderr, "dervani-bench-load: %lld dealer logins (%d needed) or no catalogue\n",
            static_cast<long long>(codes.size()), o.dealers);
        return 2;
    }

    LoadStats stats;
    // the orders of this run carry its tag in their notes (the database may hold earlier runs')
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    std::vector<std::unique_ptr<Dealer>> dealers;
    for (int i = 0; i < o.dealers; ++i)
        dealers.push_back(std::make_unique<Dealer>(
            o, stats, catalogue, codes.at(i), run, 1000u + static_cast<unsigned>(i)));

    std::vector<double> cpuBefore;
    for (qint64 pid : o.serverPids)
        cpuBefore.push_back(processCpuSeconds(pid));
    const long long retriesBefore = conflict_retries_so_far();
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(o.seconds);
    std::atomic<bool> killed { false };
    Clock::time_point killedAt;
    std::vector<std::thread> threads;
    for (auto& d : dealers) {
        Dealer* dealer = d.get();
        threads.emplace_back([dealer, end, &killed] { dealer->run(end, killed); });
        // the dealers log in over the first seconds, not all in one instant
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50, 2000 / o.dealers)));
    }
    if (o.killAfter >= 0 && !o.killCommand.isEmpty()) {
        std::this_thread::sleep_until(start + std::chrono::seconds(o.killAfter));
        killedAt = Clock::now();
        killed = true;
        std::printf("killing: %s\n", qPrintable(o.killCommand));
        std::fflush(stdout);
        QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), o.killCommand });
    }
    for (std::thread& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = 0;
    for (qsizetype i = 0; i < o.serverPids.size(); ++i)
        cpu += processCpuSeconds(o.serverPids.at(i)) - cpuBefore.at(static_cast<size_t>(i));

    int sessions = 0;
    for (const auto& d : dealers)
        sessions += d->sessions();
    const long long statements = stats.statements();
    std::printf("load: %d dealers, %.0f s, think %d-%d ms\n", o.dealers, elapsed, o.thinkMin, o.thinkMax);
    std::printf("sessions/min %.1f   statements/s %.1f   server CPU %.1f s = %.0f%% of one core   order "
                "transactions run again %lld\n",
        sessions * 60.0 / elapsed, static_cast<double>(statements) / elapsed, cpu, 100.0 * cpu / elapsed,
        conflict_retries_so_far() - retriesBefore);
    std::printf("%-16s %8s %9s %9s %9s\n", "kind", "count", "p50 ms", "p95 ms", "p99 ms");
    const auto times = stats.times();
    double searchP95 = 0;
    for (auto it = times.begin(); it != times.end(); ++it) {
        const double p95 = percentile(it.value(), 0.95);
        if (it.key().startsWith(QLatin1String("search")))
            searchP95 = std::max(searchP95, p95);
        std::printf("%-16s %8zu %9.1f %9.1f %9.1f\n", qPrintable(it.key()), it.value().size(),
            percentile(it.value(), 0.50), p95, percentile(it.value(), 0.99));
    }
    std::printf(
        "highest p95 of a search kind: %.1f ms%s\n", searchP95, searchP95 > 300 ? "  (past 300 ms)" : "");
    const auto errors = stats.errors();
    if (errors.isEmpty())
        std::printf("errors: none\n");
    for (auto it = errors.begin(); it != errors.end(); ++it)
        std::printf("errors: %-60s %d\n", qPrintable(it.key()), it.value());
    if (killed) {
        double worst = 0;
        int stuck = 0;
        for (const auto& d : dealers) {
            if (!d->workedAfterKill())
                ++stuck;
            else
                worst = std::max(
                    worst, std::chrono::duration<double>(d->firstGoodAfterKill() - killedAt).count());
        }
        std::printf("after the kill: every dealer finished a session again within %.1f s; %d never did\n",
            worst, stuck);
    }

    // The checks, as the administrator.
    int failures = 0;
    const std::unique_ptr<Connection> adminLink = adminConnection(o);
    Connection& admin = *adminLink;
    for (const auto& d : dealers) {
        QList<SentOrder> orders = d->orders();
        // an order whose fate stayed unknown at the end: found out now
        if (const auto p = d->pending()) {
            const QStringList n = column(admin,
                QStringLiteral("select count(*) from siparis where aciklama=%1").arg(sql_quote(p->note)));
            if (n.value(0) == QLatin1String("1"))
                orders.append(*p);
        }
        for (const SentOrder& order : orders) {
            const std::unique_ptr<ResultSet> r = admin.run(QStringLiteral(
                "select count(*), max(s.artis), (select count(*) from siparis_detay d where "
                "d.siparis_artis=max(s.artis)),"
                " (select coalesce(sum(d.miktar),0) from siparis_detay d where d.siparis_artis=max(s.artis))"
                " from siparis s where s.aciklama=%1")
                                                               .arg(sql_quote(order.note)));
            const qint64 copies = r->integer(0, 0);
            if (copies != 1 || r->integer(0, 1) != order.id || r->integer(0, 2) != order.lines
                || qAbs(r->number(0, 3) - order.quantity) > 1e-6) {
                ++failures;
                std::printf(
                    "CHECK FAILED: order \"%s\": %lld on the server (key %lld, %lld lines, quantity %g), "
                    "sent as key %lld with %d lines, quantity %g\n",
                    qPrintable(order.note), copies, r->integer(0, 1), r->integer(0, 2), r->number(0, 3),
                    order.id, order.lines, order.quantity);
            }
        }
        // every order of this dealer on the server is one it knows it sent
        const QStringList all = column(admin,
            QStringLiteral("select count(*) from siparis where aciklama like %1")
                .arg(sql_quote(QStringLiteral("yuk %1 %2 %").arg(run, d->code()))));
        if (all.value(0).toLongLong() != orders.size()) {
            ++failures;
            std::printf("CHECK FAILED: %s has %s orders on the server, %lld known sent\n",
                qPrintable(d->code()), qPrintable(all.value(0)), static_cast<long long>(orders.size()));
        }
        // the basket as the program holds it against its mirror; one that could not be read
        // back after a failure is a failed check of its own
        if (d->inDoubt()) {
            ++failures;
            std::printf("CHECK FAILED: basket of %s not read back after the run: %s\n", qPrintable(d->code()),
                qPrintable(d->readBackError()));
            continue;
        }
        QStringList held;
        for (const BasketLine& line : d->basket())
            held << QStringLiteral("%1 %2 %3")
                        .arg(line.integer(F::artis))
                        .arg(line.text(F::stok_kodu))
                        .arg(line.number(F::miktar));
        held.sort();
        QStringList mirror = column(admin,
            QStringLiteral(
                "select concat(artis, ' ', stok_kodu, ' ', cast(miktar as double)) from siparis_listesi "
                "where cari_kodu=%1")
                .arg(sql_quote(d->code())));
        mirror.sort();
        if (held != mirror) {
            ++failures;
            std::printf("CHECK FAILED: basket of %s: held [%s], mirror [%s]\n", qPrintable(d->code()),
                qPrintable(held.join(QStringLiteral("; "))), qPrintable(mirror.join(QStringLiteral("; "))));
        }
    }
    const QStringList headless = column(admin,
        QStringLiteral("select count(*) from siparis s where s.aciklama like 'yuk %' "
                       "and not exists (select 1 from siparis_detay d where d.siparis_artis = s.artis)"));
    // (every run's, not this one's only)
    if (headless.value(0) != QLatin1String("0")) {
        ++failures;
        std::printf("CHECK FAILED: %s order headers without lines\n", qPrintable(headless.value(0)));
    }
    std::printf("checks: %s\n",
        failures == 0
            ? "every order once with its lines, no header without lines, every basket equals its mirror"
            : "FAILED");
    return failures == 0 ? 0 : 1;
}
