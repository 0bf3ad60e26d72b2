#include "order_pages.h"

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

namespace {

QString status_cell(const QString& text)
{
    const bool good = text == u"Mevcut" || text == u"Var" || text == u"Sevk edildi";
    const bool bad = text == u"Bekleniyor" || text == u"Yok" || text == u"Sevk bekliyor";
    return QStringLiteral("<span class=\"") + (good ? QStringLiteral("durum-var") : bad ? QStringLiteral("durum-yok") : QString())
        + QStringLiteral("\">") + html_text(text) + QStringLiteral("</span>");
}

void add_order_lines(ReportPage& page, Connection& db, const Query& head)
{
    const QString number = head.text(QStringLiteral("artis"));
    page.addHeading(QStringLiteral("Sipariş No ") + number);
    page.addFacts({ { QStringLiteral("Sipariş Tarihi"), turkish_date_time(head.dateTime(QStringLiteral("tarih"))) },
                    { QStringLiteral("Gönderen"), head.text(QStringLiteral("gonderen")) },
                    { QStringLiteral("Sevkiyat Önemi"), head.text(QStringLiteral("onem")) },
                    { QStringLiteral("Açıklama"), head.text(QStringLiteral("aciklama")) } });
    if (head.text(QStringLiteral("ozel_siparismi")) == u"E") {
        page.addParagraph(QStringLiteral("Özel sipariş (mesaj kodu ") + head.text(QStringLiteral("ozel_siparis_kodu"))
                          + QStringLiteral(")."));
        ReportTable table({ QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"), QStringLiteral("Miktar"),
                            QStringLiteral("Özel Fiyat"), QStringLiteral("Tutar") });
        table.text(head.text(QStringLiteral("ozel_siparis_stok_kodu")))
            .text(head.text(QStringLiteral("ozel_siparis_urun_adi")))
            .quantity(head.number(QStringLiteral("ozel_siparis_miktari")))
            .amount(head.number(QStringLiteral("ozel_siparis_fiyati")))
            .amount(head.number(QStringLiteral("tutar")))
            .endRow();
        page.addHtml(table.html());
    } else {
        page.addHtml(html_query_table(
            db,
            QStringLiteral("select stok_kodu, urun_adi, tedarikci, miktar, onaylanan_miktar, sevk_edilen_miktar, "
                           "liste_fiyati_tl, isk1, birim_net_fiyat, toplam_net_tutar_tl_kdv_dahil "
                           "from siparis_detay where siparis_artis = ")
                + number + QStringLiteral(" order by artis"),
            { { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
              { QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı") },
              { QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi") },
              { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
              { QStringLiteral("onaylanan_miktar"), QStringLiteral("Onaylanan"), HtmlCellKind::Quantity },
              { QStringLiteral("sevk_edilen_miktar"), QStringLiteral("Sevk Edilen"), HtmlCellKind::Quantity },
              { QStringLiteral("liste_fiyati_tl"), QStringLiteral("Liste Fiyatı (TL)"), HtmlCellKind::Amount },
              { QStringLiteral("isk1"), QStringLiteral("İsk. %"), HtmlCellKind::Amount },
              { QStringLiteral("birim_net_fiyat"), QStringLiteral("Net Birim (KDV Dahil)"), HtmlCellKind::Amount },
              { QStringLiteral("toplam_net_tutar_tl_kdv_dahil"), QStringLiteral("Tutar (KDV Dahil)"),
                HtmlCellKind::Amount } },
            QStringLiteral("Siparişte satır bulunmuyor.")));
    }
    page.addSummary({ { QStringLiteral("Tutar"), turkish_amount(head.number(QStringLiteral("tutar"))) },
                      { QStringLiteral("İskonto"), turkish_amount(head.number(QStringLiteral("iskonto"))) },
                      { QStringLiteral("KDV"), turkish_amount(head.number(QStringLiteral("kdv"))) },
                      { QStringLiteral("Yekün"), turkish_amount(head.number(QStringLiteral("yekun"))) } });
}

} // namespace

void OrderPages::addRoutes(PageRegistry& registry)
{
    registry.add(QStringLiteral("/onaylanmis_siparisler.aspx"),
                 [](const PortalRequest& request) { return orders(request, true); });
    registry.add(QStringLiteral("/bekleyen_siparisler.aspx"),
                 [](const PortalRequest& request) { return orders(request, false); });
    registry.add(QStringLiteral("/sevkedilemeyen.aspx"), &OrderPages::unshipped);
    registry.add(QStringLiteral("/sevkedilemeyen_lite.aspx"), &OrderPages::unshippedOfStock);
    registry.add(QStringLiteral("/haftalik_siparisler.aspx"), &OrderPages::weeklyList);
    registry.add(QStringLiteral("/musteri_stok_takibi.aspx"), &OrderPages::followUps);
}

PortalResponse OrderPages::orders(const PortalRequest& request, bool approved)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    const QString keyName = approved ? QStringLiteral("kod") : QStringLiteral("v");
    ReportKeys keys(request);
    const qint64 cariArtis = keys.integer(keyName);
    const std::optional<qint64> chosen = keys.plainInteger(QStringLiteral("siparis"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byRow(*db, cariArtis));
    if (!customer)
        return keys.failure();

    const QString path = approved ? QStringLiteral("/onaylanmis_siparisler.aspx") : QStringLiteral("/bekleyen_siparisler.aspx");
    const QString condition = QStringLiteral(" s.cari_artis = ") + QString::number(customer->artis)
        + (approved ? QStringLiteral(" and s.onay_durumu = 'O'") : QStringLiteral(" and s.onay_durumu = 'B'"));
    const QString columns =
        QStringLiteral("s.*, if(s.plasiyermi_gonderdi = 'E', concat('Plasiyer', if(s.giris_plasiyer_kodu <> '', "
                       "concat(' (', s.giris_plasiyer_kodu, ')'), '')), 'Müşteri') gonderen, "
                       "if(s.sevkiyat_onemi = 1, 'Acil', 'Normal') onem, "
                       "(select count(*) from siparis_detay d where d.siparis_artis = s.artis) kalem, "
                       "(select case when s.ozel_siparismi = 'E' then 'Özel sipariş' "
                       "when coalesce(sum(d.onaylanan_miktar), 0) = 0 then '' "
                       "when sum(d.sevk_edilen_miktar) >= sum(d.onaylanan_miktar) then 'Sevk edildi' "
                       "when sum(d.sevk_edilen_miktar) > 0 then 'Kısmen sevk edildi' else 'Sevk bekliyor' end "
                       "from siparis_detay d where d.siparis_artis = s.artis) sevk_durumu");

    ReportPage page(approved ? QStringLiteral("Onaylanmış Siparişler") : QStringLiteral("Onay Bekleyen Siparişler"));
    page.setCustomer(*customer);
    if (chosen) {
        Query head(*db);
        head.setSql(QStringLiteral("select ") + columns + QStringLiteral(" from siparis s where s.artis = ")
                    + QString::number(*chosen) + QStringLiteral(" and") + condition);
        head.open();
        if (head.isEmpty())
            return ReportPage::notFound(QStringLiteral("Sipariş Bulunamadı"),
                                        QStringLiteral("Bu sipariş bu listede bulunamadı."));
        add_order_lines(page, *db, head);
        page.addHeading(QStringLiteral("Tüm Siparişler"));
    }

    Query list(*db);
    list.setSql(QStringLiteral("select ") + columns + QStringLiteral(" from siparis s where") + condition
                + QStringLiteral(" order by s.tarih desc, s.artis desc"));
    list.open();
    QStringList captions = { QStringLiteral("Sipariş No"), QStringLiteral("Tarih") };
    if (approved)
        captions << QStringLiteral("Onay Tarihi");
    captions << QStringLiteral("Gönderen") << QStringLiteral("Önem") << QStringLiteral("Kalem")
             << QStringLiteral("Ara Toplam") << QStringLiteral("KDV") << QStringLiteral("Yekün");
    if (approved)
        captions << QStringLiteral("Sevk Durumu");
    captions << QStringLiteral("Açıklama");
    ReportTable table(captions);
    double total = 0;
    const QString linkBase = path + u'?' + keyName + u'=' + request.queryValue(keyName) + QStringLiteral("&siparis=");
    for (list.first(); !list.eof(); list.next()) {
        const QString number = list.text(QStringLiteral("artis"));
        table.link(number, linkBase + number)
            .text(turkish_date_time(list.dateTime(QStringLiteral("tarih"))), QStringLiteral("tarih"));
        if (approved)
            table.text(turkish_date_time(list.dateTime(QStringLiteral("onay_tarihi"))), QStringLiteral("tarih"));
        table.text(list.text(QStringLiteral("gonderen")))
            .text(list.text(QStringLiteral("onem")))
            .integer(list.integer(QStringLiteral("kalem")))
            .amount(list.number(QStringLiteral("ara_toplam")))
            .amount(list.number(QStringLiteral("kdv")))
            .amount(list.number(QStringLiteral("yekun")));
        if (approved)
            table.markup(status_cell(list.text(QStringLiteral("sevk_durumu"))));
        table.text(list.text(QStringLiteral("aciklama"))).endRow();
        total += list.number(QStringLiteral("yekun"));
    }
    page.addSummary({ { QStringLiteral("Sipariş Sayısı"), QString::number(table.rowCount()) },
                      { QStringLiteral("Toplam (KDV Dahil)"), turkish_amount(total) } });
    page.addHtml(table.html(approved ? QStringLiteral("Onaylanmış siparişiniz bulunmuyor.")
                                     : QStringLiteral("Onay bekleyen siparişiniz bulunmuyor.")));
    page.addParagraph(QStringLiteral("Siparişin satırlarını görmek için sipariş numarasına tıklayınız."),
                      QStringLiteral("not yazdirma"));
    return page.response();
}

PortalResponse OrderPages::unshipped(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const qint64 paket = keys.integer(QStringLiteral("cari_id"));
    const QString cariKodu = keys.optionalText(QStringLiteral("cari_kodu"));
    const QString salesRepFlag = keys.optionalText(QStringLiteral("plasiyermi"));
    const QString salesRepCode = keys.optionalText(QStringLiteral("plasiyer_kodu"));
    keys.optionalText(QStringLiteral("terminal_no"));
    if (!keys.ok())
        return keys.failure();

    ReportPage page(QStringLiteral("Sevk Edilemeyen Ürünler"));
    QString condition;
    bool repView = false;
    if (const std::optional<ReportCustomer> customer = ReportCustomer::byPackage(*db, paket)) {
        if (!keys.mayShow(*customer))
            return keys.failure();
        page.setCustomer(*customer);
        condition = QStringLiteral("v.paket_cari_id = ") + QString::number(customer->paketCariId);
    } else if (salesRepFlag == u"E" && !salesRepCode.trimmed().isEmpty()) {
        // a sales representative without a chosen customer: the lines of his customers
        if (!keys.mayListCustomersOf(salesRepCode.trimmed()))
            return keys.failure();
        Query rep(*db);
        rep.setSql(QStringLiteral("select artis, plasiyer_kodu, plasiyer_adi from plasiyer where plasiyer_giris_kodu = ")
                   + sql_quote(salesRepCode.trimmed()));
        rep.open();
        if (rep.isEmpty())
            return ReportPage::notFound(QStringLiteral("Plasiyer Bulunamadı"),
                                        QStringLiteral("Bu bağlantının gösterdiği plasiyer bulunamadı."));
        page.setStrip(QStringLiteral("Plasiyer: ") + rep.text(QStringLiteral("plasiyer_kodu")) + QStringLiteral(" · ")
                      + rep.text(QStringLiteral("plasiyer_adi")));
        condition = QStringLiteral("v.dis_plasiyer_artis = ") + rep.text(QStringLiteral("artis"));
        repView = true;
    } else if (const std::optional<ReportCustomer> byCode = ReportCustomer::byCode(*db, cariKodu)) {
        const ReportCustomer& customer = *byCode;
        if (!keys.mayShow(customer))
            return keys.failure();
        page.setCustomer(customer);
        condition = QStringLiteral("v.cari_artis = ") + QString::number(customer.artis);
    } else {
        return ReportPage::unknownCustomer();
    }

    Query rows(*db);
    rows.setSql(QStringLiteral("select v.* from vw_sevk_edilemeyenler v where ") + condition
                + QStringLiteral(" order by v.tarih, v.siparis_artis, v.artis"));
    rows.open();
    QStringList captions = { QStringLiteral("Sipariş No"), QStringLiteral("Sipariş Tarihi") };
    if (repView)
        captions << QStringLiteral("Cari");
    captions << QStringLiteral("Stok Kodu") << QStringLiteral("Ürün Adı") << QStringLiteral("Tedarikçi")
             << QStringLiteral("Onaylanan") << QStringLiteral("Sevk Edilen") << QStringLiteral("Kalan")
             << QStringLiteral("Net Birim (KDV Dahil)") << QStringLiteral("Kalan Tutar");
    ReportTable table(captions);
    double total = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        table.integer(rows.integer(QStringLiteral("siparis_artis"))).date(rows.date(QStringLiteral("tarih")));
        if (repView)
            table.text(rows.text(QStringLiteral("cari_kodu")) + QStringLiteral(" ") + rows.text(QStringLiteral("unvani")));
        table.text(rows.text(QStringLiteral("stok_kodu")))
            .text(rows.text(QStringLiteral("urun_adi")))
            .text(rows.text(QStringLiteral("tedarikci")))
            .quantity(rows.number(QStringLiteral("onaylanan_miktar")))
            .quantity(rows.number(QStringLiteral("sevk_edilen_miktar")))
            .quantity(rows.number(QStringLiteral("kalan_miktar")))
            .amount(rows.number(QStringLiteral("birim_net_fiyat")))
            .amount(rows.number(QStringLiteral("kalan_tutar")))
            .endRow();
        total += rows.number(QStringLiteral("kalan_tutar"));
    }
    table.setFooter(QStringLiteral("Toplam"), { ReportTable::amount_cell(total) });
    page.addSummary({ { QStringLiteral("Bekleyen Kalem"), QString::number(table.rowCount()) },
                      { QStringLiteral("Bekleyen Tutar (KDV Dahil)"), turkish_amount(total) } });
    page.addHtml(table.html(QStringLiteral("Sevk bekleyen ürününüz bulunmuyor.")));
    return page.response();
}

PortalResponse OrderPages::unshippedOfStock(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const qint64 paketStok = keys.integer(QStringLiteral("stok_kodu"));
    const qint64 paket = keys.integer(QStringLiteral("cari_id"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byPackage(*db, paket));
    if (!customer)
        return keys.failure();

    ReportPage page(QStringLiteral("Sevk Bekleyen Siparişleriniz"));
    page.setCompact(true);
    page.addHtml(html_query_table(
        *db,
        QStringLiteral("select siparis_artis, tarih, kalan_miktar from vw_sevk_edilemeyenler where paket_cari_id = ")
            + QString::number(customer->paketCariId) + QStringLiteral(" and stok_paket_id = ") + QString::number(paketStok)
            + QStringLiteral(" order by tarih, siparis_artis"),
        { { QStringLiteral("siparis_artis"), QStringLiteral("Sipariş No"), HtmlCellKind::Integer },
          { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::Date },
          { QStringLiteral("kalan_miktar"), QStringLiteral("Sevk Bekleyen"), HtmlCellKind::Quantity } },
        QStringLiteral("Bu ürün için sevk bekleyen siparişiniz yok.")));
    return page.response();
}

PortalResponse OrderPages::weeklyList(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const QString cariKodu = keys.text(QStringLiteral("kod"));
    const std::optional<qint64> terminal = keys.plainInteger(QStringLiteral("terminal"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byCode(*db, cariKodu));
    if (!customer)
        return keys.failure();
    const bool salesRep = keys.plain(QStringLiteral("pls")) == u"E";

    ReportPage page(QStringLiteral("Haftalık Siparişler"));
    page.setCustomer(*customer);
    if (salesRep)
        page.setStrip(customer->cariKodu + QStringLiteral(" · ") + customer->unvani + QStringLiteral(" · Plasiyer: ")
                      + keys.plain(QStringLiteral("pls_kod")));
    else if (terminal && *terminal >= 0)
        page.setStrip(customer->cariKodu + QStringLiteral(" · ") + customer->unvani + QStringLiteral(" · Terminal ")
                      + QString::number(*terminal));

    Query rows(*db);
    rows.setSql(QStringLiteral("select h.artis, h.stok_kodu, h.miktar, h.kayit_zamani, coalesce(s.urun_adi, '') urun_adi, "
                               "coalesce(s.tedarikci, '') tedarikci, coalesce(round(s.fiyat1 * coalesce(k.kur, 1), 2), 0) fiyat_tl, "
                               "case when s.artis is null then 'Tanımsız' when coalesce(b.bakiye, 0) > 0 then 'Var' "
                               "when coalesce(b.yoldaki, 0) > 0 then 'Yolda' else 'Yok' end durum "
                               "from haftalik h left join tb_kart_stok s on s.stok_kodu = h.stok_kodu "
                               "left join doviz_kurlari k on k.para_id = s.fiyat1_para_id "
                               "left join tb_kart_stok_bakiye b on b.stok_artis = s.artis where h.cari_kodu = ")
                + sql_quote(customer->cariKodu) + QStringLiteral(" order by h.artis"));
    rows.open();
    ReportTable table({ QStringLiteral("Kayıt No"), QStringLiteral("Eklenme"), QStringLiteral("Stok Kodu"),
                        QStringLiteral("Ürün Adı"), QStringLiteral("Tedarikçi"), QStringLiteral("Miktar"),
                        QStringLiteral("Liste Fiyatı (TL)"), QStringLiteral("Tutar (TL)"), QStringLiteral("Stok") });
    double total = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const double amount = rows.number(QStringLiteral("miktar")) * rows.number(QStringLiteral("fiyat_tl"));
        table.integer(rows.integer(QStringLiteral("artis")))
            .text(turkish_date_time(rows.dateTime(QStringLiteral("kayit_zamani"))), QStringLiteral("tarih"))
            .text(rows.text(QStringLiteral("stok_kodu")))
            .text(rows.text(QStringLiteral("urun_adi")))
            .text(rows.text(QStringLiteral("tedarikci")))
            .quantity(rows.number(QStringLiteral("miktar")))
            .amount(rows.number(QStringLiteral("fiyat_tl")))
            .amount(amount)
            .markup(status_cell(rows.text(QStringLiteral("durum"))))
            .endRow();
        total += amount;
    }
    table.setFooter(QStringLiteral("Liste fiyatından toplam"), { ReportTable::amount_cell(total), QStringLiteral("<td></td>") });
    page.addHtml(table.html(QStringLiteral("Haftalık sipariş listeniz boş.")));
    page.addParagraph(QStringLiteral("Tutarlar liste fiyatından, KDV ve iskontolar hariç hesaplanmıştır; sepete "
                                     "aktarıldığında size özel fiyatla fiyatlanır."),
                      QStringLiteral("not"));
    return page.response();
}

PortalResponse OrderPages::followUps(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const qint64 cariArtis = keys.integer(QStringLiteral("cari_kod"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byRow(*db, cariArtis));
    if (!customer)
        return keys.failure();

    ReportPage page(QStringLiteral("Bu Ürünler Gelince Beni Uyar"));
    page.setCustomer(*customer);
    Query rows(*db);
    rows.setSql(QStringLiteral("select * from stok_bekleme_listesi where cari_artis = ") + QString::number(customer->artis)
                + QStringLiteral(" order by durum = 'Mevcut' desc, kayit_zamani desc, artis desc"));
    rows.open();
    ReportTable table({ QStringLiteral("Takip Tarihi"), QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"),
                        QStringLiteral("Miktar"), QStringLiteral("Durum") });
    int arrived = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString state = rows.text(QStringLiteral("durum"));
        if (state == u"Mevcut")
            ++arrived;
        table.date(rows.date(QStringLiteral("tarih")))
            .text(rows.text(QStringLiteral("stok_kodu")))
            .text(rows.text(QStringLiteral("stok_adi")))
            .quantity(rows.number(QStringLiteral("miktar")))
            .markup(status_cell(state))
            .endRow();
    }
    page.addSummary({ { QStringLiteral("Takipteki Ürün"), QString::number(table.rowCount()) },
                      { QStringLiteral("Stoğa Giren"), QString::number(arrived) } });
    page.addHtml(table.html(QStringLiteral("Takip ettiğiniz ürün bulunmuyor.")));

    page.addHeading(QStringLiteral("Sipariş Edilerek Kapanan Takipler"));
    page.addHtml(html_query_table(
        *db,
        QStringLiteral("select tarih, stok_kodu, stok_adi, miktar, kapanma_zamani from beklemedekiler where cari_artis = ")
            + QString::number(customer->artis)
            + QStringLiteral(" and kapandi = 'E' order by kapanma_zamani desc, artis desc limit 20"),
        { { QStringLiteral("tarih"), QStringLiteral("Takip Tarihi"), HtmlCellKind::Date },
          { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
          { QStringLiteral("stok_adi"), QStringLiteral("Ürün Adı") },
          { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
          { QStringLiteral("kapanma_zamani"), QStringLiteral("Sipariş Zamanı"), HtmlCellKind::DateTime } },
        QStringLiteral("Kapanan takip bulunmuyor.")));
    page.addParagraph(QStringLiteral("Takip ettiğiniz ürün stoğa girdiğinde program sizi uyarır; ürünü sipariş "
                                     "ettiğinizde takip kendiliğinden kapanır."),
                      QStringLiteral("not"));
    return page.response();
}
