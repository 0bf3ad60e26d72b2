/*
 * Reads every row of the shipping-type table, ordered by siralama, into code and caption pairs
 * that keep that order.
 */
#include "shipping_types.h"

#include "data/query.h"

QList<ShippingType> read_shipping_types(Connection& connection)
{
    Query q(connection);
    q.setSql(QStringLiteral("select * from tb_kart_sevkiyat_turleri order by siralama"));
    q.open();
    QList<ShippingType> types;
    for (; !q.eof(); q.next())
        types.append({ q.text(QStringLiteral("kod")), q.text(QStringLiteral("sevkiyat_aciklamasi")) });
    q.close();
    return types;
}
