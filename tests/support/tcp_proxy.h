#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

// A TCP proxy on 127.0.0.1 for tests and benchmarks of the database link: it forwards every
// link it accepts to an upstream port, on a thread of its own (the connection under test
// blocks its caller's thread while a statement runs).
//
//   TcpProxy proxy(serverPort);          // listens on proxy.port()
//   proxy.setDelay(20ms);                // each direction: a slow link
//   proxy.freeze();                      // stop forwarding, keep every link open (half-open)
//   proxy.cutAll();                      // close every open link at once
class TcpProxy final
{
public:
    explicit TcpProxy(quint16 upstreamPort, const QString& upstreamHost = QStringLiteral("127.0.0.1"));
    ~TcpProxy();

    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    // The port it listens on; 0 when it could not listen.
    quint16 port() const { return m_port; }

    // Every chunk is held this long before it is passed on, in each direction.
    void setDelay(std::chrono::milliseconds oneWay);

    // While frozen, the links that are open stay open but nothing passes in either direction;
    // links accepted meanwhile are forwarded as usual unless freezeNewLinks is true.
    void freeze(bool freezeNewLinks = false);
    void thaw();

    // Closes every open link (both ends), as a dropped connection would.
    void cutAll();

    // Links accepted so far, and bytes passed from the client to the server so far.
    int acceptedLinks() const { return m_accepted.load(); }
    qint64 bytesToServer() const { return m_bytesToServer.load(); }

private:
    struct State;
    void run();
    // with m_mutex held: which links the freeze holds now
    void updateFrozen();
    void wake();

    quint16 m_port = 0;
    quint16 m_upstreamPort = 0;
    QString m_upstreamHost;
    int m_listenFd = -1;
    int m_wakeFds[2] = { -1, -1 };
    std::unique_ptr<State> m_state;
    std::mutex m_mutex;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_accepted { 0 };
    std::atomic<qint64> m_bytesToServer { 0 };
    std::thread m_thread;
};
