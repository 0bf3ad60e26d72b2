#pragma once

#include "page_family.h"

struct PortalRequest;
struct PortalResponse;

// The printable proforma invoice, /proforma.aspx?k={encoded proforma number}: the
// distributor's heading, the third party the proforma is for, its lines and totals as stored.
class ProformaPage final : public PageFamily
{
public:
    void addRoutes(PageRegistry& registry) override;

    static PortalResponse proforma(const PortalRequest& request);
};
