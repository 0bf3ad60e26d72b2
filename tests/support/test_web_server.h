#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <utility>

class QTcpSocket;

// A small web server on 127.0.0.1 for tests of the browser panes: each path answers with a
// fixed page, optionally after a delay (a slow site) or as a redirect. It writes down what
// happened, in order: "request /path" when a request arrives, "answered /path" when its answer
// has been written. Requests for /favicon.ico are answered 404 and not written down.
class TestWebServer final : public QObject
{
public:
    struct Page
    {
        QByteArray body;
        int delayMs = 0;
        QByteArray status = "200 OK";
        QByteArray location; // a redirect's target (with status "302 Found")

        static Page html(QByteArray body, int delayMs = 0)
        {
            return Page { std::move(body), delayMs, "200 OK", QByteArray() };
        }
        static Page notFound(int delayMs = 0)
        {
            return Page { QByteArray(), delayMs, "404 Not Found", QByteArray() };
        }
        static Page redirect(QByteArray location)
        {
            return Page { QByteArray(), 0, "302 Found", std::move(location) };
        }
    };

    TestWebServer();

    bool listen();
    // "http://127.0.0.1:{port}{path}"
    QString address(const QString& path) const;

    void setPage(const QString& path, const Page& page) { m_pages.insert(path, page); }
    const QStringList& events() const { return m_events; }

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path, const Page& page);

    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QStringList m_events;
};
