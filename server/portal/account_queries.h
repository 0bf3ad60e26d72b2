#pragma once

#include "portal_rows.h"

#include <QString>

class Connection;
struct ReportCustomer;

// The statements of the account pages (account_pages.h): each returns plain rows for one
// customer package (`paket_cari_id`); the pages write the HTML.
namespace AccountQueries {

// borc, alacak, vadesi_gecen: the package's totals.
PortalRows statement_totals(Connection& db, qint64 paket);
// The movements with the running balance: tarih, evrak_tipi, evrak_no, aciklama, vade_tarihi,
// borc, alacak, bakiye_tutar, bakiye_durum ("B", "A" or "").
PortalRows statement_lines(Connection& db, qint64 paket);

// Sales ("S") or return ("I") invoices.
enum class InvoiceType
{
    Sales,
    Return
};
// The invoice of the package with that row key and type (every column of `fatura`); no row
// when it is another's.
PortalRows invoice_head(Connection& db, qint64 paket, qint64 invoice, InvoiceType type);
// Its lines (every column of `fatura_detay`), in order.
PortalRows invoice_lines(Connection& db, qint64 invoice);
// adet, yekun of the package's invoices of the type.
PortalRows invoice_totals(Connection& db, qint64 paket, InvoiceType type);
// The package's invoices of the type, newest first, with "bag": `linkPrefix` followed by the
// invoice's row key.
PortalRows invoice_list(Connection& db, qint64 paket, InvoiceType type, const QString& linkPrefix);

// acik, tahsil, karsiliksiz: the package's cheques and notes by state.
PortalRows cheque_totals(Connection& db, qint64 paket);
PortalRows cheque_list(Connection& db, qint64 paket);

// By supplier brand (returns subtracted): tedarikci, fatura_sayisi, miktar, net_tutar, pay,
// son_alim.
PortalRows brand_analysis(Connection& db, qint64 paket);

// The last 200 searches: kayit_zamani, arama, sonuc_sayisi, arayan.
PortalRows search_log(Connection& db, qint64 paket);

// dis, ic: "code - name" of the customer's two sales representatives (empty when none).
PortalRows representatives(Connection& db, const ReportCustomer& customer);
// tur, kapsam, iskonto: the group, special-code and customer discounts, in the order applied.
PortalRows discounts(Connection& db, const ReportCustomer& customer);
// tedarikci: the brands closed to the customer.
PortalRows closed_brands(Connection& db, const ReportCustomer& customer);

} // namespace AccountQueries
