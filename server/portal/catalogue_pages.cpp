#include "catalogue_pages.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/sql_text.h"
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

QString state_cell(const QString& state)
{
    const QString cssClass = state == u"Var" ? QStringLiteral("durum-var")
        : state == u"Yok"                    ? QStringLiteral("durum-yok")
                                             : QString();
    return QStringLiteral("<span class=\"") + cssClass + QStringLiteral("\">") + html_text(state) + QStringLiteral("</span>");
}

// The item conditions that keep the passive suppliers out (for everybody and for the
// customer), to append after " and "; "(1=1)" when none.
QString passive_supplier_condition(Connection& db, const ReportCustomer* customer)
{
    Query q(db);
    q.setSql(QStringLiteral("select replace(pasif_tedarikci_listesi(), ',', ' and ') genel, "
                            "fn_cari_pasif_tedarikci_listesi(")
             + QString::number(customer ? customer->artis : 0) + QStringLiteral(") cari"));
    q.open();
    const QString general = q.text(QStringLiteral("genel"));
    return (general.isEmpty() ? QString() : general + QStringLiteral(" and ")) + q.text(QStringLiteral("cari"));
}

QString discount_text(const Query& q)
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

QString url_value(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The stock card behind a package id; 0 when there is none.
qint64 stock_of_package(Connection& db, qint64 paketStokId)
{
    Query q(db);
    q.setSql(QStringLiteral("select artis from tb_kart_stok where paket_stok_id = ") + QString::number(paketStokId)
             + QStringLiteral(" order by artis limit 1"));
    q.open();
    return q.isEmpty() ? 0 : q.integer(QStringLiteral("artis"));
}

} // namespace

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

QString CataloguePages::pricedItemsTable(Connection& db, const QString& itemQuery, const ReportCustomer* customer,
                                         const QString& emptyText)
{
    Query q(db);
    q.setSql(QStringLiteral("call pr_stok_sorgulama(\"select distinct artis\", ") + sql_quote(itemQuery) + QStringLiteral(", ")
             + sql_quote(customer ? customer->musteriGrupKodu1 : QString()) + QStringLiteral(", ")
             + sql_quote(customer ? customer->ozelKod5 : QString()) + QStringLiteral(", ")
             + sql_quote(customer ? customer->cariKodu : QString()) + QStringLiteral(", \"1\")"));
    q.open();
    ReportTable table({ QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"), QStringLiteral("Tedarikçi"),
                        QStringLiteral("Liste Fiyatı"), QStringLiteral("Kampanya Fiyatı"), QStringLiteral("İskonto (%)"),
                        QStringLiteral("Net Fiyat TL (KDV Dahil)"), QStringLiteral("Stok") });
    for (q.first(); !q.eof(); q.next()) {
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
    return table.html(emptyText);
}

PortalResponse CataloguePages::opportunities(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const QString cariKodu = keys.text(QStringLiteral("kod"));
    const QString salesRepFlag = keys.optionalText(QStringLiteral("plasiyermi"));
    const QString salesRepCode = keys.optionalText(QStringLiteral("plasiyer_kodu"));
    keys.optionalText(QStringLiteral("terminal_no"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = ReportCustomer::byCode(*db, cariKodu);
    if (customer && !keys.mayShow(*customer))
        return keys.failure();
    const ReportCustomer* priced = customer && customer->plasiyermi != u"E" ? &*customer : nullptr;

    ReportPage page(QStringLiteral("Fırsat Ürünleri"));
    if (priced) {
        page.setCustomer(*priced);
        page.addParagraph(QStringLiteral("Sayın ") + priced->unvani
                          + QStringLiteral(", kampanyalı ve yeni ürünlerimiz size özel fiyatlarıyla aşağıdadır."));
    } else {
        if (salesRepFlag == u"E")
            page.setStrip(QStringLiteral("Plasiyer: ") + salesRepCode);
        page.addParagraph(QStringLiteral("Fiyatlar liste fiyatıdır; müşteri seçildiğinde müşteriye özel fiyatlar "
                                         "gösterilir."),
                          QStringLiteral("not"));
    }
    const QString passive = passive_supplier_condition(*db, priced);
    page.addHeading(QStringLiteral("Kampanyalı Ürünler"));
    page.addHtml(pricedItemsTable(*db,
                                  QStringLiteral(" from tb_kart_memory_stok where (kampanya=\"A\") and (aktif_pasif=\"A\") and ")
                                      + passive + QStringLiteral(" order by puan_orani desc, artis limit 40"),
                                  priced, QStringLiteral("Şu anda kampanyalı ürün bulunmuyor.")));
    page.addHeading(QStringLiteral("Yeni Ürünler"));
    page.addHtml(pricedItemsTable(*db,
                                  QStringLiteral(" from tb_kart_memory_stok where (yeni_urun=\"E\") and (aktif_pasif=\"A\") and ")
                                      + passive + QStringLiteral(" order by puan_orani desc, artis limit 20"),
                                  priced, QStringLiteral("Şu anda yeni ürün bulunmuyor.")));
    page.addParagraph(QStringLiteral("Kampanyalar stoklarla sınırlıdır. Fiyatlar sipariş anında yeniden hesaplanır."),
                      QStringLiteral("not"));
    return page.response();
}

PortalResponse CataloguePages::oemPriceList(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const qint64 cariArtis = keys.integer(QStringLiteral("kod"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byRow(*db, cariArtis));
    if (!customer)
        return keys.failure();
    const QString search = keys.plain(QStringLiteral("ara")).left(50);

    ReportPage page(QStringLiteral("OEM Fiyat Listesi"));
    page.setCustomer(*customer);
    page.addHtml(QStringLiteral("<form class=\"kutu yazdirma\" method=\"get\" action=\"/oem.aspx\">"
                                "<input type=\"hidden\" name=\"kod\" value=\"")
                 + html_text(request.queryValue(QStringLiteral("kod")))
                 + QStringLiteral("\"><label for=\"ara\">OEM Numarası</label><input type=\"text\" id=\"ara\" name=\"ara\" "
                                  "maxlength=\"50\" value=\"")
                 + html_text(search) + QStringLiteral("\"><button type=\"submit\">Ara</button></form>\n"));
    const QString passive = passive_supplier_condition(*db, &*customer);

    if (!search.isEmpty()) {
        // The matching items are found first; the priced query then names them by row key only.
        Query found(*db);
        found.setSql(QStringLiteral("select distinct o.stok_artis from tb_kart_stok_oem o where o.oem_no_sade = fn_oem_sade(")
                     + sql_quote(search) + QStringLiteral(") order by o.stok_artis limit 200"));
        found.open();
        QStringList rows;
        for (found.first(); !found.eof(); found.next())
            rows << QString::number(found.integer(QStringLiteral("stok_artis")));
        page.addHeading(QStringLiteral("\"") + search + QStringLiteral("\" için bulunan ürünler"));
        if (rows.isEmpty())
            page.addParagraph(QStringLiteral("Bu OEM numarasına karşılık gelen ürün bulunamadı."), QStringLiteral("bos"));
        else
            page.addHtml(pricedItemsTable(*db,
                                          QStringLiteral(" from tb_kart_memory_stok where (aktif_pasif=\"A\") and (artis in (")
                                              + rows.join(u',') + QStringLiteral(")) and ") + passive
                                              + QStringLiteral(" order by puan_orani desc, artis"),
                                          &*customer, QStringLiteral("Bu OEM numarasına karşılık gelen ürün bulunamadı.")));
    }

    page.addHeading(QStringLiteral("Aldığınız Ürünlerin OEM Numaraları"));
    page.addHtml(html_query_table(
        *db,
        QStringLiteral("select s.stok_kodu, s.urun_adi, s.tedarikci, o.oem_no, o.marka, x.son_alim "
                       "from (select d.stok_artis, max(f.tarih) son_alim from fatura f "
                       "join fatura_detay d on d.fatura_artis = f.artis where f.fatura_tipi = 'S' and f.cari_artis = ")
            + QString::number(customer->artis)
            + QStringLiteral(" group by d.stok_artis order by son_alim desc limit 60) x "
                             "join tb_kart_stok s on s.artis = x.stok_artis "
                             "join tb_kart_stok_oem o on o.stok_artis = s.artis "
                             "order by x.son_alim desc, s.stok_kodu, o.marka, o.oem_no"),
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
    Query q(*db);
    q.setSql(QStringLiteral("select s.stok_kodu, s.urun_adi, s.tedarikci, s.grubu, s.ozel1, s.birimi, s.fiyat1, "
                            "coalesce(k.sembol, 'TL') sembol, case when coalesce(b.bakiye, 0) > 0 then 'Var' "
                            "when coalesce(b.yoldaki, 0) > 0 then 'Yolda' else 'Yok' end durum "
                            "from tb_kart_stok s join tb_kart_tedarikci t on t.tedarikci = s.tedarikci and t.aktif_pasif = 'A' "
                            "left join doviz_kurlari k on k.para_id = s.fiyat1_para_id "
                            "left join tb_kart_stok_bakiye b on b.stok_artis = s.artis "
                            "where s.yeni_urun = 'E' and s.aktif_pasif = 'A' order by s.grubu, s.ozel1, s.urun_adi, s.stok_kodu "
                            "limit 500"));
    q.open();
    ReportTable table({ QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"), QStringLiteral("Tedarikçi"),
                        QStringLiteral("Grup"), QStringLiteral("Birim"), QStringLiteral("Liste Fiyatı"),
                        QStringLiteral("Stok") });
    for (q.first(); !q.eof(); q.next()) {
        table.text(q.text(QStringLiteral("stok_kodu")))
            .text(q.text(QStringLiteral("urun_adi")))
            .text(q.text(QStringLiteral("tedarikci")))
            .text(q.text(QStringLiteral("grubu")) + QStringLiteral(" / ") + q.text(QStringLiteral("ozel1")))
            .text(q.text(QStringLiteral("birimi")))
            .text(turkish_amount(q.number(QStringLiteral("fiyat1"))) + u' ' + q.text(QStringLiteral("sembol")),
                  QStringLiteral("sayi"))
            .markup(state_cell(q.text(QStringLiteral("durum"))))
            .endRow();
    }
    ReportPage page(QStringLiteral("Yeni Ürün Listesi"));
    page.addParagraph(QStringLiteral("Kataloğa yeni eklenen ürünler. Size özel fiyatları arama ekranında görebilirsiniz."),
                      QStringLiteral("not"));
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
    page.addParagraph(QStringLiteral("Liste fiyatı değişen son 200 ürün; fiyatlar ürünün liste dövizindedir."),
                      QStringLiteral("not"));
    page.addHtml(html_query_table(
        *db,
        QStringLiteral("select f.degisim_tarihi, f.stok_kodu, coalesce(s.urun_adi, '') urun_adi, coalesce(s.tedarikci, '') "
                       "tedarikci, f.eski_fiyat, f.yeni_fiyat, coalesce(k.para_maske, 'TL') para, "
                       "round(100 * (f.yeni_fiyat - f.eski_fiyat) / nullif(f.eski_fiyat, 0), 2) oran "
                       "from tb_kart_fiyat_degisiklik f left join tb_kart_stok s on s.artis = f.stok_artis "
                       "left join doviz_kurlari k on k.para_id = f.para_id "
                       "order by f.degisim_tarihi desc, f.artis desc limit 200"),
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
        page.addParagraph(QStringLiteral("Analiz için arama listesinde bir ürün seçip sağ tıklayarak \"Stok Analizi\"ni "
                                         "açınız."));
        page.addHtml(QStringLiteral("<p><a href=\"/parametreler.aspx?kod=")
                     + html_text(request.queryValue(QStringLiteral("cari_kod")))
                     + QStringLiteral("\">İskonto oranlarınız ve cari parametreleriniz</a></p>\n"));
        return page.response();
    }
    const qint64 artis = stock_of_package(*db, *paketStok);
    if (artis == 0)
        return ReportPage::notFound(QStringLiteral("Ürün Bulunamadı"), QStringLiteral("Bu ürün katalogda bulunamadı."));
    const QString stock = QString::number(artis);
    const QString cari = QString::number(customer->artis);

    Query priced(*db);
    priced.setSql(QStringLiteral("call pr_stok_sorgulama(\"select distinct artis\", ")
                  + sql_quote(QStringLiteral(" from tb_kart_memory_stok where artis=") + stock) + QStringLiteral(", ")
                  + sql_quote(customer->musteriGrupKodu1) + QStringLiteral(", ") + sql_quote(customer->ozelKod5)
                  + QStringLiteral(", ") + sql_quote(customer->cariKodu) + QStringLiteral(", \"1\")"));
    priced.open();
    if (priced.isEmpty())
        return ReportPage::notFound(QStringLiteral("Ürün Bulunamadı"), QStringLiteral("Bu ürün katalogda bulunamadı."));
    page.addHeading(priced.text(QStringLiteral("stok_kodu")) + QStringLiteral(" · ") + priced.text(QStringLiteral("urun_adi")));
    page.addFacts({ { QStringLiteral("Tedarikçi"), priced.text(QStringLiteral("tedarikci")) },
                    { QStringLiteral("Grup"), priced.text(QStringLiteral("grubu")) + QStringLiteral(" / ")
                                                  + priced.text(QStringLiteral("ozel1")) + QStringLiteral(" / ")
                                                  + priced.text(QStringLiteral("ozel2")) },
                    { QStringLiteral("Birim"), priced.text(QStringLiteral("birimi")) },
                    { QStringLiteral("Minimum Sipariş"), turkish_quantity(priced.number(QStringLiteral("minumum_siparis_adedi"))) },
                    { QStringLiteral("Stok Durumu"), priced.text(QStringLiteral("durum")) },
                    { QStringLiteral("Liste Fiyatı"), priced.text(QStringLiteral("fiyat_goruntu")) },
                    { QStringLiteral("İskontolarınız (%)"), discount_text(priced) },
                    { QStringLiteral("Size Net Fiyat (KDV Dahil)"),
                      turkish_amount(priced.number(QStringLiteral("grid_net_fiyat_kdvli"))) + QStringLiteral(" TL") } });
    const qint64 group = priced.integer(QStringLiteral("grup_id"));

    const QString purchases = QStringLiteral("from fatura f join fatura_detay d on d.fatura_artis = f.artis "
                                             "where f.fatura_tipi = 'S' and f.cari_artis = ")
        + cari + QStringLiteral(" and d.stok_artis = ") + stock;
    Query sums(*db);
    sums.setSql(QStringLiteral("select count(distinct f.artis) fatura_sayisi, coalesce(sum(d.miktar), 0) miktar, "
                               "coalesce(sum(d.net_tutar), 0) net_tutar, max(f.tarih) son_alim ")
                + purchases);
    sums.open();
    const double quantity = sums.number(QStringLiteral("miktar"));
    page.addHeading(QStringLiteral("Alımlarınız"));
    page.addSummary({ { QStringLiteral("Fatura Sayısı"), QString::number(sums.integer(QStringLiteral("fatura_sayisi"))) },
                      { QStringLiteral("Toplam Miktar"), turkish_quantity(quantity) },
                      { QStringLiteral("Net Tutar (KDV Hariç)"), turkish_amount(sums.number(QStringLiteral("net_tutar"))) },
                      { QStringLiteral("Ortalama Net Birim"),
                        turkish_amount(quantity > 0 ? sums.number(QStringLiteral("net_tutar")) / quantity : 0) },
                      { QStringLiteral("Son Alım"), sums.isNull(QStringLiteral("son_alim"))
                                                        ? QStringLiteral("-")
                                                        : turkish_date(sums.date(QStringLiteral("son_alim"))) } });
    page.addHeading(QStringLiteral("Aylara Göre (Son 12 Ay)"));
    page.addHtml(html_query_table(
        *db,
        QStringLiteral("select date_format(min(f.tarih), '%m.%Y') ay, sum(d.miktar) miktar, sum(d.net_tutar) net_tutar ")
            + purchases
            + QStringLiteral(" and f.tarih >= date_format(curdate() - interval 11 month, '%Y-%m-01') "
                             "group by year(f.tarih), month(f.tarih) order by year(f.tarih), month(f.tarih)"),
        { { QStringLiteral("ay"), QStringLiteral("Ay") },
          { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
          { QStringLiteral("net_tutar"), QStringLiteral("Net Tutar"), HtmlCellKind::Amount } },
        QStringLiteral("Son 12 ayda bu üründen alımınız olmadı.")));
    page.addHeading(QStringLiteral("Fatura Geçmişi"));
    page.addHtml(html_query_table(
        *db,
        QStringLiteral("select f.fatura_no, f.tarih, d.miktar, d.birim_fiyat, d.iskonto_orani, d.net_tutar ") + purchases
            + QStringLiteral(" order by f.tarih desc, f.artis desc limit 20"),
        { { QStringLiteral("fatura_no"), QStringLiteral("Fatura No") },
          { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::Date },
          { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
          { QStringLiteral("birim_fiyat"), QStringLiteral("Birim Fiyat"), HtmlCellKind::Amount },
          { QStringLiteral("iskonto_orani"), QStringLiteral("İsk. %"), HtmlCellKind::Amount },
          { QStringLiteral("net_tutar"), QStringLiteral("Net Tutar"), HtmlCellKind::Amount } },
        QStringLiteral("Bu ürünü henüz satın almadınız.")));

    page.addHeading(QStringLiteral("Açık Siparişleriniz"));
    page.addHtml(html_query_table(
        *db,
        QStringLiteral("select s.artis, s.tarih, if(s.onay_durumu = 'B', 'Onay bekliyor', 'Sevk bekliyor') durum, "
                       "d.onaylanan_miktar - d.sevk_edilen_miktar kalan "
                       "from siparis s join siparis_detay d on d.siparis_artis = s.artis "
                       "where s.cari_artis = ")
            + cari + QStringLiteral(" and d.stok_artis = ") + stock
            + QStringLiteral(" and s.onay_durumu in ('B', 'O') and d.onaylanan_miktar > d.sevk_edilen_miktar "
                             "order by s.tarih desc"),
        { { QStringLiteral("artis"), QStringLiteral("Sipariş No"), HtmlCellKind::Integer },
          { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::DateTime },
          { QStringLiteral("durum"), QStringLiteral("Durum") },
          { QStringLiteral("kalan"), QStringLiteral("Bekleyen Miktar"), HtmlCellKind::Quantity } },
        QStringLiteral("Bu ürün için açık siparişiniz yok.")));

    page.addHeading(QStringLiteral("Eşdeğer Ürünler"));
    if (group <= 0) {
        page.addParagraph(QStringLiteral("Bu ürünün eşdeğeri bulunmuyor."), QStringLiteral("bos"));
    } else {
        page.addHtml(html_query_table(
            *db,
            QStringLiteral("select s.stok_kodu, s.urun_adi, s.tedarikci, case when coalesce(b.bakiye, 0) > 0 then 'Var' "
                           "when coalesce(b.yoldaki, 0) > 0 then 'Yolda' else 'Yok' end durum from tb_kart_stok s "
                           "left join tb_kart_stok_bakiye b on b.stok_artis = s.artis where s.grup_id = ")
                + QString::number(group) + QStringLiteral(" and s.artis <> ") + stock
                + QStringLiteral(" and s.aktif_pasif = 'A' order by s.puan_orani desc, s.artis limit 20"),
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
    const qint64 paketStok = keys.integer(QStringLiteral("stok_kod"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byPackage(*db, paket));
    if (!customer)
        return keys.failure();
    ReportPage page(QStringLiteral("Bu Ürünü Son Alışlarınız"));
    page.setCompact(true);
    page.addHtml(html_query_table(
        *db,
        QStringLiteral("select f.tarih, f.fatura_no, d.miktar, round(d.net_tutar / nullif(d.miktar, 0), 2) net_birim "
                       "from fatura f join fatura_detay d on d.fatura_artis = f.artis "
                       "where f.fatura_tipi = 'S' and f.cari_artis = ")
            + QString::number(customer->artis) + QStringLiteral(" and d.stok_artis = ")
            + QString::number(stock_of_package(*db, paketStok))
            + QStringLiteral(" order by f.tarih desc, f.artis desc limit 10"),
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
                         const std::function<QString(qint64 group)>& sql, const QList<HtmlColumn>& columns)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const qint64 group = keys.integer(QStringLiteral("kod"));
    if (!keys.ok())
        return keys.failure();
    ReportPage page(title);
    page.setCompact(true);
    if (group <= 0)
        page.addParagraph(emptyText, QStringLiteral("bos"));
    else
        page.addHtml(html_query_table(*db, sql(group), columns, emptyText));
    return page.response();
}

} // namespace

PortalResponse CataloguePages::groupEquivalents(const PortalRequest& request)
{
    return groupPage(
        request, QStringLiteral("Eşdeğer Ürünler"), QStringLiteral("Bu ürünün eşdeğeri bulunmuyor."),
        [](qint64 group) {
            return QStringLiteral("select s.stok_kodu, s.urun_adi, s.tedarikci, case when coalesce(b.bakiye, 0) > 0 then 'Var' "
                                  "when coalesce(b.yoldaki, 0) > 0 then 'Yolda' else 'Yok' end durum from tb_kart_stok s "
                                  "left join tb_kart_stok_bakiye b on b.stok_artis = s.artis where s.grup_id = ")
                + QString::number(group)
                + QStringLiteral(" and s.aktif_pasif = 'A' order by s.puan_orani desc, s.artis limit 50");
        },
        { { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
          { QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı") },
          { QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi") },
          { QStringLiteral("durum"), QStringLiteral("Stok") } });
}

PortalResponse CataloguePages::groupOemNumbers(const PortalRequest& request)
{
    return groupPage(
        request, QStringLiteral("OEM Numaraları"), QStringLiteral("Bu ürün için OEM numarası kaydı bulunmuyor."),
        [](qint64 group) {
            return QStringLiteral("select distinct o.marka, o.oem_no from tb_kart_stok_oem o join tb_kart_stok s "
                                  "on s.artis = o.stok_artis where s.grup_id = ")
                + QString::number(group) + QStringLiteral(" order by o.marka, o.oem_no");
        },
        { { QStringLiteral("marka"), QStringLiteral("Araç Markası") }, { QStringLiteral("oem_no"), QStringLiteral("OEM No") } });
}

PortalResponse CataloguePages::technicalSignIn(const PortalRequest&)
{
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

    if (group.isEmpty()) {
        Query q(*db);
        q.setSql(QStringLiteral("select grubu, ozel1, count(*) adet, sum(arac_varmi = 'E') aracli, "
                                "sum(stok_ozellik_varmi = 'E') kriterli from tb_kart_memory_stok "
                                "where aktif_pasif = 'A' and grubu <> '' group by grubu, ozel1 order by grubu, ozel1"));
        q.open();
        ReportTable table({ QStringLiteral("Ana Grup"), QStringLiteral("Alt Grup"), QStringLiteral("Ürün Sayısı"),
                            QStringLiteral("Araç Uygulaması Olan"), QStringLiteral("Ölçü Bilgisi Olan") });
        for (q.first(); !q.eof(); q.next()) {
            const QString main = q.text(QStringLiteral("grubu"));
            const QString sub = q.text(QStringLiteral("ozel1"));
            table.text(main)
                .link(sub, QStringLiteral("/teknik_katalog/katalog.aspx?grup=") + url_value(main) + QStringLiteral("&alt=")
                               + url_value(sub))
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

    page.setStrip(group + (subGroup.isEmpty() ? QString() : QStringLiteral(" / ") + subGroup));
    page.addHtml(QStringLiteral("<p class=\"yazdirma\"><a href=\"/teknik_katalog/katalog.aspx\">Tüm gruplar</a></p>\n"));
    page.addHtml(html_query_table(
        *db,
        QStringLiteral("select m.stok_kodu, m.urun_adi, m.tedarikci, m.ozel2, "
                       "(select group_concat(concat(z.ozellik, ': ', z.deger) order by z.artis separator '; ') "
                       "from tb_kart_stok_ozellik z where z.stok_artis = m.artis) olculer, "
                       "(select count(distinct a.marka) from tb_kart_memory_stok_araclar a where a.stok_artis = m.artis) "
                       "marka_sayisi, (select count(*) from tb_kart_stok_oem o where o.stok_artis = m.artis) oem_sayisi "
                       "from tb_kart_memory_stok m where m.aktif_pasif = 'A' and m.grubu = ")
            + sql_quote(group) + QStringLiteral(" and m.ozel1 = ") + sql_quote(subGroup)
            + QStringLiteral(" order by m.ozel2, m.urun_adi, m.stok_kodu limit 300"),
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
