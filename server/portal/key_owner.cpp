#include "key_owner.h"

#include "data/query.h"
#include "data/sql_text.h"
#include "report_customer.h"

std::optional<KeyOwner> KeyOwner::find(Connection& db, const QString& login)
{
    if (login.isEmpty())
        return std::nullopt;
    KeyOwner owner;
    owner.m_login = login;

    Query customer(db);
    // as the login window: a passive customer, or a customer row of a representative, does
    // not log in as a customer
    customer.setSql(QStringLiteral("select artis, paket_cari_id from cari where cari_kodu = ")
        + sql_quote(login)
        + QStringLiteral(" and trim(aktif_pasif) <> 'P' and plasiyermi <> 'E' order by artis limit 1"));
    customer.open();
    if (!customer.isEmpty()) {
        owner.m_customer = true;
        owner.m_customerRow = customer.integer(QStringLiteral("artis"));
        owner.m_package = customer.integer(QStringLiteral("paket_cari_id"));
    }

    Query rep(db);
    rep.setSql(
        QStringLiteral("select artis, carilerini_gorebilsinmi, tum_carileri_gorebilsinmi, yetki_iptalmi "
                       "from plasiyer where plasiyer_giris_kodu = ")
        + sql_quote(login) + QStringLiteral(" order by artis limit 1"));
    rep.open();
    if (!rep.isEmpty()) {
        owner.m_salesRep = true;
        owner.m_salesRepRow = rep.integer(QStringLiteral("artis"));
        owner.m_salesRepRevoked = rep.text(QStringLiteral("yetki_iptalmi")) == u"E";
        owner.m_seesCustomers
            = !owner.m_salesRepRevoked && rep.text(QStringLiteral("carilerini_gorebilsinmi")) == u"E";
        owner.m_seesAllCustomers
            = owner.m_seesCustomers && rep.text(QStringLiteral("tum_carileri_gorebilsinmi")) == u"E";
    }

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
    return m_salesRep && m_seesCustomers && salesRepLogin == m_login;
}
