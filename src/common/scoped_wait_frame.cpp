#include "scoped_wait_frame.h"

#include "data/connection.h"
#include "session/main_window_hooks.h"

#include <QCoreApplication>

ScopedWaitFrame::ScopedWaitFrame(Connection& connection)
    : m_connection(connection)
{
    m_connection.holdTimedWork();
    call_hook(main_window_hooks().show_wait_frame);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ScopedWaitFrame::~ScopedWaitFrame()
{
    call_hook(main_window_hooks().hide_wait_frame);
    m_connection.releaseTimedWork();
}
