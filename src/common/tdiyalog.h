#pragma once

#include "memo_dialog.h"

class QAction;

// The yes/no dialog: caption "Seçiminiz", client area 486 x 337, the question in `JvMemo1` on
// light yellow, large buttons "Esc Vazgeç" and "Space  Evet". Space, Enter and "Evet" answer
// yes; Esc, "Vazgeç" and closing the window leave the answer no. Alt+F4 is swallowed.
class Tdiyalog final : public MemoDialog
{
    Q_OBJECT

public:
    explicit Tdiyalog(QWidget* parent = nullptr);

    QAction* evetAction() const { return m_evet; }
    QAction* escAction() const { return m_esc; }

    // Shows the dialog modally (through DialogHook); returns the answer.
    bool execute();

private:
    void answerYes();

    bool m_answer = false;
    QAction* m_esc;
    QAction* m_evet;
    QAction* m_enterEvet;
    QAction* m_altF4;
};
