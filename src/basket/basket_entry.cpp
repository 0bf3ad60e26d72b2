/*
 * Helpers of the basket's add dialog. basket_add_item copies a catalogue row's named columns into
 * a BasketAddItem, and parse_quantity_text checks and reads a typed quantity. find_basket_line and
 * find_focused_line locate lines of a BasketTable. The last two build the dialog's question text
 * and its four portal addresses.
 */
#include "basket_entry.h"

#include "basket/basket_table.h"
#include "catalogue/catalogue_columns.h"
#include "catalogue/catalogue_result_model.h"

#include <QRegularExpression>

BasketAddItem basket_add_item(const CatalogueResultModel& rows, int row)
{
    BasketAddItem item;
    item.tedarikci = rows.text(row, QStringLiteral("tedarikci"));
    item.stok_kodu = rows.text(row, QStringLiteral("stok_kodu"));
    item.fiyat1 = rows.number(row, QStringLiteral("fiyat1"));
    item.fiyat1_para_maske = rows.text(row, QStringLiteral("fiyat1_para_maske"));
    item.grid_tl_fiyati_kdvli = rows.number(row, QStringLiteral("grid_tl_fiyati_kdvli"));
    item.durum = rows.text(row, QStringLiteral("durum"));
    item.minumum_siparis_adedi = rows.number(row, QStringLiteral("minumum_siparis_adedi"));
    item.kampanya_fiyati = rows.number(row, QStringLiteral("kampanya_fiyati"));
    item.urun_adi = rows.text(row, QStringLiteral("urun_adi"));
    item.paket_stok_id = rows.integer(row, QStringLiteral("paket_stok_id"));
    return item;
}

std::optional<double> parse_quantity_text(const QString& text)
{
    const QString t = text.trimmed();
    // A blank field is 0, not "no number".
    if (t.isEmpty())
        return 0.0;
    // The pattern accepts "12", "-3,5", "7." and ",5"; "1.2.3", "1e3" or a lone sign fail it.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    QString plain = t;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

int find_basket_line(const BasketTable& table, const QString& stokKodu)
{
    for (int row = 0; row < table.lineCount(); ++row)
        if (table.line(row).text(BasketField::stok_kodu) == stokKodu)
            return row;
    return -1;
}

int find_focused_line(const BasketTable& table, const BasketLine& focused, int row)
{
    if (table.lineCount() == 0)
        return -1;
    // Keys of 0 or less, as on a line whose mirror key was lost, are not searched for.
    const int key = focused.integer(BasketField::artis);
    if (key > 0) {
        for (int r = 0; r < table.lineCount(); ++r)
            if (table.line(r).integer(BasketField::artis) == key)
                return r;
    }
    const QString code = focused.text(BasketField::stok_kodu);
    if (!code.isEmpty()) {
        const int found = find_basket_line(table, code);
        if (found >= 0)
            return found;
    }
    // The fallback clamps the old position to the table: row 7 in a basket now of 5 lines gives
    // row 4.
    return qBound(0, row, table.lineCount() - 1);
}

QString existing_line_question(double lineQuantity, double typedQuantity)
{
    return QStringLiteral("Sepette Zaten ") + general_number_text(lineQuantity)
        + QStringLiteral(" Tane Var !. ") + general_number_text(typedQuantity)
        + QStringLiteral(" Tane Daha Eklensin mi ?");
}

BasketAddPanes basket_add_panes(
    const QString& portalBase, const QString& sonuc, const QString& cari, const QString& grupId)
{
    BasketAddPanes p;
    // sonuc and cari go into the stock-balance and earlier-purchase addresses, grupId into the
    // equivalents and OEM ones.
    p.stockBalances = portalBase + QStringLiteral("/sevkedilemeyen_lite.aspx?stok_kodu=") + sonuc
        + QStringLiteral("&cari_id=") + cari;
    p.equivalents = portalBase + QStringLiteral("/stok_esdeger_urunler_lite.aspx?kod=") + grupId;
    p.oemNumbers = portalBase + QStringLiteral("/stok_oem_lite.aspx?kod=") + grupId;
    p.earlierPurchases = portalBase + QStringLiteral("/stok_analiz_listesi.aspx?cari_kod=") + cari
        + QStringLiteral("&stok_kod=") + sonuc;
    return p;
}
