#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Identity values in portal addresses (customer codes and the like) travel as the text the
// database function fn_web_cari_kod_sifrele makes of them: the lower-case hexadecimal digits of
// AES-128-ECB (PKCS#7 padding) of the marker "D:" followed by the value's UTF-8 bytes, under the
// 16-byte key made of ayarlar.web_anahtar.

// The 16-byte AES key the database makes of a key text: its UTF-8 bytes folded into 16 bytes
// by exclusive-or (byte i goes onto byte i mod 16 of a zeroed block), so a text of exactly 16
// bytes is used as it stands and a shorter one is padded with zero bytes.
QByteArray web_key_from_text(const QString& keyText);

// The value back from an address key. Empty (no value) when the key is not a whole number of
// AES blocks in hexadecimal digits, does not decipher with valid padding, does not begin with
// the marker "D:" or does not hold UTF-8 text after it. key16 must be 16 bytes.
std::optional<QString> decode_web_key(const QString& hex, const QByteArray& key16);

// The address key of a value: what fn_web_cari_kod_sifrele returns for it under the same key.
// Used to build links from one page to another.
QString encode_web_key(const QString& value, const QByteArray& key16);
