#include "proforma_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

QChar proforma_filter_character(QChar c)
{
    if (c == u'"' || c == u'%' || c == u'\'')
        return {};
    if (c == u'ı')
        return QChar(u'I');
    return c;
}

QString proforma_upper_case(const QString& text)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text);
}

bool apply_proforma_key_filter(QLineEdit* edit, QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar filtered = proforma_filter_character(text.at(0));
    if (filtered.isNull())
        return true;
    if (filtered != text.at(0)) {
        edit->insert(QString(filtered));
        return true;
    }
    return false;
}

void keep_upper_case(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString upper = proforma_upper_case(text).left(edit->maxLength());
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(qMin(cursor, static_cast<int>(upper.size())));
        }
    });
}
