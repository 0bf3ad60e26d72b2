/*
 * A yes/no question dialog built on MemoDialog. Esc is mapped to close, and Space, Return and
 * Enter to answerYes, which sets m_answer before accepting. execute resets the answer and runs the
 * dialog through DialogHook. When the hook hands back a queued answer, either Yes or Ok counts as
 * yes.
 */
#include "tdiyalog.h"

#include "dialog_hook.h"
#include "memo.h"
#include "session/session_state.h"

#include <QAction>
#include <QStyle>

Tdiyalog::Tdiyalog(QWidget* parent)
    : MemoDialog(QStringLiteral("Tdiyalog"), QStringLiteral("Seçiminiz"), QSize(486, 337), parent)
{
    memo()->setObjectName(QStringLiteral("JvMemo1"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    memo()->setFont(font);
    QPalette yellow = memo()->palette();
    yellow.setColor(QPalette::Base, QColor(0xff, 0xff, 0xe1));
    memo()->setPalette(yellow);

    m_esc = addWindowAction(
        QStringLiteral("esc"), QStringLiteral("Esc Vazgeç"), { QKeySequence(Qt::Key_Escape) }, true);
    m_evet = addWindowAction(
        QStringLiteral("evet"), QStringLiteral("Space  Evet"), { QKeySequence(Qt::Key_Space) }, true);
    m_enterEvet = addWindowAction(QStringLiteral("Action1"), QStringLiteral("Enter Evet"),
        { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }, false);
    // Alt+F4 does not close the question; only an answer or Esc does.
    m_altF4
        = addWindowAction(QStringLiteral("alt_f4"), QString(), { QKeySequence(Qt::ALT | Qt::Key_F4) }, false);

    m_esc->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_evet->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));

    // Closing leaves m_answer false, so Esc gives the no answer.
    connect(m_esc, &QAction::triggered, this, &QDialog::close);
    connect(m_evet, &QAction::triggered, this, &Tdiyalog::answerYes);
    connect(m_enterEvet, &QAction::triggered, this, &Tdiyalog::answerYes);
}

void Tdiyalog::answerYes()
{
    m_answer = true;
    accept();
}

bool Tdiyalog::execute()
{
    // Reset first, so a dialog reused after a yes starts as no.
    m_answer = false;
    // With no queued answer, the value set by answerYes while the dialog was shown stands.
    if (const auto queued = DialogHook::run(*this, shownText()))
        m_answer = queued->answer == DialogAnswer::Yes || queued->answer == DialogAnswer::Ok;
    return m_answer;
}
