/*
 * Turns the load bench's command line into a LoadOptions value. Each option is declared with its
 * help text, the parser processes the arguments, and each field is then read with the struct's own
 * default or a fixed text fallback. The think-ms and server-pids values are split on commas. The
 * one hard requirement, a database name, is checked last, so a missing --database gives nullopt
 * only after every other option has been read.
 */
#include "load_options.h"

#include "bench_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

std::optional<LoadOptions> read_load_options(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({ { QStringLiteral("host"), QStringLiteral("server host"), QStringLiteral("host") },
        { QStringLiteral("port"), QStringLiteral("server port (3306)"), QStringLiteral("port") },
        { QStringLiteral("admin-port"), QStringLiteral("the administrator's server port (--port)"),
            QStringLiteral("port") },
        { QStringLiteral("database"), QStringLiteral("database"), QStringLiteral("name") },
        { QStringLiteral("ca"), QStringLiteral("the server's certificate authority"),
            QStringLiteral("file") },
        { QStringLiteral("app-password"), QStringLiteral("the deployment's database password"),
            QStringLiteral("pw") },
        { QStringLiteral("admin-user"), QStringLiteral("administrator for the checks (root)"),
            QStringLiteral("user") },
        { QStringLiteral("admin-password"), QStringLiteral("the administrator's password"),
            QStringLiteral("pw") },
        { QStringLiteral("prefix"), QStringLiteral("the dealers' customer codes start with it (YUK)"),
            QStringLiteral("code") },
        { QStringLiteral("dealers"), QStringLiteral("dealers at once (10)"), QStringLiteral("count") },
        { QStringLiteral("seconds"), QStringLiteral("length of the run (60, at least 5)"),
            QStringLiteral("seconds") },
        { QStringLiteral("think-ms"), QStringLiteral("think time between steps (200,800)"),
            QStringLiteral("min,max") },
        { QStringLiteral("server-pids"), QStringLiteral("server processes whose CPU time is shown"),
            QStringLiteral("pid,...") },
        { QStringLiteral("kill-after"), QStringLiteral("seconds into the run for --kill-command"),
            QStringLiteral("seconds") },
        { QStringLiteral("kill-command"), QStringLiteral("command run once, --kill-after seconds in"),
            QStringLiteral("command") } });
    // QCommandLineParser::process prints and exits the application itself on --help or on an
    // unknown option, so the reads below only run for a parsed command line.
    parser.process(app);

    LoadOptions o;
    o.host = bench_text(parser, QStringLiteral("host"), o.host);
    // QString::toUInt yields 0 for text that is not a number, so a malformed --port becomes port 0
    // rather than an error.
    o.port = bench_text(parser, QStringLiteral("port"), QStringLiteral("3306")).toUInt();
    // 0 is kept when --admin-port is absent; the help text presents that case as using --port.
    o.adminPort = bench_text(parser, QStringLiteral("admin-port"), QStringLiteral("0")).toUInt();
    o.database = bench_text(parser, QStringLiteral("database"), QString());
    o.ca = bench_text(parser, QStringLiteral("ca"), QString());
    o.appPassword = bench_deployment_password(parser, QStringLiteral("app-password"));
    o.adminUser = bench_text(parser, QStringLiteral("admin-user"), o.adminUser);
    o.adminPassword = bench_text(parser, QStringLiteral("admin-password"), QString());
    o.prefix = bench_text(parser, QStringLiteral("prefix"), o.prefix);
    o.dealers = bench_number(parser, QStringLiteral("dealers"), o.dealers, 1);
    // The 5 passed here matches the help text's "at least 5" for the run length.
    o.seconds = bench_number(parser, QStringLiteral("seconds"), o.seconds, 5);
    const QStringList think
        = bench_text(parser, QStringLiteral("think-ms"), QStringLiteral("200,800")).split(QLatin1Char(','));
    // A missing or non-numeric first part gives 0.
    o.thinkMin = think.value(0).toInt();
    // The second part falls back to the first, and the maximum is never below the minimum:
    // "200,800" gives 200 and 800, "300" gives 300 and 300, and "900,100" gives 900 and 900.
    o.thinkMax = std::max(o.thinkMin, think.value(1, think.value(0)).toInt());
    // SkipEmptyParts drops empty pieces, so no option gives no pids and "12,,34" gives 12 and 34;
    // a piece that is not a number becomes 0.
    for (const QString& pid : bench_text(parser, QStringLiteral("server-pids"), QString())
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts))
        o.serverPids << pid.toLongLong();
    // -1 is kept when --kill-after is absent.
    o.killAfter = bench_text(parser, QStringLiteral("kill-after"), QStringLiteral("-1")).toInt();
    o.killCommand = bench_text(parser, QStringLiteral("kill-command"), QString());
    // Every other option has already been read at this point.
    if (o.database.isEmpty()) {
        std::fprintf(stderr, "dervani-bench-load: --database is needed\n");
        return std::nullopt;
    }
    return o;
}
