/*
 * Converts between text and Windows-1254 bytes with one 128-entry table for the bytes 0x80-0xFF; a
 * byte below 0x80 and the character of the same number map to each other directly. Decoding
 * indexes the table, while encoding searches it for the character and falls back to '?'.
 */
#include "cp1254.h"

#include <array>

namespace {

// Characters of the bytes 0x80-0xFF.
// clang-format off
constexpr std::array<char16_t, 128> upperHalf = {
    // 0x80
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u008E', u'\u008F',
    // 0x90
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u009E', u'\u0178',
    // 0xA0
    u'\u00A0', u'\u00A1', u'\u00A2', u'\u00A3', u'\u00A4', u'\u00A5', u'\u00A6', u'\u00A7',
    u'\u00A8', u'\u00A9', u'\u00AA', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u00AF',
    // 0xB0
    u'\u00B0', u'\u00B1', u'\u00B2', u'\u00B3', u'\u00B4', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u00B8', u'\u00B9', u'\u00BA', u'\u00BB', u'\u00BC', u'\u00BD', u'\u00BE', u'\u00BF',
    // 0xC0
    u'\u00C0', u'\u00C1', u'\u00C2', u'\u00C3', u'\u00C4', u'\u00C5', u'\u00C6', u'\u00C7',
    u'\u00C8', u'\u00C9', u'\u00CA', u'\u00CB', u'\u00CC', u'\u00CD', u'\u00CE', u'\u00CF',
    // 0xD0: Ğ at 0xD0, İ at 0xDD, Ş at 0xDE
    u'\u011E', u'\u00D1', u'\u00D2', u'\u00D3', u'\u00D4', u'\u00D5', u'\u00D6', u'\u00D7',
    u'\u00D8', u'\u00D9', u'\u00DA', u'\u00DB', u'\u00DC', u'\u0130', u'\u015E', u'\u00DF',
    // 0xE0
    u'\u00E0', u'\u00E1', u'\u00E2', u'\u00E3', u'\u00E4', u'\u00E5', u'\u00E6', u'\u00E7',
    u'\u00E8', u'\u00E9', u'\u00EA', u'\u00EB', u'\u00EC', u'\u00ED', u'\u00EE', u'\u00EF',
    // 0xF0: ğ at 0xF0, ı at 0xFD, ş at 0xFE
    u'\u011F', u'\u00F1', u'\u00F2', u'\u00F3', u'\u00F4', u'\u00F5', u'\u00F6', u'\u00F7',
    u'\u00F8', u'\u00F9', u'\u00FA', u'\u00FB', u'\u00FC', u'\u0131', u'\u015F', u'\u00FF',
};
// clang-format on

// The byte of a character, or '?' when the code page has none.
char encodeChar(char16_t c)
{
    // A character below 0x80 is its own byte, so ASCII never reaches the table search.
    if (c < 0x80)
        return static_cast<char>(c);
    // A linear search of the 128 entries; the byte is 0x80 plus the index where the character is
    // found.
    for (std::size_t i = 0; i < upperHalf.size(); ++i) {
        if (upperHalf[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray cp1254_encode(const QString& text)
{
    QByteArray bytes;
    // Each QChar gives at most one byte, so reserving text.size() covers the whole result.
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is two QChars but one character, so both are consumed and a single '?'
        // written.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // One character outside the BMP: one '?'.
            ++i;
            bytes.append('?');
            continue;
        }
        // A high or low surrogate that is not part of a pair also becomes '?'.
        if (c.isSurrogate()) {
            bytes.append('?');
            continue;
        }
        bytes.append(encodeChar(c.unicode()));
    }
    return bytes;
}

QString cp1254_decode(const QByteArray& bytes)
{
    // Each byte gives exactly one QChar, so the string is sized once and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        out[i] = QChar(b < 0x80 ? static_cast<char16_t>(b) : upperHalf[b - 0x80]);
    }
    return text;
}
