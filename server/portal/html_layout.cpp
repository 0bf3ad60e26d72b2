/*
 * Builds complete portal HTML pages around one shared style sheet, escaping only the plain-text
 * parts. html_page writes the head, the common style plus any extra rules from the caller, then
 * the body. html_message_page builds on it to produce a boxed heading with a single paragraph.
 */
#include "html_layout.h"

namespace {

// Defines the classes the page builders rely on: kutu boxes, not notes, table.liste with
// right-aligned sayi and unwrapped tarih cells, and bos for empty results. Print media drops the
// page background and the box borders.
const char* const common_style = R"css(
*{box-sizing:border-box}
body{margin:0;padding:16px 20px;font-family:"Segoe UI",Tahoma,"DejaVu Sans",Arial,sans-serif;
 font-size:14px;line-height:1.45;color:#1f2933;background:#f5f7fa}
body.compact{padding:10px 14px}
h1{font-size:20px;margin:0 0 10px;color:#0b4f8a}
h2{font-size:16px;margin:16px 0 8px;color:#0b4f8a}
p{margin:0 0 10px}
a{color:#0b62b0}
.kutu{background:#fff;border:1px solid #d9e2ec;border-radius:6px;padding:14px 16px;margin-bottom:12px}
.not{color:#52606d;font-size:12px}
.etiket{display:inline-block;padding:2px 8px;border-radius:10px;background:#e3f0fc;color:#0b4f8a;
 font-size:12px;font-weight:600}
table.liste{border-collapse:collapse;width:100%;background:#fff}
table.liste th,table.liste td{border:1px solid #d9e2ec;padding:5px 8px;text-align:left;vertical-align:top}
table.liste th{background:#0b4f8a;color:#fff;font-weight:600}
table.liste tr:nth-child(even) td{background:#f0f4f8}
table.liste td.sayi{text-align:right;white-space:nowrap}
table.liste td.tarih{white-space:nowrap}
.bos{padding:12px;color:#52606d;font-style:italic}
@media print{body{background:#fff;padding:0}.kutu{border:none}}
)css";

} // namespace

QString html_page(const QString& title, const QString& bodyHtml, const HtmlPageOptions& options)
{
    QString page;
    // Reserves room for the body plus the fixed frame, so the appends rarely reallocate.
    page.reserve(bodyHtml.size() + 2048);
    page += QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    page += html_text(title);
    page += QStringLiteral("</title>\n<style>");
    page += QString::fromUtf8(common_style);
    // extraStyle and bodyHtml go in unescaped; only title and bodyClass are escaped.
    page += options.extraStyle;
    page += QStringLiteral("</style>\n</head>\n<body");
    // With an empty bodyClass, the body element gets no class attribute at all.
    if (!options.bodyClass.isEmpty())
        page += QStringLiteral(" class=\"") + html_text(options.bodyClass) + u'"';
    page += QStringLiteral(">\n");
    page += bodyHtml;
    page += QStringLiteral("\n</body>\n</html>\n");
    return page;
}

QString html_message_page(const QString& heading, const QString& message)
{
    // The heading serves both as the page title and as the h1 inside the box.
    return html_page(heading,
        QStringLiteral("<div class=\"kutu\"><h1>") + html_text(heading) + QStringLiteral("</h1><p>")
            + html_text(message) + QStringLiteral("</p></div>"));
}
