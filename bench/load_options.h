#pragma once

#include <QList>
#include <QString>
#include <optional>

class QCoreApplication;

// The command line of dervani-bench-load (load_bench.cpp), with its defaults.
struct LoadOptions
{
    QString host = QStringLiteral("127.0.0.1");
    unsigned int port = 3306;
    unsigned int adminPort = 0;
    QString database;
    QString ca;
    QString appPassword;
    QString adminUser = QStringLiteral("root");
    QString adminPassword;
    QString prefix = QStringLiteral("YUK");
    int dealers = 10;
    int seconds = 60;
    int thinkMin = 200;
    int thinkMax = 800;
    QList<qint64> serverPids;
    int killAfter = -1;
    QString killCommand;
};

// Reads the command line of the running program; nullopt (with the reason on stderr) when
// --database is missing.
std::optional<LoadOptions> read_load_options(const QCoreApplication& app);
