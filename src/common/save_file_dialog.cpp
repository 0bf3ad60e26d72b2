/*
 * Shows the shared save dialog and returns the chosen path; when DialogHook supplies a queued
 * answer, that answer is used in place of the user's.
 */
#include "save_file_dialog.h"

#include "dialog_hook.h"

#include <QFileDialog>
#include <QFileInfo>

QString ask_save_file_name(QWidget* parent, const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, QStringLiteral("Velmora Yazılım Sistemleri"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    if (const auto queued = DialogHook::run(dialog, filter)) {
        if (queued->answer != DialogAnswer::Ok && queued->answer != DialogAnswer::Yes)
            return {};
        QString path = queued->value.toString();
        // A queued name without an extension gets the default one, matching what the dialog's
        // default suffix does for a typed name.
        if (!path.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + defaultSuffix;
        return path;
    }
    // Without a queued answer, a cancelled dialog and an empty selection both give an empty path.
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
