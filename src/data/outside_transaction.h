#pragma once

#include <QObject>
#include <functional>

class Connection;

// Work that a timer starts and that reaches the server (the message poll, the arrival check).
// request() runs it at once when the connection has no transaction open. While one is open (a
// wait frame inside it lets the event loop run, and timers fire there), the work waits: it
// runs from the event loop once the transaction has ended, so it never writes into someone
// else's transaction nor is rolled back with it. Requests made while it waits count once.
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
