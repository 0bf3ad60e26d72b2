/*
 * A loopback TCP proxy whose own thread polls every socket. run() accepts clients, opens one
 * upstream socket for each, and moves bytes through per-direction queues of timed chunks.
 * setDelay, freeze, thaw and cutAll only change State under m_mutex and then write to the wake
 * pipe, which makes poll return. The thread reads those flags under the lock before and after each
 * poll. A link is held back when it was accepted before the latest freeze, or when new links are
 * frozen too. A link is closed once one side has ended and all that side sent has been passed on.
 */
#include "tcp_proxy.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Bytes read in one read call. They are written from offset `sent` once `due` has passed, so a
// partial send resumes where it stopped.
struct Chunk
{
    Clock::time_point due;
    QByteArray bytes;
    qsizetype sent = 0;
};

// One direction of a link: what was read from `from` and waits to be written to `to`.
struct Direction
{
    int from = -1;
    int to = -1;
    std::deque<Chunk> pending;
    bool ended = false; // `from` reached its end: close once pending is written
};

// Both directions share the same two sockets with their roles swapped.
struct Link
{
    Direction up; // client to server
    Direction down; // server to client
    int epoch = 0; // the freeze count when it was accepted
    bool frozen = false;
    bool closed = false;
};

void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void closeLink(Link& link)
{
    // Closing up.from and up.to closes both sockets, because down uses the same two descriptors.
    // The closed flag keeps the cut, the thread's end check and the destructor from closing them
    // twice.
    if (link.closed)
        return;
    ::close(link.up.from);
    ::close(link.up.to);
    link.closed = true;
}

} // namespace

// The fields other than links are written by the caller's thread and read by the proxy thread,
// always under m_mutex.
struct TcpProxy::State
{
    std::vector<Link> links;
    std::chrono::milliseconds delay { 0 };
    bool frozen = false;
    bool freezeNew = false;
    int freezeEpoch = 0;
    bool cutRequested = false;
};

TcpProxy::TcpProxy(quint16 upstreamPort, const QString& upstreamHost)
    : m_upstreamPort(upstreamPort)
    , m_upstreamHost(upstreamHost)
    , m_state(std::make_unique<State>())
{
    // Binding to port 0 lets the kernel choose a free port, which getsockname then reads. If bind,
    // listen or pipe fails, no thread starts and port() stays 0.
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listenFd, 64) != 0 || ::pipe(m_wakeFds) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return;
    }
    socklen_t length = sizeof address;
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    setNonBlocking(m_listenFd);
    setNonBlocking(m_wakeFds[0]);
    m_thread = std::thread([this] { run(); });
}

TcpProxy::~TcpProxy()
{
    // The thread only exists when the constructor succeeded. Setting m_stop and waking it ends the
    // poll, so join returns.
    if (m_thread.joinable()) {
        m_stop = true;
        wake();
        m_thread.join();
    }
    for (Link& link : m_state->links)
        closeLink(link);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    for (int fd : m_wakeFds)
        if (fd >= 0)
            ::close(fd);
}

void TcpProxy::wake()
{
    // One byte on the pipe makes the thread's poll on m_wakeFds[0] return. run() drains the pipe,
    // so many wakes cost one pass.
    const char c = 'w';
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFds[1], &c, 1);
}

void TcpProxy::setDelay(std::chrono::milliseconds oneWay)
{
    {
        const std::lock_guard lock(m_mutex);
        m_state->delay = oneWay;
    }
    wake();
}

void TcpProxy::freeze(bool freezeNewLinks)
{
    {
        const std::lock_guard lock(m_mutex);
        m_state->frozen = true;
        m_state->freezeNew = freezeNewLinks;
        // Links accepted before this point carry a lower epoch, so updateFrozen holds them. For
        // example, the epoch goes from 0 to 1 and a link with epoch 0 is frozen.
        ++m_state->freezeEpoch;
    }
    wake();
}

void TcpProxy::thaw()
{
    {
        const std::lock_guard lock(m_mutex);
        m_state->frozen = false;
        m_state->freezeNew = false;
    }
    wake();
}

void TcpProxy::cutAll()
{
    {
        const std::lock_guard lock(m_mutex);
        m_state->cutRequested = true;
    }
    wake();
    // wait until the proxy's thread has closed them, so that the caller's next step sees a
    // dead link
    for (int i = 0; i < 500; ++i) {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_state->cutRequested)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void TcpProxy::updateFrozen()
{
    for (Link& link : m_state->links)
        link.frozen = m_state->frozen && (link.epoch < m_state->freezeEpoch || m_state->freezeNew);
}

void TcpProxy::run()
{
    std::vector<pollfd> fds;
    while (!m_stop) {
        std::chrono::milliseconds delay;
        int epoch;
        {
            const std::lock_guard lock(m_mutex);
            if (m_state->cutRequested) {
                for (Link& link : m_state->links)
                    closeLink(link);
                m_state->cutRequested = false;
            }
            // Links closed by the end check of the last pass are dropped before the poll list is
            // built.
            std::erase_if(m_state->links, [](const Link& l) { return l.closed; });
            updateFrozen();
            delay = m_state->delay;
            epoch = m_state->freezeEpoch;
        }

        std::vector<Link>& links = m_state->links;
        const Clock::time_point now = Clock::now();
        // A value of -1 blocks until a socket or the wake pipe is ready. Otherwise the wait ends
        // at the earliest chunk that is not yet due.
        int timeoutMs = -1;
        fds.clear();
        // Index 0 is the wake pipe and index 1 the listening socket; the code below depends on
        // these two indices.
        fds.push_back({ m_wakeFds[0], POLLIN, 0 });
        fds.push_back({ m_listenFd, POLLIN, 0 });
        for (Link& link : links) {
            for (Direction* d : { &link.up, &link.down }) {
                short events = 0;
                // A frozen or ended direction asks for no input, so its waiting data does not wake
                // the poll over and over.
                if (!link.frozen && !d->ended)
                    events |= POLLIN;
                if (!link.frozen && !d->pending.empty()) {
                    if (d->pending.front().due <= now) {
                        fds.push_back({ d->to, POLLOUT, 0 });
                    } else {
                        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                                              d->pending.front().due - now)
                                              .count()
                            + 1;
                        timeoutMs = timeoutMs < 0 ? static_cast<int>(wait)
                                                  : std::min(timeoutMs, static_cast<int>(wait));
                    }
                }
                fds.push_back({ d->from, events, 0 });
            }
        }
        ::poll(fds.data(), fds.size(), timeoutMs);
        if (m_stop)
            break;
        {
            // A freeze that came while the thread waited holds before anything is passed on:
            // the caller's next statement may have arrived together with the wake-up.
            const std::lock_guard lock(m_mutex);
            updateFrozen();
        }

        if (fds[0].revents & POLLIN) {
            char buffer[64];
            while (::read(m_wakeFds[0], buffer, sizeof buffer) > 0) { }
        }
        if (fds[1].revents & POLLIN) {
            for (;;) {
                // The listening socket is non-blocking, so accept fails once the queue is empty
                // and the loop ends.
                const int client = ::accept(m_listenFd, nullptr, nullptr);
                if (client < 0)
                    break;
                const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address {};
                address.sin_family = AF_INET;
                address.sin_port = htons(m_upstreamPort);
                // inet_pton with AF_INET reads only a dotted IPv4 address, so the host must be
                // given as one.
                inet_pton(AF_INET, m_upstreamHost.toLatin1().constData(), &address.sin_addr);
                // This connect blocks the proxy thread, because the upstream socket is made
                // non-blocking only afterwards. On failure the client is closed, so it sees the
                // link dropped.
                if (::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                    ::close(client);
                    ::close(upstream);
                    continue;
                }
                const int on = 1;
                // TCP_NODELAY turns off Nagle's algorithm, so small statements are not held back.
                // The only delay is then the one setDelay sets.
                setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                setsockopt(upstream, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                setNonBlocking(client);
                setNonBlocking(upstream);
                Link link;
                link.up.from = client;
                link.up.to = upstream;
                link.down.from = upstream;
                link.down.to = client;
                // This is the epoch read before the poll. A link accepted in the same pass as a
                // freeze that arrived during the poll therefore counts as older and is held.
                link.epoch = epoch;
                {
                    const std::lock_guard lock(m_mutex);
                    link.frozen = m_state->frozen && m_state->freezeNew;
                }
                links.push_back(std::move(link));
                ++m_accepted;
            }
        }

        // Reads and writes; the poll entries are not needed beyond their flags, so every
        // socket is simply tried (they are non-blocking).
        const Clock::time_point after = Clock::now();
        for (Link& link : links) {
            // A frozen link is neither read nor written, so its bytes wait in the kernel buffers
            // and in pending until thaw.
            if (link.closed || link.frozen)
                continue;
            for (Direction* d : { &link.up, &link.down }) {
                while (!d->ended) {
                    char buffer[65536];
                    const ssize_t n = ::read(d->from, buffer, sizeof buffer);
                    if (n > 0) {
                        // Each chunk is due `delay` after the pass that read it. With a 20 ms
                        // delay, bytes read at time t are sent at t+20 ms or later.
                        d->pending.push_back({ after + delay, QByteArray(buffer, n), 0 });
                        if (d == &link.up)
                            m_bytesToServer += n;
                    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                        // End of file, or any error other than "would block", ends this direction.
                        d->ended = true;
                    } else {
                        break;
                    }
                }
                while (!d->pending.empty() && d->pending.front().due <= after) {
                    Chunk& c = d->pending.front();
                    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of
                    // raising SIGPIPE.
                    const ssize_t n = ::send(d->to, c.bytes.constData() + c.sent,
                        static_cast<size_t>(c.bytes.size() - c.sent), MSG_NOSIGNAL);
                    if (n > 0) {
                        c.sent += n;
                        if (c.sent == c.bytes.size())
                            d->pending.pop_front();
                    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                        break;
                    } else {
                        // The receiver cannot take more, so the chunks still queued are dropped.
                        d->ended = true;
                        d->pending.clear();
                        break;
                    }
                }
            }
            // one side ended and what it sent has been passed on: the link is over
            if ((link.up.ended && link.up.pending.empty()) || (link.down.ended && link.down.pending.empty()))
                closeLink(link);
        }
        // Closed links are removed under the lock, as is done at the start of the pass.
        const std::lock_guard lock(m_mutex);
        std::erase_if(links, [](const Link& l) { return l.closed; });
    }
}
