/*
 * A read-only, centred QPlainTextEdit that tracks in m_empty whether any line was added, since an
 * empty document and one holding a single empty line have the same plain text.
 */
#include "memo.h"

#include <QTextCursor>
#include <QTextOption>

Memo::Memo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setCursorWidth(0);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(option);
}

void Memo::addLine(const QString& line)
{
    QString text = line;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Appended without moving the view: a long report opens at its first line.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the document's existing empty block; each later one opens a new
    // block, so no blank line leads the text.
    if (!m_empty)
        cursor.insertBlock();
    cursor.insertText(text);
    m_empty = false;
}

QStringList Memo::lines() const
{
    // Without the flag an emptied memo would report one empty line, because splitting an empty
    // text yields one element.
    if (m_empty)
        return {};
    return toPlainText().split(QLatin1Char('\n'));
}

void Memo::clearLines()
{
    clear();
    m_empty = true;
}
