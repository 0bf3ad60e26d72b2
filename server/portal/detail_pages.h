#pragma once

#include "page_family.h"

struct PortalRequest;
struct PortalResponse;

// The detail tabs of a catalogue item:
//
//   /stok_oem.aspx?kod=                OEM numbers of the item's equivalence group (encoded group id)
//   /stok_araclar.aspx?kod=            the vehicles the group's items fit
//   /stok_parca_kriterleri.aspx?kod=   the group's part criteria; "&ulke_kodu=" (encoded) picks
//                                      the language of the captions (Turkish for "TR")
//   /teknik_bilgiler.aspx?kod=         the item's technical information (encoded row key)
//   /stok_eski_numaralari.aspx?kod=    the item's old numbers (encoded row key)
//   /stok_bilgi_paylasimi.aspx?kod=    the activated notes of customers about the item
//                                      (encoded stock code), with their pictures
//
// A group id of 0 means an item without equivalents: the group pages then say that there is
// nothing to show.
class DetailPages final : public PageFamily
{
public:
    void addRoutes(PageRegistry& registry) override;

    static PortalResponse oemNumbers(const PortalRequest& request);
    static PortalResponse vehicles(const PortalRequest& request);
    static PortalResponse criteria(const PortalRequest& request);
    static PortalResponse technicalInformation(const PortalRequest& request);
    static PortalResponse oldNumbers(const PortalRequest& request);
    static PortalResponse notes(const PortalRequest& request);
};
