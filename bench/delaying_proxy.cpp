#include "delaying_proxy.h"

#include <arpa/inet.h>
#include <chrono>
#include <deque>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Data on its way to one socket: due at a time; an empty piece closes the socket.
struct Piece
{
    Clock::time_point due;
    std::vector<char> data;
};

struct Side
{
    int fd = -1;
    // Pieces are appended in arrival order with a due time of arrival plus a fixed delay, so the
    // front is always the earliest due.
    std::deque<Piece> outgoing; // what waits to be written to this side
    // Set once recv reports end of stream or an error; poll then stops asking for input on this
    // socket.
    bool readClosed = false;
};

struct Pair
{
    Side client;
    Side server;
    // True once both sides have hit end of stream and a shutdown has been sent; the pair is
    // removed only when both queues are also empty.
    bool done = false;
};

void writeAll(int fd, const std::vector<char>& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace

DelayingProxy::DelayingProxy(std::uint16_t targetPort, int delayMs)
    : m_target(targetPort)
    , m_delayMs(delayMs)
{ }

DelayingProxy::~DelayingProxy()
{
    stop();
}

std::uint16_t DelayingProxy::start()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0)
        return 0;
    const int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname reads back the port it picked.
    addr.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 16) != 0)
        return 0;
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    // The thread starts only after bind and listen succeed, so run() always polls a listening
    // socket.
    m_thread = std::thread([this] { run(); });
    return ntohs(addr.sin_port);
}

void DelayingProxy::stop()
{
    if (!m_thread.joinable())
        return;
    // Seen by run() within about 50 ms because the poll timeout never exceeds that. The listener
    // is closed only after the join, so the thread never polls a closed descriptor.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
    m_listen = -1;
}

void DelayingProxy::run()
{
    std::vector<std::unique_ptr<Pair>> pairs;
    const auto delay = std::chrono::milliseconds(m_delayMs);
    while (!m_stop) {
        // due writes first
        const Clock::time_point now = Clock::now();
        // The 50 ms cap bounds how long stop() waits, even when nothing is queued.
        Clock::time_point next = now + std::chrono::milliseconds(50);
        for (auto& p : pairs) {
            for (Side* side : { &p->client, &p->server }) {
                while (!side->outgoing.empty() && side->outgoing.front().due <= now) {
                    if (side->outgoing.front().data.empty()) {
                        ::shutdown(side->fd, SHUT_WR);
                        // Becomes true only when the other direction had already ended too, so one
                        // half-close keeps the pair alive.
                        p->done = p->client.readClosed && p->server.readClosed;
                    } else {
                        writeAll(side->fd, side->outgoing.front().data);
                    }
                    side->outgoing.pop_front();
                }
                if (!side->outgoing.empty() && side->outgoing.front().due < next)
                    next = side->outgoing.front().due;
            }
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& p = **it;
            if (p.done && p.client.outgoing.empty() && p.server.outgoing.empty()) {
                ::close(p.client.fd);
                ::close(p.server.fd);
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }

        std::vector<pollfd> fds;
        fds.push_back({ m_listen, POLLIN, 0 });
        for (auto& p : pairs) {
            fds.push_back({ p->client.fd, static_cast<short>(p->client.readClosed ? 0 : POLLIN), 0 });
            fds.push_back({ p->server.fd, static_cast<short>(p->server.readClosed ? 0 : POLLIN), 0 });
        }
        // If a piece is already overdue, the wait is negative and is clamped to 0, so poll only
        // checks readiness without sleeping.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait))) < 0)
            continue;
        // One timestamp for the whole round gives every piece read in it the same due time, for
        // example arrival plus 100 ms with a delay of 100.
        const Clock::time_point arrived = Clock::now();

        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client >= 0) {
                const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in addr {};
                addr.sin_family = AF_INET;
                addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                addr.sin_port = htons(m_target);
                if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                    // Nagle is disabled on both sockets so that small pieces are not held back
                    // beyond the fixed delay.
                    const int yes = 1;
                    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                    auto p = std::make_unique<Pair>();
                    p->client.fd = client;
                    p->server.fd = server;
                    pairs.push_back(std::move(p));
                } else {
                    ::close(server);
                    ::close(client);
                }
            }
        }
        // fds was built before the accept, so a pair added in this round has no entries yet; the
        // bound on i stops before it. Entry 0 is the listener, and pair k uses entries 2k+1
        // (client) and 2k+2 (server).
        for (size_t i = 0; i + 1 < fds.size() && i / 2 < pairs.size(); i += 2) {
            Pair& p = *pairs[i / 2];
            const struct
            {
                Side* from;
                Side* to;
                short revents;
            } dirs[] = { { &p.client, &p.server, fds[i + 1].revents },
                { &p.server, &p.client, fds[i + 2].revents } };
            for (const auto& d : dirs) {
                if (!(d.revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                // At most 64 KiB is read per direction per round. The buffer is moved into the
                // queue, so each read needs a new one.
                std::vector<char> buffer(65536);
                const ssize_t n = ::recv(d.from->fd, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    d.from->readClosed = true;
                    // The empty piece queued behind earlier data makes shutdown wait for the same
                    // delay as the data.
                    d.to->outgoing.push_back({ arrived + delay, {} });
                } else {
                    buffer.resize(static_cast<size_t>(n));
                    d.to->outgoing.push_back({ arrived + delay, std::move(buffer) });
                }
            }
        }
    }
    for (auto& p : pairs) {
        ::close(p->client.fd);
        ::close(p->server.fd);
    }
}
