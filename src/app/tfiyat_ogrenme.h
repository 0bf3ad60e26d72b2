#pragma once

#include <QMainWindow>

class QStackedWidget;

// The main window: the program's one long-lived window, created after a successful login.
class Tfiyat_ogrenme final : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tfiyat_ogrenme(QWidget* parent = nullptr);
    ~Tfiyat_ogrenme() override;

    QStackedWidget* RzPageControl1() const { return m_pages; }

private:
    QStackedWidget* m_pages;
};
