#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// An HTML table (class "liste") written cell by cell, for pages whose cells are not one result
// column each (links, combined values, status colours, totals). Texts are escaped here;
// numbers and dates take the Turkish forms of html_table.h.
//
//   ReportTable t({ "Stok Kodu", "Miktar" });
//   t.text(code).quantity(amount).endRow();
//   page.addHtml(t.html("Kayıt bulunamadı."));
class ReportTable final
{
public:
    explicit ReportTable(const QStringList& captions);

    ReportTable& text(const QString& text, const QString& cssClass = QString());
    ReportTable& link(const QString& text, const QString& href);
    ReportTable& integer(qint64 value);
    ReportTable& amount(double value, int decimals = 2);
    ReportTable& quantity(double value);
    ReportTable& date(const QDate& date);
    // A cell of ready HTML.
    ReportTable& markup(const QString& html, const QString& cssClass = QString());
    void endRow();

    // A footer row: a caption spanning the first columns, then the given cells (ready HTML).
    void setFooter(const QString& caption, const QStringList& cells);

    int rowCount() const { return m_rows; }
    // The table; a paragraph with emptyText when it has no row.
    QString html(const QString& emptyText = QStringLiteral("Kayıt bulunamadı.")) const;

    // An amount cell for setFooter.
    static QString amount_cell(double value, int decimals = 2);

private:
    ReportTable& cell(const QString& html, const QString& cssClass);

    QStringList m_captions;
    QString m_body;
    QString m_row;
    QString m_footer;
    int m_rows = 0;
};
