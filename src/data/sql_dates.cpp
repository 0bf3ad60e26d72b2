/*
 * Parses the date and date-time texts the server writes, and also the dotted date texts that
 * sql_text writes.
 */
#include "sql_dates.h"

QDate date_of_sql_text(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 10)
        return {};
    // the server writes "yyyy-mm-dd"; texts stored as "yyyy.mm.dd" read alike
    QString d = t.left(10);
    // Whatever stands at offsets 4 and 7 becomes "-", so "yyyy.mm.dd" and "yyyy/mm/dd" both parse
    // as ISO.
    d[4] = u'-';
    d[7] = u'-';
    return QDate::fromString(d, Qt::ISODate);
}

QDateTime date_time_of_sql_text(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 10)
        return {};
    const QDate d = date_of_sql_text(t);
    const QTime time
        = t.size() >= 19 ? QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
    // A time that is absent or fails to parse becomes midnight.
    return QDateTime(d, time.isValid() ? time : QTime(0, 0));
}
