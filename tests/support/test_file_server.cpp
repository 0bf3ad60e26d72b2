#include "test_file_server.h"

#include <QTcpSocket>

TestFileServer::TestFileServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

quint16 TestFileServer::start()
{
    return m_server.listen(QHostAddress::LocalHost, 0) ? m_server.serverPort() : 0;
}

QString TestFileServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void TestFileServer::setFile(const QString& path, const QByteArray& body)
{
    m_files.insert(path, body);
}

void TestFileServer::removeFile(const QString& path)
{
    m_files.remove(path);
}

void TestFileServer::hold(const QString& path, qint64 bytes)
{
    m_holds.insert(path, bytes);
}

bool TestFileServer::holding() const
{
    return !m_held.isNull();
}

void TestFileServer::resume()
{
    if (m_held) {
        m_held->write(m_rest);
        m_held->disconnectFromHost();
    }
    m_held.clear();
    m_rest.clear();
}

void TestFileServer::cut()
{
    if (m_held)
        m_held->abort();
    m_held.clear();
    m_rest.clear();
}

void TestFileServer::serve(QTcpSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = words.size() >= 2 ? QString::fromUtf8(words.at(1)) : QString();
    if (!m_files.contains(path)) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const QByteArray body = m_files.value(path);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
    if (m_holds.contains(path)) {
        const qint64 first = m_holds.take(path);
        socket->write(body.left(first));
        socket->flush();
        m_held = socket;
        m_rest = body.mid(first);
        return;
    }
    socket->write(body);
    socket->disconnectFromHost();
}
