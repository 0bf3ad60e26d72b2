#include "basket/confirm_dialog_frame.h"

#include "common/window_actions.h"

#include <QAction>
#include <QDialog>
#include <QStyle>

// Builds the shared frame of a confirming dialog: two window actions with their shortcuts, Esc
// connected to close, then the ribbon frame, whose layout goes back to the caller.
ConfirmDialogFrame add_confirm_dialog_frame(QDialog* dialog, const QString& tamamCaption)
{
    ConfirmDialogFrame frame {};
    frame.tamam = add_window_action(dialog, QStringLiteral("tamam"), tamamCaption,
        QStyle::SP_DialogApplyButton, QKeySequence(Qt::Key_F2));
    frame.esc = add_window_action(dialog, QStringLiteral("esc"), QStringLiteral("Esc Vazgeç"),
        QStyle::SP_DialogCancelButton, QKeySequence(Qt::Key_Escape));
    QObject::connect(frame.esc, &QAction::triggered, dialog, &QDialog::close);

    // The ribbon frame's own close callback closes the dialog too; only its layout is kept in the
    // result.
    frame.layout
        = add_dialog_ribbon_frame(dialog, { frame.tamam, frame.esc }, [dialog] { dialog->close(); }).layout;
    return frame;
}
