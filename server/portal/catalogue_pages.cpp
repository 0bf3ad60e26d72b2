/*
 * Serves the catalogue pages of the portal. Each handler takes the database from the request
 * context and returns an "unavailable" response when there is none. It then reads its query keys
 * through ReportKeys and returns keys.failure() on bad keys or on a customer the request may not
 * see. Finally it fills a ReportPage with CatalogueQueries results, rendered as html_table tables
 * or as ReportTable rows. pricedItemsTable, state_cell and discount_text render rows from
 * priced_items, and groupPage holds the common flow of the two equivalence-group pages.
 */
#include "catalogue_pages.h"

#include "catalogue_queries.h"
#include "html_layout.h"
#include "html_table.h"
#include "page_registry.h"
#include "portal_context.h"
#include "report_customer.h"
#include "report_keys.h"
#include "report_page.h"
#include "report_table.h"

#include <QUrl>
#include <functional>

namespace {

// Maps the stock state to a CSS class: "Var" gives durum-var and "Yok" gives durum-yok. Any other
// state, such as "Yolda" from new_items, gets an empty class attribute. The state text itself is
// always HTML-escaped.
QString state_cell(const QString& state)
{
    const QString cssClass = state == u"Var" ? QStringLiteral("durum-var")
        : state == u"Yok"                    ? QStringLiteral("durum-yok")
                                             : QString();
    return QStringLiteral("<span class=\"") + cssClass + QStringLiteral("\">") + html_text(state)
        + QStringLiteral("</span>");
}

// Keeps only the positive rates among the three customer discounts and the campaign discount,
// formatted by turkish_quantity and joined by " + ". For example, rates 10, 0, 5 and 0 give the
// formatted 10 and 5 joined as "10 + 5". Zero or negative rates are dropped, and "-" stands for no
// discount at all.
QString discount_text(const PortalRow& q)
{
    QStringList parts;
    for (const QString& field : { QStringLiteral("musteri_iskontosu1"), QStringLiteral("musteri_iskontosu2"),
             QStringLiteral("musteri_iskontosu3"), QStringLiteral("kampanya_iskontosu") }) {
        const double rate = q.number(field);
        if (rate > 0)
            parts << turkish_quantity(rate);
    }
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(" + "));
}

// Percent-encodes a value for a query-string parameter, so that group names with spaces, "&" or
// Turkish letters survive in the links built by technicalCatalogue. The encoded bytes are plain
// ASCII, so fromLatin1 loses nothing.
QString url_value(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

// Binds each of the ten paths to one static handler. None of them passes a cost class, unlike the
// banner's Light registration.
void CataloguePages::addRoutes(PageRegistry& registry)
{
    registry.add(QStringLiteral("/urun_tanitimi.aspx"), &CataloguePages::opportunities);
    registry.add(QStringLiteral("/oem.aspx"), &CataloguePages::oemPriceList);
    registry.add(QStringLiteral("/guncel.aspx"), &CataloguePages::newItems);
    registry.add(QStringLiteral("/fiyati_degisenler.aspx"), &CataloguePages::priceChanges);
    registry.add(QStringLiteral("/Stok_analiz.aspx"), &CataloguePages::stockAnalysis);
    registry.add(QStringLiteral("/stok_analiz_listesi.aspx"), &CataloguePages::stockPurchases);
    registry.add(QStringLiteral("/stok_esdeger_urunler_lite.aspx"), &CataloguePages::groupEquivalents);
    registry.add(QStringLiteral("/stok_oem_lite.aspx"), &CataloguePages::groupOemNumbers);
    registry.add(QStringLiteral("/teknik_katalog/giris.aspx"), &CataloguePages::technicalSignIn);
    registry.add(QStringLiteral("/teknik_katalog/katalog.aspx"), &CataloguePages::technicalCatalogue);
}

// Builds one eight-cell row per item, in query order. The two price columns show the preformatted
// text the query returns (fiyat_goruntu, kampanya_goruntu), while the net price is formatted from
// a number through amount().
QString CataloguePages::pricedItemsTable(const PortalRows& items, const QString& emptyText)
{
    ReportTable table({ QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"), QStringLiteral("Tedarikçi"),
        QStringLiteral("Liste Fiyatı"), QStringLiteral("Kampanya Fiyatı"), QStringLiteral("İskonto (%)"),
        QStringLiteral("Net Fiyat TL (KDV Dahil)"), QStringLiteral("Stok") });
    for (const PortalRow q : items) {
        table.text(q.text(QStringLiteral("stok_kodu")))
            .text(q.text(QStringLiteral("urun_adi")))
            .text(q.text(QStringLiteral("tedarikci")))
            .text(q.text(QStringLiteral("fiyat_goruntu")), QStringLiteral("sayi"))
            .text(q.text(QStringLiteral("kampanya_goruntu")), QStringLiteral("sayi"))
            .text(discount_text(q), QStringLiteral("sayi"))
            .amount(q.number(QStringLiteral("grid_net_fiyat_kdvli")))
            .markup(state_cell(q.text(QStringLiteral("durum"))))
            .endRow();
    }
    // emptyText is what the table shows when items is empty.
    return table.html(emptyText);
}

PortalResponse CataloguePages::opportunities(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    // Here kod is the customer code as text, not a row key. The two sales-representative keys are
    // optional.
    const QString cariKodu = keys.text(QStringLiteral("kod"));
    const QString salesRepFlag = keys.optionalText(QStringLiteral("plasiyermi"));
    const QString salesRepCode = keys.optionalText(QStringLiteral("plasiyer_kodu"));
    keys.optionalText(QStringLiteral("terminal_no"));
    if (!keys.ok())
        return keys.failure();
    // An unknown code is not an error: customer stays empty and the page falls back to list
    // prices. A customer that is found must pass mayShow, otherwise the same failure as for bad
    // keys is returned.
    const std::optional<ReportCustomer> customer = ReportCustomer::byCode(*db, cariKodu);
    if (customer && !keys.mayShow(*customer))
        return keys.failure();
    // Prices are personalised only for a found customer whose plasiyermi is not "E". Otherwise
    // priced is null, so the queries get empty customer fields and no customer row.
    const ReportCustomer* priced = customer && customer->plasiyermi != u"E" ? &*customer : nullptr;

    ReportPage page(QStringLiteral("Fırsat Ürünleri"));
    if (priced) {
        page.setCustomer(*priced);
        page.addParagraph(QStringLiteral("Sayın ") + priced->unvani
            + QStringLiteral(", kampanyalı ve yeni ürünlerimiz size özel fiyatlarıyla aşağıdadır."));
    } else {
        // The strip names the representative only when the plasiyermi key is "E". The code shown
        // comes straight from the plasiyer_kodu key.
        if (salesRepFlag == u"E")
            page.setStrip(QStringLiteral("Plasiyer: ") + salesRepCode);
        page.addParagraph(
            QStringLiteral("Fiyatlar liste fiyatıdır; müşteri seçildiğinde müşteriye özel fiyatlar "
                           "gösterilir."),
            QStringLiteral("not"));
    }
    // Computed once and spliced into both item queries. With no priced customer it asks for the
    // lists of customer row 0.
    const QString passive = CatalogueQueries::passive_supplier_condition(*db, priced);
    page.addHeading(QStringLiteral("Kampanyalı Ürünler"));
    // Passes the "from ... where ... order ... limit" tail that priced_items completes. Campaign
    // items are capped at 40 and new items at 20, both ordered by highest puan_orani first.
    page.addHtml(pricedItemsTable(
        CatalogueQueries::priced_items(*db,
            QStringLiteral(" from tb_kart_memory_stok where (kampanya=\"A\") and (aktif_pasif=\"A\") and ")
                + passive + QStringLiteral(" order by puan_orani desc, artis limit 40"),
            priced),
        QStringLiteral("Şu anda kampanyalı ürün bulunmuyor.")));
    page.addHeading(QStringLiteral("Yeni Ürünler"));
    page.addHtml(pricedItemsTable(
        CatalogueQueries::priced_items(*db,
            QStringLiteral(" from tb_kart_memory_stok where (yeni_urun=\"E\") and (aktif_pasif=\"A\") and ")
                + passive + QStringLiteral(" order by puan_orani desc, artis limit 20"),
            priced),
        QStringLiteral("Şu anda yeni ürün bulunmuyor.")));
    page.addParagraph(
        QStringLiteral("Kampanyalar stoklarla sınırlıdır. Fiyatlar sipariş anında yeniden hesaplanır."),
        QStringLiteral("not"));
    return page.response();
}

PortalResponse CataloguePages::oemPriceList(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    // Unlike in opportunities, kod here is a customer row key read as an integer. shownCustomer
    // yields nothing both for an unknown row and for a row the request may not see, and both cases
    // end in keys.failure().
    const qint64 cariArtis = keys.integer(QStringLiteral("kod"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byRow(*db, cariArtis));
    if (!customer)
        return keys.failure();
    // Cut to 50 characters, matching the form's maxlength, before it reaches the OEM query and the
    // heading. An empty term skips the search section.
    const QString search = keys.plain(QStringLiteral("ara")).left(50);

    ReportPage page(QStringLiteral("OEM Fiyat Listesi"));
    page.setCustomer(*customer);
    // The hidden kod field echoes the raw query value rather than the decoded row key, so the
    // resubmitted form carries the same key as before. Both echoed values are HTML-escaped.
    page.addHtml(QStringLiteral("<form class=\"kutu yazdirma\" method=\"get\" action=\"/oem.aspx\">"
                                "<input type=\"hidden\" name=\"kod\" value=\"")
        + html_text(request.queryValue(QStringLiteral("kod")))
        + QStringLiteral(
            "\"><label for=\"ara\">OEM Numarası</label><input type=\"text\" id=\"ara\" name=\"ara\" "
            "maxlength=\"50\" value=\"")
        + html_text(search) + QStringLiteral("\"><button type=\"submit\">Ara</button></form>\n"));
    const QString passive = CatalogueQueries::passive_supplier_condition(*db, &*customer);

    if (!search.isEmpty()) {
        // The matching items are found first; the priced query then names them by row key only.
        QStringList rows;
        // The keys are integers formatted by QString::number, so the "in (...)" list below holds
        // only digits and commas. items_of_oem_number returns at most 200 of them.
        for (const PortalRow found : CatalogueQueries::items_of_oem_number(*db, search))
            rows << QString::number(found.integer(QStringLiteral("stok_artis")));
        page.addHeading(QStringLiteral("\"") + search + QStringLiteral("\" için bulunan ürünler"));
        if (rows.isEmpty())
            page.addParagraph(
                QStringLiteral("Bu OEM numarasına karşılık gelen ürün bulunamadı."), QStringLiteral("bos"));
        else
            page.addHtml(pricedItemsTable(
                CatalogueQueries::priced_items(*db,
                    QStringLiteral(" from tb_kart_memory_stok where (aktif_pasif=\"A\") and (artis in (")
                        + rows.join(u',') + QStringLiteral(")) and ") + passive
                        + QStringLiteral(" order by puan_orani desc, artis"),
                    &*customer),
                QStringLiteral("Bu OEM numarasına karşılık gelen ürün bulunamadı.")));
    }

    page.addHeading(QStringLiteral("Aldığınız Ürünlerin OEM Numaraları"));
    // Does not depend on the search, so this section appears on every visit, including the first
    // one without "ara".
    page.addHtml(html_table(CatalogueQueries::oem_numbers_bought(*db, customer->artis),
        { { QStringLiteral("oem_no"), QStringLiteral("OEM No") },
            { QStringLiteral("marka"), QStringLiteral("Araç Markası") },
            { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
            { QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı") },
            { QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi") },
            { QStringLiteral("son_alim"), QStringLiteral("Son Alım"), HtmlCellKind::Date } },
        QStringLiteral("Aldığınız ürünlerde OEM numarası kaydı bulunmuyor.")));
    return page.response();
}

PortalResponse CataloguePages::newItems(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    // Needs no keys or customer. The list price fiyat1 is shown with the currency symbol the query
    // returns, which is TL when no rate row matches.
    ReportTable table({ QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"), QStringLiteral("Tedarikçi"),
        QStringLiteral("Grup"), QStringLiteral("Birim"), QStringLiteral("Liste Fiyatı"),
        QStringLiteral("Stok") });
    for (const PortalRow q : CatalogueQueries::new_items(*db)) {
        table.text(q.text(QStringLiteral("stok_kodu")))
            .text(q.text(QStringLiteral("urun_adi")))
            .text(q.text(QStringLiteral("tedarikci")))
            .text(q.text(QStringLiteral("grubu")) + QStringLiteral(" / ") + q.text(QStringLiteral("ozel1")))
            .text(q.text(QStringLiteral("birimi")))
            .text(
                turkish_amount(q.number(QStringLiteral("fiyat1"))) + u' ' + q.text(QStringLiteral("sembol")),
                QStringLiteral("sayi"))
            .markup(state_cell(q.text(QStringLiteral("durum"))))
            .endRow();
    }
    ReportPage page(QStringLiteral("Yeni Ürün Listesi"));
    page.addParagraph(
        QStringLiteral("Kataloğa yeni eklenen ürünler. Size özel fiyatları arama ekranında görebilirsiniz."),
        QStringLiteral("not"));
    // rowCount is read after the loop, so the summary matches the rendered rows: 0 when the query
    // returns nothing, and at most 500.
    page.addSummary({ { QStringLiteral("Yeni Ürün"), QString::number(table.rowCount()) } });
    page.addHtml(table.html(QStringLiteral("Şu anda yeni ürün bulunmuyor.")));
    return page.response();
}

PortalResponse CataloguePages::priceChanges(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportPage page(QStringLiteral("Fiyatı Değişen Ürünler"));
    page.addParagraph(
        QStringLiteral("Liste fiyatı değişen son 200 ürün; fiyatlar ürünün liste dövizindedir."),
        QStringLiteral("not"));
    // The oran column is the percentage computed by price_changes, rounded to 2 places; it is null
    // when the old price is 0.
    page.addHtml(html_table(CatalogueQueries::price_changes(*db),
        { { QStringLiteral("degisim_tarihi"), QStringLiteral("Tarih"), HtmlCellKind::Date },
            { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
            { QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı") },
            { QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi") },
            { QStringLiteral("eski_fiyat"), QStringLiteral("Eski Fiyat"), HtmlCellKind::Amount },
            { QStringLiteral("yeni_fiyat"), QStringLiteral("Yeni Fiyat"), HtmlCellKind::Amount },
            { QStringLiteral("para"), QStringLiteral("Döviz") },
            { QStringLiteral("oran"), QStringLiteral("Değişim (%)"), HtmlCellKind::Amount } },
        QStringLiteral("Son dönemde fiyatı değişen ürün bulunmuyor.")));
    return page.response();
}

PortalResponse CataloguePages::stockAnalysis(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    // cari_kod is the customer's package id and is required. stok_kod is read plain and may be
    // absent, in which case a hint page is shown instead of an error.
    const qint64 paket = keys.integer(QStringLiteral("cari_kod"));
    const std::optional<qint64> paketStok = keys.plainInteger(QStringLiteral("stok_kod"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byPackage(*db, paket));
    if (!customer)
        return keys.failure();

    ReportPage page(QStringLiteral("Stok Analizi"));
    page.setCustomer(*customer);
    if (!paketStok) {
        page.addParagraph(
            QStringLiteral("Analiz için arama listesinde bir ürün seçip sağ tıklayarak \"Stok Analizi\"ni "
                           "açınız."));
        // Passes the received cari_kod value unchanged to /parametreler.aspx, so that page gets
        // the same key.
        page.addHtml(QStringLiteral("<p><a href=\"/parametreler.aspx?kod=")
            + html_text(request.queryValue(QStringLiteral("cari_kod")))
            + QStringLiteral("\">İskonto oranlarınız ve cari parametreleriniz</a></p>\n"));
        return page.response();
    }
    // Maps the package id to the catalogue row first; 0 means no tb_kart_stok row has that package
    // id. An item that priced_items does not return, for example because the item is missing from
    // tb_kart_memory_stok, gets the same not-found page.
    const qint64 artis = CatalogueQueries::stock_of_package(*db, *paketStok);
    if (artis == 0)
        return ReportPage::notFound(
            QStringLiteral("Ürün Bulunamadı"), QStringLiteral("Bu ürün katalogda bulunamadı."));
    const PortalRows items = CatalogueQueries::priced_items(
        *db, QStringLiteral(" from tb_kart_memory_stok where artis=") + QString::number(artis), &*customer);
    if (items.isEmpty())
        return ReportPage::notFound(
            QStringLiteral("Ürün Bulunamadı"), QStringLiteral("Bu ürün katalogda bulunamadı."));
    // Only the first row is used, since the query selects a single artis.
    const PortalRow priced = items.first();
    page.addHeading(priced.text(QStringLiteral("stok_kodu")) + QStringLiteral(" · ")
        + priced.text(QStringLiteral("urun_adi")));
    page.addFacts({ { QStringLiteral("Tedarikçi"), priced.text(QStringLiteral("tedarikci")) },
        { QStringLiteral("Grup"),
            priced.text(QStringLiteral("grubu")) + QStringLiteral(" / ")
                + priced.text(QStringLiteral("ozel1")) + QStringLiteral(" / ")
                + priced.text(QStringLiteral("ozel2")) },
        { QStringLiteral("Birim"), priced.text(QStringLiteral("birimi")) },
        { QStringLiteral("Minimum Sipariş"),
            turkish_quantity(priced.number(QStringLiteral("minumum_siparis_adedi"))) },
        { QStringLiteral("Stok Durumu"), priced.text(QStringLiteral("durum")) },
        { QStringLiteral("Liste Fiyatı"), priced.text(QStringLiteral("fiyat_goruntu")) },
        { QStringLiteral("İskontolarınız (%)"), discount_text(priced) },
        { QStringLiteral("Size Net Fiyat (KDV Dahil)"),
            turkish_amount(priced.number(QStringLiteral("grid_net_fiyat_kdvli")))
                + QStringLiteral(" TL") } });
    // A grup_id of 0 or less marks an item without an equivalence group and decides the last
    // section of the page.
    const qint64 group = priced.integer(QStringLiteral("grup_id"));

    // purchase_totals is an aggregate without group by, so it returns exactly one row even with no
    // sales. In that case the count and the coalesced sums are 0 and son_alim is null, which is
    // shown as "-".
    const PortalRow sums = CatalogueQueries::purchase_totals(*db, customer->artis, artis).first();
    const double quantity = sums.number(QStringLiteral("miktar"));
    page.addHeading(QStringLiteral("Alımlarınız"));
    page.addSummary({ { QStringLiteral("Fatura Sayısı"),
                          QString::number(sums.integer(QStringLiteral("fatura_sayisi"))) },
        { QStringLiteral("Toplam Miktar"), turkish_quantity(quantity) },
        { QStringLiteral("Net Tutar (KDV Hariç)"), turkish_amount(sums.number(QStringLiteral("net_tutar"))) },
        { QStringLiteral("Ortalama Net Birim"),
            turkish_amount(quantity > 0 ? sums.number(QStringLiteral("net_tutar")) / quantity : 0) },
        { QStringLiteral("Son Alım"),
            sums.isNull(QStringLiteral("son_alim"))
                ? QStringLiteral("-")
                : turkish_date(sums.date(QStringLiteral("son_alim"))) } });
    page.addHeading(QStringLiteral("Aylara Göre (Son 12 Ay)"));
    page.addHtml(html_table(CatalogueQueries::purchases_by_month(*db, customer->artis, artis),
        { { QStringLiteral("ay"), QStringLiteral("Ay") },
            { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
            { QStringLiteral("net_tutar"), QStringLiteral("Net Tutar"), HtmlCellKind::Amount } },
        QStringLiteral("Son 12 ayda bu üründen alımınız olmadı.")));
    page.addHeading(QStringLiteral("Fatura Geçmişi"));
    page.addHtml(html_table(CatalogueQueries::purchase_invoices(*db, customer->artis, artis),
        { { QStringLiteral("fatura_no"), QStringLiteral("Fatura No") },
            { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::Date },
            { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
            { QStringLiteral("birim_fiyat"), QStringLiteral("Birim Fiyat"), HtmlCellKind::Amount },
            { QStringLiteral("iskonto_orani"), QStringLiteral("İsk. %"), HtmlCellKind::Amount },
            { QStringLiteral("net_tutar"), QStringLiteral("Net Tutar"), HtmlCellKind::Amount } },
        QStringLiteral("Bu ürünü henüz satın almadınız.")));

    page.addHeading(QStringLiteral("Açık Siparişleriniz"));
    page.addHtml(html_table(CatalogueQueries::open_orders(*db, customer->artis, artis),
        { { QStringLiteral("artis"), QStringLiteral("Sipariş No"), HtmlCellKind::Integer },
            { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::DateTime },
            { QStringLiteral("durum"), QStringLiteral("Durum") },
            { QStringLiteral("kalan"), QStringLiteral("Bekleyen Miktar"), HtmlCellKind::Quantity } },
        QStringLiteral("Bu ürün için açık siparişiniz yok.")));

    page.addHeading(QStringLiteral("Eşdeğer Ürünler"));
    // With a valid group, the current item is left out of its own group (except = artis) and at
    // most 20 others are listed.
    if (group <= 0) {
        page.addParagraph(QStringLiteral("Bu ürünün eşdeğeri bulunmuyor."), QStringLiteral("bos"));
    } else {
        page.addHtml(html_table(CatalogueQueries::group_items(*db, group, artis, 20),
            { { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
                { QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı") },
                { QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi") },
                { QStringLiteral("durum"), QStringLiteral("Stok") } },
            QStringLiteral("Bu ürünün eşdeğeri bulunmuyor.")));
    }
    return page.response();
}

PortalResponse CataloguePages::stockPurchases(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const qint64 paket = keys.integer(QStringLiteral("cari_kod"));
    // Both keys are required and read the same way here, unlike stockAnalysis, where stok_kod is
    // plain and optional.
    const qint64 paketStok = keys.integer(QStringLiteral("stok_kod"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byPackage(*db, paket));
    if (!customer)
        return keys.failure();
    ReportPage page(QStringLiteral("Bu Ürünü Son Alışlarınız"));
    // A compact page with a single table of the last 10 sales lines.
    page.setCompact(true);
    page.addHtml(html_table(CatalogueQueries::last_purchases(
                                *db, customer->artis, CatalogueQueries::stock_of_package(*db, paketStok)),
        { { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::Date },
            { QStringLiteral("fatura_no"), QStringLiteral("Fatura No") },
            { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
            { QStringLiteral("net_birim"), QStringLiteral("Net Birim"), HtmlCellKind::Amount } },
        QStringLiteral("Bu ürünü henüz satın almadınız.")));
    return page.response();
}

namespace {

// A compact page about the items of one equivalence group (key "kod"): a group of 0 or less
// (an item without a group) shows the empty text without asking the database.
PortalResponse groupPage(const PortalRequest& request, const QString& title, const QString& emptyText,
    const std::function<PortalRows(Connection& db, qint64 group)>& rows, const QList<HtmlColumn>& columns)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    // The group id comes under kod, and the rows callback runs only for a positive id.
    const qint64 group = keys.integer(QStringLiteral("kod"));
    if (!keys.ok())
        return keys.failure();
    ReportPage page(title);
    page.setCompact(true);
    if (group <= 0)
        page.addParagraph(emptyText, QStringLiteral("bos"));
    else
        page.addHtml(html_table(rows(*db, group), columns, emptyText));
    return page.response();
}

} // namespace

PortalResponse CataloguePages::groupEquivalents(const PortalRequest& request)
{
    // Lists up to 50 active items of the group. An except of 0 leaves no item out.
    return groupPage(request, QStringLiteral("Eşdeğer Ürünler"),
        QStringLiteral("Bu ürünün eşdeğeri bulunmuyor."),
        [](Connection& db, qint64 group) { return CatalogueQueries::group_items(db, group, 0, 50); },
        { { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
            { QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı") },
            { QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi") },
            { QStringLiteral("durum"), QStringLiteral("Stok") } });
}

PortalResponse CataloguePages::groupOemNumbers(const PortalRequest& request)
{
    // group_oem_numbers already has the (Connection&, qint64) shape, so it is passed directly as
    // the callback.
    return groupPage(request, QStringLiteral("OEM Numaraları"),
        QStringLiteral("Bu ürün için OEM numarası kaydı bulunmuyor."), &CatalogueQueries::group_oem_numbers,
        { { QStringLiteral("marka"), QStringLiteral("Araç Markası") },
            { QStringLiteral("oem_no"), QStringLiteral("OEM No") } });
}

PortalResponse CataloguePages::technicalSignIn(const PortalRequest&)
{
    // Needs neither the database nor any keys; it only shows a static page that links to the
    // catalogue.
    ReportPage page(QStringLiteral("Teknik Katalog"));
    page.addParagraph(QStringLiteral("Teknik kataloğa giriş yapıldı. Katalog açılıyor..."));
    page.addHtml(QStringLiteral("<p><a href=\"/teknik_katalog/katalog.aspx\">Kataloğa git</a></p>\n"));
    return page.response();
}

PortalResponse CataloguePages::technicalCatalogue(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const QString group = keys.plain(QStringLiteral("grup"));
    const QString subGroup = keys.plain(QStringLiteral("alt"));
    ReportPage page(QStringLiteral("Teknik Katalog"));

    // Without grup the page lists every group with counts. With grup it lists the items of that
    // group and sub-group.
    if (group.isEmpty()) {
        ReportTable table(
            { QStringLiteral("Ana Grup"), QStringLiteral("Alt Grup"), QStringLiteral("Ürün Sayısı"),
                QStringLiteral("Araç Uygulaması Olan"), QStringLiteral("Ölçü Bilgisi Olan") });
        for (const PortalRow q : CatalogueQueries::catalogue_groups(*db)) {
            const QString main = q.text(QStringLiteral("grubu"));
            const QString sub = q.text(QStringLiteral("ozel1"));
            // Each sub-group cell links back to this page with both names percent-encoded, so
            // following the link shows that group's items.
            table.text(main)
                .link(sub,
                    QStringLiteral("/teknik_katalog/katalog.aspx?grup=") + url_value(main)
                        + QStringLiteral("&alt=") + url_value(sub))
                .integer(q.integer(QStringLiteral("adet")))
                .integer(q.integer(QStringLiteral("aracli")))
                .integer(q.integer(QStringLiteral("kriterli")))
                .endRow();
        }
        page.addParagraph(QStringLiteral("Ürünlerin ölçü ve araç uygulama bilgileri için alt grubu seçiniz."),
            QStringLiteral("not"));
        page.addHtml(table.html(QStringLiteral("Katalogda ürün bulunmuyor.")));
        return page.response();
    }

    // Shows "group / sub", or only the group when alt is empty. Even then, catalogue_items still
    // matches ozel1 against the empty sub-group value.
    page.setStrip(group + (subGroup.isEmpty() ? QString() : QStringLiteral(" / ") + subGroup));
    page.addHtml(QStringLiteral(
        "<p class=\"yazdirma\"><a href=\"/teknik_katalog/katalog.aspx\">Tüm gruplar</a></p>\n"));
    // Lists up to 300 active items, each with its properties and its counts of vehicle brands and
    // OEM numbers.
    page.addHtml(html_table(CatalogueQueries::catalogue_items(*db, group, subGroup),
        { { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
            { QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı") },
            { QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi") },
            { QStringLiteral("ozel2"), QStringLiteral("Tür") },
            { QStringLiteral("olculer"), QStringLiteral("Ölçüler") },
            { QStringLiteral("marka_sayisi"), QStringLiteral("Araç Markası"), HtmlCellKind::Integer },
            { QStringLiteral("oem_sayisi"), QStringLiteral("OEM No"), HtmlCellKind::Integer } },
        QStringLiteral("Bu grupta ürün bulunmuyor.")));
    return page.response();
}
