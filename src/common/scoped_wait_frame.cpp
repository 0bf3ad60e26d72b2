/*
 * Ties Connection::beginWait and endWait to the object's lifetime.
 */
#include "scoped_wait_frame.h"

#include "data/connection.h"

#include <QCoreApplication>

ScopedWaitFrame::ScopedWaitFrame(Connection& connection)
    : m_connection(connection)
{
    m_connection.beginWait();
    // User input is left out of this pass, so no click is handled before the blocking work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ScopedWaitFrame::~ScopedWaitFrame()
{
    m_connection.endWait();
}
