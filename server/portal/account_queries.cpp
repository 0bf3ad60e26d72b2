/*
 * Builds and runs the SQL statements behind the account pages. Each function joins fixed text with
 * the package id or customer fields, passes the statement to portal_rows and returns the rows as
 * they come. Numbers go in through QString::number, strings through sql_quote, and the invoice
 * type becomes the quoted literal 'S' or 'I'. Aggregate statements without grouping yield exactly
 * one row, which the pages rely on when they call first().
 */
#include "account_queries.h"

#include "data/sql_text.h"
#include "report_customer.h"

namespace AccountQueries {

namespace {

// Return maps to 'I' and any other value to 'S'. The quotes are part of the result so it drops
// straight into the statement.
QString type_literal(InvoiceType type)
{
    return type == InvoiceType::Return ? QStringLiteral("'I'") : QStringLiteral("'S'");
}

} // namespace

// A case with no else gives null for movements not yet due, and sum skips nulls. vadesi_gecen is
// therefore the balance of overdue movements, and coalesce makes it 0 when there are none.
PortalRows statement_totals(Connection& db, qint64 paket)
{
    return portal_rows(db,
        QStringLiteral(
            "select coalesce(sum(borc), 0) borc, coalesce(sum(alacak), 0) alacak, "
            "coalesce(sum(case when vade_tarihi < curdate() then borc - alacak end), 0) vadesi_gecen "
            "from cari_hareket where paket_cari_id = ")
            + QString::number(paket));
}

// The window sum runs in tarih then artis order, and the outer query sorts the same way, so each
// row's bakiye includes that row and all before it. A residue within ±0.004 gets an empty side
// letter; for example, bakiye -0.003 shows bakiye_tutar 0.003 with bakiye_durum ''.
PortalRows statement_lines(Connection& db, qint64 paket)
{
    return portal_rows(db,
        QStringLiteral(
            "select tarih, evrak_tipi, evrak_no, aciklama, vade_tarihi, borc, alacak, abs(bakiye) "
            "bakiye_tutar, "
            "case when bakiye > 0.004 then 'B' when bakiye < -0.004 then 'A' else '' end bakiye_durum "
            "from (select h.*, sum(h.borc - h.alacak) over (order by h.tarih, h.artis) bakiye "
            "from cari_hareket h where h.paket_cari_id = ")
            + QString::number(paket) + QStringLiteral(") x order by tarih, artis"));
}

// All three conditions must hold, so a row key of another package or of the other type returns no
// row.
PortalRows invoice_head(Connection& db, qint64 paket, qint64 invoice, InvoiceType type)
{
    return portal_rows(db,
        QStringLiteral("select * from fatura where artis = ") + QString::number(invoice)
            + QStringLiteral(" and paket_cari_id = ") + QString::number(paket)
            + QStringLiteral(" and fatura_tipi = ") + type_literal(type));
}

// Filters by invoice key alone, so callers confirm ownership with invoice_head first.
PortalRows invoice_lines(Connection& db, qint64 invoice)
{
    return portal_rows(db,
        QStringLiteral("select * from fatura_detay where fatura_artis = ") + QString::number(invoice)
            + QStringLiteral(" order by sira, artis"));
}

PortalRows invoice_totals(Connection& db, qint64 paket, InvoiceType type)
{
    return portal_rows(db,
        QStringLiteral(
            "select count(*) adet, coalesce(sum(yekun), 0) yekun from fatura where paket_cari_id = ")
            + QString::number(paket) + QStringLiteral(" and fatura_tipi = ") + type_literal(type));
}

// The quoted prefix is concatenated with each artis; for example, prefix "...&fatura=" and artis
// 1234 give "...&fatura=1234". Rows are newest first, and ties are broken by artis descending.
PortalRows invoice_list(Connection& db, qint64 paket, InvoiceType type, const QString& linkPrefix)
{
    return portal_rows(db,
        QStringLiteral("select f.*, concat(") + sql_quote(linkPrefix)
            + QStringLiteral(", f.artis) bag from fatura f where f.paket_cari_id = ") + QString::number(paket)
            + QStringLiteral(" and f.fatura_tipi = ") + type_literal(type)
            + QStringLiteral(" order by f.tarih desc, f.artis desc"));
}

PortalRows cheque_totals(Connection& db, qint64 paket)
{
    return portal_rows(db,
        QStringLiteral(
            "select "
            "coalesce(sum(case when durum in ('Portföyde', 'Bankada Tahsilde') then tutar end), 0) acik, "
            "coalesce(sum(case when durum = 'Tahsil Edildi' then tutar end), 0) tahsil, "
            "coalesce(sum(case when durum = 'Karşılıksız' then tutar end), 0) karsiliksiz "
            "from cek_senet where paket_cari_id = ")
            + QString::number(paket));
}

PortalRows cheque_list(Connection& db, qint64 paket)
{
    return portal_rows(db,
        QStringLiteral("select * from cek_senet where paket_cari_id = ") + QString::number(paket)
            + QStringLiteral(" order by vade_tarihi desc, artis desc"));
}

PortalRows brand_analysis(Connection& db, qint64 paket)
{
    const QString lines = QStringLiteral("select d.tedarikci, f.artis fatura_artis, f.tarih, "
                                         "if(f.fatura_tipi = 'I', -d.miktar, d.miktar) miktar, "
                                         "if(f.fatura_tipi = 'I', -d.net_tutar, d.net_tutar) net_tutar "
                                         "from fatura f join fatura_detay d on d.fatura_artis = f.artis "
                                         "where f.paket_cari_id = ")
        + QString::number(paket);
    return portal_rows(db,
        QStringLiteral(
            "select tedarikci, count(distinct fatura_artis) fatura_sayisi, sum(miktar) miktar, "
            "sum(net_tutar) net_tutar, round(100 * sum(net_tutar) / nullif((select sum(net_tutar) from (")
            + lines + QStringLiteral(") t), 0), 2) pay, max(tarih) son_alim from (") + lines
            + QStringLiteral(") x group by tedarikci order by sum(net_tutar) desc, tedarikci"));
}

// plasiyermi 'E' labels the search as Plasiyer; any other value labels it Müşteri.
PortalRows search_log(Connection& db, qint64 paket)
{
    return portal_rows(db,
        QStringLiteral("select kayit_zamani, arama, sonuc_sayisi, "
                       "if(plasiyermi = 'E', 'Plasiyer', 'Müşteri') arayan "
                       "from tb_kart_arama_gecmisi where paket_cari_id = ")
            + QString::number(paket) + QStringLiteral(" order by kayit_zamani desc, artis desc limit 200"));
}

// Each representative comes from its own scalar subquery, so the result is always one row.
// coalesce gives '' when an artis matches no plasiyer.
PortalRows representatives(Connection& db, const ReportCustomer& customer)
{
    return portal_rows(db,
        QStringLiteral(
            "select coalesce((select concat(plasiyer_kodu, ' - ', plasiyer_adi) from plasiyer where artis = ")
            + QString::number(customer.disPlasiyerArtis)
            + QStringLiteral(
                "), '') dis, coalesce((select concat(plasiyer_kodu, ' - ', plasiyer_adi) from plasiyer "
                "where artis = ")
            + QString::number(customer.icPlasiyerArtis) + QStringLiteral("), '') ic"));
}

// The three sources are tagged with s as 1, 2 and 3 and sorted by s then kapsam. The group and
// special-code branches exclude empty codes. An empty grubu or tedarikci is shown as covering
// everything else.
PortalRows discounts(Connection& db, const ReportCustomer& customer)
{
    return portal_rows(db,
        QStringLiteral(
            "select 'Grup İskontosu' tur, if(grubu = '', 'Diğer tüm gruplar', grubu) kapsam, iskonto, 1 s "
            "from tb_kart_musteri_grup_iskonto where musteri_grup_kodu = ")
            + sql_quote(customer.musteriGrupKodu1)
            + QStringLiteral(" and musteri_grup_kodu <> '' union all "
                             "select 'Özel Kod İskontosu', if(tedarikci = '', 'Diğer tüm markalar', "
                             "tedarikci), iskonto, 2 "
                             "from tb_kart_ozel_kod_iskonto where ozel_kod = ")
            + sql_quote(customer.ozelKod5)
            + QStringLiteral(
                " and ozel_kod <> '' union all "
                "select 'Cari İskontosu', if(tedarikci = '', 'Diğer tüm markalar', tedarikci), iskonto, 3 "
                "from tb_kart_cari_iskonto where cari_kodu = ")
            + sql_quote(customer.cariKodu) + QStringLiteral(" order by s, kapsam"));
}

PortalRows closed_brands(Connection& db, const ReportCustomer& customer)
{
    return portal_rows(db,
        QStringLiteral("select tedarikci from tb_kart_cari_pasif_tedarikci where cari_artis = ")
            + QString::number(customer.artis) + QStringLiteral(" order by tedarikci"));
}

} // namespace AccountQueries
