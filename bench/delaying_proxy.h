#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// A TCP proxy on 127.0.0.1 that holds every piece of data for a fixed time in each direction
// before passing it on: a slow link between the client and a local server. Runs its own
// thread (the client it serves blocks its caller while it waits for the server).
class DelayingProxy final
{
public:
    DelayingProxy(std::uint16_t targetPort, int delayMs);
    ~DelayingProxy();
    DelayingProxy(const DelayingProxy&) = delete;
    DelayingProxy& operator=(const DelayingProxy&) = delete;

    // Starts listening on a free port of 127.0.0.1; returns it (0 on failure).
    std::uint16_t start();
    void stop();

private:
    void run();

    std::uint16_t m_target;
    int m_delayMs;
    int m_listen = -1;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};
