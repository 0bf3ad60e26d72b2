#pragma once

#include "page_family.h"

#include <QString>

class PortalRows;
struct PortalRequest;
struct PortalResponse;

// The catalogue's portal pages:
//
//   /urun_tanitimi.aspx       the opportunity page: campaign and new items priced for the
//                             customer (keys kod = customer code, plasiyermi, plasiyer_kodu,
//                             terminal_no, all encoded)
//   /oem.aspx?kod=            OEM price list (encoded customer row key): the OEM numbers of the
//                             items the customer bought, and a search by OEM number ("&ara=")
//   /guncel.aspx              the new items
//   /fiyati_degisenler.aspx   the latest list price changes
//   /Stok_analiz.aspx         one item for a customer: cari_kod = encoded package id,
//                             stok_kod = the item's package id (plain)
//   /stok_analiz_listesi.aspx the customer's purchases of one item (both keys encoded), compact
//   /stok_esdeger_urunler_lite.aspx, /stok_oem_lite.aspx   the equivalents and the OEM numbers
//                             of an equivalence group (kod = encoded group id), compact
//   /teknik_katalog/giris.aspx, /teknik_katalog/katalog.aspx   the technical catalogue's
//                             sign-in page and the catalogue by product group ("grup", "alt")
class CataloguePages final : public PageFamily
{
public:
    void addRoutes(PageRegistry& registry) override;

    static PortalResponse opportunities(const PortalRequest& request);
    static PortalResponse oemPriceList(const PortalRequest& request);
    static PortalResponse newItems(const PortalRequest& request);
    static PortalResponse priceChanges(const PortalRequest& request);
    static PortalResponse stockAnalysis(const PortalRequest& request);
    static PortalResponse stockPurchases(const PortalRequest& request);
    static PortalResponse groupEquivalents(const PortalRequest& request);
    static PortalResponse groupOemNumbers(const PortalRequest& request);
    static PortalResponse technicalSignIn(const PortalRequest& request);
    static PortalResponse technicalCatalogue(const PortalRequest& request);

    // Priced items (CatalogueQueries::priced_items) as a table.
    static QString pricedItemsTable(const PortalRows& items, const QString& emptyText);
};
