#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Identity values in portal addresses (customer codes and the like) travel as the text the
// database function fn_web_cari_kod_sifrele makes of them, under the setting
// ayarlar.web_anahtar:
//
//   cipher text  the lower-case hexadecimal digits of AES-128-ECB (PKCS#7 padding) of the
//                marker "D:" followed by the value's UTF-8 bytes (a multiple of 32 digits)
//   check code   the first 16 hexadecimal digits of SHA-256 over the setting's UTF-8 bytes
//                followed by the cipher text's digits
//
// The check code is tested before anything is deciphered, so a key with a changed, removed or
// re-ordered block is refused instead of deciphering to another value.

// The 16-byte AES key the database makes of a key text: its UTF-8 bytes folded into 16 bytes
// by exclusive-or (byte i goes onto byte i mod 16 of a zeroed block), so a text of exactly 16
// bytes is used as it stands and a shorter one is padded with zero bytes.
QByteArray web_key_from_text(const QString& keyText);

// The key material of one setting text.
struct WebKey
{
    QByteArray cipherKey; // 16 bytes, web_key_from_text of the setting
    QByteArray checkKey;  // the setting's UTF-8 bytes

    static WebKey fromText(const QString& keyText);
    bool isValid() const { return cipherKey.size() == 16; }
};

// Number of hexadecimal digits of the check code at the end of a key.
inline constexpr int web_key_check_digits = 16;

// The check code of a cipher text (lower-case hexadecimal digits).
QString web_key_check_code(const QString& cipherHex, const WebKey& key);

// The value back from an address key. Empty (no value) when the key is not a whole number of
// AES blocks in hexadecimal digits followed by the check code, the check code does not match,
// the cipher text does not decipher with valid padding, does not begin with the marker "D:" or
// does not hold UTF-8 text after it. The digits may be in either case.
std::optional<QString> decode_web_key(const QString& key, const WebKey& webKey);

// The address key of a value: what fn_web_cari_kod_sifrele returns for it under the same
// setting. Used to build links from one page to another.
QString encode_web_key(const QString& value, const WebKey& webKey);
