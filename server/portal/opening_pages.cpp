/*
 * Serves the opening pages of the login window. announcement maps a page number to a fixed
 * Announcement. page turns an Announcement into a full HTML document through html_page, using a
 * compact body class and its own style sheet. addRoutes registers one light route per number, and
 * its handler chains announcement and page on every request. The pages read nothing from the
 * request and nothing from the database.
 */
#include "opening_pages.h"

#include "html_layout.h"
#include "page_registry.h"

namespace {

// The accent colour reaches these rules through the --vurgu custom property, which page sets
// inline on the card. This lets one shared sheet colour each announcement's border and heading
// differently.
const char* const opening_style = R"css(
body.compact{background:linear-gradient(135deg,#eef4fb 0%,#ffffff 60%)}
.duyuru{background:#fff;border-left:6px solid var(--vurgu);border-radius:6px;padding:14px 18px;
 box-shadow:0 1px 4px rgba(15,40,70,.12)}
.duyuru h1{color:var(--vurgu);font-size:22px;margin:6px 0 6px}
.duyuru .giris{font-size:15px}
.duyuru ul{margin:6px 0 0;padding-left:20px}
.duyuru li{margin:2px 0}
.alt{margin-top:10px;font-size:11px;color:#7b8794}
)css";

} // namespace

// Numbers outside 2 to 9 fall to the default welcome text. This includes 1, 0 and negative
// numbers, so the route for page 1 is served by the default branch.
OpeningPages::Announcement OpeningPages::announcement(int number)
{
    // The announcements are fixed texts for now. Campaign pages can list the campaign's items
    // from the catalogue here once those tables exist (through html_query_table).
    switch (number) {
    case 2:
        return { QStringLiteral("Kampanya"), QStringLiteral("Bahar Bakım Kampanyası"),
            QStringLiteral("Filtre setlerinde ve periyodik bakım ürünlerinde kampanya fiyatları ay sonuna "
                           "kadar geçerlidir."),
            { QStringLiteral("Yağ, hava, polen ve yakıt filtreleri"),
                QStringLiteral("Kampanya fiyatı arama sonuçlarında ayrı sütunda gösterilir"),
                QStringLiteral("Kampanya stoklarla sınırlıdır") },
            QStringLiteral("#2f855a") };
    case 3:
        return { QStringLiteral("Kampanya"), QStringLiteral("Fren Sistemleri Haftası"),
            QStringLiteral("Balata, fren diski ve fren hidroliğinde seçili markalarda ek iskonto sizi "
                           "bekliyor."),
            { QStringLiteral("Ön ve arka balata setleri"), QStringLiteral("Fren diskleri ve kampanaları"),
                QStringLiteral("İskonto sepetinizde otomatik olarak uygulanır") },
            QStringLiteral("#c53030") };
    case 4:
        return { QStringLiteral("Yeni"), QStringLiteral("Yeni Ürün Grubu: Aydınlatma"),
            QStringLiteral("Far, stop lambası, sis farı ve ampul ürünlerimiz kataloğa eklendi."),
            { QStringLiteral("Araç marka ve modeline göre süzerek kolayca bulun"),
                QStringLiteral("Ürün resimlerini detay sekmesinden inceleyin") },
            QStringLiteral("#b7791f") };
    case 5:
        return { QStringLiteral("Bilgi"), QStringLiteral("Sipariş ve Sevkiyat Saatleri"),
            QStringLiteral("Hafta içi saat 16:00'ya kadar gönderilen siparişler aynı gün sevk edilir."),
            { QStringLiteral("Cumartesi günleri saat 12:00'ye kadar"),
                QStringLiteral("Acil siparişleriniz için müşteri temsilcinizi arayınız") },
            QStringLiteral("#2b6cb0") };
    case 6:
        return { QStringLiteral("İpucu"), QStringLiteral("Hızlı Arama İpuçları"),
            QStringLiteral("Ürün adını yazmaya başladığınızda öneriler listelenir; aramayı F1 ile "
                           "başlatabilirsiniz."),
            { QStringLiteral("OEM numarasını boşluk ve çizgi olmadan yazabilirsiniz"),
                QStringLiteral("Marka, model ve motor seçerek sonuçları daraltın"),
                QStringLiteral("Ürünü çift tıklayarak sepetinize ekleyin") },
            QStringLiteral("#6b46c1") };
    // This announcement has an empty points list, so page leaves the bullet list out of its card.
    case 7:
        return { QStringLiteral("İpucu"), QStringLiteral("Gelince Haber Ver"),
            QStringLiteral("Stokta olmayan ürünleri takip listenize ekleyin; ürün depomuza ulaştığında "
                           "program sizi uyarır."),
            {}, QStringLiteral("#319795") };
    case 8:
        return { QStringLiteral("Bilgi"), QStringLiteral("Hesabınız Her An Elinizin Altında"),
            QStringLiteral("Hesap ekstrenizi, faturalarınızı, çeklerinizi ve iadelerinizi Raporlar "
                           "menüsünden anlık olarak izleyebilirsiniz."),
            { QStringLiteral("Sevk edilmeyen ürünlerinizi ayrıca listeleyin"),
                QStringLiteral("Sayfaları yazdırabilir, içinde arama yapabilirsiniz") },
            QStringLiteral("#2c5282") };
    case 9:
        return { QStringLiteral("Güvenlik"), QStringLiteral("Şifreniz Size Özeldir"),
            QStringLiteral("Şifrenizi kimseyle paylaşmayınız. Ortak kullanılan bilgisayarlarda "
                           "\"Şifremi Hatırla\" seçeneğini işaretlemeyiniz."),
            { QStringLiteral("Şifrenizi unuttuysanız müşteri temsilcinizle görüşünüz") },
            QStringLiteral("#4a5568") };
    default:
        return { QStringLiteral("Duyuru"), QStringLiteral("Dervani Sipariş Sistemine Hoş Geldiniz"),
            QStringLiteral("Binlerce yedek parça, size özel fiyatlar ve güncel stok bilgisi tek ekranda."),
            { QStringLiteral("Stok kodu, OEM numarası veya ürün adıyla arama"),
                QStringLiteral("Sepetiniz sunucuda saklanır, kaldığınız yerden devam edersiniz"),
                QStringLiteral("Siparişiniz tek tuşla merkeze ulaşır") },
            QStringLiteral("#0b4f8a") };
    }
}

QString OpeningPages::page(const Announcement& a)
{
    // Every field goes through html_text before it enters the markup, including the accent. The
    // accent is placed inside the value of a style attribute.
    QString body = QStringLiteral("<div class=\"duyuru\" style=\"--vurgu:") + html_text(a.accent)
        + QStringLiteral("\">\n<span class=\"etiket\">") + html_text(a.tag) + QStringLiteral("</span>\n<h1>")
        + html_text(a.heading) + QStringLiteral("</h1>\n<p class=\"giris\">") + html_text(a.lead)
        + QStringLiteral("</p>\n");
    // Skipping the list when there are no points keeps an empty ul element out of the card.
    if (!a.points.isEmpty()) {
        body += QStringLiteral("<ul>\n");
        for (const QString& point : a.points)
            body += QStringLiteral("<li>") + html_text(point) + QStringLiteral("</li>\n");
        body += QStringLiteral("</ul>\n");
    }
    body += QStringLiteral("</div>\n<p class=\"alt\">Dervani Sipariş Sistemi</p>");
    HtmlPageOptions options;
    options.bodyClass = QStringLiteral("compact");
    options.extraStyle = QString::fromUtf8(opening_style);
    // The heading doubles as the document title.
    return html_page(a.heading, body, options);
}

void OpeningPages::addRoutes(PageRegistry& registry)
{
    // Numbers 1 to page_count (9) give the paths /acilis/1.html to /acilis/9.html. number is
    // captured by value, so each handler keeps its own page number. The page is rebuilt on every
    // request.
    for (int number = 1; number <= page_count; ++number) {
        registry.add(
            QStringLiteral("/acilis/%1.html").arg(number),
            [number](const PortalRequest&) { return PortalResponse::html(page(announcement(number))); },
            PageCost::Light);
    }
}
