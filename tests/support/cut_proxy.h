#pragma once

#include <QtGlobal>
#include <memory>

// A TCP proxy on 127.0.0.1 between the client and the test database server that cuts the
// link at a chosen statement: connect the client to port() instead of the server's port.
//
// It follows the MariaDB protocol just far enough to count the client's commands (one per
// statement): the plain packets of the handshake, then, once the server has accepted the
// login, the packets of the command phase (compressed or not, as the two sides agreed); a
// packet with sequence number 0 starts a command. Everything else passes through unchanged.
//
//     CutProxy proxy(TestDatabase::port());
//     settings.port = proxy.port();            ... connect ...
//     proxy.arm(3, CutProxy::Cut::AfterExecution);
//     ... the third statement from now runs on the server; the client never hears back ...
//     QVERIFY(proxy.fired());
//
// Only plain links are followed (clear the settings' ssl_ca for a link through the proxy): an
// encrypted link passes through uncounted.
//
// A cut closes both sides of the link that carried the command (the server then ends the
// session, rolling back what it had not committed); connections made afterwards pass through.
class CutProxy final
{
public:
    enum class Cut
    {
        // the command never reaches the server
        BeforeExecution,
        // the server runs the command; its answer never reaches the client
        AfterExecution,
    };

    explicit CutProxy(quint16 targetPort);
    ~CutProxy();
    CutProxy(const CutProxy&) = delete;
    CutProxy& operator=(const CutProxy&) = delete;

    quint16 port() const;

    // Counts commands from now on; the `n`-th (1-based) is cut.
    void arm(int n, Cut cut);
    void disarm();
    // Whether the armed cut has happened.
    bool fired() const;
    // Commands seen since the last arm() (or since the start).
    int commandsSeen() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
