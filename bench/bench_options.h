#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

// The server and the customer every benchmark runs against, as its command line names them:
//   --port P --database NAME [--host H] [--user CODE] [--password PW] [--login-password PW]
struct BenchLogin
{
    QString host = QStringLiteral("127.0.0.1");
    unsigned int port = 0;
    QString database;
    // the customer code
    QString user = QStringLiteral("120.01.001");
    // the customer's own password, as typed at the login window
    QString loginPassword = QStringLiteral("1234");
    // the secret the customer's database account opens with (terminal 999), derived from the
    // deployment's database password and loginPassword as the program's login derives it
    QString password;
};

// The options of BenchLogin, for QCommandLineParser::addOptions before a benchmark's own.
QList<QCommandLineOption> bench_login_options();

// Reads the options of bench_login_options into `login`. The deployment's database password
// comes from --password, else DERVANI_DB_PASSWORD, else the demo deployment's. False (with the
// usage printed to stderr) when the port or the database is missing.
bool read_bench_login(const QCommandLineParser& parser, const char* program, BenchLogin& login);

// A whole-number option: `fallback` when it is not given, else its value held within
// [minimum, maximum].
int bench_number(
    const QCommandLineParser& parser, const QString& name, int fallback, int minimum, int maximum = 1 << 30);

// A text option: `fallback` when it is not given.
QString bench_text(const QCommandLineParser& parser, const QString& name, const QString& fallback);

// The deployment's database password (the key of the logins' secrets): the option `name`, else
// DERVANI_DB_PASSWORD, else the demo deployment's.
QString bench_deployment_password(const QCommandLineParser& parser, const QString& name);
