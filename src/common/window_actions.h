#pragma once

#include <QKeySequence>
#include <QList>
#include <QStyle>
#include <functional>

class QAction;
class QBoxLayout;
class QVBoxLayout;
class RibbonBar;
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

// The layout of a dialog with its ribbon on top: no margins, 4 pixels between the rows; the
// ribbon has one page "İşlemler" with a large button for each action, in order. The caller adds
// the rest of the dialog to the layout returned.
QVBoxLayout* add_action_ribbon(QWidget* window, const QList<QAction*>& actions);

// The quick-access bar above a dialog's ribbon, with its one small "Esc Çıkış" button
// (`dxBarButton1`), added to the layout. Returns the button's action; the caller connects it.
QAction* add_quick_access_exit(QWidget* window, QBoxLayout* layout);

// The frame of a dialog with the quick-access bar and its ribbon on top: no margins, 2 pixels
// between the rows; the quick-access "Esc Çıkış" runs `exit` (its failures funnelled), and the
// ribbon has one page "İşlemler" with a large button for each action, in order. The caller adds
// the rest of the dialog to `layout`.
struct DialogRibbonFrame
{
    QVBoxLayout* layout;
    RibbonBar* ribbon;
};
DialogRibbonFrame add_dialog_ribbon_frame(
    QWidget* dialog, const QList<QAction*>& actions, std::function<void()> exit);

// Enter or Return without Ctrl or Alt: the key that runs a dialog's search or choice.
bool is_plain_enter(const QKeyEvent* key);
