#pragma once

#include "portal_rows.h"

#include <QString>

class Connection;

// The statements of the order pages (order_pages.h), each returning plain rows; the pages
// write the HTML.
namespace OrderQueries {

// Approved ("O") or waiting ("B") orders.
enum class OrderState
{
    Approved,
    Waiting
};
// The customer's orders in that state, newest first: every column of `siparis` with gonderen,
// onem, kalem and sevk_durumu.
PortalRows orders(Connection& db, qint64 cariArtis, OrderState state);
// The one order of that row key among them; no row when it is not one of them.
PortalRows order(Connection& db, qint64 cariArtis, OrderState state, qint64 order);
// The lines of an order, in order.
PortalRows order_lines(Connection& db, qint64 order);

// The sales representative of a login code: artis, plasiyer_kodu, plasiyer_adi.
PortalRows sales_rep(Connection& db, const QString& loginCode);
// The unshipped lines (`vw_sevk_edilemeyenler`) of a package, of a representative's customers,
// or of one customer, oldest first.
PortalRows unshipped_of_package(Connection& db, qint64 paket);
PortalRows unshipped_of_sales_rep(Connection& db, qint64 salesRepArtis);
PortalRows unshipped_of_customer(Connection& db, qint64 cariArtis);
// A package's unshipped orders of one stock package: siparis_artis, tarih, kalan_miktar.
PortalRows unshipped_of_stock(Connection& db, qint64 paket, qint64 stockPackage);

// The customer's weekly list with the list price in TL and the stock state (durum).
PortalRows weekly_list(Connection& db, const QString& cariKodu);

// The customer's followed stocks, arrived first.
PortalRows follow_ups(Connection& db, qint64 cariArtis);
// The last 20 follow-ups closed by an order.
PortalRows closed_follow_ups(Connection& db, qint64 cariArtis);

} // namespace OrderQueries
