#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// nginx in front of a portal on 127.0.0.1, started with server/front/start-front (the
// deployment's configuration) in a folder of its own: plain HTTP and TLS on free ports. Stopped
// by the destructor.
class TestFront final
{
public:
    TestFront() = default;
    ~TestFront();
    TestFront(const TestFront&) = delete;
    TestFront& operator=(const TestFront&) = delete;

    // Starts the front before the portal on portalPort, with timeoutSeconds for idle and slow
    // clients; false (with errorText()) when nginx did not come up.
    bool start(quint16 portalPort, int timeoutSeconds = 15);
    void stop();

    quint16 httpPort() const { return m_httpPort; }
    quint16 httpsPort() const { return m_httpsPort; }
    // The certificate authority the front's TLS certificate is checked against.
    QString caFile() const;
    QString errorText() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_httpPort = 0;
    quint16 m_httpsPort = 0;
    QString m_error;
};
