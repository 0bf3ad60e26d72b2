/*
 * Describes the 44 fields of a basket line in kFields, looked up either by enum value or by name
 * in any letter case. BasketLine keeps each field in one of two parallel arrays, m_numbers or
 * m_texts, and a bitset records which fields have been set, so an unset field can be told apart
 * from zero. Texts are stored through a Windows-1254 round trip and cut to the field's length, and
 * integer fields are saturated to 32 bits. value and setValue convert between fields and QVariant
 * for access by name.
 */
#include "basket_line.h"

#include "platform/cp1254.h"

#include <cmath>
#include <limits>

namespace {

using K = BasketFieldKind;
using F = BasketField;

// basket_field_def indexes this array by the enum's value, so the entries must stay in exactly the
// enum's order. Length matters only for Text fields.
constexpr std::array<BasketFieldDef, kBasketFieldCount> kFields = { {
    { F::stok_artis, "stok_artis", K::Integer, 0 },
    { F::stok_kodu, "stok_kodu", K::Text, 30 },
    { F::puan_orani, "puan_orani", K::Float, 0 },
    { F::urun_adi, "urun_adi", K::Text, 255 },
    { F::birim, "birim", K::Text, 30 },
    { F::tedarikci, "tedarikci", K::Text, 30 },
    { F::kdv, "kdv", K::Float, 0 },
    { F::liste_fiyati, "liste_fiyati", K::Amount, 0 },
    { F::liste_fiyati_para_id, "liste_fiyati_para_id", K::Integer, 0 },
    { F::liste_fiyati_para_maskesi, "liste_fiyati_para_maskesi", K::Text, 5 },
    { F::doviz_kuru, "doviz_kuru", K::Amount, 0 },
    { F::doviz_tutar, "doviz_tutar", K::Amount, 0 },
    { F::liste_fiyati_tl, "liste_fiyati_tl", K::Amount, 0 },
    { F::miktar, "miktar", K::Float, 0 },
    { F::isk1, "isk1", K::Float, 0 },
    { F::isk2, "isk2", K::Float, 0 },
    { F::isk3, "isk3", K::Float, 0 },
    { F::isk4, "isk4", K::Float, 0 },
    { F::isk5, "isk5", K::Float, 0 },
    { F::isk6, "isk6", K::Amount, 0 },
    { F::musteri_kampanya_iskontosu, "musteri_kampanya_iskontosu", K::Amount, 0 },
    { F::isk_hesap1, "isk_hesap1", K::Amount, 0 },
    { F::isk_hesap2, "isk_hesap2", K::Amount, 0 },
    { F::isk_hesap3, "isk_hesap3", K::Amount, 0 },
    { F::isk_hesap4, "isk_hesap4", K::Amount, 0 },
    { F::isk_hesap5, "isk_hesap5", K::Amount, 0 },
    { F::isk_hesap6, "isk_hesap6", K::Amount, 0 },
    { F::isk_hesap7, "isk_hesap7", K::Amount, 0 },
    { F::iskonto_yapilmis_tutar, "iskonto_yapilmis_tutar", K::Amount, 0 },
    { F::kdv_tutar, "kdv_tutar", K::Amount, 0 },
    { F::tutar, "tutar", K::Amount, 0 },
    { F::birim_net_fiyat, "birim_net_fiyat", K::Amount, 0 },
    { F::toplam_net_tutar_tl_kdv_dahil, "toplam_net_tutar_tl_kdv_dahil", K::Amount, 0 },
    { F::musteri_liste_fiyati, "musteri_liste_fiyati", K::Amount, 0 },
    { F::grid_kmp_fiyati, "grid_kmp_fiyati", K::Amount, 0 },
    { F::koli_miktari, "koli_miktari", K::Amount, 0 },
    { F::mevcut_Stok, "mevcut_Stok", K::Text, 20 },
    { F::bakiye, "bakiye", K::Amount, 0 },
    { F::paket_stok_id, "paket_stok_id", K::Integer, 0 },
    { F::kampanya_grid_doviz_id, "kampanya_grid_doviz_id", K::Integer, 0 },
    { F::artis, "artis", K::Integer, 0 },
    { F::gonderilsinmi, "gonderilsinmi", K::Text, 1 },
    { F::kampanya_fiyati_goruntu, "kampanya_fiyati_goruntu", K::Text, 10 },
    { F::liste_fiyati_goruntu, "liste_fiyati_goruntu", K::Text, 10 },
} };

// NaN and infinity give 0. Rounding goes to the nearest integer in the current rounding mode: by
// default 2.5 gives 2 and 3.5 gives 4. Values beyond the 32-bit range saturate, so 3e9 gives
// 2147483647.
qint32 toInt32(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double rounded = std::nearbyint(value);
    if (rounded >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(rounded);
}

} // namespace

const std::array<BasketFieldDef, kBasketFieldCount>& basket_fields()
{
    return kFields;
}

const BasketFieldDef& basket_field_def(BasketField field)
{
    // This relies on kFields keeping the enum's order; the value is not checked.
    return kFields[static_cast<size_t>(field)];
}

QString basket_field_name(BasketField field)
{
    return QString::fromLatin1(basket_field_def(field).name);
}

std::optional<BasketField> basket_field_by_name(QStringView name)
{
    // A linear search that returns the first name matching without regard to case.
    for (const BasketFieldDef& decl : kFields)
        if (name.compare(QLatin1String(decl.name), Qt::CaseInsensitive) == 0)
            return decl.field;
    return std::nullopt;
}

QString BasketLine::storedText(const QString& value, int length)
{
    static const QChar lira(0x20BA);
    // Without the lira sign, the text is encoded to single-byte code page bytes, cut to `length`
    // bytes, which is `length` characters, and decoded again. Characters the code page lacks come
    // back as the encoder gives them.
    if (!value.contains(lira))
        return cp1254_decode(cp1254_encode(value).left(length));
    // the lira's sign is newer than the code page; the price texts carry it, so it is kept
    QStringList parts = value.split(lira);
    // With the sign, each part between signs is round-tripped on its own, and the rejoined text,
    // signs included, is cut to `length` characters.
    for (QString& part : parts)
        part = cp1254_decode(cp1254_encode(part));
    return parts.join(lira).left(length);
}

double BasketLine::number(BasketField field) const
{
    // An empty field reads 0, because the array is zero-initialised and clear writes 0.
    return m_numbers[index(field)];
}

qint32 BasketLine::integer(BasketField field) const
{
    // Integer fields already hold whole numbers; for other fields this rounds and saturates the
    // same way toInt32 does.
    return toInt32(m_numbers[index(field)]);
}

QString BasketLine::text(BasketField field) const
{
    const BasketFieldDef& decl = basket_field_def(field);
    if (decl.kind == BasketFieldKind::Text)
        return m_texts[index(field)];
    if (isEmpty(field))
        return QString();
    // 'g' with 15 significant digits gives the shortest decimal text in most cases: 12.5 becomes
    // "12.5", and 0.1 + 0.2 becomes "0.3".
    return QString::number(m_numbers[index(field)], 'g', 15);
}

void BasketLine::setNumber(BasketField field, double value)
{
    const BasketFieldDef& decl = basket_field_def(field);
    // Q_ASSERT stops a debug build; a release build ignores the call and leaves the field as it
    // was.
    Q_ASSERT(decl.kind != BasketFieldKind::Text);
    if (decl.kind == BasketFieldKind::Text)
        return;
    // Integer fields keep the value rounded and saturated, so number() on them returns a whole
    // number.
    m_numbers[index(field)] = decl.kind == BasketFieldKind::Integer ? toInt32(value) : value;
    m_set.set(index(field));
}

void BasketLine::setText(BasketField field, const QString& value)
{
    const BasketFieldDef& decl = basket_field_def(field);
    Q_ASSERT(decl.kind == BasketFieldKind::Text);
    if (decl.kind != BasketFieldKind::Text)
        return;
    m_texts[index(field)] = storedText(value, decl.length);
    m_set.set(index(field));
}

void BasketLine::clear(BasketField field)
{
    // Both arrays are reset and the bit is cleared, so the field reads as empty and isEmpty is
    // true again.
    m_numbers[index(field)] = 0;
    m_texts[index(field)].clear();
    m_set.reset(index(field));
}

QVariant BasketLine::value(QStringView name) const
{
    const auto field = basket_field_by_name(name);
    if (!field || isEmpty(*field))
        return {};
    // Integer fields come back as a qint32 variant; Float and Amount fields come back as double.
    switch (basket_field_def(*field).kind) {
    case BasketFieldKind::Text:
        return text(*field);
    case BasketFieldKind::Integer:
        return integer(*field);
    default:
        return number(*field);
    }
}

bool BasketLine::setValue(QStringView name, const QVariant& value)
{
    const auto field = basket_field_by_name(name);
    if (!field)
        return false;
    // A null or invalid QVariant empties the field and still counts as success.
    if (!value.isValid() || value.isNull()) {
        clear(*field);
        return true;
    }
    if (basket_field_def(*field).kind == BasketFieldKind::Text)
        setText(*field, value.toString());
    else
        setNumber(*field, value.toDouble());
    return true;
}
