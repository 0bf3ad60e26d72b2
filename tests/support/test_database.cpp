#include "test_database.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

unsigned int TestDatabase::port()
{
    return qEnvironmentVariableIntValue("DERVANI_TEST_DB_PORT");
}

QString TestDatabase::caFile()
{
    return qEnvironmentVariable("DERVANI_TEST_DB_CA");
}

QString TestDatabase::sourceDir()
{
    return qEnvironmentVariable("DERVANI_SOURCE_DIR", QStringLiteral(DERVANI_TEST_SOURCE_DIR));
}

QString TestDatabase::buildDir()
{
    return qEnvironmentVariable("DERVANI_BUILD_DIR", QStringLiteral(DERVANI_TEST_BUILD_DIR));
}

QString TestDatabase::appPassword()
{
    return qEnvironmentVariable("DERVANI_DB_PASSWORD", QStringLiteral("Dv2026kS9qzT"));
}

bool TestDatabase::create(const QString& name, int catalogueSize)
{
    m_name = name;
    if (!available())
        return false;
    QProcess load;
    load.setProcessChannelMode(QProcess::MergedChannels);
    load.start(sourceDir() + QStringLiteral("/server/db/load"),
               { QStringLiteral("--port"), QString::number(port()), QStringLiteral("--database"), name,
                 QStringLiteral("--size"), QString::number(catalogueSize) });
    if (!load.waitForFinished(600000) || load.exitStatus() != QProcess::NormalExit || load.exitCode() != 0) {
        m_error = QStringLiteral("server/db/load failed: ") + QString::fromUtf8(load.readAll());
        qFatal("%s", qPrintable(m_error));
    }
    return true;
}

ConnectionSettings TestDatabase::rootSettings() const
{
    ConnectionSettings s;
    s.host = host();
    s.port = port();
    s.database = m_name;
    s.user = QStringLiteral("root");
    s.ssl_ca = caFile();
    return s;
}

ConnectionSettings TestDatabase::userSettings(const QString& loginCode) const
{
    ConnectionSettings s = rootSettings();
    s.user = loginCode;
    s.password = appPassword();
    return s;
}

QString TestDatabase::adminSql(const QString& sql) const
{
    QProcess client;
    client.start(QStringLiteral("mariadb"),
                 { QStringLiteral("--no-defaults"), QStringLiteral("--default-character-set=utf8mb4"),
                   QStringLiteral("-h127.0.0.1"), QStringLiteral("-P") + QString::number(port()),
                   QStringLiteral("-uroot"), QStringLiteral("-N"), QStringLiteral("-B"), m_name,
                   QStringLiteral("-e"), sql });
    client.waitForFinished(60000);
    if (client.exitCode() != 0)
        qFatal("mariadb failed: %s", client.readAllStandardError().constData());
    return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
}
