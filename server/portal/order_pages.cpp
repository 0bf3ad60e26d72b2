/*
 * Renders the customer portal's order reports: approved and waiting orders with the lines of one
 * chosen order, undelivered lines of a customer, package or sales representative, the waiting
 * orders for one stock item, the weekly list, and the follow-up list. Each handler follows the
 * same order of steps. It gets the database or answers unavailable, reads the address keys through
 * ReportKeys, and stops if keys.ok fails. It then resolves the customer, lets ReportKeys decide
 * whether that customer may be shown, fills a ReportPage with data from OrderQueries, and returns
 * page.response().
 */
#include "order_pages.h"

#include "html_layout.h"
#include "html_table.h"
#include "order_queries.h"
#include "page_registry.h"
#include "portal_context.h"
#include "report_customer.h"
#include "report_keys.h"
#include "report_page.h"
#include "report_table.h"

namespace {

// Six known status words get the class durum-var or durum-yok. Any other text, including empty
// text, gets an empty class attribute and is still escaped through html_text.
QString status_cell(const QString& text)
{
    const bool good = text == u"Mevcut" || text == u"Var" || text == u"Sevk edildi";
    const bool bad = text == u"Bekleniyor" || text == u"Yok" || text == u"Sevk bekliyor";
    return QStringLiteral("<span class=\"")
        + (good       ? QStringLiteral("durum-var")
                : bad ? QStringLiteral("durum-yok")
                      : QString())
        + QStringLiteral("\">") + html_text(text) + QStringLiteral("</span>");
}

// head is one row from OrderQueries::order. A special order, where ozel_siparismi is "E", holds
// its single item in columns of the head row, so a one-row table is built from those columns. Any
// other order has its lines queried by its artis. The totals summary reads head columns in both
// cases.
void add_order_lines(ReportPage& page, Connection& db, const PortalRow& head)
{
    const QString number = head.text(QStringLiteral("artis"));
    page.addHeading(QStringLiteral("Sipariş No ") + number);
    page.addFacts(
        { { QStringLiteral("Sipariş Tarihi"), turkish_date_time(head.dateTime(QStringLiteral("tarih"))) },
            { QStringLiteral("Gönderen"), head.text(QStringLiteral("gonderen")) },
            { QStringLiteral("Sevkiyat Önemi"), head.text(QStringLiteral("onem")) },
            { QStringLiteral("Açıklama"), head.text(QStringLiteral("aciklama")) } });
    if (head.text(QStringLiteral("ozel_siparismi")) == u"E") {
        page.addParagraph(QStringLiteral("Özel sipariş (mesaj kodu ")
            + head.text(QStringLiteral("ozel_siparis_kodu")) + QStringLiteral(")."));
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
        // When the query returns no rows, html_table shows the given message in place of the
        // table.
        page.addHtml(html_table(OrderQueries::order_lines(db, head.integer(QStringLiteral("artis"))),
            { { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
                { QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı") },
                { QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi") },
                { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
                { QStringLiteral("onaylanan_miktar"), QStringLiteral("Onaylanan"), HtmlCellKind::Quantity },
                { QStringLiteral("sevk_edilen_miktar"), QStringLiteral("Sevk Edilen"),
                    HtmlCellKind::Quantity },
                { QStringLiteral("liste_fiyati_tl"), QStringLiteral("Liste Fiyatı (TL)"),
                    HtmlCellKind::Amount },
                { QStringLiteral("isk1"), QStringLiteral("İsk. %"), HtmlCellKind::Amount },
                { QStringLiteral("birim_net_fiyat"), QStringLiteral("Net Birim (KDV Dahil)"),
                    HtmlCellKind::Amount },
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

// The approved and waiting lists share orders(); the bool chooses the key name, path, order state,
// title and columns.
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

// The approved list reads the customer's row key from "kod", and the waiting list reads it from
// "v". The optional plain "siparis" value picks one order to show above the list. That order is
// looked up together with the customer's artis and the list's state, so a number from another
// customer or the other list gives the not-found page.
PortalResponse OrderPages::orders(const PortalRequest& request, bool approved)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    const QString keyName = approved ? QStringLiteral("kod") : QStringLiteral("v");
    ReportKeys keys(request);
    const qint64 cariArtis = keys.integer(keyName);
    const std::optional<qint64> chosen = keys.plainInteger(QStringLiteral("siparis"));
    // keys.ok is checked only after every key has been read, so any key that fails to decode stops
    // the page before the customer lookup.
    if (!keys.ok())
        return keys.failure();
    // An empty result, whether from a missing row or from a refusal by the keys, is answered with
    // keys.failure().
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byRow(*db, cariArtis));
    if (!customer)
        return keys.failure();

    const QString path = approved ? QStringLiteral("/onaylanmis_siparisler.aspx")
                                  : QStringLiteral("/bekleyen_siparisler.aspx");
    const OrderQueries::OrderState state
        = approved ? OrderQueries::OrderState::Approved : OrderQueries::OrderState::Waiting;

    ReportPage page(
        approved ? QStringLiteral("Onaylanmış Siparişler") : QStringLiteral("Onay Bekleyen Siparişler"));
    page.setCustomer(*customer);
    if (chosen) {
        const PortalRows head = OrderQueries::order(*db, customer->artis, state, *chosen);
        if (head.isEmpty())
            return ReportPage::notFound(
                QStringLiteral("Sipariş Bulunamadı"), QStringLiteral("Bu sipariş bu listede bulunamadı."));
        add_order_lines(page, *db, head.first());
        page.addHeading(QStringLiteral("Tüm Siparişler"));
    }

    // The captions must follow the order of the cells added per row below. Approved lists put Onay
    // Tarihi after Tarih and Sevk Durumu before Açıklama, for 11 columns; waiting lists have 9.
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
    // The link repeats the key value as queryValue returns it, so the linked page reads the same
    // key, and siparis is appended as a plain value. For example, kod=abc gives
    // /onaylanmis_siparisler.aspx?kod=abc&siparis=42.
    const QString linkBase
        = path + u'?' + keyName + u'=' + request.queryValue(keyName) + QStringLiteral("&siparis=");
    for (const PortalRow order : OrderQueries::orders(*db, customer->artis, state)) {
        const QString number = order.text(QStringLiteral("artis"));
        table.link(number, linkBase + number)
            .text(turkish_date_time(order.dateTime(QStringLiteral("tarih"))), QStringLiteral("tarih"));
        if (approved)
            table.text(
                turkish_date_time(order.dateTime(QStringLiteral("onay_tarihi"))), QStringLiteral("tarih"));
        table.text(order.text(QStringLiteral("gonderen")))
            .text(order.text(QStringLiteral("onem")))
            .integer(order.integer(QStringLiteral("kalem")))
            .amount(order.number(QStringLiteral("ara_toplam")))
            .amount(order.number(QStringLiteral("kdv")))
            .amount(order.number(QStringLiteral("yekun")));
        if (approved)
            table.markup(status_cell(order.text(QStringLiteral("sevk_durumu"))));
        table.text(order.text(QStringLiteral("aciklama"))).endRow();
        // total adds up yekun over the listed orders for the summary. For example, 100.50 and 200
        // give 300.50.
        total += order.number(QStringLiteral("yekun"));
    }
    // rowCount, read after the loop, is the number of orders listed.
    page.addSummary({ { QStringLiteral("Sipariş Sayısı"), QString::number(table.rowCount()) },
        { QStringLiteral("Toplam (KDV Dahil)"), turkish_amount(total) } });
    page.addHtml(table.html(approved ? QStringLiteral("Onaylanmış siparişiniz bulunmuyor.")
                                     : QStringLiteral("Onay bekleyen siparişiniz bulunmuyor.")));
    page.addParagraph(QStringLiteral("Siparişin satırlarını görmek için sipariş numarasına tıklayınız."),
        QStringLiteral("not yazdirma"));
    return page.response();
}

// Three ways to a customer are tried in order. The first is the package id in cari_id. The second
// applies when plasiyermi is "E" and plasiyer_kodu is not blank, and lists that representative's
// customers. The third is the customer code in cari_kodu. Only the first and third paths set a
// customer on the page.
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
    PortalRows rows;
    bool repView = false;
    // byPackage gives no customer when no row matches, so an unknown package falls through to the
    // next branches rather than failing.
    if (const std::optional<ReportCustomer> customer = ReportCustomer::byPackage(*db, paket)) {
        if (!keys.mayShow(*customer))
            return keys.failure();
        page.setCustomer(*customer);
        rows = OrderQueries::unshipped_of_package(*db, customer->paketCariId);
    } else if (salesRepFlag == u"E" && !salesRepCode.trimmed().isEmpty()) {
        // a sales representative without a chosen customer: the lines of his customers
        if (!keys.mayListCustomersOf(salesRepCode.trimmed()))
            return keys.failure();
        // The code is trimmed the same way for the permission check and for this lookup. When
        // several rows come back, the first one is used.
        const PortalRows reps = OrderQueries::sales_rep(*db, salesRepCode.trimmed());
        if (reps.isEmpty())
            return ReportPage::notFound(QStringLiteral("Plasiyer Bulunamadı"),
                QStringLiteral("Bu bağlantının gösterdiği plasiyer bulunamadı."));
        const PortalRow rep = reps.first();
        page.setStrip(QStringLiteral("Plasiyer: ") + rep.text(QStringLiteral("plasiyer_kodu"))
            + QStringLiteral(" · ") + rep.text(QStringLiteral("plasiyer_adi")));
        // Lines are fetched by the representative's artis. They can span several customers, so
        // repView adds a Cari column showing each line's code and title.
        rows = OrderQueries::unshipped_of_sales_rep(*db, rep.integer(QStringLiteral("artis")));
        repView = true;
    } else if (const std::optional<ReportCustomer> byCode = ReportCustomer::byCode(*db, cariKodu)) {
        const ReportCustomer& customer = *byCode;
        if (!keys.mayShow(customer))
            return keys.failure();
        page.setCustomer(customer);
        rows = OrderQueries::unshipped_of_customer(*db, customer.artis);
    } else {
        return ReportPage::unknownCustomer();
    }

    // repView inserts Cari as the third caption, matching the cell the loop adds after the date.
    QStringList captions = { QStringLiteral("Sipariş No"), QStringLiteral("Sipariş Tarihi") };
    if (repView)
        captions << QStringLiteral("Cari");
    captions << QStringLiteral("Stok Kodu") << QStringLiteral("Ürün Adı") << QStringLiteral("Tedarikçi")
             << QStringLiteral("Onaylanan") << QStringLiteral("Sevk Edilen") << QStringLiteral("Kalan")
             << QStringLiteral("Net Birim (KDV Dahil)") << QStringLiteral("Kalan Tutar");
    ReportTable table(captions);
    double total = 0;
    // total adds up kalan_tutar over all lines and fills both the footer and the summary. For
    // example, lines of 150 and 75 give 225.
    for (const PortalRow row : rows) {
        table.integer(row.integer(QStringLiteral("siparis_artis"))).date(row.date(QStringLiteral("tarih")));
        if (repView)
            table.text(row.text(QStringLiteral("cari_kodu")) + QStringLiteral(" ")
                + row.text(QStringLiteral("unvani")));
        table.text(row.text(QStringLiteral("stok_kodu")))
            .text(row.text(QStringLiteral("urun_adi")))
            .text(row.text(QStringLiteral("tedarikci")))
            .quantity(row.number(QStringLiteral("onaylanan_miktar")))
            .quantity(row.number(QStringLiteral("sevk_edilen_miktar")))
            .quantity(row.number(QStringLiteral("kalan_miktar")))
            .amount(row.number(QStringLiteral("birim_net_fiyat")))
            .amount(row.number(QStringLiteral("kalan_tutar")))
            .endRow();
        total += row.number(QStringLiteral("kalan_tutar"));
    }
    table.setFooter(QStringLiteral("Toplam"), { ReportTable::amount_cell(total) });
    page.addSummary({ { QStringLiteral("Bekleyen Kalem"), QString::number(table.rowCount()) },
        { QStringLiteral("Bekleyen Tutar (KDV Dahil)"), turkish_amount(total) } });
    page.addHtml(table.html(QStringLiteral("Sevk bekleyen ürününüz bulunmuyor.")));
    return page.response();
}

// A compact page for one stock item. stok_kodu and cari_id are both read as integer keys, and both
// must decode before the customer is resolved through the package id.
PortalResponse OrderPages::unshippedOfStock(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    // The stock value is passed on as read, with the customer's paketCariId, to
    // unshipped_of_stock.
    const qint64 paketStok = keys.integer(QStringLiteral("stok_kodu"));
    const qint64 paket = keys.integer(QStringLiteral("cari_id"));
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byPackage(*db, paket));
    if (!customer)
        return keys.failure();

    ReportPage page(QStringLiteral("Sevk Bekleyen Siparişleriniz"));
    page.setCompact(true);
    page.addHtml(html_table(OrderQueries::unshipped_of_stock(*db, customer->paketCariId, paketStok),
        { { QStringLiteral("siparis_artis"), QStringLiteral("Sipariş No"), HtmlCellKind::Integer },
            { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::Date },
            { QStringLiteral("kalan_miktar"), QStringLiteral("Sevk Bekleyen"), HtmlCellKind::Quantity } },
        QStringLiteral("Bu ürün için sevk bekleyen siparişiniz yok.")));
    return page.response();
}

// The customer comes from the code in "kod". "pls", "pls_kod" and "terminal" only change the strip
// line. A representative view takes precedence over a terminal number, and a negative terminal
// number shows no strip.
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
    // pls is read through keys.plain after the ok check, so a missing value simply turns off the
    // representative strip.
    const bool salesRep = keys.plain(QStringLiteral("pls")) == u"E";

    ReportPage page(QStringLiteral("Haftalık Siparişler"));
    page.setCustomer(*customer);
    if (salesRep)
        page.setStrip(customer->cariKodu + QStringLiteral(" · ") + customer->unvani
            + QStringLiteral(" · Plasiyer: ") + keys.plain(QStringLiteral("pls_kod")));
    else if (terminal && *terminal >= 0)
        page.setStrip(customer->cariKodu + QStringLiteral(" · ") + customer->unvani
            + QStringLiteral(" · Terminal ") + QString::number(*terminal));

    ReportTable table({ QStringLiteral("Kayıt No"), QStringLiteral("Eklenme"), QStringLiteral("Stok Kodu"),
        QStringLiteral("Ürün Adı"), QStringLiteral("Tedarikçi"), QStringLiteral("Miktar"),
        QStringLiteral("Liste Fiyatı (TL)"), QStringLiteral("Tutar (TL)"), QStringLiteral("Stok") });
    double total = 0;
    for (const PortalRow row : OrderQueries::weekly_list(*db, customer->cariKodu)) {
        // The amount is computed here from list price rather than read from the row. For example,
        // 3 × 12.50 gives 37.50; the note below the table says so.
        const double amount = row.number(QStringLiteral("miktar")) * row.number(QStringLiteral("fiyat_tl"));
        table.integer(row.integer(QStringLiteral("artis")))
            .text(turkish_date_time(row.dateTime(QStringLiteral("kayit_zamani"))), QStringLiteral("tarih"))
            .text(row.text(QStringLiteral("stok_kodu")))
            .text(row.text(QStringLiteral("urun_adi")))
            .text(row.text(QStringLiteral("tedarikci")))
            .quantity(row.number(QStringLiteral("miktar")))
            .amount(row.number(QStringLiteral("fiyat_tl")))
            .amount(amount)
            .markup(status_cell(row.text(QStringLiteral("durum"))))
            .endRow();
        total += amount;
    }
    // The footer holds the total followed by an empty cell, so the total sits under Tutar and the
    // empty cell under the Stok column.
    table.setFooter(QStringLiteral("Liste fiyatından toplam"),
        { ReportTable::amount_cell(total), QStringLiteral("<td></td>") });
    page.addHtml(table.html(QStringLiteral("Haftalık sipariş listeniz boş.")));
    page.addParagraph(
        QStringLiteral("Tutarlar liste fiyatından, KDV ve iskontolar hariç hesaplanmıştır; sepete "
                       "aktarıldığında size özel fiyatla fiyatlanır."),
        QStringLiteral("not"));
    return page.response();
}

// Follow-ups of the customer given by the row key cari_kod. Open follow-ups come first, in a table
// built here that counts those in stock. Closed follow-ups follow through html_table, which needs
// no per-row logic.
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
    ReportTable table({ QStringLiteral("Takip Tarihi"), QStringLiteral("Stok Kodu"),
        QStringLiteral("Ürün Adı"), QStringLiteral("Miktar"), QStringLiteral("Durum") });
    int arrived = 0;
    for (const PortalRow row : OrderQueries::follow_ups(*db, customer->artis)) {
        const QString state = row.text(QStringLiteral("durum"));
        // Only "Mevcut" counts as arrived. status_cell also marks "Var" and "Sevk edildi" with the
        // durum-var class, but those are not counted here.
        if (state == u"Mevcut")
            ++arrived;
        table.date(row.date(QStringLiteral("tarih")))
            .text(row.text(QStringLiteral("stok_kodu")))
            .text(row.text(QStringLiteral("stok_adi")))
            .quantity(row.number(QStringLiteral("miktar")))
            .markup(status_cell(state))
            .endRow();
    }
    // rowCount is the number of open follow-ups, and arrived is how many of them are in stock.
    page.addSummary({ { QStringLiteral("Takipteki Ürün"), QString::number(table.rowCount()) },
        { QStringLiteral("Stoğa Giren"), QString::number(arrived) } });
    page.addHtml(table.html(QStringLiteral("Takip ettiğiniz ürün bulunmuyor.")));

    page.addHeading(QStringLiteral("Sipariş Edilerek Kapanan Takipler"));
    page.addHtml(html_table(OrderQueries::closed_follow_ups(*db, customer->artis),
        { { QStringLiteral("tarih"), QStringLiteral("Takip Tarihi"), HtmlCellKind::Date },
            { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
            { QStringLiteral("stok_adi"), QStringLiteral("Ürün Adı") },
            { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
            { QStringLiteral("kapanma_zamani"), QStringLiteral("Sipariş Zamanı"), HtmlCellKind::DateTime } },
        QStringLiteral("Kapanan takip bulunmuyor.")));
    page.addParagraph(
        QStringLiteral("Takip ettiğiniz ürün stoğa girdiğinde program sizi uyarır; ürünü sipariş "
                       "ettiğinizde takip kendiliğinden kapanır."),
        QStringLiteral("not"));
    return page.response();
}
