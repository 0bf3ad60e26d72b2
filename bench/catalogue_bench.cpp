// dervani-bench-catalogue: the catalogue searches of the "Arama" page through the client's own
// path (statement from the builder functions, the call through Query, every cell of every row
// read once as the grid shows it), against the same call in the mariadb command-line client;
// then the time from opening a 1,500-row result to the grid filled and painted once, and the
// resident memory after showing it.
//
//   dervani-bench-catalogue --port P --database NAME [--host H] [--user CODE] [--password PW]
//                           [--repeat N] [--only TEXT] [--no-cli] [--no-page] [--summary FILE]
//                           [--ssl-ca FILE]
// (--only, --no-cli and --no-page narrow a run down for a profiler; --summary writes one line
// per search, "key rows client-ms server-ms cli-ms lookup-ms", tab-separated, for comparing
// catalogue sizes.)
// The client connects as the program does: with protocol compression, and over TLS checked
// against --ssl-ca when it is given. The command-line client connects the same way (TLS with
// the same authority, or none: its own default would be TLS), once with compression as the
// client, once without; the ratio is taken against the first.
// (bench/run-catalogue-bench starts a private server with a large catalogue and runs this.)

#include "bench_options.h"
#include "catalogue/catalogue_query_builder.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_route_groups.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/result_grid_view.h"
#include "common/login_flow.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "session/session_state.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

struct Options : BenchLogin
{
    int repeat = 5;
    QString only; // run only the searches whose name contains this
    bool cli = true; // also the command-line client
    bool page = true; // also the 1,500-row page
    QString summary; // file for the figures of each search
    QString sslCa; // TLS checked against this authority; empty: no TLS
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double best(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// CPU time of this process, in milliseconds.
double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double msSince(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QString scalar(Connection& connection, const QString& sql)
{
    Query q(connection);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QString() : q.text(q.fieldNames().first());
}

// The main window's passive-supplier filter.
QString passiveSupplierFilter(Connection& connection, const SessionState& session)
{
    QString filter = scalar(
        connection, QStringLiteral("select replace(pasif_tedarikci_listesi(),\",\",\" and \") as liste"));
    const QString veri = scalar(connection,
        QStringLiteral("select fn_cari_pasif_tedarikci_listesi(%1) veri").arg(session.cari_artis));
    if (!veri.isEmpty())
        filter = trim_text(filter).isEmpty() ? veri : filter + QStringLiteral(" and ") + veri;
    return filter;
}

// The client's path: the call through Query into the model, every cell's text once.
struct ClientRun
{
    int rows = 0;
    double ms = 0;
    double serverMs = 0; // from the server's clock: the call and sending its rows
    double cpu = 0; // the client's own work (CPU time)
    qint64 textChars = 0;
};

void execute(Connection& connection, const QString& sql)
{
    Query q(connection);
    q.setSql(sql);
    q.execSql();
}

ClientRun runClient(Connection& connection, const std::function<QString()>& statement,
    CatalogueResultModel& model, bool catalogueRows)
{
    execute(connection, QStringLiteral("set @bench_t0 = sysdate(6)"));
    QElapsedTimer t;
    t.start();
    const double cpuStart = cpuMs();
    Query q(connection);
    q.setSql(statement());
    q.open();
    const double cpuOpen = cpuMs() - cpuStart;
    const double openMs = msSince(t);
    ClientRun run;
    run.serverMs = scalar(
        connection, QStringLiteral("select timestampdiff(microsecond, @bench_t0, sysdate(6)) / 1000 as ms"))
                       .toDouble();
    t.restart();
    const double cpuModel = cpuMs();
    int rows = 0;
    if (catalogueRows) {
        model.setResult(q.takeResult());
        rows = model.rowCount();
        const int columns = model.columnCount();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                run.textChars += model.data(model.index(r, c), Qt::DisplayRole).toString().size();
    } else {
        // the suggestions list: each cell's text once
        const auto result = q.takeResult();
        rows = result ? result->rowCount() : 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < result->columnCount(); ++c)
                run.textChars += result->text(r, c).size();
    }
    run.ms = openMs + msSince(t);
    run.cpu = cpuOpen + cpuMs() - cpuModel;
    run.rows = rows;
    return run;
}

// The same call in the command-line client, its output thrown away; `compress` as the client
// connects; TLS as the client connects.
double runCli(const Options& o, const QString& sql, bool compress, int* rows)
{
    QStringList args = { QStringLiteral("--no-defaults"), QStringLiteral("--default-character-set=utf8mb4"),
        QStringLiteral("-h") + o.host, QStringLiteral("-P") + QString::number(o.port),
        QStringLiteral("-u") + o.user, QStringLiteral("-p") + o.password, QStringLiteral("-B"),
        QStringLiteral("-N") };
    if (o.sslCa.isEmpty())
        args << QStringLiteral("--skip-ssl");
    else
        args << QStringLiteral("--ssl-ca=") + o.sslCa << QStringLiteral("--ssl-verify-server-cert");
    if (compress)
        args << QStringLiteral("--compress");
    args << o.database << QStringLiteral("-e") << sql;
    QProcess cli;
    QElapsedTimer t;
    t.start();
    cli.start(QStringLiteral("mariadb"), args);
    cli.waitForFinished(600000);
    const QByteArray out = cli.readAllStandardOutput();
    const double ms = msSince(t);
    if (cli.exitCode() != 0)
        std::fprintf(stderr, "mariadb failed: %s\n", cli.readAllStandardError().constData());
    if (rows)
        *rows = static_cast<int>(out.count('\n'));
    return ms;
}

struct Search
{
    QString key; // short name for the summary
    QString name;
    CatalogueCriteria criteria;
    QString quickText;
    QString suggestionText; // not empty: the quick-search suggestions for this text instead
};

// Start-up and connection of the command-line client with a statement that does nothing: what
// each of its runs costs besides the call.
double cliStartMs(const Options& o, bool compress)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i)
        times.push_back(runCli(o, QStringLiteral("do 0"), compress, nullptr));
    return best(times);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(bench_login_options());
    parser.addOptions({ { QStringLiteral("repeat"), QStringLiteral("runs per search"), QStringLiteral("n") },
        { QStringLiteral("only"), QStringLiteral("searches whose name contains"), QStringLiteral("text") },
        { QStringLiteral("no-cli"), QStringLiteral("without the command-line client") },
        { QStringLiteral("no-page"), QStringLiteral("without the 1,500-row page") },
        { QStringLiteral("summary"), QStringLiteral("file for one line per search"), QStringLiteral("file") },
        { QStringLiteral("ssl-ca"), QStringLiteral("TLS, checked against this certificate authority"),
            QStringLiteral("file") } });
    parser.addHelpOption();
    parser.process(app);
    Options o;
    if (!read_bench_login(parser, "dervani-bench-catalogue", o))
        return 2;
    o.repeat = bench_number(parser, QStringLiteral("repeat"), o.repeat, 1);
    o.only = parser.value(QStringLiteral("only"));
    o.cli = !parser.isSet(QStringLiteral("no-cli"));
    o.page = !parser.isSet(QStringLiteral("no-page"));
    o.summary = parser.value(QStringLiteral("summary"));
    o.sslCa = parser.value(QStringLiteral("ssl-ca"));

    // the bench's own connection and session
    Connection connection;
    SessionState session;
    try {
        ConnectionSettings settings;
        settings.host = o.host;
        settings.port = o.port;
        settings.database = o.database;
        settings.user = o.user;
        settings.password = o.password;
        settings.ssl_ca = o.sslCa;
        connection.setSettings(settings);
        connection.open();
        if (customer_login(connection, session, o.user, o.loginPassword, 999) != LoginOutcome::Succeeded) {
            std::fprintf(stderr, "the customer login of %s failed\n", qPrintable(o.user));
            return 1;
        }
        const QString filter = passiveSupplierFilter(connection, session);
        const StockQueryCustomer customer = stock_query_customer(session);
        const QString items = scalar(connection, QStringLiteral("select count(*) from tb_kart_memory_stok"));

        // typical searches, with values from the catalogue itself
        std::vector<Search> searches;
        searches.push_back({ QStringLiteral("words"), QStringLiteral("two words \"FREN BALATA\""), {},
            QStringLiteral("FREN BALATA"), {} });
        {
            Search s { QStringLiteral("code"), QStringLiteral("stock code"), {}, {}, {} };
            s.criteria.stok_kodu = scalar(connection,
                QStringLiteral("select stok_kodu from tb_kart_memory_stok where aktif_pasif='A' "
                               "order by artis limit 1 offset 1000"));
            s.name += QStringLiteral(" ") + s.criteria.stok_kodu;
            searches.push_back(s);
        }
        {
            Search s { QStringLiteral("oem"), QStringLiteral("OEM number"), {}, {}, {} };
            s.criteria.oem_no = scalar(connection,
                QStringLiteral("select oem_no from tb_kart_stok_oem order by artis limit 1 offset 500"));
            s.name += QStringLiteral(" ") + s.criteria.oem_no;
            searches.push_back(s);
        }
        {
            Search s { QStringLiteral("vehicle"), QStringLiteral("brand and model"), {}, {}, {} };
            const QString pair = scalar(connection,
                QStringLiteral("select concat(marka, '|', ortak_model_adi) from "
                               "tb_kart_memory_stok_araclar where marka = 'FORD' "
                               "group by marka, ortak_model_adi order by count(*) desc limit 1"));
            s.criteria.arac_marka = pair.section(QLatin1Char('|'), 0, 0);
            s.criteria.arac_model = pair.section(QLatin1Char('|'), 1);
            s.name
                += QStringLiteral(" ") + s.criteria.arac_marka + QStringLiteral(" ") + s.criteria.arac_model;
            searches.push_back(s);
        }
        {
            Search s { QStringLiteral("campaigns"), QStringLiteral("\"Kampanyalar\" alone"), {}, {}, {} };
            s.criteria.kampanyalar = true;
            searches.push_back(s);
        }
        // quick-search suggestions while typing: a common start, a rarer word, a word of one
        // letter just begun (no word look-up narrows it)
        searches.push_back({ QStringLiteral("suggest"), QStringLiteral("suggestions \"FREN BA\""), {}, {},
            QStringLiteral("FREN BA") });
        searches.push_back({ QStringLiteral("suggest2"), QStringLiteral("suggestions \"TERMOSTAT JAZZ\""), {},
            {}, QStringLiteral("TERMOSTAT JAZZ") });
        searches.push_back({ QStringLiteral("suggest3"), QStringLiteral("suggestions \"FREN B\""), {}, {},
            QStringLiteral("FREN B") });

        const double startCompressed = o.cli ? cliStartMs(o, true) : 0;
        const double startPlain = o.cli ? cliStartMs(o, false) : 0;
        std::printf("catalogue: %s items, database %s, customer %s, %d runs per search, interleaved\n"
                    "times: best of the runs (median in brackets); client: statement, call, rows into the "
                    "model, every\n"
                    "cell's text once; server: the call and the sending of its rows by the server's clock; "
                    "cli: the same\n"
                    "call in mariadb -B -N on the same link as the client (%s, protocol compression), its "
                    "start-up and\n"
                    "connection (%.1f ms, a run of \"do 0\") taken off; cli no -C: the same without "
                    "compression (start-up\n"
                    "%.1f ms taken off); ratio: client / cli; client cpu: the client's own work; lookup: the "
                    "route's\n"
                    "group look-up, once\n",
            qPrintable(items), qPrintable(o.database), qPrintable(o.user), o.repeat,
            o.sslCa.isEmpty() ? "no TLS" : "TLS", startCompressed, startPlain);
        std::printf("%-34s %5s %16s %16s %16s %16s %6s %8s %6s %7s\n", "search", "rows", "client ms",
            "server ms", "cli ms", "cli no -C ms", "ratio", "no -C", "cpu ms", "lookup");
        QFile summary(o.summary);
        if (!o.summary.isEmpty() && !summary.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(o.summary));
            return 1;
        }
        CatalogueResultModel model(ResultGrid::Catalogue);
        for (const Search& s : searches) {
            if (!o.only.isEmpty() && !s.name.contains(o.only))
                continue;
            // the group look-up of the route runs once, before the statement (not part of the call)
            QElapsedTimer lookupTimer;
            lookupTimer.start();
            CatalogueSearchInput in;
            in.criteria = s.criteria;
            in.quickSearchText = s.quickText;
            in.searchText = strip_search_symbols(s.quickText);
            in.groups = look_up_route_groups(connection, route_group_lookup(s.criteria));
            in.passiveSupplierFilter = filter;
            in.customer = customer;
            const double lookupMs = msSince(lookupTimer);
            const QString suggestion = s.suggestionText;
            const auto statement = [&in, suggestion] {
                return suggestion.isEmpty() ? criteria_search_statement(in)
                                            : quick_suggestion_statement(suggestion);
            };
            const bool catalogueRows = suggestion.isEmpty();
            const QString sql = statement();

            const int warmRows = runClient(connection, statement, model, catalogueRows).rows; // warm-up
            int cliRows = warmRows;
            if (o.cli)
                runCli(o, sql, true, &cliRows);
            std::vector<double> client, server, cli, cliCompressed, cpu;
            int rows = 0;
            for (int i = 0; i < o.repeat; ++i) {
                const ClientRun run = runClient(connection, statement, model, catalogueRows);
                rows = run.rows;
                client.push_back(run.ms);
                server.push_back(run.serverMs);
                cpu.push_back(run.cpu);
                if (o.cli) {
                    cli.push_back(runCli(o, sql, false, nullptr) - startPlain);
                    cliCompressed.push_back(runCli(o, sql, true, nullptr) - startCompressed);
                }
            }
            if (cliRows != rows)
                std::fprintf(stderr, "row counts differ: client %d, command line %d\n", rows, cliRows);
            const double c = best(client);
            const double sv = best(server);
            const double l = best(cli);
            const double lc = best(cliCompressed);
            const auto cell = [](double b, double m) {
                return QStringLiteral("%1 (%2)").arg(b, 0, 'f', 1).arg(m, 0, 'f', 1);
            };
            // a call shorter than the variation of the command-line client's start-up has no ratio
            const auto ratio = [c](double cliMs) {
                return cliMs > 0.5 ? QString::number(c / cliMs, 'f', 2) : QStringLiteral("-");
            };
            std::printf("%-34s %5d %16s %16s %16s %16s %6s %8s %6.1f %7.1f\n", qPrintable(s.name.left(34)),
                rows, qPrintable(cell(c, median(client))), qPrintable(cell(sv, median(server))),
                qPrintable(cell(lc, median(cliCompressed))), qPrintable(cell(l, median(cli))),
                qPrintable(ratio(lc)), qPrintable(ratio(l)), median(cpu), lookupMs);
            std::fflush(stdout);
            if (summary.isOpen())
                summary.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                                  .arg(s.key)
                                  .arg(rows)
                                  .arg(c, 0, 'f', 1)
                                  .arg(sv, 0, 'f', 1)
                                  .arg(o.cli ? QString::number(lc, 'f', 1) : QStringLiteral("-"))
                                  .arg(lookupMs, 0, 'f', 1)
                                  .toUtf8());
        }

        if (!o.page)
            return 0;
        // Opening a 1,500-row result and showing it: the page's detail tabs with the catalogue
        // grid, 1280 x 700, painted once offscreen.
        const long rssBefore = residentKb();
        CatalogueResultModel klasik(ResultGrid::Catalogue);
        CatalogueResultModel detay(ResultGrid::Equivalents);
        DetailTabsContext context(PageContext { connection, session });
        context.passive_supplier_filter = [filter] { return filter; };
        context.show_stock_balance = true;
        DetailTabs tabs(&klasik, &detay, nullptr, context);
        tabs.resize(1280, 700);
        tabs.show();
        QApplication::processEvents();
        CatalogueSearchInput all;
        all.quickSearchText = QStringLiteral("...");
        all.searchText = strip_search_symbols(all.quickSearchText);
        all.passiveSupplierFilter = filter;
        all.customer = customer;
        const QString sql = criteria_search_statement(all);
        std::vector<double> fetchMs, fillPaintMs, totalMs;
        int shown = 0;
        for (int i = 0; i < o.repeat + 1; ++i) {
            klasik.clear();
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            Query q(connection);
            q.setSql(sql);
            q.open();
            auto result = q.takeResult();
            const double fetched = msSince(t);
            QElapsedTimer fill;
            fill.start();
            klasik.setResult(std::move(result));
            tabs.catalogueGrid()->table()->viewport()->repaint();
            tabs.repaint();
            const double filled = msSince(fill);
            if (i == 0)
                continue; // warm-up
            shown = tabs.catalogueGrid()->shownRowCount();
            fetchMs.push_back(fetched);
            fillPaintMs.push_back(filled);
            totalMs.push_back(msSince(t));
        }
        const long rssAfter = residentKb();
        std::printf(
            "\n1,500-row result (%d rows shown), medians: server call %.1f ms, fill + first paint %.1f ms, "
            "together %.1f ms\n",
            shown, median(fetchMs), median(fillPaintMs), median(totalMs));
        std::printf("resident memory: %.1f MB before the page, %.1f MB after showing %d rows\n",
            rssBefore / 1024.0, rssAfter / 1024.0, shown);
    } catch (const Failure& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(e.className()), qPrintable(e.message()));
        return 1;
    }
    return 0;
}
