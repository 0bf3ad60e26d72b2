#pragma once

#include "key_owner.h"
#include "portal_response.h"

#include <QString>
#include <optional>

struct PortalRequest;
struct ReportCustomer;

// The keys of a report page's address, read one by one. Identity keys travel encoded (see
// web_key.h); plain keys as typed. The first failure decides the page's answer:
//   a key missing or empty              400, naming the key
//   an identity key that does not decode, is too old, was made for a login that is neither a
//   customer nor a sales representative, or for another login than the address's other keys
//                                       403 (PortalResponse::invalidKey)
//   a value that is not of its form     400 (a package id that is not a whole number)
//   a customer the keys' owner may not see (mayShow), or one that is not there: 403, like a
//                                       key that does not decode,
//                                       so that nothing tells the two apart
// After a failure the readers return empty values; the page asks ok() once at the end.
//
//   ReportKeys keys(request);
//   const qint64 paket = keys.integer(QStringLiteral("kod"));
//   if (!keys.ok())
//       return keys.failure();
//   const std::optional<ReportCustomer> customer = ReportCustomer::byPackage(*db, paket);
//   if (!customer)
//       return ReportPage::unknownCustomer();
//   if (!keys.mayShow(*customer))
//       return keys.failure();
class ReportKeys final
{
public:
    explicit ReportKeys(const PortalRequest& request);

    // The value of a required identity key.
    QString text(const QString& key);
    // The value of a required identity key that holds a whole number.
    qint64 integer(const QString& key);
    // The value of an identity key that may be left out ("" then); a key that is there must
    // decode.
    QString optionalText(const QString& key);

    // A plain key as typed, trimmed ("" when missing).
    QString plain(const QString& key) const;
    // A plain key holding a whole number; empty when missing or empty; a failure when it is
    // not a whole number.
    std::optional<qint64> plainInteger(const QString& key);

    // Whether the owner of the keys read so far may see the customer; a failure (403) when
    // not, or when no identity key has been read.
    bool mayShow(const ReportCustomer& customer);
    // The customer a page is about, as a look-up found it (ReportCustomer::byRow, byPackage,
    // byCode): empty, with the failure set, when a key failed before, the customer is not
    // there (ReportPage::unknownCustomer) or the keys' owner may not see it (both 403).
    std::optional<ReportCustomer> shownCustomer(std::optional<ReportCustomer> found);
    // Whether the owner of the keys read so far is the sales representative with this login
    // and may see his customers; a failure (403) when not.
    bool mayListCustomersOf(const QString& salesRepLogin);
    // Whether the owner of the keys read so far is a sales representative (rights not
    // revoked); a failure (403) when not.
    bool isSalesRep();
    // The login the keys read so far were made for; null before the first identity key.
    const KeyOwner* owner() const { return m_owner ? &*m_owner : nullptr; }

    bool ok() const { return !m_failure.has_value(); }
    PortalResponse failure() const;

    // A whole number in decimal digits with an optional sign ("-1", "1001"), nothing else.
    static std::optional<qint64> parse_integer(const QString& text);

private:
    std::optional<QString> decoded(const QString& key, bool required);
    void fail(PortalResponse response);

    const PortalRequest& m_request;
    std::optional<PortalResponse> m_failure;
    std::optional<KeyOwner> m_owner;
};
