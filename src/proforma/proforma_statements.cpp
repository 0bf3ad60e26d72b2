/*
 * Builds the SQL text for every proforma operation as plain strings, with no execution here. Each
 * value is formatted by one of the local helpers: text trimmed and quoted, fractional numbers via
 * number_to_sql_text, whole numbers in decimal, dates via date_to_sql_text. The store runs these
 * in a fixed order during a save, and the search dialog runs the search statement. Column lists
 * and value lists are matched by position alone, so each pair must be changed together.
 */
#include "proforma_statements.h"

#include "data/sql_text.h"
#include "data/text_utils.h"
#include "proforma/proforma_line.h"

#include <QStringList>

namespace {

// Trims before quoting, so a value with only surrounding spaces is stored without them.
QString text(const QString& value)
{
    return sql_quote(trim_text(value));
}

QString num(double value)
{
    return number_to_sql_text(value);
}

QString whole(qint64 value)
{
    return QString::number(value);
}

// A number as a single-quoted text argument of pr_proforma_stok (digits, sign, point and
// exponent only: nothing to escape).
QString quotedNumber(double value)
{
    return QLatin1Char('\'') + number_to_sql_text(value) + QLatin1Char('\'');
}

} // namespace

// The stock code is embedded inside the single-quoted second argument, so it is quoted at the
// InsideSingleQuoted level. The group code is an ordinary literal argument. Quantity and the four
// discounts isk[0]..isk[3] each go in as quoted text.
QString proforma_stock_call(const QString& stockCode, const QString& customerGroupCode, double quantity,
    const EnteredDiscounts& discounts)
{
    return QStringLiteral(
               "call pr_proforma_stok('select distinct artis',' from vw_memory_stok where(stok_kodu=")
        + sql_quote(trim_text(stockCode), SqlQuoteLevel::InsideSingleQuoted) + QStringLiteral(")',")
        + sql_quote(customerGroupCode) + QStringLiteral(",'0',") + quotedNumber(quantity) + QLatin1Char(',')
        + quotedNumber(discounts.isk[0]) + QLatin1Char(',') + quotedNumber(discounts.isk[1])
        + QLatin1Char(',') + quotedNumber(discounts.isk[2]) + QLatin1Char(',')
        + quotedNumber(discounts.isk[3]) + QLatin1Char(')');
}

// Every argument comes from the stored line except the one matching `field`. For example, field
// Isk2 with enteredValue 5 gives the stored miktar and isk1, then 5, then the stored isk3, isk4,
// price, kdv and kur. The kur argument is always the stored value, since no field maps to it.
QString proforma_correction_call(const ProformaLine& line, ProformaNumberField field, double enteredValue)
{
    auto value
        = [&](ProformaNumberField f, double stored) { return num(f == field ? enteredValue : stored); };
    const QStringList args = {
        value(ProformaNumberField::Miktar, line.miktar),
        value(ProformaNumberField::Isk1, line.isk1),
        value(ProformaNumberField::Isk2, line.isk2),
        value(ProformaNumberField::Isk3, line.isk3),
        value(ProformaNumberField::Isk4, line.isk4),
        value(ProformaNumberField::Fiyat, line.standart_liste_fiyati),
        value(ProformaNumberField::Kdv, line.kdv),
        num(line.kur),
    };
    return QStringLiteral("call pr_proforma_duzeltme(") + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString proforma_insert_header(const ProformaHeader& h, const ProformaTotals& t, qint64 paketCariId)
{
    // The order of these values must match the column list below position by position. The names
    // differ between the two, for example cari_kodu takes musteri_kodu, aciklama takes
    // fatura_notu, plaka_no takes plaka and tutar takes alt_toplam.
    const QStringList values = {
        date_to_sql_text(h.fatura_tarihi),
        text(h.adres),
        text(h.musteri_kodu),
        text(h.fatura_notu),
        text(h.vergi_dairesi),
        text(h.vergi_no),
        text(h.plaka),
        num(t.alt_toplam),
        num(t.alt_iskonto),
        num(t.alt_kdv_tutar),
        num(t.alt_ara_toplam),
        num(t.alt_yekun),
        text(h.unvani),
        whole(paketCariId),
    };
    return QStringLiteral(
               "insert into proforma(tarih,adres,cari_kodu,aciklama,vergi_dairesi,vergi_no,plaka_no,tutar,"
               "iskonto,kdv,ara_toplam,yekun,musteri_unvani,paket_cari_id)values(")
        + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString proforma_update_header(
    const ProformaHeader& h, const ProformaTotals& t, qint64 number, qint64 paketCariId)
{
    // The where clause restricts the update to the owner's row, so a proforma of another package
    // customer matches no row. paket_cari_id is rewritten with the value it already has.
    return QStringLiteral("update proforma set tarih=") + date_to_sql_text(h.fatura_tarihi)
        + QStringLiteral(",adres=") + text(h.adres) + QStringLiteral(",cari_kodu=") + text(h.musteri_kodu)
        + QStringLiteral(",aciklama=") + text(h.fatura_notu) + QStringLiteral(",vergi_dairesi=")
        + text(h.vergi_dairesi) + QStringLiteral(",vergi_no=") + text(h.vergi_no)
        + QStringLiteral(",plaka_no=") + text(h.plaka) + QStringLiteral(",tutar=") + num(t.alt_toplam)
        + QStringLiteral(",iskonto=") + num(t.alt_iskonto) + QStringLiteral(",kdv=") + num(t.alt_kdv_tutar)
        + QStringLiteral(",ara_toplam=") + num(t.alt_ara_toplam) + QStringLiteral(",yekun=")
        + num(t.alt_yekun) + QStringLiteral(",musteri_unvani=") + text(h.unvani)
        + QStringLiteral(",paket_cari_id=") + whole(paketCariId) + QStringLiteral(" where artis=")
        + whole(number) + QStringLiteral(" and paket_cari_id=") + whole(paketCariId);
}

QString proforma_lock_header(qint64 number, qint64 paketCariId)
{
    // "for update" keeps the row locked until the surrounding transaction ends, which is how the
    // store holds the header during a correction.
    return QStringLiteral("select artis from proforma where artis=") + whole(number)
        + QStringLiteral(" and paket_cari_id=") + whole(paketCariId) + QStringLiteral(" for update");
}

QString proforma_delete_lines(qint64 number)
{
    // Has no owner condition. The store issues it only after the header lock or the owner-checked
    // update has already matched the customer's row.
    return QStringLiteral("delete from proforma_detay where proforma_artis=") + whole(number);
}

QString proforma_insert_lines(qint64 number, const QList<ProformaLine>& lines)
{
    QStringList out;
    // Blank lines are skipped, so if every line is blank the list stays empty and the join returns
    // an empty string.
    for (const ProformaLine& l : lines) {
        if (l.blank)
            continue;
        // The column list is emitted only once, before the first non-blank line. Every later line
        // is preceded by a separate "," entry. Two lines give "insert ...values", "(...)", ",",
        // "(...)" joined by CRLF.
        if (out.isEmpty())
            out << QStringLiteral(
                "insert into proforma_detay(proforma_artis,stok_artis,stok_kodu,urun_adi,miktar,birim,kdv,"
                "standart_liste_fiyati,kur,isk1,isk2,isk3,isk4,stok_paket_id,tedarikci,birim_liste_fiyati_tl,"
                "d_net_doviz_fiyati1,d_net_doviz_fiyati2,d_net_doviz_fiyati3,d_net_doviz_fiyati4,"
                "d_net_doviz_fiyati_kdvli,resim_varmi,grid_net_fiyat_kdvli,kdv_tutar,resim_tablo_adi,"
                "doviz_tutar_kdvsiz,tl_tutar)values");
        else
            out << QStringLiteral(",");
        // Twenty-seven values in the order of the column list above. Note that urun_adi takes
        // stok_adi and birim takes birimi.
        const QStringList values = {
            whole(number),
            whole(l.stok_artis),
            text(l.stok_kodu),
            text(l.stok_adi),
            num(l.miktar),
            text(l.birimi),
            num(l.kdv),
            num(l.standart_liste_fiyati),
            num(l.kur),
            num(l.isk1),
            num(l.isk2),
            num(l.isk3),
            num(l.isk4),
            whole(l.stok_paket_id),
            text(l.tedarikci),
            num(l.birim_liste_fiyati_tl),
            num(l.d_net_doviz_fiyati1),
            num(l.d_net_doviz_fiyati2),
            num(l.d_net_doviz_fiyati3),
            num(l.d_net_doviz_fiyati4),
            num(l.d_net_doviz_fiyati_kdvli),
            text(l.resim_varmi),
            num(l.grid_net_fiyat_kdvli),
            num(l.kdv_tutar),
            text(l.resim_tablo_adi),
            num(l.doviz_tutar_kdvsiz),
            num(l.tl_tutar),
        };
        out << QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral("\r\n"));
}

QString proforma_mark_save(qint64 number, const QString& saveMark)
{
    // The mark is quoted text. Reading it back with proforma_read_save_mark lets the store tell
    // whether this particular save was committed.
    return QStringLiteral("update proforma set kayit_damgasi=") + sql_quote(saveMark)
        + QStringLiteral(" where artis=") + whole(number);
}

QString proforma_read_save_mark(qint64 number)
{
    return QStringLiteral("select kayit_damgasi from proforma where artis=") + whole(number);
}

QString proforma_delete_header(qint64 number, qint64 paketCariId)
{
    // Both the number and the owner must match, so another customer's number deletes nothing.
    return QStringLiteral("delete from proforma where artis=") + whole(number)
        + QStringLiteral(" and paket_cari_id=") + whole(paketCariId);
}

QString proforma_select_header(qint64 number, qint64 paketCariId)
{
    return QStringLiteral("select * from proforma where artis=") + whole(number)
        + QStringLiteral(" and paket_cari_id=") + whole(paketCariId);
}

QString proforma_select_lines(qint64 number)
{
    // The lines have no owner condition, so load runs this only after the owner-checked header
    // select has returned a row.
    return QStringLiteral("select * from proforma_detay where proforma_artis=") + whole(number)
        + QStringLiteral(" order by artis");
}

QString proforma_search_statement(const ProformaSearchFilter& f, qint64 paketCariId)
{
    // Wraps the trimmed text in % on both sides, so the column only has to contain it.
    auto like = [](const QString& value) {
        return sql_quote(QLatin1Char('%') + sql_like_text(trim_text(value)) + QLatin1Char('%'));
    };
    QStringList conditions;
    // A field that is empty after trimming adds no condition. Filtering by code "AB" alone for
    // customer 7 gives "(cari_kodu like <quoted %AB%>) and (paket_cari_id=7)".
    if (!trim_text(f.cari_kodu).isEmpty())
        conditions << QStringLiteral("(cari_kodu like ") + like(f.cari_kodu) + QLatin1Char(')');
    if (!trim_text(f.unvani).isEmpty())
        conditions << QStringLiteral("(musteri_unvani like ") + like(f.unvani) + QLatin1Char(')');
    if (!trim_text(f.plaka).isEmpty())
        conditions << QStringLiteral("(plaka_no like ") + like(f.plaka) + QLatin1Char(')');
    // Any negative number means no number filter, while 0 is still searched for.
    if (f.kayit_no > -1)
        conditions << QStringLiteral("(artis=") + whole(f.kayit_no) + QLatin1Char(')');
    // Added unconditionally, so the where clause is never empty and results never cross customers.
    conditions << QStringLiteral("(paket_cari_id=") + whole(paketCariId) + QLatin1Char(')');
    return QStringLiteral("select * from proforma  where ") + conditions.join(QStringLiteral(" and "))
        + QStringLiteral(" order by musteri_unvani");
}
