/*
 * Builds the SQL text behind the catalogue pages and runs it through portal_rows. The column
 * aliases become the keys that the page code reads. Numbers are spliced in with QString::number
 * and text values go through sql_quote, while passive_supplier_condition returns a condition
 * fragment that callers splice into the itemQuery text for priced_items. The purchases helper
 * holds the shared filter for sales invoice lines of one item to one customer, used by the totals,
 * monthly and invoice queries.
 */
#include "catalogue_queries.h"

#include "data/sql_text.h"
#include "report_customer.h"

namespace CatalogueQueries {

namespace {

// The sales of the item to the customer, as a "from ... where ..." part.
QString purchases(qint64 cariArtis, qint64 artis)
{
    // fatura_tipi 'S' limits the rows to sales invoices. Each row is one invoice line, which is
    // why the totals count invoices with count(distinct f.artis).
    return QStringLiteral("from fatura f join fatura_detay d on d.fatura_artis = f.artis "
                          "where f.fatura_tipi = 'S' and f.cari_artis = ")
        + QString::number(cariArtis) + QStringLiteral(" and d.stok_artis = ") + QString::number(artis);
}

} // namespace

QString passive_supplier_condition(Connection& db, const ReportCustomer* customer)
{
    // Returns a condition fragment: the general list with its commas turned into " and ", then "
    // and ", then the customer's own list. When the general list is empty, only the customer part
    // is returned. Customer row 0 is passed when there is no customer.
    const PortalRow row = portal_rows(db,
        QStringLiteral("select replace(pasif_tedarikci_listesi(), ',', ' and ') genel, "
                       "fn_cari_pasif_tedarikci_listesi(")
            + QString::number(customer ? customer->artis : 0) + QStringLiteral(") cari"))
                              .first();
    const QString general = row.text(QStringLiteral("genel"));
    return (general.isEmpty() ? QString() : general + QStringLiteral(" and "))
        + row.text(QStringLiteral("cari"));
}

qint64 stock_of_package(Connection& db, qint64 paketStokId)
{
    // Picks the lowest artis among the rows with this package id. The 0 returned for no match is
    // treated as not found by stockAnalysis.
    const PortalRows rows = portal_rows(db,
        QStringLiteral("select artis from tb_kart_stok where paket_stok_id = ") + QString::number(paketStokId)
            + QStringLiteral(" order by artis limit 1"));
    return rows.isEmpty() ? 0 : rows.first().integer(QStringLiteral("artis"));
}

PortalRows priced_items(Connection& db, const QString& itemQuery, const ReportCustomer* customer)
{
    // Pricing is done by the stored procedure pr_stok_sorgulama. It receives the select head, the
    // quoted itemQuery tail, the customer's musteriGrupKodu1, ozelKod5 and cariKodu (empty strings
    // when there is no customer) and a fixed "1". The itemQuery must begin with " from" so that it
    // completes the head.
    return portal_rows(db,
        QStringLiteral("call pr_stok_sorgulama(\"select distinct artis\", ") + sql_quote(itemQuery)
            + QStringLiteral(", ") + sql_quote(customer ? customer->musteriGrupKodu1 : QString())
            + QStringLiteral(", ") + sql_quote(customer ? customer->ozelKod5 : QString())
            + QStringLiteral(", ") + sql_quote(customer ? customer->cariKodu : QString())
            + QStringLiteral(", \"1\")"));
}

PortalRows items_of_oem_number(Connection& db, const QString& oemNumber)
{
    // Both sides are compared in the form produced by fn_oem_sade, matched against the stored
    // oem_no_sade. The result is distinct items, capped at 200.
    return portal_rows(db,
        QStringLiteral(
            "select distinct o.stok_artis from tb_kart_stok_oem o where o.oem_no_sade = fn_oem_sade(")
            + sql_quote(oemNumber) + QStringLiteral(") order by o.stok_artis limit 200"));
}

PortalRows oem_numbers_bought(Connection& db, qint64 cariArtis)
{
    // The inner query picks the 60 items most recently sold to the customer, with their last sale
    // date. The inner join then yields one row per OEM number, so items without OEM numbers do not
    // appear.
    return portal_rows(db,
        QStringLiteral(
            "select s.stok_kodu, s.urun_adi, s.tedarikci, o.oem_no, o.marka, x.son_alim "
            "from (select d.stok_artis, max(f.tarih) son_alim from fatura f "
            "join fatura_detay d on d.fatura_artis = f.artis where f.fatura_tipi = 'S' and f.cari_artis = ")
            + QString::number(cariArtis)
            + QStringLiteral(" group by d.stok_artis order by son_alim desc limit 60) x "
                             "join tb_kart_stok s on s.artis = x.stok_artis "
                             "join tb_kart_stok_oem o on o.stok_artis = s.artis "
                             "order by x.son_alim desc, s.stok_kodu, o.marka, o.oem_no"));
}

PortalRows new_items(Connection& db)
{
    // Only items of active suppliers are included, through the inner join. durum is "Var" when
    // there is a positive balance, "Yolda" when only in-transit stock is positive, and "Yok"
    // otherwise; a missing balance row counts as 0.
    return portal_rows(db,
        QStringLiteral("select s.stok_kodu, s.urun_adi, s.tedarikci, s.grubu, s.ozel1, s.birimi, s.fiyat1, "
                       "coalesce(k.sembol, 'TL') sembol, case when coalesce(b.bakiye, 0) > 0 then 'Var' "
                       "when coalesce(b.yoldaki, 0) > 0 then 'Yolda' else 'Yok' end durum "
                       "from tb_kart_stok s join tb_kart_tedarikci t on t.tedarikci = s.tedarikci and "
                       "t.aktif_pasif = 'A' "
                       "left join doviz_kurlari k on k.para_id = s.fiyat1_para_id "
                       "left join tb_kart_stok_bakiye b on b.stok_artis = s.artis "
                       "where s.yeni_urun = 'E' and s.aktif_pasif = 'A' order by s.grubu, s.ozel1, "
                       "s.urun_adi, s.stok_kodu "
                       "limit 500"));
}

PortalRows price_changes(Connection& db)
{
    // oran is the percentage change; for example, 80 to 100 gives 25.00. Changes whose item is
    // gone still appear, with an empty name and supplier.
    return portal_rows(db,
        QStringLiteral("select f.degisim_tarihi, f.stok_kodu, coalesce(s.urun_adi, '') urun_adi, "
                       "coalesce(s.tedarikci, '') "
                       "tedarikci, f.eski_fiyat, f.yeni_fiyat, coalesce(k.para_maske, 'TL') para, "
                       "round(100 * (f.yeni_fiyat - f.eski_fiyat) / nullif(f.eski_fiyat, 0), 2) oran "
                       "from tb_kart_fiyat_degisiklik f left join tb_kart_stok s on s.artis = f.stok_artis "
                       "left join doviz_kurlari k on k.para_id = f.para_id "
                       "order by f.degisim_tarihi desc, f.artis desc limit 200"));
}

PortalRows purchase_totals(Connection& db, qint64 cariArtis, qint64 artis)
{
    // The aggregates with coalesce keep a single row whose count and sums are 0 when nothing was
    // sold.
    return portal_rows(db,
        QStringLiteral("select count(distinct f.artis) fatura_sayisi, coalesce(sum(d.miktar), 0) miktar, "
                       "coalesce(sum(d.net_tutar), 0) net_tutar, max(f.tarih) son_alim ")
            + purchases(cariArtis, artis));
}

PortalRows purchases_by_month(Connection& db, qint64 cariArtis, qint64 artis)
{
    // The window starts on the first day of the month 11 months back, so it covers the current
    // month plus 11 earlier months. Months without sales are absent, and ay shows the month as
    // mm.yyyy.
    return portal_rows(db,
        QStringLiteral(
            "select date_format(min(f.tarih), '%m.%Y') ay, sum(d.miktar) miktar, sum(d.net_tutar) net_tutar ")
            + purchases(cariArtis, artis)
            + QStringLiteral(
                " and f.tarih >= date_format(curdate() - interval 11 month, '%Y-%m-01') "
                "group by year(f.tarih), month(f.tarih) order by year(f.tarih), month(f.tarih)"));
}

PortalRows purchase_invoices(Connection& db, qint64 cariArtis, qint64 artis)
{
    return portal_rows(db,
        QStringLiteral("select f.fatura_no, f.tarih, d.miktar, d.birim_fiyat, d.iskonto_orani, d.net_tutar ")
            + purchases(cariArtis, artis) + QStringLiteral(" order by f.tarih desc, f.artis desc limit 20"));
}

PortalRows open_orders(Connection& db, qint64 cariArtis, qint64 artis)
{
    // Returns only lines still owed, where the approved quantity exceeds the shipped quantity, on
    // orders in state B or O. State B is labelled as awaiting approval and O as awaiting shipment.
    return portal_rows(db,
        QStringLiteral(
            "select s.artis, s.tarih, if(s.onay_durumu = 'B', 'Onay bekliyor', 'Sevk bekliyor') durum, "
            "d.onaylanan_miktar - d.sevk_edilen_miktar kalan "
            "from siparis s join siparis_detay d on d.siparis_artis = s.artis "
            "where s.cari_artis = ")
            + QString::number(cariArtis) + QStringLiteral(" and d.stok_artis = ") + QString::number(artis)
            + QStringLiteral(" and s.onay_durumu in ('B', 'O') and d.onaylanan_miktar > d.sevk_edilen_miktar "
                             "order by s.tarih desc"));
}

PortalRows last_purchases(Connection& db, qint64 cariArtis, qint64 artis)
{
    // net_birim is the line total divided by quantity, rounded to 2 places; it is null for a zero
    // quantity. The query returns the latest 10 lines.
    return portal_rows(db,
        QStringLiteral(
            "select f.tarih, f.fatura_no, d.miktar, round(d.net_tutar / nullif(d.miktar, 0), 2) net_birim "
            "from fatura f join fatura_detay d on d.fatura_artis = f.artis "
            "where f.fatura_tipi = 'S' and f.cari_artis = ")
            + QString::number(cariArtis) + QStringLiteral(" and d.stok_artis = ") + QString::number(artis)
            + QStringLiteral(" order by f.tarih desc, f.artis desc limit 10"));
}

PortalRows group_items(Connection& db, qint64 group, qint64 except, int limit)
{
    // An except above 0 leaves that item out, while 0 keeps every item. Only active items are
    // listed, in puan_orani order, up to the caller's limit.
    return portal_rows(db,
        QStringLiteral(
            "select s.stok_kodu, s.urun_adi, s.tedarikci, case when coalesce(b.bakiye, 0) > 0 then 'Var' "
            "when coalesce(b.yoldaki, 0) > 0 then 'Yolda' else 'Yok' end durum from tb_kart_stok s "
            "left join tb_kart_stok_bakiye b on b.stok_artis = s.artis where s.grup_id = ")
            + QString::number(group)
            + (except > 0 ? QStringLiteral(" and s.artis <> ") + QString::number(except) : QString())
            + QStringLiteral(" and s.aktif_pasif = 'A' order by s.puan_orani desc, s.artis limit ")
            + QString::number(limit));
}

PortalRows group_oem_numbers(Connection& db, qint64 group)
{
    // Lists each brand and OEM number pair once across all items of the group.
    return portal_rows(db,
        QStringLiteral("select distinct o.marka, o.oem_no from tb_kart_stok_oem o join tb_kart_stok s "
                       "on s.artis = o.stok_artis where s.grup_id = ")
            + QString::number(group) + QStringLiteral(" order by o.marka, o.oem_no"));
}

PortalRows catalogue_groups(Connection& db)
{
    // Each sum over an = 'E' comparison counts the rows where that flag is 'E'. Items with an
    // empty grubu are skipped.
    return portal_rows(db,
        QStringLiteral(
            "select grubu, ozel1, count(*) adet, sum(arac_varmi = 'E') aracli, "
            "sum(stok_ozellik_varmi = 'E') kriterli from tb_kart_memory_stok "
            "where aktif_pasif = 'A' and grubu <> '' group by grubu, ozel1 order by grubu, ozel1"));
}

PortalRows catalogue_items(Connection& db, const QString& group, const QString& subGroup)
{
    // olculer joins the item's properties as "name: value" separated by "; " in artis order; it is
    // null when the item has none. The brand and OEM counts come from correlated subqueries, one
    // per item.
    return portal_rows(db,
        QStringLiteral(
            "select m.stok_kodu, m.urun_adi, m.tedarikci, m.ozel2, "
            "(select group_concat(concat(z.ozellik, ': ', z.deger) order by z.artis separator '; ') "
            "from tb_kart_stok_ozellik z where z.stok_artis = m.artis) olculer, "
            "(select count(distinct a.marka) from tb_kart_memory_stok_araclar a where a.stok_artis = "
            "m.artis) "
            "marka_sayisi, (select count(*) from tb_kart_stok_oem o where o.stok_artis = m.artis) oem_sayisi "
            "from tb_kart_memory_stok m where m.aktif_pasif = 'A' and m.grubu = ")
            + sql_quote(group) + QStringLiteral(" and m.ozel1 = ") + sql_quote(subGroup)
            + QStringLiteral(" order by m.ozel2, m.urun_adi, m.stok_kodu limit 300"));
}

} // namespace CatalogueQueries
