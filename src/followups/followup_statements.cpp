/*
 * Builds the SQL text of the follow-ups as plain strings. Each value is inserted through
 * sql_quote, number_to_sql_text or date_to_sql_text, and integer row keys go in as bare numbers.
 * Nothing here runs a statement: callers set the text on their Query and open or execute it.
 */
#include "followup_statements.h"

#include "data/sql_text.h"

#include <QStringList>

QString tracking_insert_statement(qint64 cariArtis, const QString& unvani, qint64 stokArtis,
    const QString& urunAdi, const QDate& today, const QString& stokKodu, double miktar)
{
    // The seven placeholders take the arguments in the same order as the column list.
    return QStringLiteral(
        "insert into beklemedekiler(cari_artis,unvani,stok_artis,stok_adi,tarih,stok_kodu,miktar)"
        "values(%1,%2,%3,%4,%5,%6,%7)")
        .arg(QString::number(cariArtis), sql_quote(unvani), QString::number(stokArtis),
            sql_quote(urunAdi.trimmed()), date_to_sql_text(today), sql_quote(stokKodu.trimmed()),
            number_to_sql_text(miktar));
}

QString arrivals_statement(qint64 cariArtis)
{
    return QStringLiteral("select * from stok_bekleme_listesi where(cari_artis=%1) and (durum=\"Mevcut\")")
        .arg(cariArtis);
}

QString opportunity_address_statement()
{
    // limit 1 reads a single settings row; which row that is when several exist is left to the
    // server.
    return QStringLiteral("select anasayfa0 from ayarlar limit 1");
}

QString weekly_insert_statement(
    const QString& cariKodu, const QString& stokKodu, double miktar, const QString& disPlasiyerKodu)
{
    return QStringLiteral(
        "insert into haftalik(cari_kodu,stok_kodu,miktar,dis_plasiyer_no)values(%1,%2,%3,%4)")
        .arg(sql_quote(cariKodu), sql_quote(stokKodu.trimmed()), number_to_sql_text(miktar),
            sql_quote(disPlasiyerKodu));
}

QString weekly_rep_list_statement(const QString& disPlasiyerKodu)
{
    return QStringLiteral("select * from haftalik where dis_plasiyer_no=%1").arg(sql_quote(disPlasiyerKodu));
}

QString weekly_rows_statement(const QString& cariKodu)
{
    // stk_adi is worked out for each row on the server by fn_stok_adi, from the row's stock code.
    return QStringLiteral(
        "select *,fn_stok_adi(stok_kodu) stk_adi from haftalik where cari_kodu=%1 order by artis")
        .arg(sql_quote(cariKodu));
}

QString weekly_delete_statement(const QString& cariKodu, const QList<qint64>& artisList)
{
    // An empty list would give "in ()", which is not valid SQL, so the caller gets an empty text
    // instead.
    if (artisList.isEmpty())
        return {};
    QStringList keys;
    keys.reserve(artisList.size());
    for (const qint64 artis : artisList)
        keys << QString::number(artis);
    // The keys are joined as bare numbers; for example {4, 9, 12} gives "artis in (4,9,12)". The
    // cari_kodu condition keeps the delete to this customer's rows.
    return QStringLiteral("delete from haftalik where cari_kodu=%1 and artis in (%2)")
        .arg(sql_quote(cariKodu), keys.join(QLatin1Char(',')));
}

QString note_insert_statement(
    const QString& aciklama, const QString& bayiKodu, const QString& stokKodu, bool withPicture)
{
    // The picture bytes are not put into the text; the caller binds them to :param0.
    if (withPicture)
        return QStringLiteral("insert into tb_kart_stok_bilgi_paylasimi(aciklama,bayi_kodu,stok_kodu,resim)"
                              "values(%1,%2,%3,:param0)")
            .arg(sql_quote(aciklama.trimmed()), sql_quote(bayiKodu.trimmed()), sql_quote(stokKodu.trimmed()));
    return QStringLiteral(
        "insert into tb_kart_stok_bilgi_paylasimi(aciklama,bayi_kodu,stok_kodu)values(%1,%2,%3)")
        .arg(sql_quote(aciklama.trimmed()), sql_quote(bayiKodu.trimmed()), sql_quote(stokKodu.trimmed()));
}

QString purchase_history_statement(const QString& stokKodu, qint64 disPlasiyerArtis)
{
    // having filters on the computed alias dis_plasiyer_artis, which a where clause could not
    // name.
    return QStringLiteral(
        "select *,fn_siparis_dis_plasiyer_artis(siparis_artis) dis_plasiyer_artis from siparis_detay "
        "where stok_kodu=%1 having dis_plasiyer_artis=%2")
        .arg(sql_quote(stokKodu.trimmed()), QString::number(disPlasiyerArtis));
}
