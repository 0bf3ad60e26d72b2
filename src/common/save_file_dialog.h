#pragma once

#include <QString>

class QWidget;

// The shared save dialog (`SaveDialog1`) of the error report and the grid exports: title
// "Velmora Yazılım Sistemleri", the caller's filter (Qt form, e.g. "Hata Dosyası (*.HTA)") and
// default extension, which is added to a chosen name without one. Returns the chosen file's
// path, or an empty text when the user cancelled. Goes through DialogHook (kind "SaveDialog1",
// text = the filter): tests answer it with DialogHook::queueFileName(path) or
// queueAnswer(DialogAnswer::Cancel).
QString ask_save_file_name(QWidget* parent, const QString& filter, const QString& defaultSuffix);
