/*
 * Builds the SQL text of the order pages' reads and runs each one through portal_rows, handing the
 * rows back unchanged. orders_sql is the one select shared by the order list and the single-order
 * view: orders appends the newest-first ordering, and order appends an artis filter, so both agree
 * on the columns and on which orders belong to the customer. The unshipped reads by package,
 * representative and customer share unshipped_where, which adds one filter and the oldest-first
 * ordering to the vw_sevk_edilemeyenler select. Numeric keys are written with QString::number and
 * text keys through sql_quote.
 */
#include "order_queries.h"

#include "data/sql_text.h"

namespace OrderQueries {

namespace {

// The orders of the customer in the state, with the columns the pages show.
QString orders_sql(qint64 cariArtis, OrderState state)
{
    // The state filter comes last, with no ordering, so callers can append " and ..." or " order
    // by ...". sevk_durumu is tested in order: ozel_siparismi 'E' wins, then no approved quantity
    // gives an empty text, then shipped against approved. For example, 10 approved and 4 shipped
    // gives 'Kısmen sevk edildi', 10 shipped gives 'Sevk edildi', and 0 shipped gives 'Sevk
    // bekliyor'.
    return QStringLiteral(
               "select s.*, if(s.plasiyermi_gonderdi = 'E', concat('Plasiyer', if(s.giris_plasiyer_kodu <> "
               "'', "
               "concat(' (', s.giris_plasiyer_kodu, ')'), '')), 'Müşteri') gonderen, "
               "if(s.sevkiyat_onemi = 1, 'Acil', 'Normal') onem, "
               "(select count(*) from siparis_detay d where d.siparis_artis = s.artis) kalem, "
               "(select case when s.ozel_siparismi = 'E' then 'Özel sipariş' "
               "when coalesce(sum(d.onaylanan_miktar), 0) = 0 then '' "
               "when sum(d.sevk_edilen_miktar) >= sum(d.onaylanan_miktar) then 'Sevk edildi' "
               "when sum(d.sevk_edilen_miktar) > 0 then 'Kısmen sevk edildi' else 'Sevk bekliyor' end "
               "from siparis_detay d where d.siparis_artis = s.artis) sevk_durumu"
               " from siparis s where s.cari_artis = ")
        + QString::number(cariArtis)
        + (state == OrderState::Approved ? QStringLiteral(" and s.onay_durumu = 'O'")
                                         : QStringLiteral(" and s.onay_durumu = 'B'"));
}

// The condition is spliced in right after "where", so it must be a complete expression. The rows
// are ordered by date, then order, then line, so lines of one order stay together.
PortalRows unshipped_where(Connection& db, const QString& condition)
{
    return portal_rows(db,
        QStringLiteral("select v.* from vw_sevk_edilemeyenler v where ") + condition
            + QStringLiteral(" order by v.tarih, v.siparis_artis, v.artis"));
}

} // namespace

PortalRows orders(Connection& db, qint64 cariArtis, OrderState state)
{
    return portal_rows(
        db, orders_sql(cariArtis, state) + QStringLiteral(" order by s.tarih desc, s.artis desc"));
}

PortalRows order(Connection& db, qint64 cariArtis, OrderState state, qint64 order)
{
    // The customer and state filters stay in place, so an order number of another customer, or one
    // in the other state, returns no row rather than that order.
    return portal_rows(
        db, orders_sql(cariArtis, state) + QStringLiteral(" and s.artis = ") + QString::number(order));
}

PortalRows order_lines(Connection& db, qint64 order)
{
    // There is no customer filter here, so only order() ties an order number to the customer. The
    // lines come back in their artis order.
    return portal_rows(db,
        QStringLiteral("select stok_kodu, urun_adi, tedarikci, miktar, onaylanan_miktar, sevk_edilen_miktar, "
                       "liste_fiyati_tl, isk1, birim_net_fiyat, toplam_net_tutar_tl_kdv_dahil "
                       "from siparis_detay where siparis_artis = ")
            + QString::number(order) + QStringLiteral(" order by artis"));
}

PortalRows sales_rep(Connection& db, const QString& loginCode)
{
    // The login code is text, so it goes through sql_quote, unlike the numeric keys.
    return portal_rows(db,
        QStringLiteral("select artis, plasiyer_kodu, plasiyer_adi from plasiyer where plasiyer_giris_kodu = ")
            + sql_quote(loginCode));
}

PortalRows unshipped_of_package(Connection& db, qint64 paket)
{
    return unshipped_where(db, QStringLiteral("v.paket_cari_id = ") + QString::number(paket));
}

PortalRows unshipped_of_sales_rep(Connection& db, qint64 salesRepArtis)
{
    return unshipped_where(db, QStringLiteral("v.dis_plasiyer_artis = ") + QString::number(salesRepArtis));
}

PortalRows unshipped_of_customer(Connection& db, qint64 cariArtis)
{
    return unshipped_where(db, QStringLiteral("v.cari_artis = ") + QString::number(cariArtis));
}

PortalRows unshipped_of_stock(Connection& db, qint64 paket, qint64 stockPackage)
{
    // Only the three columns of the compact page are read, oldest order first.
    return portal_rows(db,
        QStringLiteral(
            "select siparis_artis, tarih, kalan_miktar from vw_sevk_edilemeyenler where paket_cari_id = ")
            + QString::number(paket) + QStringLiteral(" and stok_paket_id = ") + QString::number(stockPackage)
            + QStringLiteral(" order by tarih, siparis_artis"));
}

PortalRows weekly_list(Connection& db, const QString& cariKodu)
{
    // The left joins keep weekly entries whose stock code has no card. Such an entry shows
    // 'Tanımsız', an empty name and price 0. fiyat_tl is fiyat1 times the rate of its currency, or
    // times 1 when there is no rate row: 2.5 at a rate of 30 gives 75.00. The stock state checks
    // the balance before the amount on the way ('Yolda').
    return portal_rows(db,
        QStringLiteral(
            "select h.artis, h.stok_kodu, h.miktar, h.kayit_zamani, coalesce(s.urun_adi, '') urun_adi, "
            "coalesce(s.tedarikci, '') tedarikci, coalesce(round(s.fiyat1 * coalesce(k.kur, 1), 2), 0) "
            "fiyat_tl, "
            "case when s.artis is null then 'Tanımsız' when coalesce(b.bakiye, 0) > 0 then 'Var' "
            "when coalesce(b.yoldaki, 0) > 0 then 'Yolda' else 'Yok' end durum "
            "from haftalik h left join tb_kart_stok s on s.stok_kodu = h.stok_kodu "
            "left join doviz_kurlari k on k.para_id = s.fiyat1_para_id "
            "left join tb_kart_stok_bakiye b on b.stok_artis = s.artis where h.cari_kodu = ")
            + sql_quote(cariKodu) + QStringLiteral(" order by h.artis"));
}

PortalRows follow_ups(Connection& db, qint64 cariArtis)
{
    // "durum = 'Mevcut'" is 1 for those rows, so descending puts them first. Within each group,
    // the newest follow-up comes first.
    return portal_rows(db,
        QStringLiteral("select * from stok_bekleme_listesi where cari_artis = ") + QString::number(cariArtis)
            + QStringLiteral(" order by durum = 'Mevcut' desc, kayit_zamani desc, artis desc"));
}

PortalRows closed_follow_ups(Connection& db, qint64 cariArtis)
{
    // Only closed follow-ups are read (kapandi 'E'), and only the 20 most recently closed.
    return portal_rows(db,
        QStringLiteral("select tarih, stok_kodu, stok_adi, miktar, kapanma_zamani from beklemedekiler where "
                       "cari_artis = ")
            + QString::number(cariArtis)
            + QStringLiteral(" and kapandi = 'E' order by kapanma_zamani desc, artis desc limit 20"));
}

} // namespace OrderQueries
