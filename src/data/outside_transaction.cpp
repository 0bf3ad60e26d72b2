#include "outside_transaction.h"

#include "connection.h"

OutsideTransaction::OutsideTransaction(Connection& connection, std::function<void()> work, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_work(std::move(work))
{ }

void OutsideTransaction::request()
{
    if (m_waiting)
        return;
    if (!m_connection.timedWorkHeld()) {
        m_work();
        return;
    }
    m_waiting = true;
    // queued: the work runs from the event loop after the code that held it has gone on, and
    // asks again there (another transaction or hold may have begun meanwhile)
    connect(
        &m_connection, &Connection::timedWorkReleased, this,
        [this] {
            m_waiting = false;
            request();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}
