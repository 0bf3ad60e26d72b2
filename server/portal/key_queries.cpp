/*
 * Builds the SQL text of the address-key lookups and passes each statement to portal_rows, which
 * returns the rows. The customer lookups by package id, row key and code share one helper. It
 * appends a condition built by the caller to a fixed column list and keeps only the first row by
 * artis, so all three return the same columns in the same order.
 */
#include "key_queries.h"

#include "data/sql_text.h"

namespace KeyQueries {

namespace {

// The condition arrives as ready SQL text: callers build it from a number or from sql_quote. The
// "order by artis limit 1" means that when several rows match, the one with the lowest artis is
// used.
PortalRows first_customer(Connection& db, const QString& condition)
{
    return portal_rows(db,
        QStringLiteral(
            "select artis, cari_kodu, unvani, paket_cari_id, ozel_kod5, musteri_grup_kodu1, ulke_kodu, il, "
            "ilce, adres, telefon, eposta, aktif_pasif, plasiyermi, dis_plasiyer_artis, "
            "ic_plasiyer_artis from cari where ")
            + condition + QStringLiteral(" order by artis limit 1"));
}

} // namespace

PortalRows web_key_setting(Connection& db)
{
    // When ayarlar has several rows, the one with the lowest artis wins; an empty table gives no
    // row.
    return portal_rows(db, QStringLiteral("select web_anahtar from ayarlar order by artis limit 1"));
}

PortalRows customer_login(Connection& db, const QString& login)
{
    // as the login window: a passive customer, or a customer row of a representative, does
    // not log in as a customer
    return portal_rows(db,
        QStringLiteral("select artis, paket_cari_id from cari where cari_kodu = ") + sql_quote(login)
            + QStringLiteral(" and trim(aktif_pasif) <> 'P' and plasiyermi <> 'E' order by artis limit 1"));
}

PortalRows sales_rep_login(Connection& db, const QString& login)
{
    return portal_rows(db,
        QStringLiteral("select artis, carilerini_gorebilsinmi, tum_carileri_gorebilsinmi, yetki_iptalmi "
                       "from plasiyer where plasiyer_giris_kodu = ")
            + sql_quote(login) + QStringLiteral(" order by artis limit 1"));
}

PortalRows customer_by_package(Connection& db, qint64 paketCariId)
{
    return first_customer(db, QStringLiteral("paket_cari_id = ") + QString::number(paketCariId));
}

PortalRows customer_by_row(Connection& db, qint64 artis)
{
    return first_customer(db, QStringLiteral("artis = ") + QString::number(artis));
}

PortalRows customer_by_code(Connection& db, const QString& cariKodu)
{
    return first_customer(db, QStringLiteral("cari_kodu = ") + sql_quote(cariKodu.trimmed()));
}

} // namespace KeyQueries
