#pragma once

#include "page_family.h"

#include <QString>

struct PortalRequest;
struct PortalResponse;

// The distributor's information pages:
//
//   /iletisim.aspx                      contact details: the customer's sales representative
//                                       (kod = encoded representative code), the customer
//                                       (ms = encoded customer code) and the distributor
//   /bankalar.aspx                      the bank accounts (IBAN numbers)
//   /merkez_bankasi_doviz_kurlari.aspx  the central bank's latest exchange rates
//   /anlik_mesaj_resimler/{name}        the pictures and pages of the timed messages, from the
//                                       folder "anlik_mesaj_resimler" of the documents folder
//                                       (--files-dir) or the built-in samples
class InfoPages final : public PageFamily
{
public:
    static inline const QString message_folder = QStringLiteral("anlik_mesaj_resimler");
    static inline const QString built_in_root = QStringLiteral(":/portal");

    void addRoutes(PageRegistry& registry) override;

    static PortalResponse contact(const PortalRequest& request);
    static PortalResponse bankAccounts(const PortalRequest& request);
    static PortalResponse exchangeRates(const PortalRequest& request);
    static PortalResponse messagePicture(const PortalRequest& request);
};
