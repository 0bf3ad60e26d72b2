#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <array>
#include <bitset>
#include <optional>

// The fields of a basket line (a row of the basket table `sepet`), in their order.
enum class BasketField : int
{
    stok_artis,
    stok_kodu,
    puan_orani,
    urun_adi,
    birim,
    tedarikci,
    kdv,
    liste_fiyati,
    liste_fiyati_para_id,
    liste_fiyati_para_maskesi,
    doviz_kuru,
    doviz_tutar,
    liste_fiyati_tl,
    miktar,
    isk1,
    isk2,
    isk3,
    isk4,
    isk5,
    isk6,
    musteri_kampanya_iskontosu,
    isk_hesap1,
    isk_hesap2,
    isk_hesap3,
    isk_hesap4,
    isk_hesap5,
    isk_hesap6,
    isk_hesap7,
    iskonto_yapilmis_tutar,
    kdv_tutar,
    tutar,
    birim_net_fiyat,
    toplam_net_tutar_tl_kdv_dahil,
    musteri_liste_fiyati,
    grid_kmp_fiyati,
    koli_miktari,
    mevcut_Stok,
    bakiye,
    paket_stok_id,
    kampanya_grid_doviz_id,
    artis,
    gonderilsinmi,
    kampanya_fiyati_goruntu,
    liste_fiyati_goruntu,
};
inline constexpr int kBasketFieldCount = 44;

enum class BasketFieldKind
{
    Integer, // 32-bit signed integer
    Float, // double
    Amount, // double that grids show as money
    Text, // single-byte (Windows-1254) text of at most `length` characters
};

struct BasketFieldDef
{
    BasketField field;
    const char* name;
    BasketFieldKind kind;
    int length; // texts only
};

// Every field, in order.
const std::array<BasketFieldDef, kBasketFieldCount>& basket_fields();
const BasketFieldDef& basket_field_def(BasketField field);
QString basket_field_name(BasketField field);
// The field of a name, matched without regard to letter case.
std::optional<BasketField> basket_field_by_name(QStringView name);

// One basket line. A field nobody filled is empty: it reads as 0 or the empty text. Texts are
// kept as the table keeps them: in the Windows-1254 repertoire (other characters become "?";
// the lira's sign "₺" of the price texts is kept) and cut to the field's length when stored.
// Integers are 32-bit.
class BasketLine final
{
public:
    bool isEmpty(BasketField field) const { return !m_set.test(index(field)); }

    double number(BasketField field) const;
    qint32 integer(BasketField field) const;
    // Text fields as stored; number fields as their shortest decimal text ("12.5").
    QString text(BasketField field) const;

    // Number fields only; an integer field takes the value rounded to the nearest integer.
    void setNumber(BasketField field, double value);
    // Text fields only: the value cut as the field keeps it.
    void setText(BasketField field, const QString& value);
    void clear(BasketField field);

    // By name, any case: the number (double, or int for integer fields) or the text; an
    // invalid QVariant for an unknown name or an empty field.
    QVariant value(QStringView name) const;
    // Sets a field by name from a number or a text; false for an unknown name.
    bool setValue(QStringView name, const QVariant& value);

    // The text as a field of `length` characters keeps it.
    static QString storedText(const QString& value, int length);

private:
    static size_t index(BasketField field) { return static_cast<size_t>(field); }

    std::array<double, kBasketFieldCount> m_numbers {};
    std::array<QString, kBasketFieldCount> m_texts;
    std::bitset<kBasketFieldCount> m_set;
};
