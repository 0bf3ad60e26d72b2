/*
 * Runs a loopback TCP proxy on its own thread. The constructor binds a listener and starts
 * State::run, which polls the listener, a wake pipe and both sockets of each Link. Client bytes go
 * through fromClient, which splits them into whole packets and hands each to clientPacket to be
 * counted and perhaps cut. Server bytes go through fromServer, which reads the greeting's
 * capabilities and spots the end of the login. armedAt, seen, fired and cut are shared with the
 * test thread under the mutex, while links is touched only by the proxy thread.
 */
#include "cut_proxy.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr quint32 kClientCompress = 0x20;
constexpr quint32 kClientSsl = 0x800;

// Reads the 3-byte little-endian length at the front of a packet header; bytes 01 02 00 give 513.
// Callers check that at least at+3 bytes are buffered.
quint32 u24(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) | (quint32(quint8(b[at + 1])) << 8) | (quint32(quint8(b[at + 2])) << 16);
}

// One client link and its server link.
struct Link
{
    int client = -1;
    int server = -1;
    // Set once the server's answer to the client's handshake response has been forwarded; from
    // then on client packets are counted and server bytes pass straight through.
    bool commandPhase = false;
    bool compressed = false;
    bool responseSeen = false; // the client's handshake response passed
    // Low 16 bits of the greeting's capabilities; 0 also means the greeting has not been read yet.
    quint32 serverCaps = 0;
    QByteArray fromClient; // not yet forwarded, waiting for a whole packet
    QByteArray fromServer; // handshake phase only
    bool dropReply = false; // cut when the server answers
    bool opaque = false; // an encrypted link: passed through, nothing counted
    bool closed = false;
};

// Retries after signals, and after a would-block error once poll has waited up to a second for the
// socket to become writable. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE;
// any other error returns false.
bool sendAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p { fd, POLLOUT, 0 };
                ::poll(&p, 1, 1000);
                continue;
            }
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

struct CutProxy::State
{
    quint16 target = 0;
    quint16 port = 0;
    int listener = -1;
    // Self-pipe: the destructor writes to it so that a waiting poll returns at once.
    int wake[2] = { -1, -1 };
    std::atomic<bool> stop { false };
    std::mutex mutex;
    int armedAt = 0; // 0: not armed
    Cut cut = Cut::AfterExecution;
    // Commands counted across all links since the last arm or disarm.
    int seen = 0;
    bool fired = false;
    std::vector<Link> links;
    std::thread thread;

    void closeLink(Link& l)
    {
        // Links stay in the vector after a cut and run closes every link at the end, so this guard
        // keeps descriptors from being closed twice.
        if (l.closed)
            return;
        ::shutdown(l.client, SHUT_RDWR);
        ::shutdown(l.server, SHUT_RDWR);
        ::close(l.client);
        ::close(l.server);
        l.closed = true;
    }

    void accept()
    {
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0)
            return;
        // Each accepted client gets its own new connection to the target port on loopback; if that
        // fails, the client is dropped at once.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(target);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(c);
            ::close(s);
            return;
        }
        Link l;
        l.client = c;
        l.server = s;
        // Links are only ever marked closed, never erased, so the indices in run's owners list
        // stay valid.
        links.push_back(l);
    }

    // A whole packet from the client: count it when it starts a command, then cut or forward.
    bool clientPacket(Link& l, const QByteArray& packet, int sequence)
    {
        // Only sequence 0 in the command phase starts a command; after arm(2, ...) the second such
        // packet on any link is the one cut. BeforeExecution closes the link without forwarding,
        // while AfterExecution forwards the packet and sets dropReply.
        if (l.commandPhase && sequence == 0) {
            std::lock_guard lock(mutex);
            ++seen;
            if (armedAt > 0 && !fired && seen == armedAt) {
                if (cut == Cut::BeforeExecution) {
                    fired = true;
                    closeLink(l);
                    return false;
                }
                l.dropReply = true;
            }
        }
        // Before the command phase, the first client packet of at least 8 bytes is taken as the
        // handshake response, with its capabilities little-endian in bytes 4 to 7. Compression
        // counts only when both sides set the flag; the SSL flag turns the link opaque.
        if (!l.commandPhase && !l.responseSeen && packet.size() >= 8) {
            // the handshake response: the client's capabilities
            const quint32 caps = quint32(quint8(packet[4])) | (quint32(quint8(packet[5])) << 8)
                | (quint32(quint8(packet[6])) << 16) | (quint32(quint8(packet[7])) << 24);
            l.compressed = (caps & l.serverCaps & kClientCompress) != 0;
            l.responseSeen = true;
            l.opaque = (caps & kClientSsl) != 0;
        }
        return sendAll(l.server, packet.constData(), packet.size());
    }

    void fromClient(Link& l, const char* data, ssize_t n)
    {
        if (l.opaque) {
            sendAll(l.server, data, n);
            return;
        }
        l.fromClient.append(data, n);
        for (;;) {
            // A compressed command-phase header is 7 bytes and any other header 4; both begin with
            // the 3-byte length and carry the sequence at byte 3. Example: a plain header 05 00 00
            // 00 means 9 bytes in all.
            const int headerSize = l.commandPhase && l.compressed ? 7 : 4;
            if (l.fromClient.size() < headerSize)
                return;
            const qsizetype total = headerSize + u24(l.fromClient, 0);
            if (l.fromClient.size() < total)
                return;
            const QByteArray packet = l.fromClient.left(total);
            l.fromClient.remove(0, total);
            // Stops on a cut or a failed forward, leaving any buffered bytes unsent.
            if (!clientPacket(l, packet, quint8(packet[3])) || l.closed)
                return;
            // After the SSL request packet, the rest of the buffer is already TLS data and goes
            // out unchanged.
            if (l.opaque) {
                // what follows is the TLS handshake
                sendAll(l.server, l.fromClient.constData(), l.fromClient.size());
                l.fromClient.clear();
                return;
            }
        }
    }

    void fromServer(Link& l, const char* data, ssize_t n)
    {
        // The first server bytes after an AfterExecution cut are discarded, and the link is closed
        // with fired set, so the client never receives the answer.
        if (l.dropReply) {
            std::lock_guard lock(mutex);
            fired = true;
            closeLink(l);
            return;
        }
        if (l.commandPhase || l.opaque) {
            sendAll(l.client, data, n);
            return;
        }
        // handshake: find the greeting's capabilities and the answer that ends the login
        l.fromServer.append(data, n);
        while (l.fromServer.size() >= 4) {
            const qsizetype total = 4 + u24(l.fromServer, 0);
            if (l.fromServer.size() < total)
                break;
            const QByteArray packet = l.fromServer.left(total);
            l.fromServer.remove(0, total);
            // Only a packet arriving before the client's response is read as the greeting. The
            // version text ends at the NUL at index end, the thread id fills end+1 to end+4, the
            // scramble end+5 to end+12 and the filler end+13. That leaves the capabilities at
            // end+14 and end+15; with end = 10 these are bytes 24 and 25.
            if (!l.responseSeen && l.serverCaps == 0 && packet.size() > 5) {
                // greeting: protocol version, version text, thread id (4), scramble (8), filler, caps
                const int end = packet.indexOf('\0', 5);
                if (end > 0 && packet.size() >= end + 1 + 4 + 8 + 1 + 2)
                    l.serverCaps
                        = quint32(quint8(packet[end + 14])) | (quint32(quint8(packet[end + 15])) << 8);
            }
            sendAll(l.client, packet.constData(), packet.size());
            // After the client's response, a packet whose first payload byte is 0x00 is taken as
            // the end of the login. The phase switches only after that packet is forwarded, and
            // leftover bytes are flushed because server data is no longer buffered.
            if (l.responseSeen && packet.size() > 4 && quint8(packet[4]) == 0x00) {
                l.commandPhase = true;
                if (!l.fromServer.isEmpty())
                    sendAll(l.client, l.fromServer.constData(), l.fromServer.size());
                l.fromServer.clear();
                return;
            }
        }
    }

    void run()
    {
        char buffer[65536];
        // The poll set is rebuilt on each pass from the open links; the 200 ms timeout lets the
        // loop see stop even without a wake byte.
        while (!stop) {
            std::vector<pollfd> fds;
            fds.push_back({ listener, POLLIN, 0 });
            fds.push_back({ wake[0], POLLIN, 0 });
            std::vector<std::pair<size_t, bool>> owners; // link index, from client
            for (size_t i = 0; i < links.size(); ++i) {
                if (links[i].closed)
                    continue;
                fds.push_back({ links[i].client, POLLIN, 0 });
                owners.push_back({ i, true });
                fds.push_back({ links[i].server, POLLIN, 0 });
                owners.push_back({ i, false });
            }
            if (::poll(fds.data(), fds.size(), 200) <= 0)
                continue;
            // The read end is non-blocking, so the pipe can be drained fully without stalling and
            // a leftover byte does not keep poll returning.
            if (fds[1].revents) {
                char drain[16];
                while (::read(wake[0], drain, sizeof drain) > 0) { }
            }
            if (fds[0].revents & POLLIN)
                accept();
            for (size_t k = 2; k < fds.size(); ++k) {
                if (!fds[k].revents)
                    continue;
                Link& l = links[owners[k - 2].first];
                // A link may already have been closed earlier in this pass, by its other socket or
                // by a cut.
                if (l.closed)
                    continue;
                const ssize_t n = ::recv(fds[k].fd, buffer, sizeof buffer, 0);
                // End of stream or an error on either side closes both sides.
                if (n <= 0) {
                    closeLink(l);
                    continue;
                }
                if (owners[k - 2].second)
                    fromClient(l, buffer, n);
                else
                    fromServer(l, buffer, n);
            }
        }
        for (Link& l : links)
            closeLink(l);
    }
};

// Binding to port 0 lets the system pick a free loopback port, which getsockname reads back. The
// thread starts last, after the listener and wake pipe exist.
CutProxy::CutProxy(quint16 targetPort)
    : m_state(std::make_unique<State>())
{
    m_state->target = targetPort;
    m_state->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(m_state->listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_state->listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_state->listener, 16);
    socklen_t size = sizeof a;
    ::getsockname(m_state->listener, reinterpret_cast<sockaddr*>(&a), &size);
    m_state->port = ntohs(a.sin_port);
    if (::pipe(m_state->wake) == 0)
        ::fcntl(m_state->wake[0], F_SETFL, O_NONBLOCK);
    // The thread holds the raw State pointer; the destructor joins it before m_state is freed.
    m_state->thread = std::thread([s = m_state.get()] { s->run(); });
}

CutProxy::~CutProxy()
{
    // stop is set before the wake byte is written, so the loop sees it when poll returns.
    m_state->stop = true;
    if (::write(m_state->wake[1], "x", 1) < 0) {
        // the loop wakes within its poll interval anyway
    }
    m_state->thread.join();
    ::close(m_state->listener);
    ::close(m_state->wake[0]);
    ::close(m_state->wake[1]);
}

quint16 CutProxy::port() const
{
    return m_state->port;
}

// Resets seen and fired, so counting starts afresh with the next command on any link.
void CutProxy::arm(int n, Cut cut)
{
    std::lock_guard lock(m_state->mutex);
    m_state->armedAt = n;
    m_state->cut = cut;
    m_state->seen = 0;
    m_state->fired = false;
}

// Keeps fired; with armedAt at 0 no cut can happen, but commands are still counted.
void CutProxy::disarm()
{
    std::lock_guard lock(m_state->mutex);
    m_state->armedAt = 0;
    m_state->seen = 0;
}

bool CutProxy::fired() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->fired;
}

int CutProxy::commandsSeen() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->seen;
}
