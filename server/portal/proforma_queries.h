#pragma once

#include "portal_rows.h"

class Connection;

// The statements of the proforma page (proforma_page.h), returning plain rows; the page
// writes the HTML.
namespace ProformaQueries {

// The proforma with that number (every column of `proforma`); no row when there is none.
PortalRows head(Connection& db, qint64 number);
// Its lines (every column of `proforma_detay`), in order.
PortalRows lines(Connection& db, qint64 number);

} // namespace ProformaQueries
