#pragma once

#include <QFrame>
#include <QPointer>

// The wait frame `bekle1`: a white 188 x 56 panel with a bevel, a picture on the left and
// "Lütfen Bekleyiniz..." in 17-pixel Arial, over the middle of its window. It belongs to the
// widget it is made on (its home); while a modal dialog is in front it is shown over that
// dialog instead, where the user is looking, and goes home again when hidden.
class Tbekle final : public QFrame
{
    Q_OBJECT

public:
    explicit Tbekle(QWidget* parent);

    // Shows it in the middle of the modal dialog in front, else of its home, and paints it at
    // once (the caller then blocks).
    void showNow();
    // Hides it and takes it home.
    void hideNow();
    // Hides every wait frame of the program: a report that comes in the middle of a long
    // operation is not covered by the frame that operation showed.
    static void hideAll();
    // Where showNow puts it: the active modal dialog when one is shown, else `home`.
    static QWidget* hostFor(QWidget* home);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_home;
};
