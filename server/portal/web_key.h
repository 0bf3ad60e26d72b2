#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Identity values in portal addresses (customer codes and the like) travel as the text the
// database function fn_web_cari_kod_sifrele makes of them, under the setting
// ayarlar.web_anahtar:
//
//   cipher text  the lower-case hexadecimal digits of AES-128-ECB (PKCS#7 padding) of
//                "D:{made}:{owner}:{value}" (a multiple of 32 digits), where {made} is the time
//                the key was made in whole seconds since 1970-01-01 UTC (decimal digits),
//                {owner} the lower-case hexadecimal digits of the UTF-8 bytes of the database
//                login that asked for it, and {value} the value's UTF-8 bytes
//   check code   the first 16 hexadecimal digits of SHA-256 over the setting's UTF-8 bytes
//                followed by the cipher text's digits
//
// The check code is tested before anything is deciphered, so a key with a changed, removed or
// re-ordered block is refused instead of deciphering to another value. Whether the key is
// still young enough and whether its owner may see what it names is the portal's business
// (PortalContext::decodeKey, ReportKeys).

// The 16-byte AES key the database makes of a key text: its UTF-8 bytes folded into 16 bytes
// by exclusive-or (byte i goes onto byte i mod 16 of a zeroed block), so a text of exactly 16
// bytes is used as it stands and a shorter one is padded with zero bytes.
QByteArray web_key_from_text(const QString& keyText);

// The key material of one setting text.
struct WebKey
{
    QByteArray cipherKey; // 16 bytes, web_key_from_text of the setting
    QByteArray checkKey; // the setting's UTF-8 bytes

    static WebKey fromText(const QString& keyText);
    // An empty setting is no key: nothing is decoded under it.
    bool isValid() const { return cipherKey.size() == 16 && !checkKey.isEmpty(); }
};

// Number of hexadecimal digits of the check code at the end of a key.
inline constexpr int web_key_check_digits = 16;

// The check code of a cipher text (lower-case hexadecimal digits).
QString web_key_check_code(const QString& cipherHex, const WebKey& key);

// What an address key holds.
struct WebKeyContent
{
    QString value;
    QString owner; // the database login that had the key made
    qint64 made = 0; // seconds since 1970-01-01 UTC

    friend bool operator==(const WebKeyContent&, const WebKeyContent&) = default;
};

// The content back from an address key. Empty when the key is not a whole number of AES blocks
// in hexadecimal digits followed by the check code, the check code does not match, the cipher
// text does not decipher with valid padding, or the plain text is not of the form above (a
// marker "D:", a time, an owner in hexadecimal digits, UTF-8 text). The digits may be in
// either case.
std::optional<WebKeyContent> decode_web_key(const QString& key, const WebKey& webKey);

// The address key of a content: what fn_web_cari_kod_sifrele returns for the value when the
// owner asks for it at that time, under the same setting.
QString encode_web_key(const WebKeyContent& content, const WebKey& webKey);
