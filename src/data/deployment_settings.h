#pragma once

#include <QString>
#include <optional>

// What a deployment may set in the settings file's section "kurulum" of `ayarlar.ini`. Every
// key is optional; the defaults are the program's own values.
//
// | key               | meaning                                                   | default |
// |-------------------|-----------------------------------------------------------|---------|
// | aes_anahtar       | the enciphered AES key text (key-text form)              | built in |
// | veritabani        | the enciphered database name (hex-AES form)              | built in |
// | veritabani_sifre  | the enciphered database password (hex-AES form)          | built in |
// | mysql_port        | the database server's port                               | 3306 |
// | mysql_ssl_ca      | a CA file (relative: to the program folder); when set, the | none: plain |
// |                   | database link is encrypted and the server's certificate   |         |
// |                   | is checked against it                                     |         |
// | ayar_sunucusu     | base address of the maker's configuration web server     |
// http://dervani.velmora.com.tr | | destek_eposta     | the maker's support mail address (error reports) |
// destek@velmora.com.tr | | terminal_no       | this workstation's user number in the customer's account,
// 0-9999 | 999 | | yardim_programi   | the help program (a path; relative to the program folder) | Velmora
// yardim.exe | | hesap_makinesi    | the calculator program                                   | the
// platform's | | guncelleme_anahtari | the public key releases are signed with (base64, 32 bytes) | built in
// |
struct DeploymentSettings
{
    QString aes_key_text_cipher;
    QString database_name_cipher;
    QString database_password_cipher;
    unsigned int mysql_port = 3306;
    QString mysql_ssl_ca; // an absolute path, or empty
    QString config_server;
    QString support_mail;
    int terminal_no = 999;
    // The "terminal_no" text when it is not a number from 0 to 9999 (terminal_no then stays
    // 999); the start refuses to go on with it.
    std::optional<QString> invalid_terminal_no;
    QString help_program;
    QString calculator_program;
    // empty: the key built into the program
    QString release_public_key;
};

// The workstation numbers a settings file may give: the number picks the customer's password
// column ("sifre" followed by it), so nothing else (a sign, more digits) is accepted.
inline constexpr int kMaxTerminalNo = 9999;
// The number of a "terminal_no" text: decimal digits only (blanks around them aside), at most
// kMaxTerminalNo; nothing for any other text.
std::optional<int> parse_terminal_no(const QString& text);
// The message the start shows for a "terminal_no" text that parse_terminal_no refuses.
QString invalid_terminal_no_message(const QString& text);

// The section's name in the settings file.
inline constexpr auto kDeploymentSection = "kurulum";

// Reads the settings from `ayarlar.ini` in the program folder (defaults where missing).
DeploymentSettings read_deployment_settings(const QString& programFolder);

// The path of the settings file in the program folder.
QString settings_file_path(const QString& programFolder);
