/*
 * Builds the printable proforma page for /proforma.aspx. The handler decodes the proforma number
 * from key "k" through ReportKeys, loads the head row and the lines through ProformaQueries, and
 * finds the dealer from the head's paket_cari_id. ReportKeys must allow the key's owner to see
 * that dealer before any HTML is written. The body is a heading with the dealer, the number and
 * the date, a table of the party billed, a ReportTable of lines, a table of the stored totals and
 * an optional note, all wrapped by html_page with this page's extra style.
 */
#include "proforma_page.h"

#include "html_layout.h"
#include "html_table.h"
#include "page_registry.h"
#include "portal_context.h"
#include "proforma_queries.h"
#include "report_customer.h"
#include "report_keys.h"
#include "report_page.h"
#include "report_table.h"

namespace {

// Added to the layout's own style through extraStyle; the classes ust, firma, belge, toplam and
// yekun match the markup built below.
const char* const proforma_style = R"css(
body{background:#fff}
.ust{display:flex;justify-content:space-between;gap:20px;border-bottom:2px solid #0b4f8a;padding-bottom:10px;margin-bottom:12px}
.ust .firma b{font-size:16px;color:#0b4f8a}
.ust .belge{text-align:right}
.ust .belge b{font-size:20px;letter-spacing:1px;color:#0b4f8a}
.toplam{margin-left:auto;border-collapse:collapse;min-width:260px;margin-top:10px}
.toplam th,.toplam td{border:1px solid #d9e2ec;padding:5px 10px}
.toplam th{text-align:left;background:#f0f4f8}
.toplam td{text-align:right;white-space:nowrap}
.toplam tr.yekun th,.toplam tr.yekun td{font-weight:700;background:#e3f0fc}
)css";

// Escapes first and only then turns line feeds into <br>, so the inserted tags are not escaped:
// "a\nb" becomes "a<br>b".
QString line_break_html(const QString& text)
{
    return html_text(text).replace(u'\n', QStringLiteral("<br>"));
}

} // namespace

void ProformaPage::addRoutes(PageRegistry& registry)
{
    registry.add(QStringLiteral("/proforma.aspx"), &ProformaPage::proforma);
}

PortalResponse ProformaPage::proforma(const PortalRequest& request)
{
    // Without a database connection the answer is "unavailable", before any key is read.
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    // Fails when "k" is missing (400), does not decode (403) or is not a whole number (400); the
    // number is then 0, and the ok() check stops it from being used.
    const qint64 number = keys.integer(QStringLiteral("k"));
    if (!keys.ok())
        return keys.failure();

    const PortalRows heads = ProformaQueries::head(*db, number);
    // a number that names no proforma gets the answer of one the key's owner may not see: a
    // key can be made for any number, so a different answer would tell which proformas exist
    if (heads.isEmpty())
        return PortalResponse::invalidKey();
    // Only the first row is used if several rows carry the number.
    const PortalRow head = heads.first();
    // The proforma is the dealer's document for a third party: the dealer (the package
    // customer that drew it up) heads it, and only a key whose owner may see that dealer opens
    // it. A proforma without a known dealer is nobody's to see.
    const std::optional<ReportCustomer> dealer
        = ReportCustomer::byPackage(*db, head.integer(QStringLiteral("paket_cari_id")));
    // byPackage also returns nothing for a paket_cari_id of 0 or less, so a head with no dealer id
    // gets the same 403.
    if (!dealer)
        return PortalResponse::invalidKey();
    if (!keys.mayShow(*dealer))
        return keys.failure();
    // Every database value goes through html_text before it is joined with tags.
    const QString issuer = QStringLiteral("<b>") + html_text(dealer->unvani) + QStringLiteral("</b><br>")
        + html_text(dealer->adres) + QStringLiteral(" ") + html_text(dealer->ilce) + QStringLiteral(" / ")
        + html_text(dealer->il) + QStringLiteral("<br>Tel: ") + html_text(dealer->telefon)
        + QStringLiteral(" · ") + html_text(dealer->eposta);

    QString body = QStringLiteral("<div class=\"ust\"><div class=\"firma\">") + issuer
        + QStringLiteral("</div><div class=\"belge\"><b>PROFORMA FATURA</b><br>Kart No: ")
        + html_text(head.text(QStringLiteral("artis"))) + QStringLiteral("<br>Tarih: ")
        + html_text(turkish_date(head.date(QStringLiteral("tarih")))) + QStringLiteral("</div></div>\n");
    body += QStringLiteral("<table class=\"bilgi\">\n<tr><th>Sayın</th><td>")
        + html_text(head.text(QStringLiteral("musteri_unvani")))
        + QStringLiteral("</td></tr>\n<tr><th>Firma Kodu</th><td>")
        + html_text(head.text(QStringLiteral("cari_kodu")))
        + QStringLiteral("</td></tr>\n<tr><th>Vergi Dairesi / No</th><td>")
        + html_text(head.text(QStringLiteral("vergi_dairesi"))) + QStringLiteral(" / ")
        + html_text(head.text(QStringLiteral("vergi_no")))
        + QStringLiteral("</td></tr>\n<tr><th>Adres</th><td>")
        + line_break_html(head.text(QStringLiteral("adres")))
        + QStringLiteral("</td></tr>\n<tr><th>Plaka</th><td>")
        + html_text(head.text(QStringLiteral("plaka_no"))) + QStringLiteral("</td></tr>\n</table>\n");

    // per line: the gross amount, the discounts in turn, the net amount (the totals below add
    // these up: Tutar the gross, İskonto the difference, Ara Toplam the net)
    ReportTable table({ QStringLiteral("Sıra"), QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"),
        QStringLiteral("Miktar"), QStringLiteral("Birim"), QStringLiteral("Birim Fiyat (TL)"),
        QStringLiteral("Tutar (TL)"), QStringLiteral("İskonto (%)"), QStringLiteral("Net Tutar (TL)"),
        QStringLiteral("KDV (%)") });
    int row = 0;
    // Lines arrive ordered by their artis column.
    for (const PortalRow line : ProformaQueries::lines(*db, number)) {
        // Zero discounts are left out: isk1 = 10, isk2 = 5 and the rest 0 give "10 + 5" (as
        // turkish_quantity writes them); none at all gives "-".
        QStringList discounts;
        for (const QString& field : { QStringLiteral("isk1"), QStringLiteral("isk2"), QStringLiteral("isk3"),
                 QStringLiteral("isk4") }) {
            if (line.number(field) != 0)
                discounts << turkish_quantity(line.number(field));
        }
        // The cells must follow the order of the ten captions above, one call per column. The row
        // number is counted here from 1, not read from the database.
        table.integer(++row)
            .text(line.text(QStringLiteral("stok_kodu")))
            .text(line.text(QStringLiteral("urun_adi")))
            .quantity(line.number(QStringLiteral("miktar")))
            .text(line.text(QStringLiteral("birim")))
            .amount(line.number(QStringLiteral("birim_liste_fiyati_tl")))
            .amount(line.number(QStringLiteral("tl_tutar")))
            .text(discounts.isEmpty() ? QStringLiteral("-") : discounts.join(QStringLiteral(" + ")),
                QStringLiteral("sayi"))
            .amount(line.number(QStringLiteral("d_net_doviz_fiyati4")))
            .quantity(line.number(QStringLiteral("kdv")))
            .endRow();
    }
    // The given text is shown in place of the table when no line was added.
    body += table.html(QStringLiteral("Proformada satır bulunmuyor."));

    // Totals are read from the head row as stored, not summed from the lines; grand adds the yekun
    // class, which makes the row bold.
    const auto total_row = [&head](const QString& caption, const QString& field, bool grand = false) {
        return QStringLiteral("<tr") + (grand ? QStringLiteral(" class=\"yekun\"") : QString())
            + QStringLiteral("><th>") + html_text(caption) + QStringLiteral("</th><td>")
            + html_text(turkish_amount(head.number(field))) + QStringLiteral(" TL</td></tr>\n");
    };
    body += QStringLiteral("<table class=\"toplam\">\n")
        + total_row(QStringLiteral("Tutar"), QStringLiteral("tutar"))
        + total_row(QStringLiteral("İskonto"), QStringLiteral("iskonto"))
        + total_row(QStringLiteral("Ara Toplam"), QStringLiteral("ara_toplam"))
        + total_row(QStringLiteral("KDV"), QStringLiteral("kdv"))
        + total_row(QStringLiteral("Yekün"), QStringLiteral("yekun"), true) + QStringLiteral("</table>\n");
    // The note is shown only when it is not blank after trimming, but it is written untrimmed.
    if (!head.text(QStringLiteral("aciklama")).trimmed().isEmpty())
        body += QStringLiteral("<p><b>Not:</b> ") + line_break_html(head.text(QStringLiteral("aciklama")))
            + QStringLiteral("</p>\n");
    body += QStringLiteral("<p class=\"not\">Bu belge bilgi amaçlıdır, fatura yerine geçmez.</p>\n");

    HtmlPageOptions options;
    // The style is handed over as text, and html_page puts it with the layout's style.
    options.extraStyle = QString::fromUtf8(proforma_style);
    return PortalResponse::html(
        html_page(QStringLiteral("Proforma Fatura ") + head.text(QStringLiteral("artis")), body, options));
}
