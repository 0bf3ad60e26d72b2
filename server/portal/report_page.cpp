/*
 * Builds one portal report page as HTML. The add… methods append escaped fragments to a body
 * string in call order, and setCustomer or setStrip sets the line under the heading. document()
 * wraps the title, the strip, the body and, unless the page is compact, a footer stamped with the
 * current time into the shared page layout with the report's extra style. response() turns that
 * document into a portal response, while the static helpers answer for a missing record or an
 * unknown customer without building a page. Sections appear exactly in the order they were added;
 * nothing is merged or deduplicated.
 */
#include "report_page.h"

#include "html_layout.h"
#include "html_table.h"
#include "report_customer.h"

#include <QDateTime>

namespace {

// Extra CSS handed to html_page through HtmlPageOptions on every document. The class names here
// (ozet, bilgi, liste, serit, alt-bilgi, compact) are the ones this file and ReportTable write, so
// renaming one side silently drops the styling.
const char* const report_style = R"css(
.serit{margin:-4px 0 12px;color:#52606d;font-size:13px}
.serit b{color:#1f2933}
.ozet{display:flex;flex-wrap:wrap;gap:10px;margin:0 0 14px}
.ozet div{background:#fff;border:1px solid #d9e2ec;border-radius:6px;padding:8px 14px;min-width:150px}
.ozet span{display:block;font-size:12px;color:#52606d}
.ozet b{font-size:16px;color:#0b4f8a;white-space:nowrap}
table.bilgi{border-collapse:collapse;background:#fff;margin-bottom:12px}
table.bilgi th,table.bilgi td{border:1px solid #d9e2ec;padding:5px 10px;text-align:left;vertical-align:top}
table.bilgi th{background:#f0f4f8;font-weight:600;white-space:nowrap}
table.liste tfoot td{font-weight:700;background:#e3f0fc}
.hata{background:#fdecea;border:1px solid #f5c2c0;color:#9b1c1c;border-radius:6px;padding:10px 14px;margin-bottom:12px}
.tamam{background:#e6f6ec;border:1px solid #a7dcb8;color:#1c6b3a;border-radius:6px;padding:10px 14px;margin-bottom:12px}
.durum-var{color:#1c6b3a;font-weight:600}
.durum-yok{color:#9b1c1c;font-weight:600}
.alt-bilgi{margin-top:18px;font-size:11px;color:#7b8794}
form.kutu label{display:block;margin:8px 0 3px;font-weight:600}
form.kutu input[type=password],form.kutu input[type=text]{width:100%;max-width:320px;padding:6px 8px;
 border:1px solid #bcccdc;border-radius:4px;font-size:14px}
form.kutu button{display:block;margin-top:12px;padding:7px 16px;border:0;border-radius:4px;background:#0b4f8a;
 color:#fff;font:inherit;font-weight:600;cursor:pointer}
body.compact table.liste th,body.compact table.liste td{padding:3px 6px;font-size:12px}
body.compact h1{font-size:15px;margin-bottom:6px}
.notlar .kutu img{max-width:240px;max-height:180px;display:block;margin-top:8px;border:1px solid #d9e2ec}
@media print{.yazdirma{display:none}.ozet div{border-color:#999}}
)css";

} // namespace

ReportPage::ReportPage(QString title)
    : m_title(std::move(title))
{ }

void ReportPage::setCustomer(const ReportCustomer& customer)
{
    // Overwrites anything setStrip stored, and a later setStrip overwrites this, so the last of
    // the two calls wins. The parts are joined unescaped here and escaped once in document().
    m_strip = customer.cariKodu + QStringLiteral(" · ") + customer.unvani;
}

void ReportPage::addHeading(const QString& text)
{
    m_body += QStringLiteral("<h2>") + html_text(text) + QStringLiteral("</h2>\n");
}

void ReportPage::addParagraph(const QString& text, const QString& cssClass)
{
    // The class name is escaped as well, so a quote in cssClass cannot close the attribute. An
    // empty class gives a bare <p>.
    m_body += (cssClass.isEmpty() ? QStringLiteral("<p>")
                                  : QStringLiteral("<p class=\"") + html_text(cssClass) + u'"' + u'>')
        + html_text(text) + QStringLiteral("</p>\n");
}

void ReportPage::addSummary(const QList<QPair<QString, QString>>& items)
{
    m_body += QStringLiteral("<div class=\"ozet\">");
    // An empty list still writes the empty ozet container.
    for (const auto& item : items)
        m_body += QStringLiteral("<div><span>") + html_text(item.first) + QStringLiteral("</span><b>")
            + html_text(item.second) + QStringLiteral("</b></div>");
    m_body += QStringLiteral("</div>\n");
}

void ReportPage::addFacts(const QList<QPair<QString, QString>>& facts)
{
    m_body += QStringLiteral("<table class=\"bilgi\">\n");
    // One row per pair in list order; repeated labels stay as separate rows.
    for (const auto& fact : facts)
        m_body += QStringLiteral("<tr><th>") + html_text(fact.first) + QStringLiteral("</th><td>")
            + html_text(fact.second) + QStringLiteral("</td></tr>\n");
    m_body += QStringLiteral("</table>\n");
}

QString ReportPage::document() const
{
    // The page is assembled afresh from the stored parts on each call and those parts are not
    // changed, so repeated calls differ only in the footer's time.
    QString body = QStringLiteral("<h1>") + html_text(m_title) + QStringLiteral("</h1>\n");
    // No strip paragraph at all when neither setCustomer nor setStrip left text.
    if (!m_strip.isEmpty())
        body += QStringLiteral("<p class=\"serit\">") + html_text(m_strip) + QStringLiteral("</p>\n");
    body += m_body;
    // Compact pages drop the footer, so their output carries no time and is identical between
    // calls.
    if (!m_compact)
        body += QStringLiteral("<p class=\"alt-bilgi\">Dervani Sipariş Sistemi · Rapor tarihi: ")
            + html_text(turkish_date_time(QDateTime::currentDateTime())) + QStringLiteral("</p>");
    HtmlPageOptions options;
    options.extraStyle = QString::fromUtf8(report_style);
    // The body class switches on the tighter body.compact rules of report_style.
    if (m_compact)
        options.bodyClass = QStringLiteral("compact");
    return html_page(m_title, body, options);
}

PortalResponse ReportPage::response(PortalResponse::Status status) const
{
    // The status defaults to Ok; any other status sends the same page.
    return PortalResponse::html(document(), status);
}

PortalResponse ReportPage::notFound(const QString& heading, const QString& message)
{
    // Uses the plain message page rather than the report layout, sent with a 404 status.
    return PortalResponse::html(html_message_page(heading, message), PortalResponse::Status::NotFound);
}

PortalResponse ReportPage::unknownCustomer()
{
    // the answer to a customer the key's owner may not see: a key can be made for any value,
    // so a different answer would tell which customers exist
    return PortalResponse::invalidKey();
}
