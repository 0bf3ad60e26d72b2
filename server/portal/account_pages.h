#pragma once

#include "page_family.h"

struct PortalRequest;
struct PortalResponse;

// The customer's account pages, each keyed by the encoded package id of the customer
// (`paket_cari_id`) in "kod":
//
//   /cari.aspx                account statement with the running balance
//   /satis_faturalari.aspx    sales invoices; "&fatura={row key}" shows one with its lines
//   /iade_faturalari.aspx     return invoices, likewise
//   /cek_senet.aspx           cheques and notes
//   /Marka_analiz.aspx        purchases by supplier brand
//   /arama_gecmisi.aspx       the searches made for the customer
//   /parametreler.aspx        the customer's codes, sales representatives and discount rates
class AccountPages final : public PageFamily
{
public:
    void addRoutes(PageRegistry& registry) override;

    static PortalResponse statement(const PortalRequest& request);
    static PortalResponse invoices(const PortalRequest& request, bool returns);
    static PortalResponse cheques(const PortalRequest& request);
    static PortalResponse brandAnalysis(const PortalRequest& request);
    static PortalResponse searchLog(const PortalRequest& request);
    static PortalResponse parameters(const PortalRequest& request);
};
