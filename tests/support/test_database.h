#pragma once

#include "data/connection.h"

#include <QString>

// A fresh reference database for one test executable, on the private MariaDB server that
// scripts/test starts (its port in DERVANI_TEST_DB_PORT). The database is loaded by
// server/db/load, demo data included, and named after the test.
//
//   TestDatabase db;                  // in initTestCase()
//   if (!db.create("test_query")) QSKIP(...);
//   Connection c; c.setSettings(db.customerSettings("120.01.001")); c.open();
class TestDatabase final
{
public:
    // Loads a fresh database (dropping any earlier one of that name). Returns false when no
    // test server is configured; fails the test (QFAIL-style message in error()) on load errors.
    bool create(const QString& name, int catalogueSize = 2000);

    const QString& name() const { return m_name; }
    const QString& error() const { return m_error; }
    static QString host() { return QStringLiteral("127.0.0.1"); }
    static unsigned int port();
    static bool available() { return port() != 0; }
    // The CA file of the test server's certificate (DERVANI_TEST_DB_CA); empty: plain links.
    static QString caFile();

    // Settings for the server's administrator, on this database (encrypted when caFile() is
    // set, as every link the tests open).
    ConnectionSettings rootSettings() const;
    // Settings for a login code (database user) with the deployment's database password.
    ConnectionSettings userSettings(const QString& loginCode) const;

    // Runs statements as the administrator through the command-line client (for set-up and
    // checks that must not go through the code under test). Returns its output (tab separated).
    QString adminSql(const QString& sql) const;

    static QString sourceDir();
    static QString buildDir();
    // The deployment's database password as the loader sets it.
    static QString appPassword();

private:
    QString m_name;
    QString m_error;
};
