#pragma once

#include <QString>

class Query;

// One line of a proforma (a row of the line table `kalem_bilgileri`), its fields in the
// table's order. Amounts are doubles shown as money. The client never prices a line itself:
// every figure below `stok_adi`, `miktar` and the typed columns comes from the server's
// pr_proforma_stok or pr_proforma_duzeltme.
struct ProformaLine
{
    qint64 stok_artis = 0;
    QString stok_kodu; // 50
    QString stok_adi; // 255; stored as urun_adi
    double miktar = 0;
    QString birimi; // 20; stored as birim
    double kdv = 0;
    double standart_liste_fiyati = 0;
    double kur = 0;
    double isk1 = 0;
    double isk2 = 0;
    double isk3 = 0;
    double isk4 = 0;
    qint64 stok_paket_id = 0;
    QString tedarikci; // 30
    double birim_liste_fiyati_tl = 0;
    double d_net_doviz_fiyati1 = 0;
    double d_net_doviz_fiyati2 = 0;
    double d_net_doviz_fiyati3 = 0;
    double d_net_doviz_fiyati4 = 0;
    double d_net_doviz_fiyati_kdvli = 0;
    QString resim_varmi; // "E" or "H"
    double grid_net_fiyat_kdvli = 0;
    double kdv_tutar = 0;
    QString resim_tablo_adi; // 50
    double doviz_tutar_kdvsiz = 0;
    double tl_tutar = 0;

    // A row appended for typing that nothing has been written into yet: it holds no value
    // (its cells show nothing, the footer sums skip it) and it is not stored.
    bool blank = false;

    bool operator==(const ProformaLine&) const = default;
};

// The row the "Yeni Kayıt" and the navigator's append put at the end for typing.
ProformaLine blank_proforma_line();

// A line from the current row of a pr_proforma_stok result (append_proforma_line and
// refresh_proforma_line): the stock's fields, `miktar` = the confirmed quantity, and the
// discounts and figures the procedure returned (not the dialog's discounts).
ProformaLine proforma_line_from_stock_row(const Query& stockRow, double enteredQuantity);

// Copies the figures of the current row of a pr_proforma_duzeltme result into the line: the
// lira list price, the single net figure into all four net columns, and the other amounts.
void apply_proforma_correction(ProformaLine& line, const Query& correctionRow);

// A line from the current row of `proforma_detay` (urun_adi and birim back to the line's
// stok_adi and birimi).
ProformaLine proforma_line_from_stored_row(const Query& storedRow);
