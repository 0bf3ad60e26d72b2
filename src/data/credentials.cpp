#include "credentials.h"

#include "session/session_state.h"
#include "ciphers.h"
#include "data/text_utils.h"
#include "data_module.h"
#include "deployment_defaults.h"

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
    if (result.host.startsWith(QLatin1Char('[')) && result.host.endsWith(QLatin1Char(']')))
        result.host = result.host.mid(1, result.host.size() - 2);
    return result;
}

QString decipher_aes_key_text(const DeploymentSettings& settings)
{
    const QByteArray key = key_derivation_digest(deployment_defaults::key_text);
    return fromCipherBytes(decrypt_key_text(settings.aes_key_text_cipher, key));
}

QString decipher_host(const QString& addressCipher, const DeploymentSettings& settings)
{
    const QString aesKeyText = decipher_aes_key_text(settings);
    return trim_text(aes_decrypt_hex(addressCipher, aesKeyText, deployment_defaults::aes_key_type));
}

ConnectionSettings connection_settings_for(const QString& userName, const QString& addressCipher,
                                           const DeploymentSettings& settings)
{
    const QString aesKeyText = decipher_aes_key_text(settings);
    ConnectionSettings c;
    c.database = trim_text(aes_decrypt_hex(settings.database_name_cipher, aesKeyText, deployment_defaults::aes_key_type));
    c.user = userName;
    c.password
        = trim_text(aes_decrypt_hex(settings.database_password_cipher, aesKeyText, deployment_defaults::aes_key_type));
    c.host = split_server_address(decipher_host(addressCipher, settings)).host;
    c.port = settings.mysql_port;
    c.ssl_ca = settings.mysql_ssl_ca;
    return c;
}

QString decipher_server_host()
{
    const SessionState& s = session_state();
    return decipher_host(s.server_address_cipher, read_deployment_settings(s.program_folder));
}

void connect_to_server(const QString& userName)
{
    const SessionState& s = session_state();
    const DeploymentSettings settings = read_deployment_settings(s.program_folder);
    // derive everything first, then drop the old link and connect with the new settings
    const ConnectionSettings connection = connection_settings_for(userName, s.server_address_cipher, settings);
    Connection& c = MyConnection1();
    c.close();
    c.setSettings(connection);
    c.open();
}
