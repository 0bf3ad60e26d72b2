/*
 * Turns a priced stock row into a basket line and adds basket lines up into the page's sub-totals.
 * kSources pairs each line field with the priced-row column it is read from. basket_priced_columns
 * lists those columns for the query. apply_priced_row copies them and then derives two amounts
 * from raw columns. compute_basket_totals sums the lines marked "E" as doubles and rounds only at
 * the end, through Currency::fromDouble.
 */
#include "basket_pricing.h"

#include "basket/basket_table.h"
#include "data/result_set.h"

#include <cmath>

namespace {

using F = BasketField;

// Field of the line <- column of the priced row.
struct Source
{
    F field;
    const char* column;
};

// Table order is the order apply_priced_row writes fields in. "fiyat1" feeds both liste_fiyati and
// musteri_liste_fiyati, so basket_priced_columns has to drop the repeat.
constexpr Source kSources[] = {
    { F::stok_artis, "artis" },
    { F::stok_kodu, "stok_kodu" },
    { F::puan_orani, "puan_orani" },
    { F::urun_adi, "urun_adi" },
    { F::birim, "birimi" },
    { F::tedarikci, "tedarikci" },
    { F::kdv, "kdv" },
    { F::liste_fiyati, "fiyat1" },
    { F::liste_fiyati_para_id, "fiyat1_para_id" },
    { F::liste_fiyati_para_maskesi, "fiyat1_para_maske" },
    { F::doviz_kuru, "kur" },
    { F::liste_fiyati_tl, "fiyat_tl" },
    { F::isk1, "musteri_iskontosu1" },
    { F::isk2, "musteri_iskontosu2" },
    { F::isk3, "musteri_iskontosu3" },
    { F::musteri_kampanya_iskontosu, "kampanya_iskontosu" },
    { F::isk_hesap1, "d_net_doviz_fiyati1" },
    { F::isk_hesap2, "d_net_doviz_fiyati2" },
    { F::isk_hesap3, "d_net_doviz_fiyati3" },
    { F::isk_hesap4, "d_net_doviz_fiyati4" },
    { F::kdv_tutar, "kdv_tutar" },
    { F::tutar, "brut_tutar" },
    { F::birim_net_fiyat, "grid_net_fiyat_kdvli" },
    { F::toplam_net_tutar_tl_kdv_dahil, "grid_tl_fiyati_kdvli" },
    { F::musteri_liste_fiyati, "fiyat1" },
    { F::grid_kmp_fiyati, "kampanya_fiyati" },
    { F::koli_miktari, "minumum_siparis_adedi" },
    { F::mevcut_Stok, "durum" },
    { F::bakiye, "stok_bakiye" },
    { F::paket_stok_id, "paket_stok_id" },
    { F::kampanya_grid_doviz_id, "kampanya_doviz_id" },
    { F::kampanya_fiyati_goruntu, "kampanya_goruntu" },
    { F::liste_fiyati_goruntu, "fiyat_goruntu" },
};

// A column absent from the result reads as 0. A missing kampanya_fiyati therefore falls back to
// fiyat1, and a missing grid_tl_fiyati leaves iskonto_yapilmis_tutar equal to brut_tutar.
double numberOf(const ResultSet& priced, int row, const char* column)
{
    const int c = priced.columnIndex(QLatin1String(column));
    return c < 0 ? 0.0 : priced.number(row, c);
}

} // namespace

QStringList basket_priced_columns()
{
    QStringList columns;
    for (const Source& s : kSources)
        if (!columns.contains(QLatin1String(s.column)))
            columns << QLatin1String(s.column);
    // grid_tl_fiyati fills no field of its own; only the derived discount reads it, so it is added
    // after the kSources columns.
    columns << QStringLiteral("grid_tl_fiyati");
    return columns;
}

void apply_priced_row(BasketLine& line, const ResultSet& priced, int row, double quantity)
{
    for (const Source& s : kSources) {
        const int c = priced.columnIndex(QLatin1String(s.column));
        // A missing or null column clears the field instead of keeping its old value, so
        // re-pricing a line with another stock leaves nothing of the previous one.
        if (c < 0 || priced.isNull(row, c)) {
            line.clear(s.field);
            continue;
        }
        if (basket_field_def(s.field).kind == BasketFieldKind::Text)
            line.setText(s.field, priced.text(row, c));
        else
            line.setNumber(s.field, priced.number(row, c));
    }
    // Example: fiyat1 12.5 and quantity 4 give doviz_tutar 50 when kampanya_fiyati is 0, and 40
    // when kampanya_fiyati is 10.
    const double campaign = numberOf(priced, row, "kampanya_fiyati");
    line.setNumber(
        F::doviz_tutar, campaign > 0 ? campaign * quantity : numberOf(priced, row, "fiyat1") * quantity);
    line.setNumber(F::iskonto_yapilmis_tutar,
        numberOf(priced, row, "brut_tutar") - numberOf(priced, row, "grid_tl_fiyati"));
}

Currency Currency::fromDouble(double value)
{
    // NaN and infinities become zero rather than reaching llround. Example: 1.23456 becomes 12346
    // units, which reads back as 1.2346.
    if (!std::isfinite(value))
        return Currency();
    return fromUnits(static_cast<qint64>(std::llround(value * 10000.0)));
}

BasketTotals compute_basket_totals(const QList<BasketLine>& lines)
{
    BasketTotals totals;
    // With no lines, every row is zero.
    if (lines.isEmpty())
        return totals;
    double t = 0;
    double i = 0;
    double k = 0;
    for (const BasketLine& line : lines) {
        // Only the exact text "E" counts; "H" and an empty mark are skipped.
        if (line.text(F::gonderilsinmi) != QLatin1String("E"))
            continue;
        t += line.number(F::tutar);
        i += line.number(F::iskonto_yapilmis_tutar);
        k += line.number(F::kdv_tutar);
    }
    totals.tutari = Currency::fromDouble(t);
    totals.iskonto = Currency::fromDouble(i);
    totals.ara_toplam = Currency::fromDouble(t - i);
    totals.kdv_toplam = Currency::fromDouble(k);
    // yekun adds the unrounded K to the already rounded ara_toplam and rounds once more, so it
    // need not equal the sum of the two shown rows.
    totals.yekun = Currency::fromDouble(totals.ara_toplam.toDouble() + k);
    return totals;
}

BasketTotals compute_basket_totals(const BasketTable& table)
{
    return compute_basket_totals(table.lines());
}
