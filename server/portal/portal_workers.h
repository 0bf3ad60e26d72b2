#pragma once

#include "portal_context.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The threads that run the database pages: a fixed number of workers, each with a context
// (and so a database connection) of its own, fed from one queue of bounded length. A slow page
// holds up only its own worker.
class PortalWorkers final
{
public:
    using Job = std::function<void(PortalContext&)>;

    PortalWorkers(std::shared_ptr<PortalShared> shared, int workers, int queueLimit);
    ~PortalWorkers();
    PortalWorkers(const PortalWorkers&) = delete;
    PortalWorkers& operator=(const PortalWorkers&) = delete;

    // Queues a job for the next free worker. False when the queue is full or the workers are
    // stopping: the job is not run.
    bool submit(Job job);

    // Runs the jobs still queued, then ends the threads. Later submits are refused.
    void stop();

    int size() const { return static_cast<int>(m_threads.size()); }
    // Jobs queued and not yet taken by a worker.
    int waiting() const;

private:
    void run(PortalContext& context);

    const std::size_t m_queueLimit;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
