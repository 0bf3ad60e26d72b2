#pragma once

#include "memo_dialog.h"

class QAction;

// The message dialog: caption "Mesaj", client area 491 x 480, the text in `memo1` (centred bold
// 13-pixel Arial on light grey) and one large button "Enter Tamam". Esc, Space and Enter close it.
class Tmesaj_var final : public MemoDialog
{
    Q_OBJECT

public:
    explicit Tmesaj_var(QWidget* parent = nullptr);

    // Shows the dialog modally (through DialogHook) until it is closed.
    void execute();

private:
    QAction* m_esc;
    QAction* m_tamam;
    QAction* m_enterTamam;
};
