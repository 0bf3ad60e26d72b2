#include "basket/confirm_dialog_frame.h"

#include "common/ribbon_bar.h"
#include "common/window_actions.h"

#include <QAction>
#include <QDialog>
#include <QStyle>
#include <QVBoxLayout>

ConfirmDialogFrame add_confirm_dialog_frame(QDialog* dialog, const QString& tamamCaption)
{
    ConfirmDialogFrame frame {};
    frame.tamam = add_window_action(dialog, QStringLiteral("tamam"), tamamCaption,
        QStyle::SP_DialogApplyButton, QKeySequence(Qt::Key_F2));
    frame.esc = add_window_action(dialog, QStringLiteral("esc"), QStringLiteral("Esc Vazgeç"),
        QStyle::SP_DialogCancelButton, QKeySequence(Qt::Key_Escape));
    QObject::connect(frame.esc, &QAction::triggered, dialog, &QDialog::close);

    frame.layout = new QVBoxLayout(dialog);
    frame.layout->setContentsMargins(0, 0, 0, 0);
    frame.layout->setSpacing(2);
    QObject::connect(
        add_quick_access_exit(dialog, frame.layout), &QAction::triggered, dialog, &QDialog::close);
    auto* ribbon = new RibbonBar(dialog);
    ribbon->addPage(QStringLiteral("İşlemler"));
    ribbon->addLargeButton(frame.tamam);
    ribbon->addLargeButton(frame.esc);
    frame.layout->addWidget(ribbon);
    return frame;
}
