/*
 * Cleans typed characters and upper-cases text by the Turkish rules for line edits.
 * apply_proforma_key_filter passes each key press to the shared character filter with
 * proforma_filter_character, and keep_upper_case rewrites a line edit's text after every change.
 */
#include "proforma_key_filter.h"

#include "common/search_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

QChar proforma_filter_character(QChar c)
{
    // These three characters return a null QChar, which marks a dropped key.
    if (c == u'"' || c == u'%' || c == u'\'')
        return {};
    if (c == u'ı')
        return QChar(u'I');
    return c;
}

QString proforma_upper_case(const QString& text)
{
    // Built once on first use and shared by every call.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text);
}

bool apply_proforma_key_filter(QLineEdit* edit, QKeyEvent* event)
{
    return apply_character_filter(edit, event, &proforma_filter_character);
}

void keep_upper_case(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString upper = proforma_upper_case(text).left(edit->maxLength());
        // The comparison ends the loop: setText fires textChanged again, and the second pass finds
        // the text unchanged and does nothing.
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            // The cursor is clamped because the cut text can be shorter than the old position.
            edit->setCursorPosition(qMin(cursor, static_cast<int>(upper.size())));
        }
    });
}
