#pragma once

#include <QObject>
#include <functional>

class Connection;

// Work that a timer starts and that reaches the server (the message poll, the arrival check).
// request() runs it at once when the connection has no transaction open and no wait frame
// holds it (Connection::timedWorkHeld). Otherwise (a wait frame lets the event loop run once,
// and timers fire there), the work waits: it runs from the event loop once the transaction has
// ended and the frame is gone, so it never writes into someone else's transaction nor is
// rolled back with it, and never runs in front of the statement the frame is shown for.
// Requests made while it waits count once.
class OutsideTransaction final : public QObject
{
    Q_OBJECT

public:
    OutsideTransaction(Connection& connection, std::function<void()> work, QObject* parent = nullptr);

    void request();
    bool isWaiting() const { return m_waiting; }

private:
    Connection& m_connection;
    std::function<void()> m_work;
    bool m_waiting = false;
};
