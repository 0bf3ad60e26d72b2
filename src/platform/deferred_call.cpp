/*
 * request() queues a lambda on this object's event queue and stamps it with a new generation; the
 * lambda runs the work only while still pending and when its generation is the newest, so stop()
 * makes an already queued run return without working.
 */
#include "deferred_call.h"

#include <QMetaObject>

DeferredCall::DeferredCall(std::function<void()> work, QObject* parent)
    : QObject(parent)
    , m_work(std::move(work))
{ }

void DeferredCall::request()
{
    if (m_pending)
        return;
    m_pending = true;
    const quint64 generation = ++m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (!m_pending || generation != m_generation)
                return;
            m_pending = false;
            m_work();
        },
        Qt::QueuedConnection);
}

void DeferredCall::stop()
{
    m_pending = false;
    ++m_generation;
}
