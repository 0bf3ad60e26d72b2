/*
 * Shows one warning balloon at a time next to a control: showAt closes the balloon it remembers,
 * builds and places a new one and starts its timer. The remembered balloon is held in a guarded
 * pointer, which becomes null once the balloon is deleted after closing, so current() never
 * returns a deleted one.
 */
#include "warning_balloon.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

QPointer<WarningBalloon>& currentBalloon()
{
    static QPointer<WarningBalloon> balloon;
    return balloon;
}

} // namespace

// The ToolTip flag makes the balloon its own top-level window, so it is moved in global
// coordinates.
WarningBalloon::WarningBalloon(QWidget* control, const QString& heading, const QString& text)
    : QFrame(control->window(), Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_control(control)
    , m_heading(new QLabel(heading, this))
    , m_text(new QLabel(text, this))
    , m_close(new QToolButton(this))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("JvBalloonHint1"));
    // Closing deletes the balloon, whether from the close button or from the timer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Together with the close button's NoFocus, keeps the keyboard focus in the control.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    QPalette tip = palette();
    tip.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
    tip.setColor(QPalette::WindowText, Qt::black);
    setPalette(tip);
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    m_heading->setObjectName(QStringLiteral("heading"));
    // Plain text, so a heading or message is never read as rich text.
    m_heading->setTextFormat(Qt::PlainText);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setMaximumWidth(320);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 6, 8);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(m_heading, 0, 1);
    layout->addWidget(m_close, 0, 2, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(m_text, 1, 1, 1, 2);

    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
}

WarningBalloon* WarningBalloon::showAt(
    QWidget* control, const QString& heading, const QString& text, int milliseconds)
{
    if (WarningBalloon* previous = currentBalloon())
        previous->close();
    auto* balloon = new WarningBalloon(control, heading, text);
    currentBalloon() = balloon;
    // Sized first so that its width and height are known when keeping it on the screen.
    balloon->adjustSize();
    // to the right of and below the control, kept on its screen
    QPoint at = control->mapToGlobal(QPoint(control->width() - 8, control->height() - 4));
    if (QScreen* screen = control->screen()) {
        const QRect area = screen->availableGeometry();
        // std::max keeps the upper bound at least the lower one, as std::clamp needs, when the
        // balloon is wider than the area; e.g. area 0 to 1919, width 300 and x 1800 gives 1619.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - balloon->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - balloon->height())));
    }
    balloon->move(at);
    balloon->show();
    balloon->m_timer->start(milliseconds);
    return balloon;
}

WarningBalloon* WarningBalloon::current()
{
    return currentBalloon();
}

QString WarningBalloon::heading() const
{
    return m_heading->text();
}

QString WarningBalloon::text() const
{
    return m_text->text();
}

int WarningBalloon::remainingMilliseconds() const
{
    // An inactive timer, already fired or never started, reports 0 here rather than QTimer's -1.
    return m_timer->isActive() ? m_timer->remainingTime() : 0;
}
