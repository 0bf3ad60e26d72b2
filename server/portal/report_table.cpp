/*
 * Collects an HTML table row by row. Each typed method formats or escapes its value and appends a
 * td to the open row; endRow moves that row into the body and counts it; html() assembles the
 * header captions, the rows and an optional footer. Every row must be closed with endRow, because
 * cells added after the last endRow never appear. With no finished row, html() returns a paragraph
 * instead of an empty table.
 */
#include "report_table.h"

#include "html_layout.h"
#include "html_table.h"

ReportTable::ReportTable(const QStringList& captions)
    : m_captions(captions)
{ }

ReportTable& ReportTable::cell(const QString& html, const QString& cssClass)
{
    // cell escapes nothing itself: callers pass ready HTML and an already escaped class, which is
    // why text and markup escape cssClass before calling it.
    m_row += cssClass.isEmpty() ? QStringLiteral("<td>")
                                : QStringLiteral("<td class=\"") + cssClass + QStringLiteral("\">");
    m_row += html + QStringLiteral("</td>");
    return *this;
}

ReportTable& ReportTable::text(const QString& text, const QString& cssClass)
{
    return cell(html_text(text), html_text(cssClass));
}

ReportTable& ReportTable::link(const QString& text, const QString& href)
{
    return cell(QStringLiteral("<a href=\"") + html_text(href) + QStringLiteral("\">") + html_text(text)
            + QStringLiteral("</a>"),
        QString());
}

// Numbers, amounts and quantities get the class sayi; dates get tarih.
ReportTable& ReportTable::integer(qint64 value)
{
    return cell(QString::number(value), QStringLiteral("sayi"));
}

ReportTable& ReportTable::amount(double value, int decimals)
{
    return cell(html_text(turkish_amount(value, decimals)), QStringLiteral("sayi"));
}

ReportTable& ReportTable::quantity(double value)
{
    return cell(html_text(turkish_quantity(value)), QStringLiteral("sayi"));
}

ReportTable& ReportTable::date(const QDate& date)
{
    return cell(html_text(turkish_date(date)), QStringLiteral("tarih"));
}

ReportTable& ReportTable::markup(const QString& html, const QString& cssClass)
{
    return cell(html, html_text(cssClass));
}

void ReportTable::endRow()
{
    // The row's cell count is not checked against the number of captions.
    m_body += QStringLiteral("<tr>") + m_row + QStringLiteral("</tr>\n");
    m_row.clear();
    ++m_rows;
}

QString ReportTable::amount_cell(double value, int decimals)
{
    return QStringLiteral("<td class=\"sayi\">") + html_text(turkish_amount(value, decimals))
        + QStringLiteral("</td>");
}

void ReportTable::setFooter(const QString& caption, const QStringList& cells)
{
    // The caption cell spans the columns the given cells leave free. With four captions and one
    // cell it spans 3, and it never drops below 1, even when there are as many cells as captions
    // or more.
    const qsizetype span = qMax<qsizetype>(1, m_captions.size() - cells.size());
    m_footer = QStringLiteral("<tfoot><tr><td colspan=\"") + QString::number(span) + QStringLiteral("\">")
        + html_text(caption) + QStringLiteral("</td>") + cells.join(QString())
        + QStringLiteral("</tr></tfoot>\n");
}

QString ReportTable::html(const QString& emptyText) const
{
    // A footer set on a table with no rows is dropped along with the header.
    if (m_rows == 0)
        return QStringLiteral("<p class=\"bos\">") + html_text(emptyText) + QStringLiteral("</p>\n");
    QString html = QStringLiteral("<table class=\"liste\">\n<thead><tr>");
    for (const QString& caption : m_captions)
        html += QStringLiteral("<th>") + html_text(caption) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>\n<tbody>\n") + m_body + QStringLiteral("</tbody>\n") + m_footer
        + QStringLiteral("</table>\n");
    return html;
}
