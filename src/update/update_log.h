#pragma once

#include <QString>

// The update's log file "dervani.log" in the program folder: what each update did and, when it
// failed, why. One line per event, "yyyy-MM-dd hh:mm:ss text", UTF-8; the file is opened,
// appended to and closed at every line, and it stays with the dealer's files across updates.
QString update_log_path(const QString& programFolder);
void append_update_log(const QString& programFolder, const QString& text);
