#pragma once

#include <QString>

class QAction;
class QDialog;
class QVBoxLayout;

// The frame the basket's quantity dialogs share: the window actions "tamam" (F2, with the
// caller's caption) and "esc" (Esc "Esc Vazgeç", which closes the dialog), the quick-access
// bar's "Esc Çıkış" (which closes it too) and the ribbon page "İşlemler" with both actions as
// large buttons, in a layout without margins and 2 pixels between its rows. The caller connects
// "tamam" and adds the rest of the dialog to the layout.
struct QuantityDialogFrame
{
    QVBoxLayout* layout;
    QAction* tamam;
    QAction* esc;
};
QuantityDialogFrame add_quantity_dialog_frame(QDialog* dialog, const QString& tamamCaption);
