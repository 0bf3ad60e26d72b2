/*
 * A message dialog whose only answer is to close it. Esc, the Space-bound Tamam button and the
 * Return/Enter action all connect to QDialog::close. execute hands the memo text to DialogHook and
 * ignores any queued answer.
 */
#include "tmesaj_var.h"

#include "dialog_hook.h"
#include "memo.h"

#include <QAction>
#include <QStyle>

namespace {

QFont memoFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

} // namespace

Tmesaj_var::Tmesaj_var(QWidget* parent)
    : MemoDialog(QStringLiteral("Tmesaj_var"), QStringLiteral("Mesaj"), QSize(491, 480), parent)
{
    memo()->setObjectName(QStringLiteral("memo1"));
    memo()->setFont(memoFont());
    QPalette grey = memo()->palette();
    grey.setColor(QPalette::Base, QColor(0xe8, 0xe8, 0xe8));
    memo()->setPalette(grey);

    m_esc = addWindowAction(
        QStringLiteral("esc"), QStringLiteral("Esc Çıkış"), { QKeySequence(Qt::Key_Escape) }, false);
    // The visible Tamam button is bound to Space although its caption names Enter; Action2, with
    // the same caption, carries Return and Enter.
    m_tamam = addWindowAction(
        QStringLiteral("Action1"), QStringLiteral("Enter Tamam"), { QKeySequence(Qt::Key_Space) }, true);
    m_enterTamam = addWindowAction(QStringLiteral("Action2"), QStringLiteral("Enter Tamam"),
        { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }, false);
    m_tamam->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    for (QAction* action : { m_esc, m_tamam, m_enterTamam })
        connect(action, &QAction::triggered, this, &QDialog::close);
}

void Tmesaj_var::execute()
{
    DialogHook::run(*this, shownText());
}
