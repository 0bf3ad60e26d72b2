/*
 * Connects MessagePoll to the message windows. Each call builds a fresh MessagePoll, and every
 * message it presents first raises the main window through bringToFront and then opens its own
 * Tbilgilendirme. close_message_popups finds the open popups among the top-level widgets and
 * closes them.
 */
#include "message_popups.h"

#include "followups/message_poll.h"
#include "followups/tbilgilendirme.h"

#include <QApplication>
#include <QPointer>

void poll_server_messages(const PageContext& context, const std::function<void()>& bringToFront)
{
    MessagePoll poll(context);
    poll.Timer1Timer([&context, &bringToFront](const ServerMessage& message) {
        if (bringToFront)
            bringToFront();
        auto* popup = new Tbilgilendirme(message, context);
        popup->show();
    });
}

void close_message_popups()
{
    // The popups are collected as guarded pointers first, so a popup deleted while another one is
    // closing is skipped instead of being touched.
    QList<QPointer<Tbilgilendirme>> popups;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<Tbilgilendirme*>(w))
            popups << popup;
    for (const QPointer<Tbilgilendirme>& popup : popups)
        if (popup)
            popup->close();
}
