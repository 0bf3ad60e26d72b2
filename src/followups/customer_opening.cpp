/*
 * Runs two lookups at a customer's login, each on its own Query: the opening message kept for the
 * customer, and whether the customer's contact details are still missing.
 */
#include "customer_opening.h"

#include "data/query.h"

std::optional<QString> read_opening_message(Connection& connection, const QString& cariKodu)
{
    Query q(connection);
    q.setSql(QStringLiteral("select aciklama from musteriye_acilis_mesaji where cari_kodu=:d_cari_kodu"));
    q.setParam(QStringLiteral("d_cari_kodu"), cariKodu);
    q.open();
    std::optional<QString> message;
    // With no row, the result stays empty.
    if (!q.isEmpty())
        message = q.text(QStringLiteral("aciklama"));
    q.close();
    return message;
}

bool customer_details_missing(Connection& connection, const QString& cariKodu)
{
    Query q(connection);
    q.setSql(
        QStringLiteral("select count(*) miktar from tb_kart_cari_bilgiler where cari_kodu=:d_cari_kodu"));
    q.setParam(QStringLiteral("d_cari_kodu"), cariKodu);
    q.open();
    // The details count as missing when the count of detail rows for the code is zero.
    const bool missing = q.integer(QStringLiteral("miktar")) == 0;
    q.close();
    return missing;
}
