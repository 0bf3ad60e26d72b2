/*
 * Creates windows' keyboard actions and the ribbon frames of dialogs: actions are made first with
 * add_window_action, then handed to add_action_ribbon or add_dialog_ribbon_frame, which stack the
 * bars at the top of a new vertical layout in the order they are added.
 */
#include "window_actions.h"

#include "failure_funnel.h"
#include "ribbon_bar.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolBar>

QAction* add_window_action(
    QWidget* window, const QString& name, const QString& caption, const QKeySequence& key)
{
    auto* action = new QAction(caption, window);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // WindowShortcut limits the key to the window the action belongs to.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // An action's shortcut fires only while the action is added to a widget.
    window->addAction(action);
    return action;
}

QAction* add_window_action(QWidget* window, const QString& name, const QString& caption,
    QStyle::StandardPixmap icon, const QKeySequence& key)
{
    QAction* action = add_window_action(window, name, caption, key);
    // The icon comes from the window's style, so it follows that style.
    action->setIcon(window->style()->standardIcon(icon));
    return action;
}

namespace {

QVBoxLayout* add_frame_layout(QWidget* window, int spacing)
{
    // Constructed with the window, the layout becomes that window's layout.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

RibbonBar* add_actions_page(QWidget* window, QBoxLayout* layout, const QList<QAction*>& actions)
{
    auto* ribbon = new RibbonBar(window);
    ribbon->addPage(QStringLiteral("İşlemler"));
    for (QAction* action : actions)
        ribbon->addLargeButton(action);
    layout->addWidget(ribbon);
    return ribbon;
}

} // namespace

QVBoxLayout* add_action_ribbon(QWidget* window, const QList<QAction*>& actions)
{
    QVBoxLayout* layout = add_frame_layout(window, 4);
    add_actions_page(window, layout, actions);
    return layout;
}

DialogRibbonFrame add_dialog_ribbon_frame(
    QWidget* dialog, const QList<QAction*>& actions, std::function<void()> exit)
{
    DialogRibbonFrame frame {};
    frame.layout = add_frame_layout(dialog, 2);
    // Added before the ribbon, so the quick-access bar is the top row.
    connect_guarded(add_quick_access_exit(dialog, frame.layout), &QAction::triggered, dialog,
        [exit = std::move(exit)] { exit(); });
    frame.ribbon = add_actions_page(dialog, frame.layout, actions);
    return frame;
}

QAction* add_quick_access_exit(QWidget* window, QBoxLayout* layout)
{
    auto* quick = new QToolBar(window);
    quick->setObjectName(QStringLiteral("quick_access"));
    quick->setIconSize(QSize(16, 16));
    QAction* exit = quick->addAction(
        window->style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Esc Çıkış"));
    exit->setObjectName(QStringLiteral("dxBarButton1"));
    layout->addWidget(quick);
    return exit;
}

bool is_plain_enter(const QKeyEvent* key)
{
    // Shift is allowed; Key_Enter is the keypad key and Key_Return the main one.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
