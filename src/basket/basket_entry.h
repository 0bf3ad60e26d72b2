#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class BasketLine;
class BasketTable;
class CatalogueResultModel;

// What the add dialog shows of a catalogue row (the focused row of `klasik_arama` or `detay`).
struct BasketAddItem
{
    QString tedarikci;
    QString stok_kodu;
    double fiyat1 = 0; // "Liste Fiyatı"
    QString fiyat1_para_maske; // beside it
    double grid_tl_fiyati_kdvli = 0; // "Net Maliyet(Kdv D.)"
    QString durum; // "Stok Durumu"
    double minumum_siparis_adedi = 0; // "Min Adet"
    double kampanya_fiyati = 0; // "Kampanya Fiyatı"
    QString urun_adi; // the title band
    qint64 paket_stok_id = 0; // for the portal panes only
};
BasketAddItem basket_add_item(const CatalogueResultModel& rows, int row);

// The quantity typed into a number field: digits with an optional sign and one decimal
// separator ("," or "."), blanks around ignored; an empty field is 0. Anything else is no
// number (nothing): such a text is never sent.
std::optional<double> parse_quantity_text(const QString& text);

// The first line whose stock code equals `stokKodu` exactly (case-sensitive), walking from the
// first line; -1 when none.
int find_basket_line(const BasketTable& table, const QString& stokKodu);
// The line of a rebuilt basket that stands for `focused`, the line that had the focus at
// `row` before: the one with its mirror key, else the first with its stock code, else the
// line now at that position (the last one when the basket got shorter); -1 when empty.
int find_focused_line(const BasketTable& table, const BasketLine& focused, int row);

// "Sepette Zaten {line quantity} Tane Var !. {typed quantity} Tane Daha Eklensin mi ?", both
// numbers as their shortest decimal text with the decimal comma.
QString existing_line_question(double lineQuantity, double typedQuantity);

// The addresses of the add dialog's four panes (`WebBrowser3`, `WebBrowser2`, `WebBrowser1`,
// `WebBrowser4`, in the order below), from the portal codes of its statement.
struct BasketAddPanes
{
    QString stockBalances; // ".../sevkedilemeyen_lite.aspx?stok_kodu={sonuc}&cari_id={cari}"
    QString equivalents; // ".../stok_esdeger_urunler_lite.aspx?kod={grup_id}"
    QString oemNumbers; // ".../stok_oem_lite.aspx?kod={grup_id}"
    QString earlierPurchases; // ".../stok_analiz_listesi.aspx?cari_kod={cari}&stok_kod={sonuc}"
};
BasketAddPanes basket_add_panes(
    const QString& portalBase, const QString& sonuc, const QString& cari, const QString& grupId);
