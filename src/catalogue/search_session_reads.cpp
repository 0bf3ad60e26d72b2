/*
 * Three one-shot reads for the search page, each opening a Query on the given connection, copying
 * text fields out and closing it before returning. The pick lists come from the first row of
 * hizli_acilis, each field split into lines. The passive-supplier filter joins the results of two
 * server functions with " and ". The technical catalogue addresses come from the first row of
 * ayarlar.
 */
#include "search_session_reads.h"

#include "data/query.h"
#include "data/text_utils.h"

namespace {

QStringList lines(const QString& stored)
{
    QString text = stored;
    // Windows line ends are made plain first so no item keeps a stray carriage return;
    // "A\r\nB\r\n\r\n" splits into "A", "B", "", "" and the loop below leaves "A", "B", while
    // empty lines in the middle stay.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList items = text.split(QLatin1Char('\n'));
    while (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

} // namespace

SearchPickLists read_search_pick_lists(Connection& connection)
{
    Query q(connection);
    q.setSql(QStringLiteral("select tedarikciler,araclar,urun_grubu from hizli_acilis limit 1"));
    q.open();
    SearchPickLists lists;
    // With no row the three lists stay empty.
    if (!q.isEmpty()) {
        lists.araclar = lines(q.text(QStringLiteral("araclar")));
        lists.tedarikciler = lines(q.text(QStringLiteral("tedarikciler")));
        lists.urun_grubu = lines(q.text(QStringLiteral("urun_grubu")));
    }
    q.close();
    return lists;
}

QString read_passive_supplier_filter(Connection& connection, qint64 cariArtis)
{
    QString filter;
    Query q(connection);
    q.setSql(QStringLiteral("select replace(pasif_tedarikci_listesi(),\",\",\" and \") as liste"));
    q.open();
    if (!q.isEmpty())
        filter = q.text(QStringLiteral("liste"));
    q.close();
    q.setSql(QStringLiteral("select fn_cari_pasif_tedarikci_listesi(%1) veri").arg(cariArtis));
    q.open();
    if (!q.isEmpty()) {
        const QString veri = q.text(QStringLiteral("veri"));
        // A general list of only blanks counts as empty, so the customer's list replaces it
        // instead of being appended after " and ".
        if (!trim_text(filter).isEmpty())
            filter += QStringLiteral(" and ") + veri;
        else
            filter = veri;
    }
    q.close();
    return filter;
}

TechnicalCatalogueAddresses read_technical_catalogue_addresses(Connection& connection)
{
    Query q(connection);
    q.setSql(QStringLiteral("select anasayfa2,anasayfa3 from ayarlar limit 1"));
    q.open();
    // Unlike the other two reads, no emptiness check comes before these fields are read.
    TechnicalCatalogueAddresses addresses { q.text(QStringLiteral("anasayfa2")),
        q.text(QStringLiteral("anasayfa3")) };
    q.close();
    return addresses;
}
