#pragma once

#include <QFrame>

// The wait frame `bekle1`: a white 188 x 56 panel with a bevel, a picture on the left and
// "Lütfen Bekleyiniz..." in 17-pixel Arial, over the middle of its window.
class Tbekle final : public QFrame
{
    Q_OBJECT

public:
    explicit Tbekle(QWidget* parent);

    // Shows it in the middle of the parent and paints it at once (the caller then blocks).
    void showNow();

protected:
    void paintEvent(QPaintEvent* event) override;
};
