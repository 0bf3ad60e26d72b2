#pragma once

#include "portal_rows.h"

#include <QString>

class Connection;

// The statements behind an address key, each returning plain rows: the key setting that
// decodes it (PortalContext), the owner it was made for (KeyOwner) and the customer it names
// (ReportCustomer).
namespace KeyQueries {

// web_anahtar: the address-key setting of the first `ayarlar` row.
PortalRows web_key_setting(Connection& db);

// artis, paket_cari_id of the customer that logs in with `login` as the login window lets it
// (active, not a representative's row); no row when there is none.
PortalRows customer_login(Connection& db, const QString& login);
// artis, carilerini_gorebilsinmi, tum_carileri_gorebilsinmi, yetki_iptalmi of the sales
// representative with that login code; no row when there is none.
PortalRows sales_rep_login(Connection& db, const QString& login);

// The customer row the report pages need (the columns of ReportCustomer), the first by row
// key of those with the package id, the row key or the customer code (compared trimmed).
PortalRows customer_by_package(Connection& db, qint64 paketCariId);
PortalRows customer_by_row(Connection& db, qint64 artis);
PortalRows customer_by_code(Connection& db, const QString& cariKodu);

} // namespace KeyQueries
