#include "html_table.h"

#include "data/query.h"
#include "html_layout.h"

#include <QLocale>

namespace {

QString cell_html(const Query& query, const HtmlColumn& column)
{
    if (query.isNull(column.field))
        return QStringLiteral("<td></td>");
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    switch (column.kind) {
    case HtmlCellKind::Integer:
        return QStringLiteral("<td class=\"sayi\">") + html_text(QString::number(query.integer(column.field)))
            + QStringLiteral("</td>");
    case HtmlCellKind::Amount:
        return QStringLiteral("<td class=\"sayi\">")
            + html_text(turkish.toString(query.number(column.field), 'f', 2)) + QStringLiteral("</td>");
    case HtmlCellKind::Date: {
        const QDate date = query.date(column.field);
        return QStringLiteral("<td class=\"tarih\">")
            + html_text(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString())
            + QStringLiteral("</td>");
    }
    case HtmlCellKind::Text:
        break;
    }
    return QStringLiteral("<td>") + html_text(query.text(column.field)) + QStringLiteral("</td>");
}

} // namespace

QString html_table(Query& query, const QList<HtmlColumn>& columns, const QString& emptyText)
{
    if (query.isEmpty())
        return QStringLiteral("<p class=\"bos\">") + html_text(emptyText) + QStringLiteral("</p>");

    QList<HtmlColumn> shown = columns;
    if (shown.isEmpty()) {
        const QStringList names = query.fieldNames();
        for (const QString& name : names)
            shown.append({ name, name, HtmlCellKind::Text });
    }

    QString html = QStringLiteral("<table class=\"liste\">\n<thead><tr>");
    for (const HtmlColumn& column : std::as_const(shown))
        html += QStringLiteral("<th>") + html_text(column.caption) + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (query.first(); !query.eof(); query.next()) {
        html += QStringLiteral("<tr>");
        for (const HtmlColumn& column : std::as_const(shown))
            html += cell_html(query, column);
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</tbody>\n</table>");
    return html;
}

QString html_query_table(Connection& connection, const QString& sql, const QList<HtmlColumn>& columns,
                         const QString& emptyText)
{
    Query query(connection);
    query.setSql(sql);
    query.open();
    return html_table(query, columns, emptyText);
}
