/*
 * Builds the six detail tabs of a catalogue item as report pages. Each handler first gets a
 * database connection and decodes the "kod" key. The group-keyed pages do this through
 * open_group_page, the stock-row pages through open_item_page, and both return a set refusal
 * unchanged. The handler then runs the matching DetailQueries statement and lays the rows out with
 * html_table or hand-written HTML. The notes tab decodes a stock code itself and embeds small
 * pictures as data URLs.
 */
#include "detail_pages.h"

#include "detail_queries.h"
#include "html_layout.h"
#include "html_table.h"
#include "page_registry.h"
#include "portal_context.h"
#include "report_keys.h"
#include "report_page.h"

namespace {

// Pictures larger than this are not put into the page.
constexpr qsizetype max_note_picture = 2 * 1024 * 1024;
// Notes on one page, the newest published first.
constexpr int max_notes_shown = 30;

// The page of a key that names an equivalence group; refusal set when the key fails.
struct GroupPage
{
    // Null only together with a refusal.
    Connection* db = nullptr;
    // Decoded from "kod". The pages read 0 or less as an item without equivalents.
    qint64 group = 0;
    std::optional<PortalResponse> refusal;
};

// Sets refusal to unavailable when there is no database, or to the key's own failure response. The
// group is only meaningful when refusal is empty.
GroupPage open_group_page(const PortalRequest& request)
{
    GroupPage p;
    p.db = request.context.database();
    if (!p.db) {
        p.refusal = PortalResponse::unavailable();
        return p;
    }
    ReportKeys keys(request);
    p.group = keys.integer(QStringLiteral("kod"));
    if (!keys.ok())
        p.refusal = keys.failure();
    return p;
}

// The stock card named by the encoded row key in "kod": code and name, or a refusal.
struct ItemPage
{
    Connection* db = nullptr;
    qint64 artis = 0;
    // Stock code and name joined by " · ", shown as the page strip.
    QString strip;
    std::optional<PortalResponse> refusal;
};

// Can fail in three ways, each leaving refusal set: no database (unavailable), a bad key (the key
// failure), or no stock card with that row key (a not-found page). Only on success is strip
// filled, so callers may query by artis once refusal is empty.
ItemPage open_item_page(const PortalRequest& request)
{
    ItemPage p;
    p.db = request.context.database();
    if (!p.db) {
        p.refusal = PortalResponse::unavailable();
        return p;
    }
    ReportKeys keys(request);
    p.artis = keys.integer(QStringLiteral("kod"));
    if (!keys.ok()) {
        p.refusal = keys.failure();
        return p;
    }
    const PortalRows item = DetailQueries::item(*p.db, p.artis);
    if (item.isEmpty())
        p.refusal = ReportPage::notFound(
            QStringLiteral("Ürün Bulunamadı"), QStringLiteral("Bu ürün katalogda bulunamadı."));
    else
        p.strip = item.first().text(QStringLiteral("stok_kodu")) + QStringLiteral(" · ")
            + item.first().text(QStringLiteral("urun_adi"));
    return p;
}

} // namespace

void DetailPages::addRoutes(PageRegistry& registry)
{
    registry.add(QStringLiteral("/stok_oem.aspx"), &DetailPages::oemNumbers);
    registry.add(QStringLiteral("/stok_araclar.aspx"), &DetailPages::vehicles);
    registry.add(QStringLiteral("/stok_parca_kriterleri.aspx"), &DetailPages::criteria);
    registry.add(QStringLiteral("/teknik_bilgiler.aspx"), &DetailPages::technicalInformation);
    registry.add(QStringLiteral("/stok_eski_numaralari.aspx"), &DetailPages::oldNumbers);
    registry.add(QStringLiteral("/stok_bilgi_paylasimi.aspx"), &DetailPages::notes);
}

PortalResponse DetailPages::oemNumbers(const PortalRequest& request)
{
    const GroupPage p = open_group_page(request);
    if (p.refusal)
        return *p.refusal;
    ReportPage page(QStringLiteral("OEM Numaraları"));
    // A group of 0, or a negative decoded value, gives an explanatory paragraph instead of a
    // query.
    if (p.group <= 0) {
        page.addParagraph(
            QStringLiteral("Bu ürün bir eşdeğer grubuna bağlı değil; OEM numarası listesi bulunmuyor."),
            QStringLiteral("bos"));
        return page.response();
    }
    // The pairs map row fields to column captions, and the last argument is the text shown when
    // the query returns no rows.
    page.addHtml(html_table(DetailQueries::group_oem_numbers(*p.db, p.group),
        { { QStringLiteral("marka"), QStringLiteral("Araç Markası") },
            { QStringLiteral("oem_no"), QStringLiteral("OEM No") },
            { QStringLiteral("stoklar"), QStringLiteral("Karşılığı Olan Stoklar") } },
        QStringLiteral("Bu ürün için OEM numarası kaydı bulunmuyor.")));
    return page.response();
}

PortalResponse DetailPages::vehicles(const PortalRequest& request)
{
    const GroupPage p = open_group_page(request);
    if (p.refusal)
        return *p.refusal;
    ReportPage page(QStringLiteral("Kullanıldığı Araçlar"));
    if (p.group <= 0) {
        page.addParagraph(QStringLiteral("Bu ürün bir eşdeğer grubuna bağlı değil; araç listesi bulunmuyor."),
            QStringLiteral("bos"));
        return page.response();
    }
    page.addHtml(html_table(DetailQueries::group_vehicles(*p.db, p.group),
        { { QStringLiteral("marka"), QStringLiteral("Marka") },
            { QStringLiteral("ortak_model_adi"), QStringLiteral("Model") },
            { QStringLiteral("motor_hacmi"), QStringLiteral("Motor") },
            { QStringLiteral("yillar"), QStringLiteral("Yıllar") } },
        QStringLiteral("Bu ürün için araç uygulaması kaydı bulunmuyor.")));
    return page.response();
}

PortalResponse DetailPages::criteria(const PortalRequest& request)
{
    const GroupPage p = open_group_page(request);
    if (p.refusal)
        return *p.refusal;
    // A second ReportKeys reads the optional country after open_group_page has already checked
    // "kod". A bad ulke_kodu refuses the whole page.
    ReportKeys keys(request);
    const QString country = keys.optionalText(QStringLiteral("ulke_kodu")).trimmed().toUpper();
    if (!keys.ok())
        return keys.failure();
    // The code is trimmed and upper-cased first, so " tr" counts as Turkish. A missing code also
    // gives Turkish; any other code, such as "DE", gives the English captions and empty-table
    // text.
    const bool turkish = country.isEmpty() || country == u"TR";
    ReportPage page(turkish ? QStringLiteral("Parça Kriterleri") : QStringLiteral("Part Criteria"));
    const QString none = turkish ? QStringLiteral("Bu ürün için parça kriteri kaydı bulunmuyor.")
                                 : QStringLiteral("No criteria are recorded for this part.");
    if (p.group <= 0) {
        page.addParagraph(none, QStringLiteral("bos"));
        return page.response();
    }
    page.addHtml(html_table(DetailQueries::group_criteria(*p.db, p.group),
        { { QStringLiteral("stok_kodu"), turkish ? QStringLiteral("Stok Kodu") : QStringLiteral("Part No") },
            { QStringLiteral("tedarikci"), turkish ? QStringLiteral("Tedarikçi") : QStringLiteral("Brand") },
            { QStringLiteral("ozellik"), turkish ? QStringLiteral("Kriter") : QStringLiteral("Criterion") },
            { QStringLiteral("deger"), turkish ? QStringLiteral("Değer") : QStringLiteral("Value") } },
        none));
    return page.response();
}

PortalResponse DetailPages::technicalInformation(const PortalRequest& request)
{
    const ItemPage p = open_item_page(request);
    if (p.refusal)
        return *p.refusal;
    // open_item_page has already found this stock card in tb_kart_stok, and this query selects the
    // same card through left joins only, so there is at least one row to take first().
    const PortalRow q = DetailQueries::technical_information(*p.db, p.artis).first();
    // Turns an "E" flag into "Var" and any other value, empty included, into "Yok".
    const auto yes_no = [&q](const QString& field) {
        return q.text(field) == u"E" ? QStringLiteral("Var") : QStringLiteral("Yok");
    };
    ReportPage page(QStringLiteral("Teknik Bilgiler"));
    page.setStrip(p.strip);
    page.addFacts({ { QStringLiteral("Stok Kodu"), q.text(QStringLiteral("stok_kodu")) },
        { QStringLiteral("Ürün Adı"), q.text(QStringLiteral("urun_adi")) },
        { QStringLiteral("Tedarikçi"), q.text(QStringLiteral("tedarikci")) },
        { QStringLiteral("Ana Grup"), q.text(QStringLiteral("grubu")) },
        { QStringLiteral("Alt Grup"), q.text(QStringLiteral("ozel1")) },
        { QStringLiteral("Tür"), q.text(QStringLiteral("ozel2")) },
        { QStringLiteral("Birim"), q.text(QStringLiteral("birimi")) },
        { QStringLiteral("KDV Oranı (%)"), turkish_quantity(q.number(QStringLiteral("kdv"))) },
        { QStringLiteral("Minimum Sipariş"),
            turkish_quantity(q.number(QStringLiteral("minumum_siparis_adedi"))) },
        { QStringLiteral("Fiyat Dövizi"), q.text(QStringLiteral("para")) },
        { QStringLiteral("Sipariş Üzerine"),
            q.text(QStringLiteral("siparis_uzerine")) == u"E" ? QStringLiteral("Evet")
                                                              : QStringLiteral("Hayır") },
        { QStringLiteral("Resim"), yes_no(QStringLiteral("resim_varmi")) },
        { QStringLiteral("Teknik Resim"), yes_no(QStringLiteral("teknik_resim_varmi")) },
        { QStringLiteral("OEM Numarası"), QString::number(q.integer(QStringLiteral("oem_sayisi"))) },
        { QStringLiteral("Araç Uygulaması"), QString::number(q.integer(QStringLiteral("arac_sayisi"))) },
        { QStringLiteral("Eşdeğer Ürün"), QString::number(q.integer(QStringLiteral("esdeger_sayisi"))) } });
    page.addHeading(QStringLiteral("Ölçüler"));
    // The measurements are only this item's own criteria in stored order, unlike the criteria tab,
    // which lists the whole group.
    page.addHtml(html_table(DetailQueries::item_criteria(*p.db, p.artis),
        { { QStringLiteral("ozellik"), QStringLiteral("Kriter") },
            { QStringLiteral("deger"), QStringLiteral("Değer") } },
        QStringLiteral("Bu ürün için ölçü bilgisi bulunmuyor.")));
    return page.response();
}

PortalResponse DetailPages::oldNumbers(const PortalRequest& request)
{
    const ItemPage p = open_item_page(request);
    if (p.refusal)
        return *p.refusal;
    ReportPage page(QStringLiteral("Eski Numaraları"));
    page.setStrip(p.strip);
    page.addHtml(html_table(DetailQueries::old_numbers(*p.db, p.artis),
        { { QStringLiteral("eski_numara"), QStringLiteral("Eski Numara") } },
        QStringLiteral("Bu ürünün eski numarası bulunmuyor.")));
    return page.response();
}

// Keyed by an encoded stock code rather than a row key, so it uses neither helper and does its own
// database and key checks. The code is not checked against the catalogue: an unknown code just
// shows the no-notes paragraph.
PortalResponse DetailPages::notes(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    // Surrounding spaces are dropped before the code is used in both the query and the strip.
    const QString code = keys.text(QStringLiteral("kod")).trimmed();
    if (!keys.ok())
        return keys.failure();

    ReportPage page(QStringLiteral("Stok Hakkında Bilgi Paylaşımı"));
    page.setStrip(code);
    // the newest published first, a page's worth; a picture larger than the page shows is not
    // even read
    const PortalRows notes = DetailQueries::notes(*db, code, max_note_picture, max_notes_shown);
    if (notes.isEmpty()) {
        page.addParagraph(
            QStringLiteral("Bu ürün hakkında henüz paylaşılmış bilgi bulunmuyor."), QStringLiteral("bos"));
    } else {
        QString html = QStringLiteral("<div class=\"notlar\">\n");
        // Each note becomes a box holding the date, then the dealer's city when known (for example
        // "Ankara" gives " · Ankara bayisi"), then the escaped text. Newlines are replaced only
        // after escaping, so they become real <br> tags.
        for (const PortalRow q : notes) {
            const QString city = q.text(QStringLiteral("il"));
            html += QStringLiteral("<div class=\"kutu\"><p class=\"not\">")
                + html_text(turkish_date(q.date(QStringLiteral("kayit_zamani"))))
                + html_text(
                    city.isEmpty() ? QString() : QStringLiteral(" · ") + city + QStringLiteral(" bayisi"))
                + QStringLiteral("</p><p>")
                + html_text(q.text(QStringLiteral("aciklama"))).replace(u'\n', QStringLiteral("<br>"))
                + QStringLiteral("</p>");
            // The query already nulls pictures over the limit, and the size test is repeated here.
            // Only data starting with the two JPEG start-of-image bytes is embedded,
            // base64-encoded, as an image/jpeg data URL, so an empty or other-format picture shows
            // no image.
            const QByteArray picture = q.blob(QStringLiteral("resim"));
            if (!picture.isEmpty() && picture.size() <= max_note_picture && picture.startsWith("\xFF\xD8"))
                html += QStringLiteral("<img alt=\"Ürün resmi\" src=\"data:image/jpeg;base64,")
                    + QString::fromLatin1(picture.toBase64()) + QStringLiteral("\">");
            html += QStringLiteral("</div>\n");
        }
        page.addHtml(html + QStringLiteral("</div>\n"));
    }
    // The closing notice appears whether or not there are notes.
    page.addParagraph(
        QStringLiteral("Bilgiler bayilerimizce paylaşılmış ve yayına alınmadan önce incelenmiştir."),
        QStringLiteral("not"));
    return page.response();
}
