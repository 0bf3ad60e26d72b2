#pragma once

#include <QChar>
#include <QString>

class QKeyEvent;
class QLineEdit;

// The key filter of the proforma page's header grid and of the search dialog's filter grid:
// the double quote, the percent sign and the apostrophe are dropped, the dotless small i
// ("ı") becomes "I". Returns the character to type, or a null QChar for a dropped one.
QChar proforma_filter_character(QChar c);

// Rows shown in upper case take a text in upper case by the Turkish rules ("i" becomes "İ").
QString proforma_upper_case(const QString& text);

// Applies the filter to a key press aimed at a line edit. Returns true when the key was
// consumed (dropped, or typed in its changed form).
bool apply_proforma_key_filter(QLineEdit* edit, QKeyEvent* event);

// Keeps a line edit in upper case (typed, pasted or set text), cut to its maximum length.
void keep_upper_case(QLineEdit* edit);
