#pragma once

#include "portal_rows.h"

#include <QString>

class Connection;

// The statements of an item's detail pages (detail_pages.h), each returning plain rows; the
// pages write the HTML.
namespace DetailQueries {

// stok_kodu, urun_adi of the stock card with that row key.
PortalRows item(Connection& db, qint64 artis);

// Of an equivalence group: OEM numbers (marka, oem_no, stoklar), vehicles (marka,
// ortak_model_adi, motor_hacmi, yillar), criteria of its items (stok_kodu, tedarikci, ozellik,
// deger).
PortalRows group_oem_numbers(Connection& db, qint64 group);
PortalRows group_vehicles(Connection& db, qint64 group);
PortalRows group_criteria(Connection& db, qint64 group);

// The stock card with its currency, picture flags and the counts of its OEM numbers,
// vehicles and active equivalents.
PortalRows technical_information(Connection& db, qint64 artis);
// ozellik, deger of the item; eski_numara of the item.
PortalRows item_criteria(Connection& db, qint64 artis);
PortalRows old_numbers(Connection& db, qint64 artis);

// The published notes on a stock code, newest first, at most `limit`: aciklama, kayit_zamani,
// il, and resim (null when larger than `maxPicture` bytes, which are not even read).
PortalRows notes(Connection& db, const QString& stockCode, qsizetype maxPicture, int limit);

} // namespace DetailQueries
