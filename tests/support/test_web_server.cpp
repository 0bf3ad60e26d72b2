#include "test_web_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

TestWebServer::TestWebServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool TestWebServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost);
}

QString TestWebServer::address(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void TestWebServer::serve(QTcpSocket* socket)
{
    // one request per connection; the request line is enough
    const QByteArray request = socket->readAll();
    const QList<QByteArray> words = request.split(' ');
    if (words.size() < 2 || words.first() != "GET")
        return;
    const QString path = QString::fromLatin1(words.at(1));
    if (path == QLatin1String("/favicon.ico")) {
        answer(socket, QString(), Page::notFound());
        return;
    }
    m_events << QStringLiteral("request ") + path;
    const Page page = m_pages.value(path, Page::notFound());
    if (page.delayMs <= 0) {
        answer(socket, path, page);
        return;
    }
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(page.delayMs, this, [this, guard, path, page] {
        if (guard)
            answer(guard, path, page);
    });
}

void TestWebServer::answer(QTcpSocket* socket, const QString& path, const Page& page)
{
    QByteArray head = "HTTP/1.1 " + page.status + "\r\nContent-Type: text/html; charset=utf-8\r\n";
    if (!page.location.isEmpty())
        head += "Location: " + page.location + "\r\n";
    head += "Content-Length: " + QByteArray::number(page.body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + page.body);
    socket->disconnectFromHost();
    if (!path.isEmpty())
        m_events << QStringLiteral("answered ") + path;
}
