/*
 * Reads the deployment section of the settings file in the program folder into a
 * DeploymentSettings, falling back to the built-in enciphered defaults and the platform's own
 * programs for each missing key. Values are checked or normalised as they are read: the port must
 * lie in 1 to 65535, a CA path is made absolute, trailing slashes leave the server address, and a
 * terminal number passes through parse_terminal_no, with a refused text kept whole for the start's
 * message.
 */
#include "deployment_settings.h"

#include "deployment_defaults.h"
#include "platform/ini_file.h"

#include <QDir>

QString settings_file_path(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("ayarlar.ini"));
}

std::optional<int> parse_terminal_no(const QString& text)
{
    const QString digits = text.trimmed();
    // At most nine digits, so toInt cannot overflow an int before the kMaxTerminalNo test; " 12345
    // " trims to "12345", passes the digit test and is then refused as above 9999.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (const QChar c : digits) {
        // Only ASCII digits pass, so a sign ("+5", "-1") or a blank inside the number fails here,
        // although toInt would take a sign.
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int number = digits.toInt();
    if (number > kMaxTerminalNo)
        return std::nullopt;
    return number;
}

QString invalid_terminal_no_message(const QString& text)
{
    return QStringLiteral(
        "Ayar dosyasındaki terminal numarası geçersiz: \"%1\" (ayarlar.ini, [%2] terminal_no). "
        "Terminal numarası 0 ile %3 arasında bir tam sayı olmalıdır.")
        .arg(text, QString::fromLatin1(kDeploymentSection))
        .arg(kMaxTerminalNo);
}

DeploymentSettings read_deployment_settings(const QString& programFolder)
{
    const IniFile ini(settings_file_path(programFolder));
    const QString section = QString::fromLatin1(kDeploymentSection);
    DeploymentSettings s;
    s.aes_key_text_cipher
        = ini.readString(section, QStringLiteral("aes_anahtar"), deployment_defaults::aes_key_text_cipher);
    s.database_name_cipher
        = ini.readString(section, QStringLiteral("veritabani"), deployment_defaults::database_name_cipher);
    s.database_password_cipher = ini.readString(
        section, QStringLiteral("veritabani_sifre"), deployment_defaults::database_password_cipher);
    const int port = ini.readInteger(section, QStringLiteral("mysql_port"), deployment_defaults::mysql_port);
    // A port out of range, such as 0 or 70000, falls back to the default port instead of reaching
    // the unsigned cast.
    s.mysql_port
        = port > 0 && port < 65536 ? static_cast<unsigned int>(port) : deployment_defaults::mysql_port;
    const QString ca = ini.readString(section, QStringLiteral("mysql_ssl_ca"), QString()).trimmed();
    if (!ca.isEmpty())
        s.mysql_ssl_ca = QDir(programFolder).absoluteFilePath(ca);
    s.config_server = ini.readString(
        section, QStringLiteral("ayar_sunucusu"), QStringLiteral("http://dervani.velmora.com.tr"));
    while (s.config_server.endsWith(QLatin1Char('/')))
        s.config_server.chop(1);
    s.support_mail
        = ini.readString(section, QStringLiteral("destek_eposta"), QStringLiteral("destek@velmora.com.tr"));
    const QString terminal = ini.readString(section, QStringLiteral("terminal_no"), QString());
    // A blank entry keeps 999; any other text either sets the number or is kept untrimmed in
    // invalid_terminal_no while terminal_no stays 999.
    if (!terminal.trimmed().isEmpty()) {
        if (const std::optional<int> number = parse_terminal_no(terminal))
            s.terminal_no = *number;
        else
            s.invalid_terminal_no = terminal;
    }
    s.help_program
        = ini.readString(section, QStringLiteral("yardim_programi"), QStringLiteral("Velmora yardim.exe"));
#ifdef Q_OS_WIN
    const QString calculator = QStringLiteral("calc.exe");
#elif defined(Q_OS_MACOS)
    const QString calculator
        = QStringLiteral("/System/Applications/Calculator.app/Contents/MacOS/Calculator");
#else
    const QString calculator = QStringLiteral("gnome-calculator");
#endif
    s.calculator_program = ini.readString(section, QStringLiteral("hesap_makinesi"), calculator);
    s.release_public_key = ini.readString(section, QStringLiteral("guncelleme_anahtari"), QString());
    return s;
}
