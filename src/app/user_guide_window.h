#pragma once

#include <QWidget>

class BrowserPane;
class QAction;

// The user's guide in the program's own web view: the page of the screen in front, with
// "İçindekiler", "Geri", "İleri", "Ara Bul" and "Esc Kapat". The guide is read from the
// folder beside the program and needs no network.
class UserGuideWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit UserGuideWindow(QWidget* parent = nullptr);

    BrowserPane* pane() const { return m_pane; }
    QAction* action(const QString& name) const;
    void showAddress(const QString& address);

    // Opens the guide of the program in `programFolder` at `page` (a file of the guide,
    // "sepet.html#ekle") over the window of `from`, reusing the guide's window when it already
    // stands over that window. When the guide is not installed the user is told so and nothing
    // opens (null).
    static UserGuideWindow* open(QWidget* from, const QString& programFolder, const QString& page);
    // The page for the window `from` belongs to (the main window: the page it shows).
    static UserGuideWindow* openFor(QWidget* from, const QString& programFolder);
    // The guide's window, when one is open.
    static UserGuideWindow* current();

private:
    BrowserPane* m_pane = nullptr;
    QString m_contents;
};

// Shift+F1 in every window and dialog of the program: the guide at the page of the window in
// front, read from the program in `programFolder`. The filter lives as long as `owner`.
void install_user_guide_key(QObject* owner, const QString& programFolder);
