/*
 * Holds the SQL statements behind the information pages; each function returns its rows through
 * portal_rows.
 */
#include "info_queries.h"

#include "data/sql_text.h"

namespace InfoQueries {

PortalRows sales_rep_by_code(Connection& db, const QString& code)
{
    // The code is quoted with sql_quote. The empty-code condition makes an empty code match
    // nothing, and among duplicate codes the lowest artis wins.
    return portal_rows(db,
        QStringLiteral("select plasiyer_adi, telefon, eposta from plasiyer where plasiyer_kodu = ")
            + sql_quote(code) + QStringLiteral(" and plasiyer_kodu <> '' order by artis limit 1"));
}

PortalRows sales_rep_by_row(Connection& db, qint64 artis)
{
    // The row key goes in as a number, so it needs no quoting.
    return portal_rows(db,
        QStringLiteral("select plasiyer_adi, telefon, eposta from plasiyer where artis = ")
            + QString::number(artis));
}

PortalRows firm(Connection& db)
{
    // Reads the first settings row, ordered by artis.
    return portal_rows(db,
        QStringLiteral("select firma_unvani, firma_adresi, firma_telefonu, firma_faks, firma_eposta, "
                       "firma_calisma_saatleri from ayarlar order by artis limit 1"));
}

PortalRows bank_accounts(Connection& db)
{
    // sube appends the branch code in parentheses when there is one: branch "Merkez" with code
    // "042" gives "Merkez (042)", and an empty code leaves the name alone. Only accounts marked A
    // are returned, ordered by sira, then artis.
    return portal_rows(db,
        QStringLiteral(
            "select banka_adi, concat(sube_adi, if(sube_kodu = '', '', concat(' (', sube_kodu, ')'))) sube, "
            "hesap_no, iban, para_birimi, hesap_sahibi from banka_hesaplari where aktif_pasif = 'A' "
            "order by sira, artis"));
}

PortalRows latest_rate_day(Connection& db)
{
    // The aggregate yields one row even when no rates are loaded.
    return portal_rows(db, QStringLiteral("select max(tarih) tarih from merkez_bankasi_kurlari"));
}

PortalRows exchange_rates(Connection& db, const QDate& day)
{
    // The day is written into the statement through date_to_sql_text.
    return portal_rows(db,
        QStringLiteral(
            "select doviz_kodu, doviz_adi, birim, doviz_alis, doviz_satis, efektif_alis, efektif_satis "
            "from merkez_bankasi_kurlari where tarih = ")
            + date_to_sql_text(day) + QStringLiteral(" order by sira, doviz_kodu"));
}

} // namespace InfoQueries
