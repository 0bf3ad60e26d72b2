/*
 * Runs http_get against a QTcpServer owned by the test, on the local host. For every request the
 * server answers with the status in m_status, the body in m_body and, if m_withLength is set, a
 * Content-Length header. answers() sets those fields from its data row before each call, and the
 * server's handler reads them when the request arrives. Each row then expects either the body back
 * unchanged or a Failure whose message begins with the given text.
 */
#include "data/failure.h"
#include "data/http_client.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// The small-file HTTP client against a server of the test's own that answers with a given
// status and body, with or without a Content-Length.
class TestHttpClient final : public QObject
{
    Q_OBJECT

private:
    QTcpServer m_server;
    // Set per data row by answers() and read by the server's readyRead handler, so they must be
    // assigned before http_get is called.
    QByteArray m_status;
    QByteArray m_body;
    bool m_withLength = true;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The server answers only when a read chunk contains the blank line that ends a
                // request header. It never looks at a request body.
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                QByteArray head
                    = "HTTP/1.1 " + m_status + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
                if (m_withLength)
                    head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
                socket->write(head + "\r\n" + m_body);
                // The server closes after writing, and the header says "Connection: close". In the
                // row without a Content-Length, that close is the only way the client can tell
                // where the body ends.
                socket->disconnectFromHost();
            });
            // Deleting each accepted socket once it disconnects keeps sockets from piling up
            // across rows.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<QString>("failure"); // empty: the body comes back

        QTest::newRow("small file") << QByteArray("200 OK") << 40 << true << QString();
        // 4096 equals the limit passed to http_get below, so a body of exactly that size is
        // accepted, while 4097 is refused from the announced length alone.
        QTest::newRow("exactly the limit") << QByteArray("200 OK") << 4096 << true << QString();
        QTest::newRow("announced too large")
            << QByteArray("200 OK") << 4097 << true << QStringLiteral("HTTP answer too large: ");
        // No length is announced here, so the size must be refused from the bytes that actually
        // arrive.
        QTest::newRow("too large without a length")
            << QByteArray("200 OK") << 200000 << false << QStringLiteral("HTTP answer too large: ");
        // A 404 fails with the status line as its message, the same text classify_failure turns
        // into ConnectionFileMissing.
        QTest::newRow("missing file")
            << QByteArray("404 Not Found") << 10 << true << QStringLiteral("HTTP/1.1 404 Not Found");
    }

    void answers()
    {
        QFETCH(QByteArray, status);
        QFETCH(int, size);
        QFETCH(bool, withLength);
        QFETCH(QString, failure);
        m_status = status;
        m_body = QByteArray(size, 'x');
        m_withLength = withLength;
        const QString url
            = QStringLiteral("http://127.0.0.1:%1/sirketler/dervani/ip0.txt").arg(m_server.serverPort());
        try {
            // The last argument, 4096, is the size limit that the row sizes are built around.
            const QByteArray body = http_get(url, 15000, 4096);
            // Reaching this line in a row that expects a failure fails that row.
            QVERIFY2(failure.isEmpty(), "the answer should have been refused");
            QCOMPARE(body, m_body);
        } catch (const Failure& e) {
            QVERIFY2(!failure.isEmpty(), qPrintable(e.message()));
            QVERIFY2(e.message().startsWith(failure), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "test_http_client.moc"
