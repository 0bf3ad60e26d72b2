#pragma once

#include <QHash>
#include <QWidget>

class BrowserPane;
class QPushButton;
class QToolButton;

// The main window's top panel `ust_panel` (111 pixels high): the row of big buttons with their
// drawn pictures ("Fırsat", "Arama", "Sepet", "Hesabım", "Dosyalar", "Ek İşlemler",
// "Plasiyer"), the quick buttons under them, and the banner pane `WebBrowser5` beside them.
// The window connects the buttons.
class MainWindowTopPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindowTopPanel(QWidget* parent);

    QToolButton* bigButton(const QString& name) const { return m_bigButtons.value(name); }
    QPushButton* quickButton(const QString& name) const { return m_quickButtons.value(name); }
    BrowserPane* banner() const { return m_banner; }

private:
    QHash<QString, QToolButton*> m_bigButtons;
    QHash<QString, QPushButton*> m_quickButtons;
    BrowserPane* m_banner = nullptr;
};
