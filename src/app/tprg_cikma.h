#pragma once

#include "common/memo_dialog.h"

class QAction;

// The exit confirmation: caption "Seçiminiz", client area 469 x 286, "Programdan Çıkmak
// İstediğinizden Emin misiniz ?" in the memo, large buttons "Esc Vazgeç" and "Space  Evet";
// Enter also answers yes. Alt+F4 is swallowed. execute() returns the answer (no unless yes was
// given).
class Tprg_cikma final : public MemoDialog
{
    Q_OBJECT

public:
    explicit Tprg_cikma(QWidget* parent = nullptr);

    QAction* evetAction() const { return m_evet; }
    QAction* escAction() const { return m_esc; }

    // Shows the dialog modally (through DialogHook); returns the answer.
    bool execute();

private:
    void evetExecute();

    bool m_answer = false;
    QAction* m_esc;
    QAction* m_evet;
    QAction* m_enterYes;
};
