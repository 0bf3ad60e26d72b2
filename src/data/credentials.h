#pragma once

#include "connection.h"
#include "deployment_settings.h"

#include <QString>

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
ConnectionSettings connection_settings_for(const QString& userName, const QString& addressCipher,
                                           const DeploymentSettings& settings);

// The plain server host from the session's current `server_address_cipher` (nothing cached).
QString decipher_server_host();

// Sets up and opens `MyConnection1` for the login code `userName` (trimmed by the caller);
// any failure is raised to the caller.
void connect_to_server(const QString& userName);
