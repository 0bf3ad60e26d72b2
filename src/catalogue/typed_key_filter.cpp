/*
 * Filters one key press for an editor. A character that filter_typed_character maps to null is
 * swallowed. A changed character is sent to the editor as a new key press, and the original event
 * is consumed.
 */
#include "typed_key_filter.h"

#include "data/text_utils.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

bool apply_typed_key_filter(QWidget* editor, QKeyEvent* event, bool upperCaseAscii)
{
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint()
        || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    QChar c = filter_typed_character(text.at(0));
    if (c.isNull())
        return true;
    if (upperCaseAscii && c >= u'a' && c <= u'z')
        c = QChar(c.unicode() - u'a' + u'A');
    // An unchanged character leaves the original event for the editor to handle as usual.
    if (c == text.at(0))
        return false;
    // The replacement is a fixed point of the filter, so it passes through untouched.
    QKeyEvent replacement(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(c),
        event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QCoreApplication::sendEvent(editor, &replacement);
    return true;
}
