#pragma once

#include <QString>

// What the configuration files and the probe answer at a moment. Set from the command line
// and, when a state file is given, overridden key by key from that file at every request, so
// that a running server can be switched (maintenance, probe, addresses) without a restart.
struct PortalState
{
    // Body of /aktif_baglanti.txt, exactly ("0": clients may reconnect, "1": they must end).
    QString probe = QStringLiteral("0");
    // "islem_tipi" of the server list: "1" while the database server is in maintenance.
    QString maintenance = QStringLiteral("0");
    // "ip_yenilensinmi": "E" makes every login take "dis_ip" as its stored address.
    QString refreshAddress = QStringLiteral("H");
    // The enciphered server address: body of ip0.txt and the server list's "dis_ip".
    QString addressCipher;
    // The server list's "ic_ip"; the outside address when not set.
    QString insideAddressCipher;
    bool insideAddressSet = false;

    QString insideAddress() const { return insideAddressSet ? insideAddressCipher : addressCipher; }
};

// The state file: UTF-8 text, one "key=value" per line; blank lines and lines starting with
// "#" or ";" are ignored, as are unknown keys. Keys and values are trimmed; inside a value
// "\n", "\r", "\t" and "\\" stand for a line feed, a carriage return, a tab and a backslash
// (so "probe=0\r\n" makes the probe answer "0" followed by a line end). Keys:
//
//   probe                  body of /aktif_baglanti.txt
//   maintenance            "islem_tipi" (taken as written, "0"/"1" expected)
//   refresh-address        "ip_yenilensinmi" (taken as written, "E"/"H" expected)
//   address-cipher         body of ip0.txt and "dis_ip"
//   inside-address-cipher  "ic_ip"
//
// Returns base with the keys the text sets replaced.
PortalState apply_state_text(const PortalState& base, const QString& text);

// apply_state_text on the file's content; base unchanged when the file is missing or unreadable.
PortalState read_state_file(const QString& path, const PortalState& base);

// The value text of a state file line with its escapes resolved.
QString unescape_state_value(const QString& value);
