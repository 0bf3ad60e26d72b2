#pragma once

class QAction;
class QDialog;
class QString;
class QVBoxLayout;

// The frame the basket's small confirming dialogs share: F2 `tamam` with the caller's caption
// and Esc `esc` "Esc Vazgeç" as window actions (Esc closes the dialog), then in the dialog's
// new layout the quick-access "Esc Çıkış" (which closes it too) and a ribbon page "İşlemler"
// with both actions as large buttons. The caller connects `tamam` and adds its content to
// `layout`.
struct ConfirmDialogFrame
{
    QAction* tamam;
    QAction* esc;
    QVBoxLayout* layout;
};

ConfirmDialogFrame add_confirm_dialog_frame(QDialog* dialog, const QString& tamamCaption);
