#include "test_front.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// Two ports nothing listens on now (taken from the system, then let go).
bool free_ports(quint16& first, quint16& second)
{
    QTcpServer a;
    QTcpServer b;
    if (!a.listen(QHostAddress::LocalHost, 0) || !b.listen(QHostAddress::LocalHost, 0))
        return false;
    first = a.serverPort();
    second = b.serverPort();
    return true;
}

bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

} // namespace

TestFront::~TestFront()
{
    stop();
}

QString TestFront::caFile() const
{
    return m_dir.filePath(QStringLiteral("tls/ca.pem"));
}

bool TestFront::start(quint16 portalPort, int timeoutSeconds)
{
    const QString script = QStringLiteral(DERVANI_TEST_SOURCE_DIR "/server/front/start-front");
    // a port taken by someone else between the choice and nginx's start: another choice
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!free_ports(m_httpPort, m_httpsPort)) {
            m_error = QStringLiteral("no free port");
            return false;
        }
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(script,
            { QStringLiteral("--portal"), QStringLiteral("127.0.0.1:%1").arg(portalPort),
                QStringLiteral("--dir"), m_dir.path(), QStringLiteral("--http-port"),
                QString::number(m_httpPort), QStringLiteral("--https-port"), QString::number(m_httpsPort),
                QStringLiteral("--timeout"), QString::number(timeoutSeconds), QStringLiteral("--workers"),
                QStringLiteral("1") });
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            if (accepts(m_httpPort) && accepts(m_httpsPort))
                return true;
            QThread::msleep(100);
        }
        m_process.waitForFinished(1000);
        m_error = QString::fromLocal8Bit(m_process.readAll());
        stop();
    }
    return false;
}

void TestFront::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
