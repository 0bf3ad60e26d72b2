#pragma once

#include <QTabWidget>

class QAction;
class QHBoxLayout;
class QToolButton;

// The command strip at the top of the program's windows: tabs of large buttons, each button
// showing an action (caption with its key, e.g. "F2  Kaydet").
class RibbonBar final : public QTabWidget
{
    Q_OBJECT

public:
    explicit RibbonBar(QWidget* parent = nullptr);

    // Adds a tab; later buttons go onto it.
    void addPage(const QString& title);
    // A large button for the action on the last tab.
    QToolButton* addLargeButton(QAction* action);

private:
    QHBoxLayout* m_row = nullptr;
};
