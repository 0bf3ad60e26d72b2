#pragma once

#include "common/server_helpers.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QStringList>
#include <QTest>

// A reference database with the basket's tables, MyConnection1 logged in as a demo customer
// (terminal 999) or as a sales representative working for a customer, and stock codes of
// the kinds the basket tests need.
class BasketFixture
{
public:
    TestDatabase db;
    QString plainCode; // an active item without a campaign, minimum quantity 1
    QString secondCode; // another one
    QString campaignCode; // an item with a campaign price
    QString minimumCode; // an item whose minimum order quantity is above 1
    double minimum = 0;

    // Loads the database; false only when no test server is configured. What the demo data
    // lacks of the items above is in missing() (the caller fails on it: the tests cannot run
    // without those items).
    bool create(const QString& name)
    {
        if (!db.create(name))
            return false;
        plainCode = db.adminSql(QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' and "
                                               "kampanya='P' and minumum_siparis_adedi=1 "
                                               "order by artis limit 1"));
        secondCode = db.adminSql(QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' "
                                                "and kampanya='P' and minumum_siparis_adedi=1 "
                                                "order by artis limit 1 offset 1"));
        campaignCode = db.adminSql(QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' "
                                                  "and kampanya='A' and kampanya_iskontosu>0 "
                                                  "order by artis limit 1"));
        minimumCode = db.adminSql(QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' "
                                                 "and minumum_siparis_adedi>1 order by artis limit 1"));
        minimum
            = db.adminSql(QStringLiteral("select minumum_siparis_adedi from tb_kart_stok where stok_kodu=%1")
                              .arg(sql_quote(minimumCode)))
                  .toDouble();
        m_missing.clear();
        const QList<std::pair<const char*, QString>> items
            = { { "an active item without a campaign", plainCode }, { "a second such item", secondCode },
                  { "an item with a campaign price", campaignCode },
                  { "an item with a minimum quantity above 1", minimumCode } };
        for (const auto& [what, code] : items)
            if (code.isEmpty())
                m_missing << QString::fromLatin1(what);
        return true;
    }

    // The items the demo data lacks, as a message; empty when it has them all.
    QString missing() const
    {
        return m_missing.isEmpty()
            ? QString()
            : QStringLiteral("the demo data lacks: ") + m_missing.join(QStringLiteral(", "));
    }

    qint64 cariArtis(const QString& code) const
    {
        return db.adminSql(QStringLiteral("select artis from cari where cari_kodu=%1").arg(sql_quote(code)))
            .toLongLong();
    }

    // A customer's own session: the customer's login on MyConnection1, terminal 999.
    void loginCustomer(const QString& code = QStringLiteral("120.01.001"))
    {
        connectAs(code);
        reset_session_state();
        session_state().terminal_no = 999;
        open_customer(MyConnection1(), session_state(), cariArtis(code));
    }

    // A sales representative's session working for `customer`.
    void loginSalesRep(
        const QString& rep = QStringLiteral("PLS01"), const QString& customer = QStringLiteral("120.01.004"))
    {
        connectAs(rep);
        reset_session_state();
        session_state().is_sales_rep = true;
        session_state().plasiyer_giris_kodu = rep;
        open_customer(MyConnection1(), session_state(), cariArtis(customer));
    }

    void connectAs(const QString& login)
    {
        MyConnection1().close();
        MyConnection1().setSettings(db.userSettings(login));
        MyConnection1().open();
    }

    // Empties the customer's mirror and every change mark.
    void clearBasket(const QString& cariKodu)
    {
        db.adminSql(QStringLiteral(
            "delete from siparis_listesi where cari_kodu=%1; delete from tb_kart_sepet_islemi;")
                        .arg(sql_quote(cariKodu)));
    }

    // The customer's mirror rows, one text per row:
    // "stok_kodu miktar plasiyermi terminal_no plasiyer_kodu cepteki gonderilsinmi", in key order.
    QStringList mirror(const QString& cariKodu) const
    {
        const QString out = db.adminSql(QStringLiteral(
            "select concat_ws(' ', stok_kodu, miktar, plasiyermi, terminal_no, plasiyer_kodu, cepteki, "
            "gonderilsinmi) from siparis_listesi where cari_kodu=%1 order by artis")
                                            .arg(sql_quote(cariKodu)));
        return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    }

    QString marks() const
    {
        return db
            .adminSql(QStringLiteral(
                "select group_concat(concat(kod, '/', plasiyermi) order by kod, plasiyermi) from "
                "tb_kart_sepet_islemi"))
            .replace(QStringLiteral("NULL"), QString());
    }

private:
    QStringList m_missing;
};
