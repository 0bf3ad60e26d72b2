/*
 * Builds a small fixed result set and an empty one through ResultSet::fromRows. fields() gives the
 * column names, rows() gives raw byte-array cells in that same column order, and result() and
 * empty() join them into a ResultSet the caller owns. The name list is one static list shared by
 * every call, while each call to result() or empty() builds a new ResultSet.
 */
#pragma once

#include "data/result_set.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <memory>

// A small priced result as pr_stok_sorgulama returns it (text protocol), one row per colour
// class and stock state:
//   0 normal, in stock, a picture            3 new, on its way, picture flag without a table
//   1 campaign, out of stock, balance 0.5    4 normal, made to order, zero prices, no picture
//   2 campaign and new, balance exactly 1
namespace result_fixture {

// The order of these 34 names is the column order, and each row in rows() lists its cells in this
// same order, so adding or moving a name means changing every row to match.
inline const QStringList& fields()
{
    // Function-local static: built once on the first call, then the same list is returned by
    // reference on every later call.
    static const QStringList names = {
        QStringLiteral("artis"),
        QStringLiteral("stok_kodu"),
        QStringLiteral("urun_adi"),
        QStringLiteral("resim_varmi"),
        QStringLiteral("resim_tablo_adi"),
        QStringLiteral("tedarikci"),
        QStringLiteral("birimi"),
        QStringLiteral("fiyat1"),
        QStringLiteral("fiyat1_para_maske"),
        QStringLiteral("fiyat_goruntu"),
        QStringLiteral("fiyat_tl"),
        QStringLiteral("fiyat_tl_kdv"),
        QStringLiteral("kampanya"),
        QStringLiteral("kampanya_goruntu"),
        QStringLiteral("kampanya_iskontosu"),
        QStringLiteral("musteri_iskontosu1"),
        QStringLiteral("musteri_iskontosu2"),
        QStringLiteral("musteri_iskontosu3"),
        QStringLiteral("musteri_iskontosu4"),
        QStringLiteral("grid_tl_fiyati"),
        QStringLiteral("grid_tl_fiyati_kdvli"),
        QStringLiteral("durum"),
        QStringLiteral("stok_bakiye"),
        QStringLiteral("raf_yeri"),
        QStringLiteral("yeni_urun"),
        QStringLiteral("grup_id"),
        QStringLiteral("paket_stok_id"),
        QStringLiteral("teknik_resim_varmi"),
        QStringLiteral("eski_numara_varmi"),
        QStringLiteral("esdeger_varmi"),
        QStringLiteral("oem_kod_varmi"),
        QStringLiteral("arac_varmi"),
        QStringLiteral("stok_ozellik_varmi"),
        QStringLiteral("stok_bilgi_paylasimi_varmi"),
    };
    return names;
}

// Copies the bytes of a null-terminated C string, so u("") gives an empty but non-null QByteArray,
// unlike the default-constructed `null` used in rows().
inline QByteArray u(const char* text)
{
    return QByteArray(text);
}

inline QList<QList<QByteArray>> rows()
{
    // A default QByteArray is null as well as empty. It is used only for row 3's stok_bakiye,
    // where the other rows give a number.
    const QByteArray null;
    // Rows appear in the order 0 to 4 of the table above. Row 3 has resim_varmi "E" but a table
    // name of two spaces. Row 1 has negative grid prices, and row 4 has zero prices with a grid
    // price of -0.004.
    return {
        { u("11"), u("BSH-0000011"), u("FREN BALATASI ÖN"), u("E"), u("tb_kart_stok_resim_1"), u("BOSCH"),
            u("ADET"), u("33.8219"), u("EUR"), u("33,82 €"), u("1234.50"), u("1481.40"), u("P"), u(""),
            u("0.00"), u("10.00"), u("5.00"), u("2.50"), u("0.00"), u("1000.00"), u("1200.00"), u("Var"),
            u("12.0000"), u("A-01-1"), u("H"), u("7"), u("500011"), u("E"), u("E"), u("E"), u("E"), u("E"),
            u("E"), u("E") },
        { u("12"), u("VAL-0000012"), u("DEBRIYAJ SETI"), u("H"), u(""), u("VALEO"), u("TAKIM"), u("100.0000"),
            u("USD"), u("999,99 $"), u("3650.00"), u("4380.00"), u("A"), u("95,00 $"), u("5.00"), u("0.00"),
            u("0.00"), u("0.00"), u("0.00"), u("-15.50"), u("-18.60"), u("Yok"), u("0.5000"), u("B-02-2"),
            u("H"), u("7"), u("500012"), u("H"), u("H"), u("H"), u("E"), u("H"), u("H"), u("H") },
        { u("13"), u("TRW-0000013"), u("ROTIL"), u("H"), u(""), u("TRW"), u("ADET"), u("1234567.8950"),
            u("TL"), u("1.234.567,90 TL"), u("1234567.90"), u("1481481.48"), u("A"), u("1.111.111,11 TL"),
            u("10.00"), u("20.00"), u("0.00"), u("0.00"), u("0.00"), u("999.995"), u("1199.99"),
            u("Sipari\xc5\x9f \xc3\x9c"
              "zerine"),
            u("1.0000"), u("C-03-3"), u("E"), u("0"), u("500013"), u("H"), u("H"), u("E"), u("H"), u("H"),
            u("H"), u("H") },
        { u("14"), u("MAN-0000014"), u("YAG FILTRESI"), u("E"), u("  "), u("MANN"), u("ADET"), u("9.9000"),
            u("TL"), u("9,90 \xe2\x82\xba"), u("9.90"), u("11.88"), u("P"), u(""), u("0.00"), u("12.50"),
            u("0.00"), u("0.00"), u("0.00"), u("8.91"), u("10.69"), u("Yolda"), null, u("H-30-3"), u("E"),
            u("9"), u("500014"), u("H"), u("E"), u("H"), u("H"), u("E"), u("H"), u("H") },
        { u("15"), u("DLP-0000015"), u("BUJI"), u("H"), u(""), u("DELPHI"), u("ADET"), u("0.0000"), u("TL"),
            u("0,00 TL"), u("0.00"), u("0.00"), u("P"), u(""), u("0.00"), u("0.00"), u("0.00"), u("0.00"),
            u("0.00"), u("-0.004"), u("0.00"),
            u("Sipari\xc5\x9f \xc3\x9c"
              "zerine"),
            u("0.0000"), u(""), u("H"), u("0"), u("500015"), u("H"), u("H"), u("H"), u("H"), u("H"), u("H"),
            u("H") },
    };
}

// Each call pairs the shared names with a fresh copy of the five rows. The caller owns the
// returned set.
inline std::unique_ptr<ResultSet> result()
{
    return ResultSet::fromRows(fields(), rows());
}

// Same columns as result(), but with no rows.
inline std::unique_ptr<ResultSet> empty()
{
    return ResultSet::fromRows(fields(), {});
}

} // namespace result_fixture
