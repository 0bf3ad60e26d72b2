/*
 * Text helpers for the entry forms: trimming, symbol stripping, dash separators, Turkish lower
 * case, the typed-character filter and the reversible scrambling of the remembered password.
 * password_field_text chains the typed-character filter, upper case and scramble_carries. As a
 * result, only characters that scramble_text can carry into the settings file reach it.
 */
#include "text_utils.h"

#include "platform/cp1254.h"

QString trim_text(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString strip_search_symbols(const QString& text)
{
    QString out = text;
    for (const QChar symbol : { u'?', u'+', u'-', u'_', u'/', u'*', u'\\', u'.' })
        out.remove(symbol);
    return out;
}

QString append_dash_separator(const QString& text)
{
    const QString t = trim_text(text);
    return t.isEmpty() ? QString() : t + QStringLiteral(" - ");
}

QString strip_trailing_dash(const QString& text)
{
    const QString t = trim_text(text);
    if (t.endsWith(QLatin1Char('-')))
        return t.left(qMax<qsizetype>(0, text.size() - 2));
    return t;
}

QString turkish_lower(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // "I" is tested before the A-Z range so that it becomes the dotless "ı" and not "i".
        if (u == u'I')
            c = QChar(u'ı');
        else if (u >= u'A' && u <= u'Z')
            c = QChar(static_cast<char16_t>(u + 32));
        else if (u == u'İ')
            c = QChar(u'i');
        else if (u == u'Ç')
            c = QChar(u'ç');
        else if (u == u'Ğ')
            c = QChar(u'ğ');
        else if (u == u'Ö')
            c = QChar(u'ö');
        else if (u == u'Ü')
            c = QChar(u'ü');
        else if (u == u'Ş')
            c = QChar(u'ş');
    }
    return out;
}

QString scramble_text(const QString& text, bool encode)
{
    QByteArray bytes = cp1254_encode(text);
    const qsizetype n = bytes.size();
    // An empty text has no last character to anchor the chain, so it is returned unchanged.
    if (n == 0)
        return text;
    auto at = [&bytes](qsizetype i) { return static_cast<int>(static_cast<unsigned char>(bytes.at(i))); };
    auto put = [&bytes](qsizetype i, int v) {
        // Masking to one byte makes every sum and difference wrap modulo 256.
        bytes[i] = static_cast<char>(static_cast<unsigned char>(v & 0xff));
    };
    if (encode) {
        // each character adds the plain code of its follower: go from the first to the last
        // so the follower is still plain when it is read
        for (qsizetype i = 0; i < n - 1; ++i)
            put(i, at(i) + at(i + 1) + kScrambleQ);
        put(n - 1, at(n - 1) + kScrambleP);
    } else {
        put(n - 1, at(n - 1) - kScrambleP);
        // Runs backwards because each step needs its follower already decoded: 69 - 3 = 66, then
        // 133 - 66 - 2 = 65.
        for (qsizetype i = n - 2; i >= 0; --i)
            put(i, at(i) - at(i + 1) - kScrambleQ);
    }
    return cp1254_decode(bytes);
}

bool scramble_carries(QChar c)
{
    return c.unicode() >= 32 && c.unicode() <= 126;
}

QString password_field_text(const QString& typed, QString* refused)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        const QChar f = filter_typed_character(c);
        // Characters that the filter swallows are dropped without being reported in refused.
        if (f.isNull())
            continue;
        // upper case may turn one letter into several (ß into SS): each must be carried
        const QString upper = QString(f).toUpper();
        bool carried = true;
        for (const QChar u : upper)
            carried = carried && scramble_carries(u);
        if (carried)
            out += upper;
        else if (refused)
            *refused += c;
    }
    return out;
}

QChar filter_typed_character(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case u'%':
    case u'\'':
        // The null QChar is what tells callers to drop the character.
        return QChar();
    case u'ı':
    case u'İ':
        return QChar(u'I');
    case u'ç':
    case u'Ç':
        return QChar(u'C');
    case u'ö':
    case u'Ö':
        return QChar(u'O');
    case u'ş':
    case u'Ş':
        return QChar(u'S');
    case u'ğ':
    case u'Ğ':
        return QChar(u'G');
    case u'ü':
    case u'Ü':
        return QChar(u'U');
    default:
        return c;
    }
}

QString filter_typed_text(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar f = filter_typed_character(c);
        if (!f.isNull())
            out += f;
    }
    return out;
}
