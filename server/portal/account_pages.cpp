/*
 * Serves the customer account report pages. Each handler first calls open_package_page, which gets
 * the database connection, decodes the "kod" package key, loads the customer and checks that the
 * request may see it; on any failure the handler returns that refusal at once. Otherwise the
 * handler runs AccountQueries statements for the package id and turns the rows into a ReportPage
 * of facts, summaries, headings and HTML tables, then returns page.response(). The two invoice
 * routes share one handler and a flag. Invoice list rows link back to the same path with a
 * "fatura" key, which switches that page to the detail view of one invoice.
 */
#include "account_pages.h"

#include "account_queries.h"
#include "html_layout.h"
#include "html_table.h"
#include "page_registry.h"
#include "portal_context.h"
#include "report_customer.h"
#include "report_keys.h"
#include "report_page.h"
#include "report_table.h"

namespace {

// The customer of a page keyed by the encoded package id in "kod"; the page's answer when
// there is none.
struct PackagePage
{
    // Null only when the context has no connection, and in that case refusal holds unavailable().
    Connection* db = nullptr;
    std::optional<ReportCustomer> customer;
    // Set whenever the page must not be shown. When it is empty, db is non-null and customer holds
    // a value, so handlers dereference both only after checking this.
    std::optional<PortalResponse> refusal;
};

// The steps run in a fixed order: connection, then key, then customer, then permission. Each
// failing step sets refusal and returns, so the fields of later steps stay empty.
PackagePage open_package_page(const PortalRequest& request)
{
    PackagePage page;
    page.db = request.context.database();
    if (!page.db) {
        page.refusal = PortalResponse::unavailable();
        return page;
    }
    // A decoding fault shows only through ok() and failure(), not through the returned integer, so
    // paket is used only after ok() is checked.
    ReportKeys keys(request);
    const qint64 paket = keys.integer(QStringLiteral("kod"));
    if (!keys.ok()) {
        page.refusal = keys.failure();
        return page;
    }
    // An empty result means no customer row for that package and gives the unknown-customer
    // answer.
    page.customer = ReportCustomer::byPackage(*page.db, paket);
    if (!page.customer)
        page.refusal = ReportPage::unknownCustomer();
    else if (!keys.mayShow(*page.customer))
        page.refusal = keys.failure();
    return page;
}

// Magnitudes under 0.005 print as plain zero with no side letter, so rounding residue never shows
// as "(B)" or "(A)". Otherwise the magnitude is printed with " (B)" when borç exceeds alacak and "
// (A)" when it is below. For example, borc 150 and alacak 200 give -50, which prints as
// turkish_amount(50) followed by " (A)".
QString balance_text(double balance)
{
    if (qAbs(balance) < 0.005)
        return turkish_amount(0);
    return turkish_amount(qAbs(balance)) + (balance > 0 ? QStringLiteral(" (B)") : QStringLiteral(" (A)"));
}

// "/satis_faturalari.aspx?kod=...&fatura=": the address of a row, less its key.
QString link_prefix(const PortalRequest& request, const QString& path, const QString& extraKey)
{
    // The raw "kod" query value is copied unchanged, so each row link carries the same encoded key
    // the request came with; invoice_list appends each invoice's artis to the result.
    return path + QStringLiteral("?kod=") + request.queryValue(QStringLiteral("kod")) + u'&' + extraKey
        + u'=';
}

} // namespace

// The registry takes handlers of one request. The invoice routes therefore wrap invoices in
// lambdas that fix the returns flag, and the other routes pass static members directly.
void AccountPages::addRoutes(PageRegistry& registry)
{
    registry.add(QStringLiteral("/cari.aspx"), &AccountPages::statement);
    registry.add(QStringLiteral("/satis_faturalari.aspx"),
        [](const PortalRequest& request) { return invoices(request, false); });
    registry.add(QStringLiteral("/iade_faturalari.aspx"),
        [](const PortalRequest& request) { return invoices(request, true); });
    registry.add(QStringLiteral("/cek_senet.aspx"), &AccountPages::cheques);
    registry.add(QStringLiteral("/Marka_analiz.aspx"), &AccountPages::brandAnalysis);
    registry.add(QStringLiteral("/arama_gecmisi.aspx"), &AccountPages::searchLog);
    registry.add(QStringLiteral("/parametreler.aspx"), &AccountPages::parameters);
}

PortalResponse AccountPages::statement(const PortalRequest& request)
{
    const PackagePage p = open_package_page(request);
    if (p.refusal)
        return *p.refusal;
    const qint64 paket = p.customer->paketCariId;

    // An aggregate with no grouping yields exactly one row even when there are no movements, so
    // first() always has a row; coalesce makes both sums 0 then.
    const PortalRow totals = AccountQueries::statement_totals(*p.db, paket).first();
    const double borc = totals.number(QStringLiteral("borc"));
    const double alacak = totals.number(QStringLiteral("alacak"));

    ReportPage page(QStringLiteral("Cari Hesap Ekstresi"));
    page.setCustomer(*p.customer);
    // The balance is borc minus alacak, the same sign convention as the running bakiye that
    // statement_lines turns into bakiye_tutar and bakiye_durum.
    page.addSummary({ { QStringLiteral("Toplam Borç"), turkish_amount(borc) },
        { QStringLiteral("Toplam Alacak"), turkish_amount(alacak) },
        { QStringLiteral("Bakiye"), balance_text(borc - alacak) } });
    // Each column entry names the row field, the header and, optionally, a cell kind. The final
    // text is shown in place of the table when the query returns no rows.
    page.addHtml(html_table(AccountQueries::statement_lines(*p.db, paket),
        { { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::Date },
            { QStringLiteral("evrak_tipi"), QStringLiteral("Evrak Tipi") },
            { QStringLiteral("evrak_no"), QStringLiteral("Evrak No") },
            { QStringLiteral("aciklama"), QStringLiteral("Açıklama") },
            { QStringLiteral("vade_tarihi"), QStringLiteral("Vade"), HtmlCellKind::Date },
            { QStringLiteral("borc"), QStringLiteral("Borç"), HtmlCellKind::Amount },
            { QStringLiteral("alacak"), QStringLiteral("Alacak"), HtmlCellKind::Amount },
            { QStringLiteral("bakiye_tutar"), QStringLiteral("Bakiye"), HtmlCellKind::Amount },
            { QStringLiteral("bakiye_durum"), QStringLiteral("B/A") } },
        QStringLiteral("Hesabınızda hareket bulunmuyor.")));
    page.addParagraph(
        QStringLiteral("B: borç bakiyesi, A: alacak bakiyesi. Bakiye her satırda o tarihe kadarki "
                       "hareketlerin toplamıdır."),
        QStringLiteral("not"));
    return page.response();
}

PortalResponse AccountPages::invoices(const PortalRequest& request, bool returns)
{
    const PackagePage p = open_package_page(request);
    if (p.refusal)
        return *p.refusal;
    // A second ReportKeys reads the optional "fatura" key. An empty result means no invoice was
    // chosen and only the list follows; a bad value ends the request through failure().
    ReportKeys keys(request);
    const std::optional<qint64> chosen = keys.plainInteger(QStringLiteral("fatura"));
    if (!keys.ok())
        return keys.failure();

    // Path and type both follow the flag, so each route queries its own invoice type and its links
    // lead back to itself.
    const QString path
        = returns ? QStringLiteral("/iade_faturalari.aspx") : QStringLiteral("/satis_faturalari.aspx");
    const AccountQueries::InvoiceType type
        = returns ? AccountQueries::InvoiceType::Return : AccountQueries::InvoiceType::Sales;
    const qint64 paket = p.customer->paketCariId;
    ReportPage page(returns ? QStringLiteral("İade Faturaları") : QStringLiteral("Satış Faturaları"));
    page.setCustomer(*p.customer);

    // invoice_head filters by package and type as well as by row key. An invoice of another
    // customer, or of the other type, therefore yields no rows and a not-found page. This check
    // must come before invoice_lines, which filters by invoice key alone.
    if (chosen) {
        const PortalRows heads = AccountQueries::invoice_head(*p.db, paket, *chosen, type);
        if (heads.isEmpty())
            return ReportPage::notFound(
                QStringLiteral("Fatura Bulunamadı"), QStringLiteral("Bu fatura hesabınızda bulunamadı."));
        const PortalRow head = heads.first();
        page.addHeading(QStringLiteral("Fatura ") + head.text(QStringLiteral("fatura_no")));
        QList<QPair<QString, QString>> facts = {
            { QStringLiteral("Fatura No"), head.text(QStringLiteral("fatura_no")) },
            { QStringLiteral("Fatura Tarihi"), turkish_date(head.date(QStringLiteral("tarih"))) },
            { QStringLiteral("Vade Tarihi"), turkish_date(head.date(QStringLiteral("vade_tarihi"))) },
            { QStringLiteral("Açıklama"), head.text(QStringLiteral("aciklama")) },
        };
        // Only return invoices show the invoice they return.
        if (returns)
            facts.append(
                { QStringLiteral("İade Edilen Fatura"), head.text(QStringLiteral("iade_edilen_fatura_no")) });
        page.addFacts(facts);

        // The 13 headers match the 13 cells added per row below, in the same order. Adding or
        // dropping a column means changing both lists together, and endRow closes each row.
        ReportTable table({ QStringLiteral("Sıra"), QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"),
            QStringLiteral("Tedarikçi"), QStringLiteral("Miktar"), QStringLiteral("Birim"),
            QStringLiteral("Birim Fiyat"), QStringLiteral("İsk. %"), QStringLiteral("Tutar"),
            QStringLiteral("İskonto"), QStringLiteral("Net Tutar"), QStringLiteral("KDV %"),
            QStringLiteral("KDV Tutarı") });
        for (const PortalRow line : AccountQueries::invoice_lines(*p.db, *chosen)) {
            table.integer(line.integer(QStringLiteral("sira")))
                .text(line.text(QStringLiteral("stok_kodu")))
                .text(line.text(QStringLiteral("urun_adi")))
                .text(line.text(QStringLiteral("tedarikci")))
                .quantity(line.number(QStringLiteral("miktar")))
                .text(line.text(QStringLiteral("birim")))
                .amount(line.number(QStringLiteral("birim_fiyat")))
                .amount(line.number(QStringLiteral("iskonto_orani")))
                .amount(line.number(QStringLiteral("tutar")))
                .amount(line.number(QStringLiteral("iskonto_tutari")))
                .amount(line.number(QStringLiteral("net_tutar")))
                .amount(line.number(QStringLiteral("kdv")))
                .amount(line.number(QStringLiteral("kdv_tutar")))
                .endRow();
        }
        page.addHtml(table.html(QStringLiteral("Faturada satır bulunmuyor.")));
        // These totals come from the head row's own columns, not from summing the lines above.
        page.addSummary({ { QStringLiteral("Tutar"), turkish_amount(head.number(QStringLiteral("tutar"))) },
            { QStringLiteral("İskonto"), turkish_amount(head.number(QStringLiteral("iskonto"))) },
            { QStringLiteral("Ara Toplam"), turkish_amount(head.number(QStringLiteral("ara_toplam"))) },
            { QStringLiteral("KDV"), turkish_amount(head.number(QStringLiteral("kdv"))) },
            { QStringLiteral("Yekün"), turkish_amount(head.number(QStringLiteral("yekun"))) } });
        // In the detail view this heading separates the chosen invoice from the full list, which
        // follows in both views.
        page.addHeading(
            returns ? QStringLiteral("Tüm İade Faturaları") : QStringLiteral("Tüm Satış Faturaları"));
    }

    // This is a single-row aggregate: adet is 0 and yekun is 0 when the package has no invoices of
    // this type.
    const PortalRow totals = AccountQueries::invoice_totals(*p.db, paket, type).first();
    page.addSummary({ { QStringLiteral("Fatura Sayısı"),
                          QString::number(totals.integer(QStringLiteral("adet"))) },
        { QStringLiteral("Toplam (KDV Dahil)"), turkish_amount(totals.number(QStringLiteral("yekun"))) } });

    // The fatura_no column is tied to "bag", the per-row address built by invoice_list, so the
    // number is what the closing note tells the user to click.
    QList<HtmlColumn> columns = {
        { QStringLiteral("fatura_no"), QStringLiteral("Fatura No"), HtmlCellKind::Text,
            QStringLiteral("bag") },
        { QStringLiteral("tarih"), QStringLiteral("Tarih"), HtmlCellKind::Date },
    };
    // Return lists show the returned invoice in the third column, and sales lists show the due
    // date there.
    if (returns)
        columns.append({ QStringLiteral("iade_edilen_fatura_no"), QStringLiteral("İade Edilen Fatura") });
    else
        columns.append({ QStringLiteral("vade_tarihi"), QStringLiteral("Vade"), HtmlCellKind::Date });
    columns += QList<HtmlColumn> { { QStringLiteral("aciklama"), QStringLiteral("Açıklama") },
        { QStringLiteral("tutar"), QStringLiteral("Tutar"), HtmlCellKind::Amount },
        { QStringLiteral("iskonto"), QStringLiteral("İskonto"), HtmlCellKind::Amount },
        { QStringLiteral("kdv"), QStringLiteral("KDV"), HtmlCellKind::Amount },
        { QStringLiteral("yekun"), QStringLiteral("Yekün"), HtmlCellKind::Amount } };
    // The link prefix holds this page's own path and the "fatura" key, so following a row reopens
    // this handler with chosen set to that row's artis.
    page.addHtml(html_table(AccountQueries::invoice_list(
                                *p.db, paket, type, link_prefix(request, path, QStringLiteral("fatura"))),
        columns,
        returns ? QStringLiteral("İade faturanız bulunmuyor.")
                : QStringLiteral("Satış faturanız bulunmuyor.")));
    page.addParagraph(QStringLiteral("Faturanın satırlarını görmek için fatura numarasına tıklayınız."),
        QStringLiteral("not yazdirma"));
    return page.response();
}

PortalResponse AccountPages::cheques(const PortalRequest& request)
{
    const PackagePage p = open_package_page(request);
    if (p.refusal)
        return *p.refusal;
    const qint64 paket = p.customer->paketCariId;
    // This is one row of sums by state. States outside the three summed groups appear in the list
    // but in no total.
    const PortalRow totals = AccountQueries::cheque_totals(*p.db, paket).first();

    ReportPage page(QStringLiteral("Çek ve Senet Listesi"));
    page.setCustomer(*p.customer);
    page.addSummary({ { QStringLiteral("Vadesi Gelmemiş"),
                          turkish_amount(totals.number(QStringLiteral("acik"))) },
        { QStringLiteral("Tahsil Edilen"), turkish_amount(totals.number(QStringLiteral("tahsil"))) },
        { QStringLiteral("Karşılıksız"), turkish_amount(totals.number(QStringLiteral("karsiliksiz"))) } });
    page.addHtml(html_table(AccountQueries::cheque_list(*p.db, paket),
        { { QStringLiteral("tur"), QStringLiteral("Tür") },
            { QStringLiteral("portfoy_no"), QStringLiteral("Portföy No") },
            { QStringLiteral("seri_no"), QStringLiteral("Seri No") },
            { QStringLiteral("kesideci"), QStringLiteral("Keşideci") },
            { QStringLiteral("banka"), QStringLiteral("Banka") },
            { QStringLiteral("sube"), QStringLiteral("Şube") },
            { QStringLiteral("giris_tarihi"), QStringLiteral("Giriş Tarihi"), HtmlCellKind::Date },
            { QStringLiteral("vade_tarihi"), QStringLiteral("Vade"), HtmlCellKind::Date },
            { QStringLiteral("tutar"), QStringLiteral("Tutar"), HtmlCellKind::Amount },
            { QStringLiteral("para_birimi"), QStringLiteral("Döviz") },
            { QStringLiteral("durum"), QStringLiteral("Durum") } },
        QStringLiteral("Kayıtlı çek veya senediniz bulunmuyor.")));
    return page.response();
}

PortalResponse AccountPages::brandAnalysis(const PortalRequest& request)
{
    const PackagePage p = open_package_page(request);
    if (p.refusal)
        return *p.refusal;
    ReportPage page(QStringLiteral("Marka Analizi"));
    page.setCustomer(*p.customer);
    page.addParagraph(
        QStringLiteral("Satış faturalarınızdaki ürünlerin tedarikçi markalarına göre dağılımı (iadeler "
                       "düşülmüştür, tutarlar KDV hariçtir)."),
        QStringLiteral("not"));
    // Return lines are negated by the query, so a brand's quantity and net total can be negative.
    // pay is empty when all net totals sum to zero.
    page.addHtml(html_table(AccountQueries::brand_analysis(*p.db, p.customer->paketCariId),
        { { QStringLiteral("tedarikci"), QStringLiteral("Marka") },
            { QStringLiteral("fatura_sayisi"), QStringLiteral("Fatura Sayısı"), HtmlCellKind::Integer },
            { QStringLiteral("miktar"), QStringLiteral("Miktar"), HtmlCellKind::Quantity },
            { QStringLiteral("net_tutar"), QStringLiteral("Net Tutar"), HtmlCellKind::Amount },
            { QStringLiteral("pay"), QStringLiteral("Pay (%)"), HtmlCellKind::Amount },
            { QStringLiteral("son_alim"), QStringLiteral("Son Alım"), HtmlCellKind::Date } },
        QStringLiteral("Henüz faturalanmış alımınız bulunmuyor.")));
    return page.response();
}

PortalResponse AccountPages::searchLog(const PortalRequest& request)
{
    const PackagePage p = open_package_page(request);
    if (p.refusal)
        return *p.refusal;
    ReportPage page(QStringLiteral("En Son Stok Sorgularım"));
    page.setCustomer(*p.customer);
    page.addHtml(html_table(AccountQueries::search_log(*p.db, p.customer->paketCariId),
        { { QStringLiteral("kayit_zamani"), QStringLiteral("Zaman"), HtmlCellKind::DateTime },
            { QStringLiteral("arama"), QStringLiteral("Aranan") },
            { QStringLiteral("sonuc_sayisi"), QStringLiteral("Bulunan"), HtmlCellKind::Integer },
            { QStringLiteral("arayan"), QStringLiteral("Arayan") } },
        QStringLiteral("Kayıtlı aramanız bulunmuyor.")));
    // The note states the same count as the limit 200 inside search_log, so changing one needs the
    // other.
    page.addParagraph(QStringLiteral("Son 200 arama gösterilir."), QStringLiteral("not"));
    return page.response();
}

PortalResponse AccountPages::parameters(const PortalRequest& request)
{
    const PackagePage p = open_package_page(request);
    if (p.refusal)
        return *p.refusal;
    const ReportCustomer& c = *p.customer;

    // Scalar subqueries always yield exactly one row; dis or ic is an empty string when no
    // representative matches.
    const PortalRow reps = AccountQueries::representatives(*p.db, c).first();

    ReportPage page(QStringLiteral("Cari Parametreleri"));
    page.setCustomer(c);
    page.addFacts({ { QStringLiteral("Cari Kodu"), c.cariKodu }, { QStringLiteral("Ünvanı"), c.unvani },
        { QStringLiteral("Müşteri Grubu"), c.musteriGrupKodu1 }, { QStringLiteral("Özel Kod"), c.ozelKod5 },
        { QStringLiteral("Ülke Kodu"), c.ulkeKodu },
        { QStringLiteral("Müşteri Temsilcisi"), reps.text(QStringLiteral("dis")) },
        { QStringLiteral("Satış Destek"), reps.text(QStringLiteral("ic")) } });

    page.addHeading(QStringLiteral("İskonto Oranları"));
    // The order stated here is the order of the discounts rows, which are sorted by source: group,
    // then special code, then customer.
    page.addParagraph(
        QStringLiteral("Liste fiyatına sırasıyla uygulanır: grup iskontosu, özel kod iskontosu, cari "
                       "iskontosu, varsa kampanya iskontosu."),
        QStringLiteral("not"));
    page.addHtml(html_table(AccountQueries::discounts(*p.db, c),
        { { QStringLiteral("tur"), QStringLiteral("İskonto") },
            { QStringLiteral("kapsam"), QStringLiteral("Kapsam") },
            { QStringLiteral("iskonto"), QStringLiteral("Oran (%)"), HtmlCellKind::Amount } },
        QStringLiteral("Tanımlı iskontonuz bulunmuyor.")));

    page.addHeading(QStringLiteral("Size Kapalı Markalar"));
    // The list is keyed by the customer's own artis rather than by the package id.
    page.addHtml(html_table(AccountQueries::closed_brands(*p.db, c),
        { { QStringLiteral("tedarikci"), QStringLiteral("Marka") } },
        QStringLiteral("Tüm markalar hesabınıza açıktır.")));
    return page.response();
}
