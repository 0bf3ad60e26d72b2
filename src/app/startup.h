#pragma once

#include <QString>

class Connection;

// Steps of the program's start that need no window.

// The enciphered server address: "connect"/"iw" of the settings file; when that is empty, the
// address file is fetched once from the configuration web server and stored as received,
// without the white space around it (a line break at its end). A failed fetch, or a body that
// does not decipher, throws and leaves the settings file as it was.
QString ensure_server_address(const QString& programFolder, const QString& configServer);

// The server's opening checks ("call pr_ayarlar_acilis", first row, on the connection given).
struct OpeningChecks
{
    // to show when not empty after trimming
    QString program_acilis_mesaji;
    // "E": logins are stopped; the message is shown and the program ends
    bool stopped = false;
    QString sistem_durdurma_mesaji;
};
OpeningChecks run_opening_checks(Connection& connection);

// The settings file's sections and keys of the start-up and the login window.
namespace settings_keys {
inline constexpr auto connect = "connect";
inline constexpr auto iw = "iw";
inline constexpr auto ayarlar = "ayarlar";
inline constexpr auto bayi_kodu = "bayi_kodu";
inline constexpr auto plasiyer_bayi = "plasiyer_bayi";
inline constexpr auto sifremi_hatirla = "sifremi_hatirla";
inline constexpr auto sifre = "sifre";
} // namespace settings_keys
