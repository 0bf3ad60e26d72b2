/*
 * Builds ProformaLine values from query rows: a new line from a pr_proforma_stok row, a stored
 * line from a proforma_detay row, and fresh figures from a pr_proforma_duzeltme row copied into an
 * existing line. The two builders differ only in the column names of the typed fields and share
 * copyFigures for the computed ones.
 */
#include "proforma_line.h"

#include "data/query.h"

ProformaLine blank_proforma_line()
{
    ProformaLine line;
    // Every other field keeps its default of zero or empty.
    line.blank = true;
    return line;
}

namespace {

// The columns both procedures and the stored line share under the same names.
void copyFigures(ProformaLine& line, const Query& q)
{
    // The same twelve columns are read for a stock row and for a stored row, so a line reopened
    // from storage shows the figures it was saved with.
    line.birim_liste_fiyati_tl = q.number(QStringLiteral("birim_liste_fiyati_tl"));
    line.d_net_doviz_fiyati1 = q.number(QStringLiteral("d_net_doviz_fiyati1"));
    line.d_net_doviz_fiyati2 = q.number(QStringLiteral("d_net_doviz_fiyati2"));
    line.d_net_doviz_fiyati3 = q.number(QStringLiteral("d_net_doviz_fiyati3"));
    line.d_net_doviz_fiyati4 = q.number(QStringLiteral("d_net_doviz_fiyati4"));
    line.d_net_doviz_fiyati_kdvli = q.number(QStringLiteral("d_net_doviz_fiyati_kdvli"));
    line.resim_varmi = q.text(QStringLiteral("resim_varmi"));
    line.grid_net_fiyat_kdvli = q.number(QStringLiteral("grid_net_fiyat_kdvli"));
    line.kdv_tutar = q.number(QStringLiteral("kdv_tutar"));
    line.resim_tablo_adi = q.text(QStringLiteral("resim_tablo_adi"));
    line.doviz_tutar_kdvsiz = q.number(QStringLiteral("doviz_tutar_kdvsiz"));
    line.tl_tutar = q.number(QStringLiteral("tl_tutar"));
}

} // namespace

ProformaLine proforma_line_from_stock_row(const Query& q, double enteredQuantity)
{
    ProformaLine line;
    // A stock row names its key `artis` and its discounts `musteri_iskontosu1`..`4`; the stored
    // row uses `stok_artis` and `isk1`..`isk4`.
    line.stok_artis = q.integer(QStringLiteral("artis"));
    line.stok_kodu = q.text(QStringLiteral("stok_kodu"));
    line.stok_adi = q.text(QStringLiteral("urun_adi"));
    // The quantity comes from the caller, not from the row.
    line.miktar = enteredQuantity;
    line.birimi = q.text(QStringLiteral("birimi"));
    line.kdv = q.number(QStringLiteral("kdv"));
    line.standart_liste_fiyati = q.number(QStringLiteral("standart_liste_fiyati"));
    line.kur = q.number(QStringLiteral("kur"));
    line.isk1 = q.number(QStringLiteral("musteri_iskontosu1"));
    line.isk2 = q.number(QStringLiteral("musteri_iskontosu2"));
    line.isk3 = q.number(QStringLiteral("musteri_iskontosu3"));
    line.isk4 = q.number(QStringLiteral("musteri_iskontosu4"));
    line.stok_paket_id = q.integer(QStringLiteral("paket_stok_id"));
    line.tedarikci = q.text(QStringLiteral("tedarikci"));
    copyFigures(line, q);
    return line;
}

void apply_proforma_correction(ProformaLine& line, const Query& q)
{
    // the procedure gives one net figure: the net after all four discounts
    const double net = q.number(QStringLiteral("d_net_doviz_fiyati1"));
    // Only figures are written: `miktar`, `kdv`, `isk1`..`isk4`, the stock fields and the two
    // picture fields keep what the line already holds.
    line.birim_liste_fiyati_tl = q.number(QStringLiteral("birim_liste_fiyati_tl"));
    // One figure for all four columns. If the line held 100, 90, 81 and 72.9 and the procedure
    // returns 72.9, all four columns then show 72.9.
    line.d_net_doviz_fiyati1 = net;
    line.d_net_doviz_fiyati2 = net;
    line.d_net_doviz_fiyati3 = net;
    line.d_net_doviz_fiyati4 = net;
    line.d_net_doviz_fiyati_kdvli = q.number(QStringLiteral("d_net_doviz_fiyati_kdvli"));
    line.grid_net_fiyat_kdvli = q.number(QStringLiteral("grid_net_fiyat_kdvli"));
    line.kdv_tutar = q.number(QStringLiteral("kdv_tutar"));
    line.doviz_tutar_kdvsiz = q.number(QStringLiteral("doviz_tutar_kdvsiz"));
    line.tl_tutar = q.number(QStringLiteral("tl_tutar"));
    // A blank row priced for the first time becomes a real line, so the footer sums count it and
    // it is stored.
    line.blank = false;
}

ProformaLine proforma_line_from_stored_row(const Query& q)
{
    ProformaLine line;
    // Stored rows use the line table's names, with `urun_adi` and `birim` mapped back to
    // `stok_adi` and `birimi`.
    line.stok_artis = q.integer(QStringLiteral("stok_artis"));
    line.stok_kodu = q.text(QStringLiteral("stok_kodu"));
    line.stok_adi = q.text(QStringLiteral("urun_adi"));
    line.miktar = q.number(QStringLiteral("miktar"));
    line.birimi = q.text(QStringLiteral("birim"));
    line.kdv = q.number(QStringLiteral("kdv"));
    line.standart_liste_fiyati = q.number(QStringLiteral("standart_liste_fiyati"));
    line.kur = q.number(QStringLiteral("kur"));
    line.isk1 = q.number(QStringLiteral("isk1"));
    line.isk2 = q.number(QStringLiteral("isk2"));
    line.isk3 = q.number(QStringLiteral("isk3"));
    line.isk4 = q.number(QStringLiteral("isk4"));
    line.stok_paket_id = q.integer(QStringLiteral("stok_paket_id"));
    line.tedarikci = q.text(QStringLiteral("tedarikci"));
    copyFigures(line, q);
    return line;
}
