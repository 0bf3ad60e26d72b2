#pragma once

#include "page_family.h"

struct PortalRequest;
struct PortalResponse;

// The customer's order pages:
//
//   /onaylanmis_siparisler.aspx?kod=      approved orders (encoded customer row key);
//                                         "&siparis={order number}" shows one with its lines
//   /bekleyen_siparisler.aspx?v=          orders waiting for approval, likewise
//   /sevkedilemeyen.aspx                  approved lines not yet shipped; keys cari_kodu,
//                                         cari_id (package id), plasiyermi, plasiyer_kodu,
//                                         terminal_no, all encoded. Without a customer a sales
//                                         representative sees the lines of his customers.
//   /sevkedilemeyen_lite.aspx             the same for one stock (stok_kodu: encoded stock
//                                         package id, cari_id: encoded package id), compact
//   /haftalik_siparisler.aspx?kod=        the weekly order list (encoded customer code; the
//                                         keys terminal, pls_kod and pls plain)
//   /musteri_stok_takibi.aspx?cari_kod=   the stock follow-ups (encoded customer row key)
class OrderPages final : public PageFamily
{
public:
    void addRoutes(PageRegistry& registry) override;

    static PortalResponse orders(const PortalRequest& request, bool approved);
    static PortalResponse unshipped(const PortalRequest& request);
    static PortalResponse unshippedOfStock(const PortalRequest& request);
    static PortalResponse weeklyList(const PortalRequest& request);
    static PortalResponse followUps(const PortalRequest& request);
};
