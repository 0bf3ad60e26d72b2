#pragma once

#include "portal_rows.h"

#include <QDate>
#include <QString>

class Connection;

// The statements of the information pages (info_pages.h), each returning plain rows; the
// pages write the HTML.
namespace InfoQueries {

// plasiyer_adi, telefon, eposta of the representative with that code (none for an empty
// code), or of the one with that row key.
PortalRows sales_rep_by_code(Connection& db, const QString& code);
PortalRows sales_rep_by_row(Connection& db, qint64 artis);
// The distributor's name, address, phone, fax, mail and opening hours (`ayarlar`).
PortalRows firm(Connection& db);
// The active bank accounts: banka_adi, sube, hesap_no, iban, para_birimi, hesap_sahibi.
PortalRows bank_accounts(Connection& db);
// tarih: the day of the latest exchange rates; null when none are loaded.
PortalRows latest_rate_day(Connection& db);
// The rates of that day: doviz_kodu, doviz_adi, birim, doviz_alis, doviz_satis, efektif_alis,
// efektif_satis.
PortalRows exchange_rates(Connection& db, const QDate& day);

} // namespace InfoQueries
