/*
 * Builds the distributor's information pages: contact details, active bank accounts, the latest
 * central bank exchange rates, and the pictures of timed messages. The three database pages answer
 * unavailable when there is no connection. They read their rows through InfoQueries and lay them
 * out with ReportPage, html_table or ReportTable. Only the contact page checks request keys, to
 * limit which customer it may show. The picture route reuses DownloadPages::document, so it serves
 * only plain, listed files from one folder.
 */
#include "info_pages.h"

#include "download_pages.h"
#include "html_layout.h"
#include "html_table.h"
#include "info_queries.h"
#include "page_registry.h"
#include "portal_context.h"
#include "report_customer.h"
#include "report_keys.h"
#include "report_page.h"
#include "report_table.h"

#include <QUrl>

namespace {

// Returns nothing for a blank or whitespace-only value, so an empty contact field drops its whole
// row instead of showing an empty one.
QString contact_line(const QString& label, const QString& value, const QString& scheme)
{
    if (value.trimmed().isEmpty())
        return QString();
    QString shown = html_text(value);
    if (!scheme.isEmpty()) {
        QString target = value;
        // Spaces are stripped only from the tel: target: "0 12 34" links to "tel:01234" while the
        // shown text keeps its spaces. mailto: targets stay as given.
        if (scheme == u"tel:")
            target.remove(u' ');
        shown = QStringLiteral("<a href=\"") + html_text(scheme + target) + QStringLiteral("\">") + shown
            + QStringLiteral("</a>");
    }
    return QStringLiteral("<tr><th>") + html_text(label) + QStringLiteral("</th><td>") + shown
        + QStringLiteral("</td></tr>\n");
}

QString person_box(const QString& heading, const QString& name, const QString& phone, const QString& mail)
{
    // Name, phone and mail each go through contact_line, so any blank one is left out of the box.
    return QStringLiteral("<div class=\"kutu\"><h2>") + html_text(heading)
        + QStringLiteral("</h2><table class=\"bilgi\">\n")
        + contact_line(QStringLiteral("Adı Soyadı"), name, QString())
        + contact_line(QStringLiteral("Telefon"), phone, QStringLiteral("tel:"))
        + contact_line(QStringLiteral("E-posta"), mail, QStringLiteral("mailto:"))
        + QStringLiteral("</table></div>\n");
}

} // namespace

void InfoPages::addRoutes(PageRegistry& registry)
{
    registry.add(QStringLiteral("/iletisim.aspx"), &InfoPages::contact);
    registry.add(QStringLiteral("/bankalar.aspx"), &InfoPages::bankAccounts);
    registry.add(QStringLiteral("/merkez_bankasi_doviz_kurlari.aspx"), &InfoPages::exchangeRates);
    // Only the picture route is registered as light; the three database pages are added with no
    // cost given.
    registry.addPrefix(QStringLiteral("/anlik_mesaj_resimler/"), &InfoPages::messagePicture, PageCost::Light);
}

PortalResponse InfoPages::contact(const PortalRequest& request)
{
    Connection* db = request.context.database();
    // Without a database connection, the page answers unavailable before building anything.
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    // kod may be absent, but ms is required. Both reads finish before ok() is checked, so a
    // failure in either one stops the page.
    const QString repCode = keys.optionalText(QStringLiteral("kod")).trimmed();
    const QString customerCode = keys.text(QStringLiteral("ms"));
    if (!keys.ok())
        return keys.failure();
    // An unknown customer code gives no customer, and the page goes on with only the
    // representative and firm parts. A customer that is found must pass mayShow.
    const std::optional<ReportCustomer> customer = ReportCustomer::byCode(*db, customerCode);
    if (customer && !keys.mayShow(*customer))
        return keys.failure();

    ReportPage page(QStringLiteral("İletişim Bilgileri"));
    if (customer)
        page.setCustomer(*customer);

    // An empty code finds nobody, because the query excludes empty representative codes.
    const PortalRows reps = InfoQueries::sales_rep_by_code(*db, repCode);
    const PortalRow rep = reps.first();
    // With no representative, a note points the reader to the firm's numbers below.
    if (reps.isEmpty())
        page.addParagraph(
            QStringLiteral("Hesabınıza atanmış bir müşteri temsilcisi bulunmuyor; aşağıdaki numaralardan "
                           "bize ulaşabilirsiniz."));
    else
        page.addHtml(
            person_box(QStringLiteral("Müşteri Temsilciniz"), rep.text(QStringLiteral("plasiyer_adi")),
                rep.text(QStringLiteral("telefon")), rep.text(QStringLiteral("eposta"))));

    // The inside representative is looked up only for a shown customer with a positive row key; a
    // key that matches no row adds nothing.
    if (customer && customer->icPlasiyerArtis > 0) {
        const PortalRows insides = InfoQueries::sales_rep_by_row(*db, customer->icPlasiyerArtis);
        const PortalRow inside = insides.first();
        if (!insides.isEmpty())
            page.addHtml(
                person_box(QStringLiteral("Satış Destek"), inside.text(QStringLiteral("plasiyer_adi")),
                    inside.text(QStringLiteral("telefon")), inside.text(QStringLiteral("eposta"))));
    }

    const PortalRows firms = InfoQueries::firm(*db);
    const PortalRow firm = firms.first();
    // The firm box needs a non-empty firm name, since that name is its heading.
    if (!firms.isEmpty() && !firm.text(QStringLiteral("firma_unvani")).isEmpty()) {
        page.addHtml(QStringLiteral("<div class=\"kutu\"><h2>")
            + html_text(firm.text(QStringLiteral("firma_unvani")))
            + QStringLiteral("</h2><table class=\"bilgi\">\n")
            + contact_line(QStringLiteral("Adres"), firm.text(QStringLiteral("firma_adresi")), QString())
            + contact_line(QStringLiteral("Telefon"), firm.text(QStringLiteral("firma_telefonu")),
                QStringLiteral("tel:"))
            + contact_line(QStringLiteral("Faks"), firm.text(QStringLiteral("firma_faks")), QString())
            + contact_line(QStringLiteral("E-posta"), firm.text(QStringLiteral("firma_eposta")),
                QStringLiteral("mailto:"))
            + contact_line(QStringLiteral("Çalışma Saatleri"),
                firm.text(QStringLiteral("firma_calisma_saatleri")), QString())
            + QStringLiteral("</table></div>\n"));
    }
    if (customer) {
        page.addHeading(QStringLiteral("Kayıtlı Bilgileriniz"));
        // The address line is built as street, then district, then " / " and the province.
        page.addFacts({ { QStringLiteral("Ünvan"), customer->unvani },
            { QStringLiteral("Adres"),
                customer->adres + QStringLiteral(" ") + customer->ilce + QStringLiteral(" / ")
                    + customer->il },
            { QStringLiteral("Telefon"), customer->telefon },
            { QStringLiteral("E-posta"), customer->eposta } });
        page.addParagraph(QStringLiteral("Bilgileriniz değiştiyse müşteri temsilcinize bildiriniz."),
            QStringLiteral("not"));
    }
    return page.response();
}

PortalResponse InfoPages::bankAccounts(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportPage page(QStringLiteral("İban Numaraları"));
    page.addParagraph(QStringLiteral("Ödemelerinizde açıklama alanına cari kodunuzu yazmayı unutmayınız."));
    // Every column is plain text; when there are no active accounts, the table is replaced by the
    // note.
    page.addHtml(html_table(InfoQueries::bank_accounts(*db),
        { { QStringLiteral("banka_adi"), QStringLiteral("Banka") },
            { QStringLiteral("sube"), QStringLiteral("Şube") },
            { QStringLiteral("hesap_no"), QStringLiteral("Hesap No") },
            { QStringLiteral("iban"), QStringLiteral("IBAN") },
            { QStringLiteral("para_birimi"), QStringLiteral("Döviz") },
            { QStringLiteral("hesap_sahibi"), QStringLiteral("Hesap Sahibi") } },
        QStringLiteral("Banka hesabı bilgisi bulunmuyor.")));
    return page.response();
}

PortalResponse InfoPages::exchangeRates(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    // max() returns one row even for an empty table, with a null tarih; that null is how the page
    // tells an empty rate table apart.
    const PortalRow day = InfoQueries::latest_rate_day(*db).first();
    ReportPage page(QStringLiteral("Merkez Bankası Döviz Kurları"));
    if (day.isNull(QStringLiteral("tarih"))) {
        page.addParagraph(QStringLiteral("Kur bilgisi henüz yüklenmedi."), QStringLiteral("bos"));
        return page.response();
    }
    const QDate date = day.date(QStringLiteral("tarih"));
    page.setStrip(turkish_date(date) + QStringLiteral(" tarihli gösterge niteliğindeki kurlar"));
    ReportTable table({ QStringLiteral("Kod"), QStringLiteral("Döviz Cinsi"), QStringLiteral("Birim"),
        QStringLiteral("Döviz Alış"), QStringLiteral("Döviz Satış"), QStringLiteral("Efektif Alış"),
        QStringLiteral("Efektif Satış") });
    // Each row adds seven cells in header order before endRow, with rates at four decimals.
    for (const PortalRow rates : InfoQueries::exchange_rates(*db, date)) {
        table.text(rates.text(QStringLiteral("doviz_kodu")))
            .text(rates.text(QStringLiteral("doviz_adi")))
            .integer(rates.integer(QStringLiteral("birim")))
            .amount(rates.number(QStringLiteral("doviz_alis")), 4)
            .amount(rates.number(QStringLiteral("doviz_satis")), 4);
        // A null effective rate gives an empty cell rather than a formatted number.
        for (const QString& field : { QStringLiteral("efektif_alis"), QStringLiteral("efektif_satis") }) {
            if (rates.isNull(field))
                table.text(QString());
            else
                table.amount(rates.number(field), 4);
        }
        table.endRow();
    }
    page.addHtml(table.html(QStringLiteral("Kur bilgisi bulunmuyor.")));
    page.addParagraph(
        QStringLiteral("Kurlar bilgi amaçlıdır; faturalarınızda fatura tarihindeki kur uygulanır."),
        QStringLiteral("not"));
    return page.response();
}

PortalResponse InfoPages::messagePicture(const PortalRequest& request)
{
    const QString& dir = request.context.options().filesDir;
    // Uses this class's own built-in root, one level above DownloadPages' root. document applies
    // the same plain-name and listed-file checks, and no key is asked for.
    return DownloadPages::document(dir.isEmpty() ? built_in_root : dir, message_folder, request.rest);
}
