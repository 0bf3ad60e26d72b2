#pragma once

#include "data/sql_text.h"
#include "test_database.h"

#include <QString>
#include <QStringList>

// Catalogue rows the picker tests add to the reference database as the administrator: stock
// cards, vehicles (brand, model, engines) and fitments. Call refresh() afterwards so that the
// search tables (tb_kart_memory_stok and tb_kart_memory_stok_araclar) hold them.
class PickerFixture final
{
public:
    explicit PickerFixture(TestDatabase& db)
        : m_db(db)
    { }

    struct Item
    {
        QString code;
        QString supplier = QStringLiteral("VALEO");
        QString group;
        QString sub1;
        QString sub2;
        QString price = QStringLiteral("100.00"); // in lira
        QString points = QStringLiteral("0");
        QString active = QStringLiteral("A");
    };

    void addItem(const Item& item)
    {
        m_sql << QStringLiteral(
            "insert into tb_kart_stok(stok_kodu, urun_adi, tedarikci, grubu, ozel1, ozel2, "
            "fiyat1, fiyat1_para_id, kdv, puan_orani, aktif_pasif) values "
            "(%1, %2, %3, %4, %5, %6, %7, 1, 20, %8, %9);")
                     .arg(q(item.code), q(QStringLiteral("TEST PARCA ") + item.code), q(item.supplier),
                         q(item.group), q(item.sub1), q(item.sub2), item.price, item.points, q(item.active));
    }

    // A brand with models, each with the engines given (a model without engines is allowed).
    void addVehicle(const QString& brand, const QStringList& models, const QStringList& engines)
    {
        m_sql << QStringLiteral("insert into tb_kart_arac_marka(marka) values (%1);").arg(q(brand));
        for (const QString& model : models) {
            m_sql << QStringLiteral(
                "insert into olusturulan_modeller(marka_artis, model) select artis, %2 from "
                "tb_kart_arac_marka where marka=%1;")
                         .arg(q(brand), q(model));
            for (const QString& engine : engines)
                m_sql << QStringLiteral(
                    "insert into tb_kart_arac_motor(model_artis, motor_hacmi) select om.artis, "
                    "%3 from olusturulan_modeller om join tb_kart_arac_marka b on "
                    "b.artis=om.marka_artis where b.marka=%1 and om.model=%2;")
                             .arg(q(brand), q(model), q(engine));
        }
    }

    // The item fits the engine of the brand's model.
    void fit(const QString& code, const QString& brand, const QString& model, const QString& engine)
    {
        m_sql << QStringLiteral(
            "insert into tb_kart_stok_arac(stok_artis, motor_artis) select s.artis, mo.artis "
            "from tb_kart_stok s, tb_kart_arac_motor mo join olusturulan_modeller om on "
            "om.artis=mo.model_artis join tb_kart_arac_marka b on b.artis=om.marka_artis "
            "where s.stok_kodu=%1 and b.marka=%2 and om.model=%3 and mo.motor_hacmi=%4;")
                     .arg(q(code), q(brand), q(model), q(engine));
    }

    void addSupplier(const QString& name, const QString& state = QStringLiteral("A"))
    {
        m_sql << QStringLiteral(
            "insert into tb_kart_tedarikci(tedarikci, kisa_kod, aktif_pasif) values (%1, 'ZZ', %2);")
                     .arg(q(name), q(state));
    }

    // Runs what was added and rebuilds the search tables.
    QString refresh()
    {
        m_sql << QStringLiteral("call pr_kart_memory_stok_yenile();");
        const QString out = m_db.adminSql(m_sql.join(QLatin1Char('\n')));
        m_sql.clear();
        return out;
    }

    // The first column of an administrator's query, one value per row.
    QStringList column(const QString& sql) const
    {
        QStringList out;
        const QStringList lines = m_db.adminSql(sql).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines)
            out << line.section(QLatin1Char('\t'), 0, 0);
        return out;
    }

    int count(const QString& sql) const { return m_db.adminSql(sql).trimmed().toInt(); }

    static QString q(const QString& value) { return sql_quote(value); }

private:
    TestDatabase& m_db;
    QStringList m_sql;
};
