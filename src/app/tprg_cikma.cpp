/*
 * Exit confirmation dialog: a memo-based dialog that asks whether the user wants to leave the
 * program. Esc closes it without a yes. Space, Return or keypad Enter run evetExecute, which
 * records yes and accepts the dialog. execute() resets the answer and runs the dialog through
 * DialogHook; when the hook returns a queued answer, only Yes or Ok count as yes.
 */
#include "tprg_cikma.h"

#include "common/dialog_hook.h"
#include "common/memo.h"
#include "session/session_state.h"

#include <QAction>
#include <QStyle>

Tprg_cikma::Tprg_cikma(QWidget* parent)
    : MemoDialog(QStringLiteral("Tprg_cikma"), QStringLiteral("Seçiminiz"), QSize(469, 286), parent)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    memo()->setFont(font);
    memo()->setPlainText(QStringLiteral("\n\n\nProgramdan Çıkmak İstediğinizden Emin misiniz ?"));

    m_esc = addWindowAction(
        QStringLiteral("esc"), QStringLiteral("Esc Vazgeç"), { QKeySequence(Qt::Key_Escape) }, true);
    m_evet = addWindowAction(
        QStringLiteral("evet"), QStringLiteral("Space  Evet"), { QKeySequence(Qt::Key_Space) }, true);
    // Both Return and keypad Enter are bound, so either Enter key confirms.
    m_enterYes = addWindowAction(QStringLiteral("Action1"), QStringLiteral("Enter Evet"),
        { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }, false);
    addWindowAction(QStringLiteral("alt_f4"), QString(), { QKeySequence(Qt::ALT | Qt::Key_F4) }, false);
    m_esc->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_evet->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));

    connect(m_esc, &QAction::triggered, this, &QDialog::close);
    connect(m_evet, &QAction::triggered, this, &Tprg_cikma::evetExecute);
    connect(m_enterYes, &QAction::triggered, this, &Tprg_cikma::evetExecute);
}

void Tprg_cikma::evetExecute()
{
    m_answer = true;
    accept();
}

bool Tprg_cikma::execute()
{
    // The answer is reset first, so a yes from an earlier run cannot carry over into this one.
    m_answer = false;
    if (const auto queued = DialogHook::run(*this, shownText()))
        m_answer = queued->answer == DialogAnswer::Yes || queued->answer == DialogAnswer::Ok;
    return m_answer;
}
