#pragma once

#include <QKeySequence>
#include <QStyle>

class QAction;
class QBoxLayout;
class QKeyEvent;
class QString;
class QWidget;

// The actions of the program's windows and dialogs.

// An action of the window: caption (with its key, e.g. "F2 Kaydet"), the style's standard
// icon, and the key as a shortcut anywhere in the window (none when the key is empty). The
// action is added to the window, so its key works whether or not a button shows it.
QAction* add_window_action(QWidget* window, const QString& name, const QString& caption,
    QStyle::StandardPixmap icon, const QKeySequence& key = {});
// The same without an icon.
QAction* add_window_action(
    QWidget* window, const QString& name, const QString& caption, const QKeySequence& key);

// The quick-access bar above a dialog's ribbon, with its one small "Esc Çıkış" button
// (`dxBarButton1`), added to the layout. Returns the button's action; the caller connects it.
QAction* add_quick_access_exit(QWidget* window, QBoxLayout* layout);

// Enter or Return without Ctrl or Alt: the key that runs a dialog's search or choice.
bool is_plain_enter(const QKeyEvent* key);
