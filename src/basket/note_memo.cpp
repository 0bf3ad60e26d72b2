/*
 * Implements an upper-case memo: printable single-character key presses pass
 * filter_typed_character and then upper-casing, while pasted text skips the filter and is only
 * upper-cased.
 */
#include "note_memo.h"

#include "data/text_utils.h"

#include <QKeyEvent>
#include <QMimeData>

NoteMemo::NoteMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("cxRichEdit1"));
}

QChar NoteMemo::filteredCharacter(QChar typed)
{
    const QChar c = filter_typed_character(typed);
    if (c.isNull())
        return c;
    // ASCII a to z are shifted by their code offset, so "b" becomes "B"; other lower-case letters
    // go through QChar::toUpper.
    if (c >= u'a' && c <= u'z')
        return QChar(c.unicode() - u'a' + u'A');
    return c.isLower() ? c.toUpper() : c;
}

void NoteMemo::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Ctrl or Meta chords and non-printing keys reach the base editor, so shortcuts and navigation
    // keep working; a dropped character is still accepted, so it inserts nothing.
    if (text.size() == 1 && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        const QChar c = filteredCharacter(text.at(0));
        if (!c.isNull())
            insertPlainText(QString(c));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteMemo::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        insertPlainText(source->text().toUpper());
}
