/*
 * Turns the deployment's enciphered settings into connection settings and opens a login
 * connection. The AES key text is deciphered first and then opens the database name, the database
 * password and the server address. The address is split so that only its host reaches the
 * connection, and the port comes from the deployment's MySQL port. connect_to_server tries the
 * login's own derived secret and falls back to the deployment password only when the server
 * answers access denied; a locked or blocked account or any other failure ends the attempt at
 * once.
 */
#include "credentials.h"

#include "ciphers.h"
#include "data/text_utils.h"
#include "deployment_defaults.h"
#include "failure.h"
#include "login_secret.h"
#include "session/session_state.h"

#include <optional>

ServerAddress split_server_address(const QString& address)
{
    ServerAddress result;
    result.host = address;
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    // "host:port"; a bracketed IPv6 address keeps its colons: "[::1]:8080"
    if (colon > 0 && (address.count(QLatin1Char(':')) == 1 || address.at(colon - 1) == u']')) {
        bool ok = false;
        const int port = address.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            result.host = address.left(colon);
            result.portal_port = port;
        }
    }
    // "[::1]" without a port is not split, since the character before its last colon is a colon,
    // and ends up here as "::1".
    if (result.host.startsWith(QLatin1Char('[')) && result.host.endsWith(QLatin1Char(']')))
        result.host = result.host.mid(1, result.host.size() - 2);
    return result;
}

QString decipher_aes_key_text(const DeploymentSettings& settings)
{
    // The key that opens settings.aes_key_text_cipher is computed from
    // deployment_defaults::key_text, not read from the settings.
    const QByteArray key = key_derivation_digest(deployment_defaults::key_text);
    return fromCipherBytes(decrypt_key_text(settings.aes_key_text_cipher, key));
}

QString decipher_host(const QString& addressCipher, const DeploymentSettings& settings)
{
    const QString aesKeyText = decipher_aes_key_text(settings);
    // The cipher text holds no white space; settings files written with a line break at the
    // end of the fetched address hold it as a blank, which is not part of the cipher.
    return trim_text(
        aes_decrypt_hex(trim_text(addressCipher), aesKeyText, deployment_defaults::aes_key_type));
}

ConnectionSettings connection_settings_for(
    const QString& userName, const QString& addressCipher, const DeploymentSettings& settings)
{
    // decipher_host deciphers the AES key text again; nothing deciphered is cached between calls.
    const QString aesKeyText = decipher_aes_key_text(settings);
    ConnectionSettings c;
    c.database = trim_text(
        aes_decrypt_hex(settings.database_name_cipher, aesKeyText, deployment_defaults::aes_key_type));
    c.user = userName;
    c.password = trim_text(
        aes_decrypt_hex(settings.database_password_cipher, aesKeyText, deployment_defaults::aes_key_type));
    // Only the host is used: a portal port in the address is dropped, and the database port comes
    // from the deployment settings.
    c.host = split_server_address(decipher_host(addressCipher, settings)).host;
    c.port = settings.mysql_port;
    c.ssl_ca = settings.mysql_ssl_ca;
    return c;
}

QString decipher_server_host(const SessionState& session)
{
    const SessionState& s = session;
    // The deployment settings are read from the program folder again on every call.
    return decipher_host(s.server_address_cipher, read_deployment_settings(s.program_folder));
}

ConnectionSettings owner_connection_settings(
    const LoginIdentity& who, const QString& addressCipher, const DeploymentSettings& settings)
{
    ConnectionSettings c = connection_settings_for(who.code, addressCipher, settings);
    // The deciphered deployment password, the login code, a terminal number and the typed password
    // all go into login_secret; a sales representative uses kSalesRepTerminal instead of the
    // workstation number.
    c.password = login_secret(
        c.password, who.code, who.sales_rep ? kSalesRepTerminal : who.terminal_no, who.password);
    return c;
}

namespace {

// error codes of the server's refusals at connect
constexpr unsigned int kAccessDenied = 1045;
constexpr unsigned int kAccountBlocked = 4150;
constexpr unsigned int kAccountLocked = 4151;

std::optional<LoginConnection> try_open(Connection& c, const ConnectionSettings& settings)
{
    // Closing before the settings change means a failed open leaves the connection closed and
    // holding the settings just tried.
    c.close();
    c.setSettings(settings);
    try {
        c.open();
        return LoginConnection::Opened;
    } catch (const DatabaseError& e) {
        switch (e.code()) {
        case kAccessDenied:
            // Only access denied lets the caller try the next settings; a locked or blocked
            // account ends the login with that answer.
            return std::nullopt;
        case kAccountBlocked:
            return LoginConnection::Blocked;
        case kAccountLocked:
            return LoginConnection::Locked;
        default:
            throw;
        }
    }
}

} // namespace

LoginConnection connect_to_server(
    Connection& connection, const SessionState& session, const LoginIdentity& who)
{
    const SessionState& s = session;
    const DeploymentSettings settings = read_deployment_settings(s.program_folder);
    // derive everything first, then drop the old link and connect with the new settings
    const ConnectionSettings shared = connection_settings_for(who.code, s.server_address_cipher, settings);
    const ConnectionSettings own = owner_connection_settings(who, s.server_address_cipher, settings);
    Connection& c = connection;
    // A Locked or Blocked answer to the owner's secret returns at once, without trying the shared
    // password.
    if (const std::optional<LoginConnection> r = try_open(c, own))
        return *r;
    // a server that has not moved to the owners' secrets yet
    if (const std::optional<LoginConnection> r = try_open(c, shared))
        return *r;
    // Both tries were denied. The connection is closed, as it already is after a failed open, and
    // the login counts as refused.
    c.close();
    return LoginConnection::Refused;
}
