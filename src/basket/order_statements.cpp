/*
 * Builds the SQL text for sending a basket as an order, and the messages the dealer sees along the
 * way. order_header copies session and page values into an OrderHeader, which
 * order_header_statement turns into the siparis insert. order_lines_statement, with lineTuple,
 * builds one multi-row siparis_detay insert. order_mirror_delete_statement removes rows from
 * siparis_listesi, and both it and order_lines_statement filter by order_line_is_marked, so the
 * lines inserted and the mirror rows deleted come from the same marked set.
 * order_outcome_statement then builds the query that counts whether the header and its lines
 * reached the server.
 */
#include "order_statements.h"

#include "data/sql_text.h"
#include "data/text_utils.h"
#include "session/session_state.h"

#include <QStringList>

namespace {

QString integer(qint64 value)
{
    // Plain decimal digits, with a leading minus for negative values, as QString::number writes
    // them.
    return QString::number(value);
}

QString number(double value)
{
    return number_to_sql_text(value);
}

// One value tuple of the order lines.
QString lineTuple(qint64 orderId, const BasketLine& l)
{
    using F = BasketField;
    // Three small helpers read a field as a number, an integer or quoted text, so each value below
    // fits on one line.
    auto n = [&l](F field) { return number(l.number(field)); };
    auto i = [&l](F field) { return integer(l.integer(field)); };
    auto t = [&l](F field) { return sql_quote(l.text(field)); };
    // There are 37 values, matched by position to the 37 columns of the insert in
    // order_lines_statement, so a field added or moved must change both lists. liste_fiyati fills
    // both fiyat and liste_fiyati, and miktar fills both miktar and onaylanan_miktar, so the
    // confirmed quantity written equals the ordered one.
    const QStringList values = {
        integer(orderId),
        n(F::liste_fiyati),
        i(F::paket_stok_id),
        n(F::grid_kmp_fiyati),
        i(F::stok_artis),
        t(F::stok_kodu),
        n(F::puan_orani),
        t(F::urun_adi),
        t(F::birim),
        t(F::tedarikci),
        n(F::kdv),
        n(F::liste_fiyati),
        i(F::liste_fiyati_para_id),
        t(F::liste_fiyati_para_maskesi),
        n(F::doviz_kuru),
        n(F::doviz_tutar),
        n(F::liste_fiyati_tl),
        n(F::miktar),
        n(F::miktar),
        n(F::isk1),
        n(F::isk2),
        n(F::isk3),
        n(F::isk4),
        n(F::musteri_kampanya_iskontosu),
        n(F::isk_hesap1),
        n(F::isk_hesap2),
        n(F::isk_hesap3),
        n(F::isk_hesap4),
        n(F::isk_hesap5),
        n(F::isk_hesap6),
        n(F::isk_hesap7),
        n(F::iskonto_yapilmis_tutar),
        n(F::kdv_tutar),
        n(F::tutar),
        n(F::birim_net_fiyat),
        n(F::toplam_net_tutar_tl_kdv_dahil),
        n(F::musteri_liste_fiyati),
    };
    // The tuple has no separator at its end; order_lines_statement places the commas between
    // tuples.
    return QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

OrderHeader order_header(const SessionState& s, int sevkiyatTuru, int sevkiyatOnemi, const QString& note,
    const BasketTotals& totals)
{
    OrderHeader h;
    h.is_sales_rep = s.is_sales_rep;
    h.sevkiyat_turu = sevkiyatTuru;
    h.sevkiyat_onemi = sevkiyatOnemi;
    h.paket_cari_id = s.paket_cari_id;
    // A customer session writes an empty login code even if the session holds one.
    h.rep_login_code = s.is_sales_rep ? s.plasiyer_giris_kodu : QString();
    h.ozel_kod5 = s.ozel_kod5;
    h.cari_artis = s.cari_artis;
    h.cari_kodu = s.cari_kodu;
    h.unvani = s.unvani;
    h.aciklama = note;
    h.totals = totals;
    h.dis_plasiyer_kodu = s.dis_plasiyer_kodu;
    h.dis_plasiyer_adi = s.dis_plasiyer_adi;
    h.dis_plasiyer_artis = s.dis_plasiyer_artis;
    h.ic_plasiyer_kodu = s.ic_plasiyer_kodu;
    h.ic_plasiyer_adi = s.ic_plasiyer_adi;
    h.ic_plasiyer_artis = s.ic_plasiyer_artis;
    return h;
}

QString order_note_text(const QString& note)
{
    // The note is trimmed before the line breaks are rewritten, so leading and trailing breaks are
    // dropped rather than converted.
    QString text = trim_text(note);
    // Line breaks are first folded to "\n" and then expanded, so mixed input comes out uniform:
    // "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc". Replacing a lone "\r" first would turn
    // each "\r\n" into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString order_header_statement(const OrderHeader& h)
{
    // There are 22 values, in the column order of the insert below. tarih gets the bare, unquoted
    // now(), so the order is stamped by the server's clock rather than the local one.
    const QStringList values = {
        sql_quote(h.is_sales_rep ? QStringLiteral("E") : QStringLiteral("H")),
        integer(h.sevkiyat_turu),
        integer(h.sevkiyat_onemi),
        integer(h.paket_cari_id),
        sql_quote(h.rep_login_code),
        sql_quote(h.ozel_kod5),
        integer(h.cari_artis),
        sql_quote(h.cari_kodu),
        sql_quote(h.unvani),
        sql_quote(order_note_text(h.aciklama)),
        QStringLiteral("now()"),
        money_sql_text(h.totals.tutari),
        money_sql_text(h.totals.iskonto),
        money_sql_text(h.totals.kdv_toplam),
        money_sql_text(h.totals.ara_toplam),
        money_sql_text(h.totals.yekun),
        sql_quote(h.dis_plasiyer_kodu),
        sql_quote(h.dis_plasiyer_adi),
        integer(h.dis_plasiyer_artis),
        sql_quote(h.ic_plasiyer_kodu),
        sql_quote(h.ic_plasiyer_adi),
        integer(h.ic_plasiyer_artis),
    };
    return QStringLiteral(
               "insert into "
               "siparis(plasiyermi_gonderdi,sevkiyat_turu,sevkiyat_onemi,paket_cari_id,giris_plasiyer_kodu,"
               "cari_ozel_kod5,cari_artis,cari_kodu,unvani,aciklama,tarih,tutar,iskonto,kdv,ara_toplam,yekun,"
               "dis_plasiyer_kodu,dis_plasiyer_adi,dis_plasiyer_artis,ic_plasiyer_kodu,ic_plasiyer_adi,ic_"
               "plasiyer_artis)"
               "values(")
        + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool order_line_is_marked(const BasketLine& line)
{
    // Trimmed, so a padded "E " still counts. Any other value, empty included, leaves the line out
    // of the order.
    return trim_text(line.text(BasketField::gonderilsinmi)) == QLatin1String("E");
}

QString order_lines_statement(qint64 orderId, const QList<BasketLine>& lines)
{
    QStringList statement;
    for (const BasketLine& line : lines) {
        // Unmarked lines are skipped before the insert prefix is added. The first marked line
        // therefore brings the prefix, and with no marked line the list stays empty and so does
        // the result.
        if (!order_line_is_marked(line))
            continue;
        if (statement.isEmpty())
            statement << QStringLiteral(
                "insert into "
                "siparis_detay(siparis_artis,fiyat,stok_paket_id,grid_kmp_fiyati,stok_artis,stok_kodu,"
                "puan_orani,urun_adi,birim,tedarikci,kdv,liste_fiyati,liste_fiyati_para_id,liste_fiyati_para_"
                "maskesi,"
                "doviz_kuru,doviz_tutar,liste_fiyati_tl,miktar,onaylanan_miktar,isk1,isk2,isk3,isk4,"
                "musteri_kampanya_iskontosu,isk_hesap1,isk_hesap2,isk_hesap3,isk_hesap4,isk_hesap5,isk_"
                "hesap6,"
                "isk_hesap7,iskonto_yapilmis_tutar,kdv_tutar,tutar,birim_net_fiyat,toplam_net_tutar_tl_kdv_"
                "dahil,"
                "musteri_liste_fiyati)values");
        else
            statement << QStringLiteral(",");
        // Two marked lines give four parts (the prefix, a tuple, "," and a tuple), joined by
        // "\r\n" into one statement.
        statement << lineTuple(orderId, line);
    }
    return statement.join(QStringLiteral("\r\n"));
}

QString order_mirror_delete_statement(const QString& cariKodu, const QList<BasketLine>& lines)
{
    QStringList keys;
    for (const BasketLine& line : lines)
        if (order_line_is_marked(line) && line.integer(BasketField::artis) > 0)
            keys << integer(line.integer(BasketField::artis));
    if (keys.isEmpty())
        return {};
    return QStringLiteral("delete from siparis_listesi where(cari_kodu=") + sql_quote(cariKodu)
        + QStringLiteral(") and (artis in(") + keys.join(QLatin1Char(',')) + QStringLiteral("))");
}

QString order_outcome_statement(qint64 orderId, qint64 cariArtis)
{
    // A single arg call fills both %1 markers with orderId and %2 with cariArtis. The query
    // returns one row: baslik counts this customer's headers with that key, and satir counts the
    // detail rows written under it.
    return QStringLiteral(
        "select (select count(*) from siparis s where s.artis=%1 and s.cari_artis=%2) baslik,"
        "(select count(*) from siparis_detay d where d.siparis_artis=%1) satir")
        .arg(integer(orderId), integer(cariArtis));
}

namespace order_messages {

QString empty_basket()
{
    return QStringLiteral("Sepet Boş !");
}

QString choose_shipping_type()
{
    return QStringLiteral("Lütfen Sevkiyat Türünü Seçiniz !");
}

QString after_six_pm()
{
    return QStringLiteral("18`den sonra gönderilen siparişler yarın sevk edilir !");
}

QString empty_order()
{
    return QStringLiteral("Boş Sipariş Gönderilemez !");
}

QString nothing_marked()
{
    return QStringLiteral("Gönderilecek Ürün Listesi Bulunamadı !");
}

QString missing_product_name()
{
    return QStringLiteral("Ürün Adını Belirtiniz !");
}

QString missing_quantity()
{
    return QStringLiteral("Miktarı Belirtiniz !");
}

QString sent(qint64 orderId)
{
    // The number follows the colon with no space, so order 42 gives "Sipariş İletildi. Sipariş No
    // :42".
    return QStringLiteral("Sipariş İletildi. Sipariş No :") + integer(orderId);
}

QString not_sent_after_loss()
{
    return QStringLiteral("Sunucu Bağlantısı Koptu. Sipariş İletilmedi, Sepetiniz Olduğu Gibi Duruyor. "
                          "Lütfen Tekrar Gönderiniz !");
}

QString sent_after_loss(qint64 orderId)
{
    return QStringLiteral("Sunucu Bağlantısı Koptu, Ancak Sipariş İletildi. Sipariş No :") + integer(orderId);
}

QString no_order_key()
{
    return QStringLiteral("Sipariş Numarası Alınamadı. Sipariş İletilmedi !");
}

} // namespace order_messages

QString money_sql_text(const Currency& value)
{
    // The value is converted to double and written by the same formatter as the line numbers, so
    // header money and line values share one text form.
    return number_to_sql_text(value.toDouble());
}
