/*
 * Builds the "/banner" HTML page. The page is one flex row holding a brand block, the notices
 * joined by bullet separators and the given date written in Turkish. It is styled by the
 * stylesheet in this file and wrapped by html_page with the "compact" body class. addRoutes
 * registers it as a Light page that always renders the server's current date.
 */
#include "banner_page.h"

#include "html_layout.h"
#include "page_registry.h"

#include <QLocale>
#include <QStringList>

namespace {

const char* const banner_style = R"css(
body.compact{padding:0;background:#0b4f8a;color:#fff;overflow:hidden}
.serit{display:flex;align-items:center;gap:18px;padding:8px 16px;white-space:nowrap}
.marka{font-size:18px;font-weight:700;letter-spacing:.5px}
.marka span{color:#f6c343}
.duyurular{flex:1;overflow:hidden;text-overflow:ellipsis;font-size:13px;color:#dbeafe}
.duyurular b{color:#fff}
.tarih{font-size:12px;color:#dbeafe}
)css";

} // namespace

QString BannerPage::page(const QDate& today)
{
    const QStringList notices = {
        QStringLiteral("<b>Bahar Bakım Kampanyası</b> filtre setlerinde devam ediyor"),
        QStringLiteral("Hafta içi 16:00'ya kadar verilen siparişler aynı gün sevk edilir"),
        QStringLiteral("Yeni ürün grubu: <b>Aydınlatma</b>"),
    };
    // Built once on the first call and then reused. With the pattern below it writes the day, the
    // full month name, the year and the weekday name in Turkish.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // The notices are inserted without escaping because they carry their own <b> markup. Only the
    // date text goes through html_text.
    const QString body
        = QStringLiteral("<div class=\"serit\"><div class=\"marka\">Dervani <span>B2B</span></div>"
                         "<div class=\"duyurular\">")
        + notices.join(QStringLiteral(" &nbsp;•&nbsp; ")) + QStringLiteral("</div><div class=\"tarih\">")
        + html_text(turkish.toString(today, QStringLiteral("d MMMM yyyy dddd")))
        + QStringLiteral("</div></div>");
    HtmlPageOptions options;
    options.bodyClass = QStringLiteral("compact");
    options.extraStyle = QString::fromUtf8(banner_style);
    return html_page(QStringLiteral("Dervani"), body, options);
}

void BannerPage::addRoutes(PageRegistry& registry)
{
    registry.add(
        QStringLiteral("/banner"),
        [](const PortalRequest&) { return PortalResponse::html(page(QDate::currentDate())); },
        PageCost::Light);
}
