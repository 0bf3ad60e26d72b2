/*
 * Builds the SQL of the detail pages as text and returns the rows from portal_rows. Numeric keys
 * are spliced in with QString::number and the stock code through sql_quote; only the notes
 * statement takes text.
 */
#include "detail_queries.h"

#include "data/sql_text.h"

namespace DetailQueries {

PortalRows item(Connection& db, qint64 artis)
{
    return portal_rows(db,
        QStringLiteral("select stok_kodu, urun_adi from tb_kart_stok where artis = ")
            + QString::number(artis));
}

// Gives one row per brand and OEM number over all items of the group. The stock codes carrying
// that number are joined, each once, sorted and comma-separated.
PortalRows group_oem_numbers(Connection& db, qint64 group)
{
    return portal_rows(db,
        QStringLiteral("select o.marka, o.oem_no, group_concat(distinct s.stok_kodu order by s.stok_kodu "
                       "separator ', ') "
                       "stoklar from tb_kart_stok_oem o join tb_kart_stok s on s.artis = o.stok_artis where "
                       "s.grup_id = ")
            + QString::number(group)
            + QStringLiteral(" group by o.marka, o.oem_no order by o.marka, o.oem_no"));
}

// distinct folds together vehicles repeated across the group's items. yillar joins the start and
// end years, for example 2005 and 2010 give "2005 - 2010".
PortalRows group_vehicles(Connection& db, qint64 group)
{
    return portal_rows(db,
        QStringLiteral(
            "select distinct a.marka, a.ortak_model_adi, a.motor_hacmi, "
            "concat(mo.yil_baslangic, ' - ', mo.yil_bitis) yillar "
            "from tb_kart_memory_stok_araclar a join tb_kart_arac_motor mo on mo.artis = a.motor_artis "
            "where a.grup_id = ")
            + QString::number(group) + QStringLiteral(" order by a.marka, a.ortak_model_adi, a.motor_hacmi"));
}

PortalRows group_criteria(Connection& db, qint64 group)
{
    return portal_rows(db,
        QStringLiteral("select s.stok_kodu, s.tedarikci, z.ozellik, z.deger from tb_kart_stok_ozellik z "
                       "join tb_kart_stok s on s.artis = z.stok_artis where s.grup_id = ")
            + QString::number(group) + QStringLiteral(" order by s.stok_kodu, z.artis"));
}

// Left joins keep the card when it has no currency or memory row, and para then falls back to
// 'TL'. The equivalent count skips the item itself, counts only active ('A') items, and is 0 when
// grup_id is 0 or less.
PortalRows technical_information(Connection& db, qint64 artis)
{
    return portal_rows(db,
        QStringLiteral(
            "select s.*, coalesce(k.para_maske, 'TL') para, m.resim_varmi, m.teknik_resim_varmi m_teknik, "
            "(select count(*) from tb_kart_stok_oem o where o.stok_artis = s.artis) oem_sayisi, "
            "(select count(*) from tb_kart_stok_arac a where a.stok_artis = s.artis) arac_sayisi, "
            "(select count(*) from tb_kart_stok e where e.grup_id = s.grup_id and s.grup_id > 0 "
            "and e.artis <> s.artis and e.aktif_pasif = 'A') esdeger_sayisi "
            "from tb_kart_stok s left join doviz_kurlari k on k.para_id = s.fiyat1_para_id "
            "left join tb_kart_memory_stok m on m.artis = s.artis where s.artis = ")
            + QString::number(artis));
}

PortalRows item_criteria(Connection& db, qint64 artis)
{
    return portal_rows(db,
        QStringLiteral("select ozellik, deger from tb_kart_stok_ozellik where stok_artis = ")
            + QString::number(artis) + QStringLiteral(" order by artis"));
}

PortalRows old_numbers(Connection& db, qint64 artis)
{
    return portal_rows(db,
        QStringLiteral("select eski_numara from tb_kart_stok_eski_numara where stok_artis = ")
            + QString::number(artis) + QStringLiteral(" order by artis"));
}

// %1 receives maxPicture before the quoted code is appended, so a "%1" inside the stock code is
// never substituted. With 2 MiB the test reads length(p.resim) <= 2097152. Newest means
// publication time, or record time when unpublished, with the higher row key breaking ties.
PortalRows notes(Connection& db, const QString& stockCode, qsizetype maxPicture, int limit)
{
    return portal_rows(db,
        QStringLiteral("select p.aciklama, p.kayit_zamani, if(length(p.resim) <= %1, p.resim, null) resim, "
                       "coalesce(c.il, '') il "
                       "from tb_kart_stok_bilgi_paylasimi p left join cari c on c.cari_kodu = p.bayi_kodu "
                       "where p.stok_kodu = ")
                .arg(maxPicture)
            + sql_quote(stockCode)
            + QStringLiteral(
                " and p.aktif = 'E' order by coalesce(p.yayin_zamani, p.kayit_zamani) desc, p.artis desc "
                "limit %1")
                  .arg(limit));
}

} // namespace DetailQueries
