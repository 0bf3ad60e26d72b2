/*
 * Reads the command-line options that every benchmark shares: the server, the database and the
 * customer. It turns the deployment's database password and the customer's typed password into the
 * secret the customer's account opens with. The whole-number and text readers fall back to a given
 * default when their option is absent.
 */
#include "bench_options.h"

#include "data/login_secret.h"

#include <QCommandLineParser>
#include <cstdio>

QList<QCommandLineOption> bench_login_options()
{
    return { { QStringLiteral("host"), QStringLiteral("server host"), QStringLiteral("host") },
        { QStringLiteral("port"), QStringLiteral("server port"), QStringLiteral("port") },
        { QStringLiteral("database"), QStringLiteral("database"), QStringLiteral("name") },
        { QStringLiteral("user"), QStringLiteral("customer code"), QStringLiteral("code") },
        { QStringLiteral("password"), QStringLiteral("the deployment's database password"),
            QStringLiteral("pw") },
        { QStringLiteral("login-password"), QStringLiteral("the customer's own password (1234)"),
            QStringLiteral("pw") } };
}

bool read_bench_login(const QCommandLineParser& parser, const char* program, BenchLogin& login)
{
    if (parser.isSet(QStringLiteral("host")))
        login.host = parser.value(QStringLiteral("host"));
    // toUInt gives 0 for a missing or non-numeric port, and the check below rejects 0.
    login.port = parser.value(QStringLiteral("port")).toUInt();
    login.database = parser.value(QStringLiteral("database"));
    if (parser.isSet(QStringLiteral("user")))
        login.user = parser.value(QStringLiteral("user"));
    if (parser.isSet(QStringLiteral("login-password")))
        login.loginPassword = parser.value(QStringLiteral("login-password"));
    const QString databasePassword = bench_deployment_password(parser, QStringLiteral("password"));
    // Derived only after --user and --login-password are read, so the secret belongs to the
    // customer actually named; 999 is the terminal the benchmarks log in with.
    login.password = login_secret(databasePassword, login.user, 999, login.loginPassword);
    if (login.port == 0 || login.database.isEmpty()) {
        std::fprintf(stderr, "usage: %s --port P --database NAME\n", program);
        return false;
    }
    return true;
}

int bench_number(
    const QCommandLineParser& parser, const QString& name, int fallback, int minimum, int maximum)
{
    if (!parser.isSet(name))
        return fallback;
    // A value out of range is clamped, not rejected; a non-numeric value reads as 0, so --repeat x
    // with minimum 1 gives 1.
    return qBound(minimum, parser.value(name).toInt(), maximum);
}

QString bench_text(const QCommandLineParser& parser, const QString& name, const QString& fallback)
{
    return parser.isSet(name) ? parser.value(name) : fallback;
}

QString bench_deployment_password(const QCommandLineParser& parser, const QString& name)
{
    // When the option is absent, the variable is used if it is set at all, even if it is empty.
    return parser.isSet(name) ? parser.value(name)
                              : qEnvironmentVariable("DERVANI_DB_PASSWORD", QStringLiteral("Dv2026kS9qzT"));
}
