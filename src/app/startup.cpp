#include "startup.h"

#include "app/server_list.h"
#include "data/credentials.h"
#include "data/deployment_settings.h"
#include "data/http_client.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "platform/ini_file.h"

QString ensure_server_address(const QString& programFolder, const QString& configServer)
{
    IniFile ini(settings_file_path(programFolder));
    const QString section = QString::fromLatin1(settings_keys::connect);
    const QString key = QString::fromLatin1(settings_keys::iw);
    QString cipher = ini.readString(section, key, QString());
    if (!cipher.isEmpty())
        return cipher;
    // The body is the cipher text, which holds no white space: a line break at its end (as
    // text files on web servers usually have) or blanks around it are not part of it.
    cipher = trim_text(http_get_text(address_file_url(configServer)));
    // Only an address that deciphers is kept: a broken body would break every later start,
    // whereas without a stored address the next start fetches it again.
    decipher_host(cipher, read_deployment_settings(programFolder));
    ini.writeString(section, key, cipher);
    return cipher;
}

OpeningChecks run_opening_checks(Connection& connection)
{
    Query q(connection);
    q.setSql(QStringLiteral("call pr_ayarlar_acilis"));
    q.open();
    OpeningChecks checks;
    checks.program_acilis_mesaji = q.text(QStringLiteral("program_acilis_mesaji"));
    checks.stopped = q.text(QStringLiteral("sistem_girisi_durduruldumu")) == QLatin1String("E");
    checks.sistem_durdurma_mesaji = q.text(QStringLiteral("sistem_durdurma_mesaji"));
    q.close();
    return checks;
}
