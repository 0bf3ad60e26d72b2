#pragma once

#include "portal_rows.h"

#include <QString>

class Connection;
struct ReportCustomer;

// The statements of the catalogue pages (catalogue_pages.h), each returning plain rows; the
// pages write the HTML.
namespace CatalogueQueries {

// The item conditions that keep the passive suppliers out (for everybody and for the
// customer), to append after " and "; "(1=1)" when none.
QString passive_supplier_condition(Connection& db, const ReportCustomer* customer);
// The stock card behind a package id; 0 when there is none.
qint64 stock_of_package(Connection& db, qint64 paketStokId);

// The items of an item query (" from tb_kart_memory_stok where ... order by ... limit n",
// built of trusted parts only) priced for the customer, or at list price without one
// (pr_stok_sorgulama's columns).
PortalRows priced_items(Connection& db, const QString& itemQuery, const ReportCustomer* customer);
// The row keys (stok_artis) of the items whose OEM number is `oemNumber`, at most 200.
PortalRows items_of_oem_number(Connection& db, const QString& oemNumber);
// The OEM numbers of the last 60 items the customer bought.
PortalRows oem_numbers_bought(Connection& db, qint64 cariArtis);
// The new items with their list price, currency symbol and stock state, at most 500.
PortalRows new_items(Connection& db);
// The last 200 list-price changes.
PortalRows price_changes(Connection& db);

// Of one customer and one item: the purchase totals (fatura_sayisi, miktar, net_tutar,
// son_alim), by month for the last 12 months (ay, miktar, net_tutar), the last 20 invoices,
// the open orders, and the last 10 purchases with their net unit price.
PortalRows purchase_totals(Connection& db, qint64 cariArtis, qint64 artis);
PortalRows purchases_by_month(Connection& db, qint64 cariArtis, qint64 artis);
PortalRows purchase_invoices(Connection& db, qint64 cariArtis, qint64 artis);
PortalRows open_orders(Connection& db, qint64 cariArtis, qint64 artis);
PortalRows last_purchases(Connection& db, qint64 cariArtis, qint64 artis);

// The active items of an equivalence group with their stock state, best first, at most
// `limit`, leaving out the item `except` (0: none).
PortalRows group_items(Connection& db, qint64 group, qint64 except, int limit);
// marka, oem_no of an equivalence group.
PortalRows group_oem_numbers(Connection& db, qint64 group);

// The technical catalogue: its groups with their counts, and the items of one group.
PortalRows catalogue_groups(Connection& db);
PortalRows catalogue_items(Connection& db, const QString& group, const QString& subGroup);

} // namespace CatalogueQueries
