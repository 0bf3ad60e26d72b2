#pragma once

#include <QString>
#include <optional>

class Connection;
struct ReportCustomer;

// The database login an address key was made for, as the portal judges what it may show:
//   a customer login (its `cari` row, active and not a representative's)
//                                       its own customer row and the rows of its package
//   a sales representative (`plasiyer`)  when allowed to see customers at all and not revoked:
//                                        every customer with "see all customers", otherwise
//                                        the customers he is the outside representative of
// A login may be both (a representative with a customer row of his own); then either rule
// lets a customer through. A login that is neither sees nothing.
// The database decides the same question for the client's own statements in the view
// `erisim_cari` (server/db/access/010_visibility.sql). The portal is stricter in one point:
// a representative must also be allowed to see his customers at all (`carilerini_gorebilsinmi`),
// since every page it serves is a customer's report; and it lets a customer see the rows of
// its package, as the proforma pages need. A change to who may see whom changes both.
// (`dis_plasiyer_artis` here and `dis_plasiyer_kodu` there name the same representative: the
// customer table's triggers keep them in step.)
class KeyOwner final
{
public:
    // The owner found by login; nullopt when the login is neither a customer nor a
    // representative (or the login is empty).
    static std::optional<KeyOwner> find(Connection& db, const QString& login);

    const QString& login() const { return m_login; }
    bool isSalesRep() const { return m_salesRep; }

    bool maySee(const ReportCustomer& customer) const;
    // Whether the owner is the sales representative with this login and may see his customers.
    bool mayListCustomersOf(const QString& salesRepLogin) const;
    // Whether the owner is a sales representative whose rights are not revoked.
    bool isActiveSalesRep() const { return m_salesRep && !m_salesRepRevoked; }

private:
    QString m_login;
    // as a customer
    bool m_customer = false;
    qint64 m_customerRow = 0;
    qint64 m_package = 0;
    // as a sales representative
    bool m_salesRep = false;
    qint64 m_salesRepRow = 0;
    bool m_salesRepRevoked = false;
    bool m_seesCustomers = false;
    bool m_seesAllCustomers = false;
};
