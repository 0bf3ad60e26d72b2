#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class PortalRows;

// How a column's cells are written.
enum class HtmlCellKind
{
    Text, // the cell's text as it stands
    Integer, // whole number, right-aligned
    Amount, // Turkish number with two decimals ("1.234,50"), right-aligned
    Date, // "dd.MM.yyyy"
    Quantity, // Turkish number with up to two decimals, trailing zeros left out ("12", "2,5")
    DateTime, // "dd.MM.yyyy HH:mm"
};

struct HtmlColumn
{
    QString field; // result column, read by name
    QString caption; // header text (plain)
    HtmlCellKind kind = HtmlCellKind::Text;
    // When set: the cell's text links to the address in this result column (escaped as well).
    QString linkField = QString();
};

// The cell texts, for pages that write their own markup: "1.234,50" (Turkish grouping and
// decimal comma), "12" / "2,5", "31.01.2024", "31.01.2024 14:05"; an invalid date gives "".
QString turkish_amount(double value, int decimals = 2);
QString turkish_quantity(double value);
QString turkish_date(const QDate& date);
QString turkish_date_time(const QDateTime& time);

// Rows as an HTML table (class "liste"). Every caption and cell text is escaped. With no
// columns given, every result column is shown as text under its own name. No rows give a
// paragraph with emptyText instead.
QString html_table(const PortalRows& rows, const QList<HtmlColumn>& columns,
    const QString& emptyText = QStringLiteral("Kayıt bulunamadı."));
