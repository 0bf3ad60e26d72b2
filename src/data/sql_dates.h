#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// A date or a date and time as the server writes it ("yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss"; texts
// stored as "yyyy.mm.dd" read alike): how Query::date and Query::dateTime read a cell, for rows
// read outside a Query too. Invalid for a text too short to hold a date.
QDate date_of_sql_text(const QString& text);
QDateTime date_time_of_sql_text(const QString& text);
