#pragma once

#include "common/server_helpers.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/query.h"
#include "kill_session.h"
#include "proforma/proforma_line.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QTest>

// A customer's session on the reference database for the proforma tests: MyConnection1 logged
// in as the customer's code, the customer opened into session_state.
class ProformaFixture final
{
public:
    static constexpr auto kCustomer = "120.01.001"; // package customer 1001, group A

    bool create(const QString& name)
    {
        if (!m_db.create(name))
            return false;
        login(QString::fromLatin1(kCustomer), 1);
        return true;
    }

    void login(const QString& code, qint64 cariArtis)
    {
        reset_session_state();
        MyConnection1().close();
        MyConnection1().setSettings(m_db.userSettings(code));
        MyConnection1().open();
        open_customer(MyConnection1(), session_state(), cariArtis);
    }

    TestDatabase& db() { return m_db; }
    QString admin(const QString& sql) const { return m_db.adminSql(sql); }
    int count(const QString& sql) const { return admin(sql).toInt(); }

    // A text column as stored (hex on the way, so quotes and line breaks arrive untouched).
    QString storedText(const QString& table, const QString& column, const QString& where) const
    {
        return QString::fromUtf8(QByteArray::fromHex(
            admin(QStringLiteral("select hex(%1) from %2 where %3").arg(column, table, where)).toLatin1()));
    }

    // Kills MyConnection1's session from the administrator's side and waits until it is gone.
    void killSession() { killAndWait(m_db, MyConnection1()); }

    // A stock of the catalogue: "code|artis" of the n-th active priced item.
    QStringList stock(int n) const
    {
        return admin(
            QStringLiteral("select concat(s.stok_kodu,'|',s.artis,'|',s.grubu) from tb_kart_stok s "
                           "join tb_kart_memory_stok m on m.artis=s.artis where s.aktif_pasif='A' and "
                           "s.fiyat1>0 order by s.artis limit 1 offset %1")
                .arg(n))
            .split(u'|');
    }

    // The line pr_proforma_stok gives for a stock code.
    ProformaLine pricedLine(
        const QString& code, double quantity, const QString& discounts = QStringLiteral("'0','0','0','0'"))
    {
        Query q(MyConnection1());
        q.setSql(QStringLiteral(
            "call pr_proforma_stok('select distinct artis',' from vw_memory_stok where(stok_kodu=\"%1\")',"
            "\"A\",'0','%2',%3)")
                     .arg(code, QString::number(quantity), discounts));
        q.open();
        return proforma_line_from_stock_row(q, quantity);
    }

private:
    TestDatabase m_db;
};
