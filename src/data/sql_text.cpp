/*
 * Builds the text forms of values that go into SQL statements: string literals, LIKE pattern text,
 * numbers and dates. sql_quote first escapes the value into a double-quoted literal. When that
 * literal is carried inside a single-quoted call argument, it escapes the literal once more.
 * Numbers are first rendered in scientific form with 15 significant digits, then laid out again in
 * plain or exponent form.
 */
#include "sql_text.h"

#include <cmath>

namespace {

// Each listed character becomes a backslash pair; every other character, non-ASCII included, is
// copied as it is.
QString escapeForDoubleQuoted(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\'':
            out += QLatin1String("\\'");
            break;
        case u'\0':
            out += QLatin1String("\\0");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\x1a':
            out += QLatin1String("\\Z");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Escapes already-formed literal text for a single-quoted argument: the backslashes of the
// inner escapes are doubled and apostrophes escaped, so that the argument's own parse gives
// back the inner literal exactly.
QString escapeForSingleQuoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\'')
            out += QLatin1String("\\'");
        else
            out += c;
    }
    return out;
}

} // namespace

QString sql_quote(const QString& value, SqlQuoteLevel level)
{
    const QString literal = QLatin1Char('"') + escapeForDoubleQuoted(value) + QLatin1Char('"');
    // Example for InsideSingleQuoted: a"b becomes "a\"b", then "a\\"b", whose single-quoted parse
    // gives back "a\"b".
    return level == SqlQuoteLevel::Direct ? literal : escapeForSingleQuoted(literal);
}

QString sql_like_text(const QString& value)
{
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        // Example: 50%_x becomes 50\%\_x.
        if (c == u'\\' || c == u'%' || c == u'_')
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString decimal_point(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

QString number_to_sql_text(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits: d.dddddddddddddde+XX
    const QString e = QString::number(value, 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const int exponent = e.mid(ePos + 1).toInt();
    const bool negative = e.startsWith(QLatin1Char('-'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char('.'));
    // Trailing zeros are removed, but at least one digit always stays.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString out;
    // Outside the plain range: 1e20 gives "1E20" and 1.5e-6 gives "1.5E-6".
    if (exponent < -5 || exponent >= 15) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // 0.00012 has exponent -4, so three zeros follow "0." and then come the digits "12".
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // All digits are integer digits here: 1500 has digits "15" and exponent 3, padded to
        // "1500".
        out = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        // The digits are split after exponent + 1 places, so "12345" with exponent 3 gives
        // "1234.5".
        out = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString date_to_sql_text(const QDate& date)
{
    if (!date.isValid() || date == QDate(1899, 12, 30))
        return QStringLiteral("null");
    // The dotted form is what date_of_sql_text reads back by overwriting its separators.
    return QLatin1Char('"') + date.toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char('"');
}
