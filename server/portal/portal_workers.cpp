/*
 * Runs jobs on a fixed pool of threads. submit pushes onto a bounded deque under the mutex and
 * wakes one thread, and each thread loops in run, taking jobs from the front. stop sets the flag,
 * wakes every thread and joins them, so jobs queued before it still run.
 */
#include "portal_workers.h"

#include <algorithm>

PortalWorkers::PortalWorkers(std::shared_ptr<PortalShared> shared, int workers, int queueLimit)
    : m_queueLimit(static_cast<std::size_t>(std::max(queueLimit, 1)))
{
    const int count = std::max(workers, 1);
    for (int i = 0; i < count; ++i) {
        // the context, and so its connection, lives and ends on its worker's thread
        m_threads.emplace_back([this, shared] {
            PortalContext context(shared);
            run(context);
        });
    }
}

PortalWorkers::~PortalWorkers()
{
    stop();
}

bool PortalWorkers::submit(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping || m_queue.size() >= m_queueLimit)
            return false;
        m_queue.push_back(std::move(job));
    }
    // The notify comes after the lock is released, so the woken worker does not block at once on
    // the mutex.
    m_wake.notify_one();
    return true;
}

int PortalWorkers::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(m_queue.size());
}

void PortalWorkers::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The joinable check lets stop be called twice: once directly and once again from the
    // destructor.
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void PortalWorkers::run(PortalContext& context)
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Once stopping is set, a thread still takes the jobs that remain and returns only
            // when the queue is empty.
            if (m_queue.empty())
                return; // stopping, and nothing left to do
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // The job runs outside the lock, so other workers can take jobs meanwhile.
        job(context);
    }
}
