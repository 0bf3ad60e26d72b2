#pragma once

#include <QDate>
#include <QString>

// Text forms of values inside SQL statements. Every value that goes into statement text
// passes through sql_quote (or is a number or date written by the forms below): no raw text
// is ever spliced into a statement.

// Where a quoted literal stands in the statement.
enum class SqlQuoteLevel
{
    // directly in the statement: "value"
    Direct,
    // inside a single-quoted argument of a call, as in
    // call pr_stok_sorgulama('...', 'where (stok_kodu like "value")', ...):
    // the double-quoted literal is escaped for itself and then once more for the
    // single-quoted argument that carries it.
    InsideSingleQuoted,
};

// The value as a double-quoted MySQL string literal, quotes included. Backslash, both quote
// characters, NUL, CR, LF and Ctrl-Z are escaped, so the statement stays one statement and
// the server sees exactly the value's text.
QString sql_quote(const QString& value, SqlQuoteLevel level = SqlQuoteLevel::Direct);

// The value escaped for use as literal text inside a LIKE pattern ("%", "_" and "\" lose
// their pattern meaning). The result still has to go through sql_quote, e.g.
// sql_quote("%" + sql_like_text(word) + "%").
QString sql_like_text(const QString& value);

// Every "," replaced by ".".
QString decimal_point(const QString& text);

// The number in the general decimal form: up to 15 significant digits, no thousands
// separators, no trailing zeros, "." as the decimal separator; exponent form ("1E-6",
// "1.5E20") for magnitudes below 0.00001 or with more than 15 integer digits.
QString number_to_sql_text(double value);

// The date as "yyyy.mm.dd" between double quotes; the zero date (1899-12-30) and an invalid
// date give the unquoted null.
QString date_to_sql_text(const QDate& date);
