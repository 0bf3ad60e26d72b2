/*
 * Finds who an address key's login belongs to and answers what that login may see. find looks the
 * login up both as a customer and as a sales representative, and fills one KeyOwner with both sets
 * of facts. maySee and mayListCustomersOf then read only those stored fields, with no further
 * queries.
 */
#include "key_owner.h"

#include "key_queries.h"
#include "report_customer.h"

std::optional<KeyOwner> KeyOwner::find(Connection& db, const QString& login)
{
    if (login.isEmpty())
        return std::nullopt;
    KeyOwner owner;
    owner.m_login = login;

    const PortalRows customer = KeyQueries::customer_login(db, login);
    if (!customer.isEmpty()) {
        owner.m_customer = true;
        owner.m_customerRow = customer.first().integer(QStringLiteral("artis"));
        owner.m_package = customer.first().integer(QStringLiteral("paket_cari_id"));
    }

    const PortalRows reps = KeyQueries::sales_rep_login(db, login);
    if (!reps.isEmpty()) {
        const PortalRow rep = reps.first();
        owner.m_salesRep = true;
        owner.m_salesRepRow = rep.integer(QStringLiteral("artis"));
        owner.m_salesRepRevoked = rep.text(QStringLiteral("yetki_iptalmi")) == u"E";
        // Revoked rights switch off seeing customers, and "see all" counts only on top of that
        // permission.
        owner.m_seesCustomers
            = !owner.m_salesRepRevoked && rep.text(QStringLiteral("carilerini_gorebilsinmi")) == u"E";
        owner.m_seesAllCustomers
            = owner.m_seesCustomers && rep.text(QStringLiteral("tum_carileri_gorebilsinmi")) == u"E";
    }

    // A login that matches neither table gives no owner.
    if (!owner.m_customer && !owner.m_salesRep)
        return std::nullopt;
    return owner;
}

bool KeyOwner::maySee(const ReportCustomer& customer) const
{
    if (m_customer) {
        if (customer.artis == m_customerRow)
            return true;
        // package id 0 is "no package": it joins nobody
        if (m_package > 0 && customer.paketCariId == m_package)
            return true;
    }
    if (m_salesRep && m_seesCustomers)
        return m_seesAllCustomers || (m_salesRepRow > 0 && customer.disPlasiyerArtis == m_salesRepRow);
    return false;
}

bool KeyOwner::mayListCustomersOf(const QString& salesRepLogin) const
{
    // Requires the exact same login, so a representative can list only his own customers.
    return m_salesRep && m_seesCustomers && salesRepLogin == m_login;
}
