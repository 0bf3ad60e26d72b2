#pragma once

#include "connection.h"
#include "deployment_settings.h"

#include <QString>

struct SessionState;

// The stored credentials: the database name and password and the server address are kept
// enciphered; they are deciphered at every use and never kept.

// Where a deciphered server address points. An address "host:port" names the portal's port;
// the database is reached on the host at the deployment's MySQL port.
struct ServerAddress
{
    QString host;
    int portal_port = 0; // 0: the portal's default
};
ServerAddress split_server_address(const QString& address);

// The plain server address (host, or host:port) from the enciphered address, trimmed; white
// space around the enciphered address is ignored.
QString decipher_host(const QString& addressCipher, const DeploymentSettings& settings);

// The AES key text, deciphered from the enciphered AES key text of the settings.
QString decipher_aes_key_text(const DeploymentSettings& settings);

// Everything the connection needs to log in as `userName`.
ConnectionSettings connection_settings_for(
    const QString& userName, const QString& addressCipher, const DeploymentSettings& settings);

// The plain server host from the session's current `server_address_cipher` (nothing cached).
QString decipher_server_host(const SessionState& session);

// How a login's connect ended (other failures are raised).
enum class LoginConnection
{
    // open, with the owner's secret or, against a server that still has the one deployment
    // password, with that
    Opened,
    // the server refused both the secret and the deployment password: wrong code or password
    Refused,
    // the password was right but the account is locked: a stopped customer or a representative
    // whose rights were taken
    Locked,
    // too many wrong passwords for this account in a row: it opens again within a minute
    Blocked,
};

// Who logs in: the trimmed code (the database user), the trimmed password as typed, whether
// as a sales representative, and the workstation number (a customer's password column).
struct LoginIdentity
{
    QString code;
    QString password;
    bool sales_rep = false;
    int terminal_no = 999;
};

// The settings of `connection_settings_for` with the login's own secret as its password.
ConnectionSettings owner_connection_settings(
    const LoginIdentity& who, const QString& addressCipher, const DeploymentSettings& settings);

// Sets up and opens `connection` for a login, to the session's address with the settings of
// its program folder: first with the owner's secret, and when the server refuses it ("Access
// denied"), once more with the deployment's database password (a server whose accounts all
// have that password). The connection keeps the password that worked, so its reconnects use
// it too. Failures other than a refused, locked or blocked account are raised to the caller.
[[nodiscard]] LoginConnection connect_to_server(
    Connection& connection, const SessionState& session, const LoginIdentity& who);
