#pragma once

// The two cipher forms the program keeps its credentials in.
//
// Hex-AES form: hexadecimal digits (either case) of an 8-byte little-endian signed length
// prefix followed by the plain text, zero-padded to whole 16-byte blocks, each block
// enciphered on its own with AES (ECB). Key type 0/1/2 selects AES-128/192/256; the key
// bytes are the key text's bytes cut or zero-padded to 16/24/32 bytes.
//
// Key-text form: standard base64 of an initialisation block, zero or more CBC-enciphered
// full blocks and a CBC-enciphered final block whose last byte counts the leading plain
// bytes (0 to 15) of that block. The 16-byte key is key_derivation_digest() of a key text.
//
// Failures are thrown as Failure with the class name "CipherError".

#include <QByteArray>
#include <QString>

// Text <-> bytes as the ciphers see them: Windows-1254, the system's single-byte code page.
QByteArray toCipherBytes(const QString& text);
QString fromCipherBytes(const QByteArray& bytes);

// All deciphered bytes of all blocks as text, the zero filler of the last block included:
// callers trim (characters with codes up to 32 at both ends).
QString aes_decrypt_hex(const QString& hex, const QString& keyText, int keyType);

// Hex-AES form (upper-case digits) of the plain bytes.
QString aes_encrypt_hex(const QByteArray& plain, const QString& keyText, int keyType);

// Exactly the plain bytes: the full blocks plus the counted bytes of the final block.
QByteArray decrypt_key_text(const QString& base64, const QByteArray& key16);

// Key-text form of the plain bytes under a fresh random initialisation block.
QString encrypt_key_text(const QByteArray& plain, const QByteArray& key16);

// The 16-byte key of the key-text cipher: MD5 of the key text's bytes.
QByteArray key_derivation_digest(const QString& keyText);
