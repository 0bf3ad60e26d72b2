#pragma once

#include "data/connection.h"

#include <QString>
#include <optional>

// A fresh reference database for one test executable, on the private MariaDB server that
// scripts/test starts (its port in DERVANI_TEST_DB_PORT). The database is loaded by
// server/db/load, demo data included, and named after the test: the client schema `name()`
// (what the client's logins see) and the data schema `dataName()` (tables, routines, the
// administrator's and the portal's world).
//
//   TestDatabase db;                  // in initTestCase()
//   if (!db.create("test_query")) QSKIP(...);
//   Connection c; c.setSettings(db.userSettings("120.01.001")); c.open();
class TestDatabase final
{
public:
    // Loads a fresh database (dropping any earlier one of that name). Returns false when no
    // test server is configured; fails the test (QFAIL-style message in error()) on load errors.
    bool create(const QString& name, int catalogueSize = 2000);
    // Every test database starts with the events that keep the accounts in step with the rows
    // switched off (accounts are shared by all databases of the server, which hold different
    // rows): its logins' accounts are those the load made, and addLogin makes one again. This
    // switches them on, for the tests of that reconciliation.
    void enableAccountEvents() const;
    // Switches them off again, so that a database left behind does not go on making accounts
    // while the other tests run (on a cluster every run orders its account statements across
    // the nodes).
    void disableAccountEvents() const;

    // The client schema: the database the client's settings name.
    const QString& name() const { return m_name; }
    // The data schema behind it.
    QString dataName() const { return m_name + QStringLiteral("_veri"); }
    const QString& error() const { return m_error; }
    static QString host() { return QStringLiteral("127.0.0.1"); }
    static unsigned int port();
    static bool available() { return port() != 0; }
    // One server's own port: port() on one server; against a cluster (DERVANI_TEST_CLUSTER_NODES)
    // the first node's, for what is each server's own (session ids, wrong-password counts).
    static unsigned int onePort();
    // The CA file of the test server's certificate (DERVANI_TEST_DB_CA); empty: plain links.
    static QString caFile();

    // Settings for the server's administrator, on the data schema (encrypted when caFile() is
    // set, as every link the tests open). Client code never runs under them.
    ConnectionSettings rootSettings() const;
    // Settings for the portal's own account (read rights and the password columns only).
    ConnectionSettings portalSettings() const;
    // Settings for a login code (database user) with its owner's secret, derived as the
    // program derives it from the password of the login's own row (a representative's login
    // code: his password; a customer code: the password of terminal 999).
    ConnectionSettings userSettings(const QString& loginCode) const;
    // The same for a typed password: the secret of that password for the terminal's column
    // (kSalesRepTerminal for a representative).
    ConnectionSettings userSettings(const QString& loginCode, const QString& password, int terminalNo) const;
    // Settings with the deployment's database password alone (what every copy of the program
    // carries): no account of a customer or representative opens with it.
    ConnectionSettings sharedPasswordSettings(const QString& loginCode) const;

    // Runs statements as the administrator in the data schema through the command-line client
    // (for set-up and checks that must not go through the code under test). Returns its output
    // (tab separated).
    QString adminSql(const QString& sql) const;
    // The same in the client schema: for objects of a test's own that the logins use (grant
    // them to customerRole() / salesRepRole()).
    QString clientSql(const QString& sql) const;
    // The roles of this database's customer and sales-representative logins (rights on its
    // client schema only).
    QString customerRole() const { return QStringLiteral("`%1_musteri`").arg(m_name); }
    QString salesRepRole() const { return QStringLiteral("`%1_plasiyer`").arg(m_name); }
    // Opens the connection as the login (its owner's secret) even when its account is locked (a
    // stopped customer, a representative whose rights were taken), which the server refuses to
    // new connections: for tests of what a link does that logged in before its login was
    // stopped. The account stays locked.
    void openEvenIfLocked(Connection& connection, const QString& loginCode) const;
    // Makes the account of a customer or representative row that a test added or changed now,
    // as the server's reconciliation does within seconds for every row.
    void addLogin(const QString& code) const;
    // Whether a database user of that login code exists.
    bool hasLogin(const QString& code) const;

    // What a portal address key holds, deciphered with the database's key setting as the
    // portal does it (check code tested first); nullopt when it does not decipher.
    struct WebKeyParts
    {
        QString owner; // the login that had it made
        QString value;
        qint64 made = 0; // seconds since 1970 (UTC)
    };
    std::optional<WebKeyParts> webKey(const QString& key) const;
    // The address with the value of every key of its query that deciphers written as
    // "{value}" in its place: "h/cari.aspx?kod=<key>" -> "h/cari.aspx?kod={1001}". Addresses
    // the program builds are compared this way, since a key differs with its owner and time.
    QString withKeysOpened(const QString& address) const;

    // The password of the demo's logins (every representative's, and every customer's on
    // terminal 999).
    static QString demoPassword() { return QStringLiteral("1234"); }

    static QString sourceDir();
    static QString buildDir();
    // The deployment's database password as the loader sets it.
    static QString appPassword();
    // The portal account's password as the loader sets it.
    static QString portalPassword();

private:
    QString storedDigest(const QString& loginCode) const;
    QString runSql(const QString& schema, const QString& sql) const;
    // Runs the mariadb command-line client; a failure before any statement reached the server
    // is tried again a bounded number of times, any other failure ends the test.
    static QString runClient(const QStringList& arguments);
    static bool failedBeforeAnyStatement(const QByteArray& error);

    QString m_name;
    QString m_error;
};

// Connects `MyConnection1` as the login window does (the session's settings file, the owner's
// secret derived from `password`, the deployment password once if that is refused) and fails
// the test executable when the login does not open.
void connect_demo_login(
    const QString& code, bool salesRep = false, const QString& password = TestDatabase::demoPassword());
