#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QTimer;
class QToolButton;

// The warning balloon (`JvBalloonHint1`): a small frameless window to the right of and below
// a control, with a warning icon, a bold heading, the text and a close button. It closes
// itself after its time and when a new balloon appears; it never takes the focus from the
// field it points at. Object name "JvBalloonHint1"; current() is the open one.
class WarningBalloon final : public QFrame
{
    Q_OBJECT

public:
    // Shows a balloon at the control for `milliseconds` and returns at once.
    static WarningBalloon* showAt(
        QWidget* control, const QString& heading, const QString& text, int milliseconds);
    // The balloon on screen, if any.
    static WarningBalloon* current();

    QString heading() const;
    QString text() const;
    QWidget* control() const { return m_control; }
    // Time left before it closes by itself.
    int remainingMilliseconds() const;

private:
    WarningBalloon(QWidget* control, const QString& heading, const QString& text);

    QPointer<QWidget> m_control;
    QLabel* m_heading;
    QLabel* m_text;
    QToolButton* m_close;
    QTimer* m_timer;
};
