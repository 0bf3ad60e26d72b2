#pragma once

#include <QString>

// Text utilities shared by the forms.

// The text without leading and trailing characters whose codes are up to 32 (blanks, line
// ends, other control characters and the NUL filler of deciphered blocks).
QString trim_text(const QString& text);

// Removes every "?", "+", "-", "_", "/", "*", "\" and "." (blanks stay).
QString strip_search_symbols(const QString& text);

// The trimmed text followed by " - "; empty when the trimmed text is empty.
QString append_dash_separator(const QString& text);

// Let t be the trimmed text: when t ends with "-", the first (length of the untrimmed
// argument - 2) characters of t, otherwise t.
QString strip_trailing_dash(const QString& text);

// Lower case by the Turkish rules: A-H and J-Z to a-h and j-z, "I" to "ı", "İ" to "i",
// "Ç" "Ğ" "Ö" "Ü" "Ş" to "ç" "ğ" "ö" "ü" "ş"; every other character unchanged.
QString turkish_lower(const QString& text);

// The reversible scrambling of the remembered password, on the characters as Windows-1254
// bytes, from the last character to the first:
//   encode: last = c + P; every other = c + (plain code of the following character) + Q
//   decode: last = c - P; every other = c - (decoded code of the following character) - Q
// (modulo 256). P and Q keep every text that can be typed into the password field (printable
// ASCII after the typed-character filter) above the blank (codes 35 to 254), so the scrambled
// text is always one line of the settings file and survives its trimming.
QString scramble_text(const QString& text, bool encode);

inline constexpr int kScrambleP = 3;
inline constexpr int kScrambleQ = 2;

// Whether scramble_text carries the character into the settings file and back: the printable
// ASCII characters, blank to tilde. Any other letter (é, ß, ...) can scramble to a control
// character or a line break, or has no Windows-1254 code at all.
bool scramble_carries(QChar c);

// The password field's form of a typed text: the typed-character filter, upper case, and only
// the characters scramble_carries accepts; `refused` (when given) receives the characters
// left out, as typed.
QString password_field_text(const QString& typed, QString* refused = nullptr);

// The typed-character filter of the entry fields: the double quote, "%" and the apostrophe are
// swallowed (a null QChar is returned) and the Turkish letters ı İ ç Ç ö Ö ş Ş ğ Ğ ü Ü become
// I I C C O O S S G G U U. Other characters pass unchanged.
QChar filter_typed_character(QChar c);
// The filter applied to every character of a text (a pasted text, for instance).
QString filter_typed_text(const QString& text);
