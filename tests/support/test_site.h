#pragma once

#include "test_database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class PortalServer;

// A whole local site for GUI tests of the program: a fresh reference database, the portal and
// configuration server in-process on a free port of 127.0.0.1, and a program folder whose
// `ayarlar.ini` points at both (enciphered address "127.0.0.1:<portal port>", the test
// database's name and port in [kurulum]). create() also sets session_state's program folder,
// address and host as the start-up would.
class TestSite final
{
public:
    TestSite();
    ~TestSite();

    bool create(const QString& name, int catalogueSize = 2000);

    TestDatabase& db() { return m_db; }
    PortalServer& portal() { return *m_portal; }
    quint16 portalPort() const { return m_portalPort; }
    QString programFolder() const { return m_folder.path() + QLatin1Char('/'); }
    QString settingsFile() const;
    // "127.0.0.1:<portal port>" and its enciphered form
    QString serverAddress() const;
    QString addressCipher() const { return m_addressCipher; }
    static QString encipher(const QString& plain);

    // Switches the portal's state file ("probe", "maintenance", "refresh-address",
    // "address-cipher", "inside-address-cipher"): key=value lines replace the file.
    void setPortalState(const QString& lines);
    // Writes a fresh settings file with the deployment section only (no address, no login).
    void resetSettingsFile(bool withAddress = true);
    // Puts session_state back to what the start-up leaves.
    void resetSession();
    // The program's session put back (resetSession) and a login made on the program's
    // connection and session as the login window makes it, with the demo password: a
    // customer's, or a sales representative's (typed code = their own code). False when the
    // login does not succeed; a connect the server refuses ends the test executable.
    [[nodiscard]] bool logInCustomer(const QString& code);
    [[nodiscard]] bool logInSalesRep(const QString& code);

private:
    TestDatabase m_db;
    QTemporaryDir m_folder;
    std::unique_ptr<PortalServer> m_portal;
    quint16 m_portalPort = 0;
    QString m_addressCipher;
};
