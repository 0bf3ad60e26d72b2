#pragma once

#include <QWidget>
#include <functional>

class BrowserPane;
class QPushButton;

// A report tab of the main window: a bar with "Ara Bul", "Yazdır" and "Sayfayı Yenile" over a
// browser pane. "Sayfayı Yenile" runs the tab's loader.
class ReportTabPage final : public QWidget
{
    Q_OBJECT

public:
    // The names of the pane and the three buttons, as the main window's form names them.
    ReportTabPage(const QString& paneName, const QString& findName, const QString& printName,
        const QString& reloadName, QWidget* parent = nullptr);

    BrowserPane* pane() const { return m_pane; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* reloadButton() const { return m_reload; }
    void setLoader(std::function<void()> loader);
    void load();

private:
    BrowserPane* m_pane;
    QPushButton* m_find;
    QPushButton* m_print;
    QPushButton* m_reload;
    std::function<void()> m_loader;
};
