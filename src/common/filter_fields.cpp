/*
 * Builds a two-column grid: each addField call adds a caption label and a line edit on the next
 * row, counted in m_count. Every edit keeps its text in upper case.
 */
#include "filter_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

FilterFields::FilterFields(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QGridLayout(this))
{
    setObjectName(QStringLiteral("bilgiler"));
    m_rows->setContentsMargins(4, 2, 4, 2);
    m_rows->setHorizontalSpacing(4);
    m_rows->setVerticalSpacing(1);
}

QLineEdit* FilterFields::addField(
    const QString& name, const QString& caption, int maxLength, QObject* keyFilter)
{
    const int row = m_count++;
    auto* label = new QLabel(caption, this);
    // A fixed minimum width keeps the fields of every row starting at the same x.
    label->setMinimumWidth(109);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    if (keyFilter)
        edit->installEventFilter(keyFilter);
    // upper case, whatever reaches the field
    connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        // The text is rewritten only when its case differs, so the setText below fires textChanged
        // once more and stops there; left(maxLength) keeps a text that upper-casing made longer
        // within the limit, and the cursor is put back because setText moves it.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper.left(edit->maxLength()));
            edit->setCursorPosition(cursor);
        }
    });
    m_rows->addWidget(label, row, 0);
    m_rows->addWidget(edit, row, 1);
    return edit;
}
