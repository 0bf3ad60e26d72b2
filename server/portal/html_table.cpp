/*
 * Formats values the Turkish way and turns query rows into the shared "liste" table. html_table
 * walks the rows and, for each column, cell_html picks the text through cell_text, the alignment
 * class through cell_class, and an optional link. The public turkish_* helpers are the same
 * formatters that pages use for their own markup, and all of them share one Turkish locale.
 */
#include "html_table.h"

#include "html_layout.h"
#include "portal_rows.h"

#include <QLocale>

namespace {

const QLocale& turkish_locale()
{
    // A function-local static, built once on first use and shared by every formatter here.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish;
}

QString cell_text(const PortalRow& query, const HtmlColumn& column)
{
    // Each kind reads the field through its own typed accessor. Text, and any value outside the
    // listed kinds, falls through to the raw text.
    switch (column.kind) {
    case HtmlCellKind::Integer:
        return QString::number(query.integer(column.field));
    case HtmlCellKind::Amount:
        return turkish_amount(query.number(column.field));
    case HtmlCellKind::Quantity:
        return turkish_quantity(query.number(column.field));
    case HtmlCellKind::Date:
        return turkish_date(query.date(column.field));
    case HtmlCellKind::DateTime:
        return turkish_date_time(query.dateTime(column.field));
    case HtmlCellKind::Text:
        break;
    }
    return query.text(column.field);
}

QString cell_class(HtmlCellKind kind)
{
    // Numeric kinds get the right-aligned sayi class, dates the unwrapped tarih class, and text no
    // class.
    switch (kind) {
    case HtmlCellKind::Integer:
    case HtmlCellKind::Amount:
    case HtmlCellKind::Quantity:
        return QStringLiteral(" class=\"sayi\"");
    case HtmlCellKind::Date:
    case HtmlCellKind::DateTime:
        return QStringLiteral(" class=\"tarih\"");
    case HtmlCellKind::Text:
        break;
    }
    return QString();
}

QString cell_html(const PortalRow& query, const HtmlColumn& column)
{
    // A null field gives a bare empty cell, with no class and no link, even when a link field is
    // set.
    if (query.isNull(column.field))
        return QStringLiteral("<td></td>");
    QString text = html_text(cell_text(query, column));
    // Links only when the link field is named, not null and not empty; both the address and the
    // text are escaped.
    if (!column.linkField.isEmpty() && !query.isNull(column.linkField)
        && !query.text(column.linkField).isEmpty())
        text = QStringLiteral("<a href=\"") + html_text(query.text(column.linkField)) + QStringLiteral("\">")
            + text + QStringLiteral("</a>");
    return QStringLiteral("<td") + cell_class(column.kind) + u'>' + text + QStringLiteral("</td>");
}

} // namespace

QString turkish_amount(double value, int decimals)
{
    return turkish_locale().toString(value, 'f', decimals);
}

QString turkish_quantity(double value)
{
    // Rounds to two decimals first, then trims. 12 gives "12,00" and then "12"; 2.5 gives "2,50"
    // and then "2,5"; 2.499 rounds to "2,50" and becomes "2,5"; 1234.25 stays "1.234,25".
    QString text = turkish_amount(value, 2);
    const QString comma = turkish_locale().decimalPoint();
    if (text.endsWith(comma + QStringLiteral("00")))
        text.chop(comma.size() + 2);
    else if (text.endsWith(u'0') && text.contains(comma))
        text.chop(1);
    return text;
}

QString turkish_date(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString turkish_date_time(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

QString html_table(const PortalRows& rows, const QList<HtmlColumn>& columns, const QString& emptyText)
{
    if (rows.isEmpty())
        return QStringLiteral("<p class=\"bos\">") + html_text(emptyText) + QStringLiteral("</p>");

    QList<HtmlColumn> shown = columns;
    // Without columns, each result column becomes a Text column whose field and caption are both
    // its name.
    if (shown.isEmpty()) {
        const QStringList names = rows.columns();
        for (const QString& name : names)
            shown.append({ name, name, HtmlCellKind::Text });
    }

    QString html = QStringLiteral("<table class=\"liste\">\n<thead><tr>");
    for (const HtmlColumn& column : std::as_const(shown))
        html += QStringLiteral("<th>") + html_text(column.caption) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (const PortalRow row : rows) {
        html += QStringLiteral("<tr>");
        // Every row gets exactly one cell per shown column, so the rows stay aligned with the
        // header.
        for (const HtmlColumn& column : std::as_const(shown))
            html += cell_html(row, column);
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</tbody>\n</table>");
    return html;
}
