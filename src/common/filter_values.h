#pragma once

#include <QStringList>

// The values a column's header filter offers: the distinct texts the column shows, each once,
// sorted as the user's language sorts them (the empty text first).
QStringList filter_values(const QStringList& shown);

// The navigator's record counter: "Kayıt No : {current, from 1; 0 for none} - Toplam Kayıt :
// {rows}".
QString navigator_text(int currentRow, int rowCount);
