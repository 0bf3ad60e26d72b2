#pragma once

#include <QByteArray>
#include <QString>

// Windows-1254 (Turkish ANSI code page), the encoding of the settings file and of every
// single-byte text the program exchanges with files carried over from older installations.
// The table is our own and complete; no system converter is involved.
//
// Bytes 0x00-0x7F are ASCII; 0x80-0x9F carry the Windows punctuation, Œ/œ, Š/š and Ÿ;
// 0xA0-0xFF are Latin-1 except 0xD0 Ğ, 0xDD İ, 0xDE Ş, 0xF0 ğ, 0xFD ı, 0xFE ş.
//
// The seven positions the code page leaves unassigned (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D,
// 0x9E) decode to the C1 control character of the same number (U+0081 ...), exactly as the
// Windows converter does, and those characters encode back to the same byte. Decoding is
// therefore total and cp1254_encode(cp1254_decode(b)) == b for every byte string b, which lets
// a file be rewritten without disturbing bytes that were never meant as text.

// Text to Windows-1254 bytes. A character the code page cannot represent (also a character
// outside the Basic Multilingual Plane, or a lone surrogate) becomes one '?' per character.
QByteArray cp1254_encode(const QString& text);

// Windows-1254 bytes to text; every byte has a character, nothing is lost.
QString cp1254_decode(const QByteArray& bytes);
