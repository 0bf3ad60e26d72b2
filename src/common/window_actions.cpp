#include "window_actions.h"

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
        action->setShortcutContext(Qt::WindowShortcut);
    }
    window->addAction(action);
    return action;
}

QAction* add_window_action(QWidget* window, const QString& name, const QString& caption,
    QStyle::StandardPixmap icon, const QKeySequence& key)
{
    QAction* action = add_window_action(window, name, caption, key);
    action->setIcon(window->style()->standardIcon(icon));
    return action;
}

QVBoxLayout* add_action_ribbon(QWidget* window, const QList<QAction*>& actions)
{
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* ribbon = new RibbonBar(window);
    ribbon->addPage(QStringLiteral("İşlemler"));
    for (QAction* action : actions)
        ribbon->addLargeButton(action);
    layout->addWidget(ribbon);
    return layout;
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
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
