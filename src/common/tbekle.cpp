/*
 * Draws the wait panel and moves it between its home widget and whatever modal dialog is in front.
 * showNow reparents it to the host chosen by hostFor, centres it and paints it synchronously.
 * hideNow and hideAll hide it and reparent it back to m_home, so a frame that showed over a dialog
 * does not stay that dialog's child.
 */
#include "tbekle.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

Tbekle::Tbekle(QWidget* parent)
    : QFrame(parent)
    , m_home(parent)
{
    setObjectName(QStringLiteral("bekle1"));
    setFixedSize(188, 56);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    hide();
}

void Tbekle::hideAll()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* frame = qobject_cast<Tbekle*>(w))
            frame->hideNow();
}

QWidget* Tbekle::hostFor(QWidget* home)
{
    QWidget* modal = QApplication::activeModalWidget();
    // A modal that is home's own window is no different host, so the frame stays on home; an
    // invisible modal is ignored.
    if (modal && modal->isVisible() && (!home || modal != home->window()))
        return modal;
    return home;
}

void Tbekle::showNow()
{
    QWidget* host = hostFor(m_home);
    if (host && host != parentWidget()) {
        setParent(host); // hides it; a frame over a dialog is the dialog's child until hidden
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    if (QWidget* p = parentWidget())
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
    show();
    raise();
    // Paints at once, because the caller blocks the event loop right after.
    repaint();
}

void Tbekle::hideNow()
{
    hide();
    if (m_home && parentWidget() != m_home)
        setParent(m_home);
}

void Tbekle::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // the picture: an hourglass-like clock face
    const QRectF face(10, 12, 32, 32);
    painter.setPen(QPen(QColor(0x1c, 0x6e, 0xa4), 3));
    painter.drawEllipse(face);
    painter.drawLine(face.center(), face.center() + QPointF(0, -11));
    painter.drawLine(face.center(), face.center() + QPointF(8, 4));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(48, 0, width() - 52, height()), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("Lütfen Bekleyiniz..."));
}
