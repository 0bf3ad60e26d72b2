#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 for tests of downloads that must stop half-way: it
// answers GET of the files it was given (200 with Content-Length, 404 otherwise), and for a
// path marked with hold() it sends only the first bytes of the body and waits until the test
// says resume() (the rest follows) or cut() (the connection closes early).
class TestFileServer final : public QObject
{
    Q_OBJECT

public:
    explicit TestFileServer(QObject* parent = nullptr);

    // The port, 0 when it could not listen.
    quint16 start();
    QString baseUrl() const;

    void setFile(const QString& path, const QByteArray& body);
    void removeFile(const QString& path);
    // The next GET of path sends `bytes` bytes of the body, then waits.
    void hold(const QString& path, qint64 bytes);
    // Whether a held answer is waiting.
    bool holding() const;
    void resume();
    void cut();

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, QByteArray> m_files;
    QHash<QString, qint64> m_holds;
    QPointer<QTcpSocket> m_held;
    QByteArray m_rest;
};
