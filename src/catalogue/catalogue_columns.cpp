/*
 * Formats numbers from display patterns and in a general form, and holds the column, panel and tab
 * tables of the two result grids. The NumberPattern constructor parses up to three sections once.
 * format turns a double into its shortest fixed text, and formatDecimal splits a decimal text into
 * sign, integer and fraction digits; both end in formatDigits, which rounds, picks a section and
 * writes the text in one allocation. general_number_text does the same for numbers without a
 * pattern, and takes the double overload for texts that are not plain or are long. The tables are
 * built once into function-local statics by small builder helpers, and result_row_fields_read
 * collects the fields all of them read.
 */
#include "catalogue_columns.h"

#include <array>
#include <charconv>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// NumberPattern

NumberPattern::NumberPattern(QStringView pattern)
    : m_pattern(pattern.toString())
{
    // index counts the sections seen so far. inNumber is set by the first number character,
    // afterNumber by the first literal after the number, and afterPoint by the first "." so that
    // later digits count as decimals.
    int index = 0;
    Section* section = &m_sections[0];
    bool inNumber = false;
    bool afterNumber = false;
    bool afterPoint = false;
    // Section 0 is present even for an empty pattern, and the final pass keeps it so, so
    // formatDigits always has a section to fall back to.
    section->present = true;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u';') {
            // The third ";" ends parsing, so anything after it is never read: in "0;-0;0;x" the
            // "x" is dropped.
            if (++index >= 3)
                break;
            section = &m_sections[index];
            section->present = true;
            // Each section starts its own number and literal state.
            inNumber = afterNumber = afterPoint = false;
            continue;
        }
        const bool numberChar = c == u'0' || c == u'#' || c == u'.' || c == u',';
        // Once a literal has followed the number, number characters are written as text, except
        // that a "," still sets thousands below. For example, "0 kg0" gets the suffix " kg0".
        if (numberChar && !afterNumber) {
            inNumber = true;
            // A "," anywhere in the number asks for grouping by three, whatever its position. A
            // second "." only sets afterPoint again and has no other effect.
            if (c == u',')
                section->thousands = true;
            else if (c == u'.')
                afterPoint = true;
            else if (afterPoint) {
                // Each "0" or "#" after the point adds a decimal, capped at 30. A "0" also lifts
                // minDecimals to that count, so "0.0#" gives 1..2 decimals and "0.#0" gives 2..2.
                section->maxDecimals = qMin(section->maxDecimals + 1, 30);
                if (c == u'0')
                    section->minDecimals = section->maxDecimals;
            } else if (c == u'0') {
                // Only "0" counts here, so "#,##0" asks for one integer digit and writes "0" for
                // values below one, while "#.##" writes none.
                ++section->integerDigits;
            }
            continue;
        }
        // Literals before the first number character go to the prefix, and those after it go to
        // the suffix.
        if (inNumber)
            afterNumber = true;
        QString& literal = inNumber ? section->suffix : section->prefix;
        // A quote copies everything up to the matching quote as text, so ";" and number characters
        // inside it are literal. An unclosed quote takes the rest of the pattern. Setting i to
        // stop lets ++i step past the closing quote.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            literal += pattern.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (numberChar && c == u',') {
            section->thousands = true;
        } else {
            literal += c;
        }
    }
    // An empty section counts as absent. For example, "0.00;;" leaves negatives to the first
    // section with a "-", and zero to the first section.
    for (Section& s : m_sections)
        if (s.present && s.prefix.isEmpty() && s.suffix.isEmpty() && s.integerDigits == 0
            && s.maxDecimals == 0 && !s.thousands)
            s.present = &s == &m_sections[0]; // an empty section falls back to the first one
}

namespace {

// Digits of a plain decimal text: [sign] digits [. digits]. False for anything else.
bool splitDecimal(QByteArrayView text, bool& negative, const char*& intBegin, const char*& intEnd,
    const char*& fracBegin, const char*& fracEnd)
{
    // Only the space character is trimmed, at both ends.
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && *p == ' ')
        ++p;
    while (end > p && end[-1] == ' ')
        --end;
    negative = false;
    // A "+" is accepted and dropped. "-0" reports negative, and formatDigits then turns it into
    // the zero section.
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    intBegin = p;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    intEnd = p;
    fracBegin = fracEnd = p;
    if (p < end && *p == '.') {
        ++p;
        fracBegin = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        fracEnd = p;
    }
    // Every character must be used and at least one digit must be present. "12", ".5" and "5."
    // pass, while "-", "." and "1e5" fail.
    return p == end && (intEnd > intBegin || fracEnd > fracBegin);
}

// The shortest text that reads back as the value, in fixed notation.
size_t fixedText(double value, std::array<char, 400>& buffer)
{
    // With a fixed format and no precision, to_chars writes the shortest digits that read back as
    // the same double. The largest doubles need about 310 characters and the smallest subnormals
    // about 330, so 400 holds every finite value. A failure gives 0.
    const auto result
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return result.ec == std::errc() ? static_cast<size_t>(result.ptr - buffer.data()) : 0;
}

} // namespace

QString NumberPattern::format(double value) const
{
    // NaN and the infinities have no fixed digits, so they get words before any conversion.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    std::array<char, 400> buffer {};
    const size_t n = fixedText(value, buffer);
    // This goes through formatDecimal, so a length of 0 from fixedText ends as the empty text.
    return formatDecimal(QByteArrayView(buffer.data(), static_cast<qsizetype>(n)));
}

QString NumberPattern::formatDecimal(QByteArrayView decimalText) const
{
    if (decimalText.isEmpty())
        return {};
    bool negative = false;
    const char *intBegin, *intEnd, *fracBegin, *fracEnd;
    // A text that is not a plain decimal is read as a double and formatted from its fixed text.
    // For example, "1.5e3" becomes 1500 and is split from "1500". Non-finite values get their
    // words from format.
    if (!splitDecimal(decimalText, negative, intBegin, intEnd, fracBegin, fracEnd)) {
        double v = 0;
        const auto result = std::from_chars(decimalText.data(), decimalText.data() + decimalText.size(), v);
        if (result.ec != std::errc())
            return {};
        if (!std::isfinite(v))
            return format(v);
        std::array<char, 400> buffer {};
        const size_t n = fixedText(v, buffer);
        if (!splitDecimal(QByteArrayView(buffer.data(), static_cast<qsizetype>(n)), negative, intBegin,
                intEnd, fracBegin, fracEnd))
            return {};
        return formatDigits(negative, intBegin, intEnd, fracBegin, fracEnd);
    }
    return formatDigits(negative, intBegin, intEnd, fracBegin, fracEnd);
}

QString NumberPattern::formatDigits(
    bool negative, const char* intBegin, const char* intEnd, const char* fracBegin, const char* fracEnd) const
{
    // The section's decimals decide the rounding; the section depends on the sign and on
    // whether the rounded number is zero. The sections of one pattern have the same number of
    // decimals in practice; the rounding takes those of the section the sign chooses.
    const Section* section = &m_sections[0];
    // The rounding uses the negative section's decimals when that section exists, before the zero
    // test. The zero section's decimals never change the rounding.
    if (negative && m_sections[1].present)
        section = &m_sections[1];
    const int decimals = section->maxDecimals;

    // digits: integer part then `decimals` fraction digits, rounded half away from zero
    char digits[400];
    // At most 340 integer digits are copied. With at most 30 decimals and one carry digit, the
    // digits stay within the 400-byte buffer.
    int count = 0;
    for (const char* p = intBegin; p < intEnd && count < 340; ++p)
        digits[count++] = *p;
    const int integerCount = count;
    const qsizetype fracLength = fracEnd - fracBegin;
    for (int i = 0; i < decimals; ++i)
        digits[count++] = i < fracLength ? fracBegin[i] : '0';
    // Only the first dropped digit decides. "1.2349" with two decimals stays "123", while "0.125"
    // rounds to "013". Because the digits are a magnitude and the sign is applied later, halves go
    // away from zero.
    const bool roundUp = fracLength > decimals && fracBegin[decimals] >= '5';
    int carryInto = integerCount;
    if (roundUp) {
        int i = count - 1;
        // Trailing 9s become 0 and the first other digit goes up by one. For example, "1.995" with
        // two decimals turns "199" into "200", written 2,00.
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            // 9.99 -> 10.00: one more integer digit
            for (int k = count; k > 0; --k)
                digits[k] = digits[k - 1];
            // When every digit was 9, the digits shift right and a leading 1 goes in front, and
            // carryInto keeps marking the end of the integer part. For example, "9.996" becomes
            // "1000" with carryInto 2, written 10,00. Also ".5" with no decimals has no digits,
            // and the carry makes it "1".
            digits[0] = '1';
            ++count;
            ++carryInto;
        }
    }
    // Zero is tested after rounding, so "-0.004" with two decimals takes the zero section and is
    // not written as "-0,00".
    bool zero = true;
    for (int i = 0; i < count; ++i)
        if (digits[i] != '0') {
            zero = false;
            break;
        }

    bool minus = false;
    if (zero) {
        // The section chosen here can differ from the one whose decimals rounded the digits. The
        // digits keep that rounding, and only the trimming below uses the new section's limits.
        section = m_sections[2].present ? &m_sections[2] : &m_sections[0];
    } else if (negative) {
        if (m_sections[1].present)
            section = &m_sections[1];
        else
            minus = true;
    } else {
        section = &m_sections[0];
    }

    // integer digits without leading zeros, at least the section's "0" count
    int first = 0;
    // Leading zeros are stripped within the integer part only. For example, "007" gives first 2
    // and significant 1. A zero integer part has significant 0, and the pattern's "0" count alone
    // decides what is written.
    while (first < carryInto && digits[first] == '0')
        ++first;
    const int significant = carryInto - first;
    const int shown = qMax(significant, section->integerDigits);

    // decimals: at least the minimum, trailing zeros beyond it dropped
    int fraction = qMin(section->maxDecimals, count - carryInto);
    while (fraction > section->minDecimals && digits[carryInto + fraction - 1] == '0')
        --fraction;

    // the text in one allocation, written in place
    const int separators = section->thousands && shown > 0 ? (shown - 1) / 3 : 0;
    // The length is computed exactly, because the text is written through a raw pointer into an
    // uninitialised string.
    const qsizetype length = (minus ? 1 : 0) + section->prefix.size() + shown + separators
        + (fraction > 0 ? 1 + fraction : 0) + section->suffix.size();
    QString out(length, Qt::Uninitialized);
    QChar* p = out.data();
    if (minus)
        *p++ = QLatin1Char('-');
    for (const QChar c : section->prefix)
        *p++ = c;
    for (int i = 0; i < shown; ++i) {
        // A separator follows a digit when the number of digits after it is a positive multiple of
        // three. For example, the first of four digits gives "1.234".
        const int position = shown - i; // digits left including this one
        *p++ = QLatin1Char(i < shown - significant ? '0' : digits[first + i - (shown - significant)]);
        if (section->thousands && position > 1 && (position - 1) % 3 == 0)
            *p++ = QChar(kThousandsSeparator);
    }
    if (fraction > 0) {
        *p++ = QChar(kDecimalSeparator);
        for (int i = 0; i < fraction; ++i)
            *p++ = QLatin1Char(digits[carryInto + i]);
    }
    for (const QChar c : section->suffix)
        *p++ = c;
    // The writes must fill exactly the precomputed length.
    Q_ASSERT(p == out.constData() + length);
    return out;
}

// ---------------------------------------------------------------------------------------------
// General number text

QString general_number_text(QByteArrayView decimalText)
{
    if (decimalText.isEmpty())
        return {};
    bool negative = false;
    const char *intBegin, *intEnd, *fracBegin, *fracEnd;
    // More than 15 digits in all, counting leading and trailing zeros, goes through double so that
    // at most 15 significant digits remain. For example, "0.1000000000000000" has 17 digits and
    // becomes "0,1". A text from_chars cannot read is returned unchanged.
    if (!splitDecimal(decimalText, negative, intBegin, intEnd, fracBegin, fracEnd)
        || (intEnd - intBegin) + (fracEnd - fracBegin) > 15) {
        double v = 0;
        const auto result = std::from_chars(decimalText.data(), decimalText.data() + decimalText.size(), v);
        if (result.ec != std::errc())
            return QString::fromUtf8(decimalText);
        return general_number_text(v);
    }
    // Leading zeros are stripped but one is kept, and trailing fraction zeros are dropped. For
    // example, "007.50" gives "7,5" and "10.00" gives "10".
    while (intBegin < intEnd - 1 && *intBegin == '0')
        ++intBegin;
    while (fracEnd > fracBegin && fracEnd[-1] == '0')
        --fracEnd;
    // A value that is zero after trimming loses its sign, so "-0.000" gives "0".
    const bool zero = [&] {
        for (const char* p = intBegin; p < intEnd; ++p)
            if (*p != '0')
                return false;
        return fracEnd == fracBegin;
    }();
    const bool minus = negative && !zero;
    // An empty integer part is written as a single "0", so ".5" gives "0,5".
    const qsizetype integers = intEnd == intBegin ? 1 : intEnd - intBegin;
    const qsizetype fraction = fracEnd - fracBegin;
    QString out((minus ? 1 : 0) + integers + (fraction > 0 ? 1 + fraction : 0), Qt::Uninitialized);
    QChar* p = out.data();
    if (minus)
        *p++ = QLatin1Char('-');
    if (intEnd == intBegin)
        *p++ = QLatin1Char('0');
    for (const char* c = intBegin; c < intEnd; ++c)
        *p++ = QLatin1Char(*c);
    if (fraction > 0) {
        *p++ = QChar(kDecimalSeparator);
        for (const char* c = fracBegin; c < fracEnd; ++c)
            *p++ = QLatin1Char(*c);
    }
    return out;
}

QString general_number_text(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // 15 significant digits; exponent form outside the range a fixed text reads well in
    QString text = QString::number(value, 'g', 15);
    // The point is replaced before the exponent search; 'g' output has no other '.'.
    text.replace(QLatin1Char('.'), QChar(kDecimalSeparator));
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    // "1e-06" -> "1E-6", "1e+20" -> "1E20"
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    if (exponent.startsWith(QLatin1Char('+')) || negative)
        exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return text.left(e) + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
}

// ---------------------------------------------------------------------------------------------
// Columns

QString ResultColumnDef::headerText() const
{
    QString text = caption;
    // Only "\r\n" pairs become "\n"; a lone "\r" stays as it is.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// a price of usual size as the server writes it, with its currency sign (fn_fiyat_goruntu)
const QString kWidestPriceText = QStringLiteral("999,99 €");
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// Every builder starts here, so each column has a name, caption, field and width. Colouring
// defaults to Row, so only the shelf column opts out with None. Kind and alignment keep the struct
// defaults: Text, left.
ResultColumnDef text(const char* name, const QString& caption, const char* field, int width,
    CellColouring colouring = CellColouring::Row)
{
    ResultColumnDef c;
    c.name = QString::fromLatin1(name);
    c.caption = caption;
    c.field = QString::fromLatin1(field);
    c.width = width;
    c.colouring = colouring;
    return c;
}

// Hidden columns default to width 0, the value for a width not given, and keep Row colouring.
ResultColumnDef hidden(const char* name, const QString& caption, const char* field, int width = 0)
{
    ResultColumnDef c = text(name, caption, field, width);
    c.hidden = true;
    return c;
}

// The char16_t pattern is stored as text, and the NumberPattern is built from it elsewhere.
ResultColumnDef number(const char* name, const QString& caption, const char* field, int width,
    const char16_t* pattern, Qt::Alignment alignment)
{
    ResultColumnDef c = text(name, caption, field, width);
    c.kind = CellKind::PatternNumber;
    c.pattern = QString::fromUtf16(pattern);
    c.alignment = alignment;
    return c;
}

// General numbers default to the left. Only the equivalents grid's "İsk4 %" column passes kRight.
ResultColumnDef general(
    const char* name, const QString& caption, const char* field, int width, Qt::Alignment alignment = kLeft)
{
    ResultColumnDef c = text(name, caption, field, width);
    c.kind = CellKind::GeneralNumber;
    c.alignment = alignment;
    return c;
}

// Icon columns are centred; the kind picks which icon logic applies.
ResultColumnDef icon(const char* name, const QString& caption, const char* field, int width, CellKind kind)
{
    ResultColumnDef c = text(name, caption, field, width);
    c.kind = kind;
    c.alignment = kCentre;
    return c;
}

// The "Bky" column shows only for a sales representative's login, and Balance colouring replaces
// Row.
ResultColumnDef balance(const char* name, const char* field, int width)
{
    ResultColumnDef c = general(name, QStringLiteral("Bky"), field, width);
    c.salesRepOnly = true;
    c.colouring = CellColouring::Balance;
    return c;
}

// The list order is the display order, and result_column_index returns positions in it. The two
// price columns are Text, since the server sends display texts with currency. Only the stock code
// has a minimum width, and only "Liste Fiyatı" carries the cell hint.
QList<ResultColumnDef> catalogueColumns()
{
    QList<ResultColumnDef> c;
    ResultColumnDef code = text("klasik_arama_stok_kodu", QStringLiteral("Stok Kodu"), "stok_kodu", 120);
    code.minWidth = 120;
    c << code;
    c << text("klasik_arama_urun_adi", QStringLiteral("Ürün Adı"), "urun_adi", 416);
    c << icon("klasik_arama_resim", QStringLiteral("Resim"), "resim_varmi", 40, CellKind::PictureIcon);
    c << text("klasik_arama_tedarikci", QStringLiteral("Tedarikçi"), "tedarikci", 80);
    c << hidden("klasik_arama_birim", QStringLiteral("Birim"), "birimi", 42);
    ResultColumnDef campaign
        = text("klasik_arama_kampanya_fiyati", QStringLiteral("Kampanya\r\nFiyatı"), "kampanya_goruntu", 60);
    campaign.alignment = kRight;
    campaign.widestUsual = kWidestPriceText;
    c << campaign;
    ResultColumnDef list
        = text("klasik_arama_liste_fiyati", QStringLiteral("Liste\r\nFiyatı"), "fiyat_goruntu", 60);
    list.alignment = kRight;
    list.priceHint = true;
    list.widestUsual = kWidestPriceText;
    c << list;
    c << number("klasik_arama_liste_fiyati_tl", QStringLiteral("Liste TL Fiyatı"), "fiyat_tl", 60,
        kPatternWithBlanks, kRight);
    c << number("klasik_arama_kdvsiz_net_maliyet", QStringLiteral("Kdvsiz Net\r\nTL Maliyet"),
        "grid_tl_fiyati", 60, kPatternNegativeBlank, kRight);
    // a number editor: on the right like the other amounts
    c << number("klasik_arama_net_maliyet", QStringLiteral("Kdvli Net \r\nTL Maliyet"),
        "grid_tl_fiyati_kdvli", 60, kPatternNegativeBlank, kRight);
    c << icon("klasik_arama_stok_durumu", QStringLiteral("Stok"), "durum", 56, CellKind::StockStateIcon);
    c << general("klasik_arama_isk1", QStringLiteral("İsk1\r\n%"), "musteri_iskontosu1", 30);
    c << general("klasik_arama_isk2", QStringLiteral("İsk2\r\n%"), "musteri_iskontosu2", 30);
    c << general("klasik_arama_isk3", QStringLiteral("İsk3\r\n%"), "musteri_iskontosu3", 30);
    c << general("klasik_arama_kampanya_orani", QStringLiteral("Kmp\r\n(%)"), "kampanya_iskontosu", 30);
    c << hidden("klasik_arama_yeni_urun", QString(), "yeni_urun");
    c << balance("klasik_arama_mevcut_stok", "stok_bakiye", 30);
    c << hidden("klasik_kampanya_urun", QStringLiteral("Kampanya"), "kampanya");
    c << text("cxGridDBTableView17Column2", QStringLiteral("Raf"), "raf_yeri", 50, CellColouring::None);
    return c;
}

// Here "Liste Fiyatı" is a PatternNumber on fiyat1 rather than a server display text. The "İsk4 %"
// column never takes the cell focus.
QList<ResultColumnDef> equivalentsColumns()
{
    QList<ResultColumnDef> c;
    c << text("esdeger_stok_kodu", QStringLiteral("Stok Kodu"), "stok_kodu", 120);
    c << text("esdeger_urun_adi", QStringLiteral("Ürün Adı"), "urun_adi", 409);
    c << icon("esdeger_resim", QStringLiteral("Resim"), "resim_varmi", 42, CellKind::PictureIcon);
    c << text("esdeger_tedarikci", QStringLiteral("Tedarikçi"), "tedarikci", 84);
    c << hidden("esdeger_birim", QStringLiteral("Birim"), "birimi");
    ResultColumnDef campaign
        = text("cxGridDBColumn225", QStringLiteral("Kampanya\r\nFiyatı"), "kampanya_goruntu", 62);
    campaign.alignment = kRight;
    campaign.widestUsual = kWidestPriceText;
    c << campaign;
    c << number(
        "esdeger_liste_fiyati", QStringLiteral("Liste\r\nFiyatı"), "fiyat1", 60, kPatternWithBlanks, kRight);
    c << number("esdeger_liste_fiyati_tl", QStringLiteral("Liste TL Fiyatı"), "fiyat_tl", 63,
        kPatternWithBlanks, kRight);
    c << number("cxGridDBTableView18Column4", QStringLiteral("Kdvsiz Net TL Maliyet"), "grid_tl_fiyati", 63,
        kPatternNegativeBlank, kRight);
    c << number("esdeger_net_maliyet", QStringLiteral("Kdvli Net \r\nTL Maliyet"), "grid_tl_fiyati_kdvli", 63,
        kPatternNegativeBlank, kRight);
    c << icon("esdeger_stok_durumu", QStringLiteral("Stok"), "durum", 58, CellKind::StockStateIcon);
    c << general("esdeger_isk1", QStringLiteral("İsk1\r\n%"), "musteri_iskontosu1", 30);
    c << general("esdeger_isk2", QStringLiteral("İsk2\r\n%"), "musteri_iskontosu2", 30);
    c << general("esdeger_isk3", QStringLiteral("İsk3\r\n%"), "musteri_iskontosu3", 30);
    ResultColumnDef isk4
        = general("cxGridDBTableView18Column1", QStringLiteral("İsk4 %"), "musteri_iskontosu4", 30, kRight);
    isk4.focusable = false;
    c << isk4;
    c << general("esdeger_kampanya", QStringLiteral("Kmp\r\n(%)"), "kampanya_iskontosu", 32);
    c << hidden("cxGridDBColumn239", QStringLiteral("Yeni Ürün"), "yeni_urun");
    c << balance("esdeger_mevcut_stok", "stok_bakiye", 31);
    c << hidden("cxGridDBTableView18Column2", QStringLiteral("Kampanya"), "kampanya");
    return c;
}

} // namespace

const QList<ResultColumnDef>& result_grid_columns(ResultGrid grid)
{
    // Both lists are built on the first call, and C++ makes that initialisation thread-safe. The
    // returned references stay valid until the program ends. Any grid other than Catalogue gets
    // the equivalents list.
    static const QList<ResultColumnDef> catalogue = catalogueColumns();
    static const QList<ResultColumnDef> equivalents = equivalentsColumns();
    return grid == ResultGrid::Catalogue ? catalogue : equivalents;
}

int result_column_index(ResultGrid grid, const QString& name)
{
    const auto& columns = result_grid_columns(grid);
    // The search is linear and returns the first column with the name, or -1 when there is none.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == name)
            return static_cast<int>(i);
    return -1;
}

QString result_grid_name(ResultGrid grid)
{
    // As elsewhere, every value other than Catalogue maps to the equivalents names.
    return grid == ResultGrid::Catalogue ? QStringLiteral("cxGrid26") : QStringLiteral("cxGrid36");
}

QString result_view_name(ResultGrid grid)
{
    return grid == ResultGrid::Catalogue ? QStringLiteral("cxGridDBTableView17")
                                         : QStringLiteral("cxGridDBTableView18");
}

QStringList result_row_fields_read()
{
    QStringList fields;
    // The fields of both grids come in column order, catalogue first, each once, even though many
    // columns share a field.
    for (const ResultGrid grid : { ResultGrid::Catalogue, ResultGrid::Equivalents })
        for (const ResultColumnDef& c : result_grid_columns(grid))
            if (!fields.contains(c.field))
                fields << c.field;
    // Rows with no field, such as "İsk4 %", add nothing.
    for (const InfoPanelRowDef& r : info_panel_rows())
        if (!r.field.isEmpty() && !fields.contains(r.field))
            fields << r.field;
    // The flags are appended as they stand; none of them is a column or panel field listed above.
    for (const DetailTabFlag& f : detail_tab_flags())
        fields << f.flag;
    // These four fields are read by code outside the tables and are added once each.
    for (const char* f : { "artis", "resim_tablo_adi", "grup_id", "paket_stok_id" })
        if (!fields.contains(QString::fromLatin1(f)))
            fields << QString::fromLatin1(f);
    return fields;
}

// ---------------------------------------------------------------------------------------------
// Panels

QString info_panel_title()
{
    return QStringLiteral("Ürünün Bilgileri ( Açma Kapatma  F12 )");
}

QString info_panel_name(ResultGrid grid)
{
    return grid == ResultGrid::Catalogue ? QStringLiteral("cxGroupBox31") : QStringLiteral("cxGroupBox32");
}

int toggled_info_panel_height(int height)
{
    // Only exactly 65 closes the panel. Any other height, including one dragged by hand, opens it:
    // 65 gives 0, while 0 and 40 give 65.
    return height == kInfoPanelOpenHeight ? 0 : kInfoPanelOpenHeight;
}

const QList<InfoPanelRowDef>& info_panel_rows()
{
    // The rows are built once by an immediately called lambda, in the order the panel shows them.
    static const QList<InfoPanelRowDef> rows = [] {
        // The helper fills the names for both grids, the caption and the field; currency and
        // highlighted stay false unless set after.
        auto row
            = [](const char* catalogue, const char* equivalents, const QString& caption, const char* field) {
                  InfoPanelRowDef r;
                  r.catalogueName = QString::fromLatin1(catalogue);
                  r.equivalentsName = QString::fromLatin1(equivalents);
                  r.caption = caption;
                  r.field = QString::fromLatin1(field);
                  return r;
              };
        QList<InfoPanelRowDef> list;
        list << row(
            "klasik_liste_fiyati", "esdeger_urun_liste_fiyati", QStringLiteral("Liste Fiyatı"), "fiyat1");
        InfoPanelRowDef currency = row("klasik_para_birimi", "esdeger_urun_para_birimi",
            QStringLiteral("Para Birimi"), "fiyat1_para_maske");
        // The currency row is text and is reset to the empty text rather than to a number.
        currency.currency = true;
        list << currency;
        list << row("klasik_liste_fiyati_tl", "esdeger_urun_liste_fiyati_tl",
            QStringLiteral("Liste Fiyatı TL"), "fiyat_tl");
        list << row("klasik_tl_liste_fiyati_kdv_dahil", "esdeger_urun_tl_liste_fiyati_kdv_dahil",
            QStringLiteral("TL Liste Fiyatı Kdv D."), "fiyat_tl_kdv");
        InfoPanelRowDef net = row("klasik_kdvli_net_tl_maliyet", "esdeger_urun_kdvli_net_tl_maliyet",
            QStringLiteral("Kdvli Net TL Maliyet"), "grid_tl_fiyati_kdvli");
        // Only this row has the light yellow header.
        net.highlighted = true;
        list << net;
        list << row("klasik_isk1", "esdeger_urun_isk1", QStringLiteral("İsk1 %"), "musteri_iskontosu1");
        list << row("klasik_isk2", "esdeger_urun_isk2", QStringLiteral("İsk2 %"), "musteri_iskontosu2");
        list << row("klasik_isk3", "esdeger_urun_isk3", QStringLiteral("İsk3 %"), "musteri_iskontosu3");
        // The empty field means nothing is read for this row, and result_row_fields_read skips it.
        list << row("klasik_isk4", "esdeger_urun_isk4", QStringLiteral("İsk4 %"), "");
        list << row("klasik_kmp", "esdeger_urun_kmp", QStringLiteral("Kmp%"), "kampanya_iskontosu");
        return list;
    }();
    return rows;
}

const QList<DetailTabFlag>& detail_tab_flags()
{
    // The order here is the order callers get, and each entry pairs a row flag with the tab it
    // governs and that tab's caption.
    static const QList<DetailTabFlag> flags = {
        { QStringLiteral("teknik_resim_varmi"), QStringLiteral("sayfa_teknik_bilgiler"),
            QStringLiteral("Teknik Bilgiler") },
        { QStringLiteral("eski_numara_varmi"), QStringLiteral("sayfa_eski_numaralari"),
            QStringLiteral("Eski Numaraları") },
        { QStringLiteral("esdeger_varmi"), QStringLiteral("esdeger_urun_karsiliklari"),
            QStringLiteral("Eşdeger Ürün Karşılıkları") },
        { QStringLiteral("oem_kod_varmi"), QStringLiteral("oem_numaralar"),
            QStringLiteral("OEM Numaraları") },
        { QStringLiteral("arac_varmi"), QStringLiteral("kullanildigi_araclar"),
            QStringLiteral("Kullanıldığı Araçlar") },
        { QStringLiteral("stok_ozellik_varmi"), QStringLiteral("sayfa_parca_kriterleri"),
            QStringLiteral("Parça Kriterleri") },
        { QStringLiteral("stok_bilgi_paylasimi_varmi"), QStringLiteral("sayfa_stok_bilgi_paylasimi"),
            QStringLiteral("Stok Hakkında Bilgi Paylaşımı") },
    };
    return flags;
}
