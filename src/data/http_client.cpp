/*
 * Fetches a URL synchronously by running a local event loop until the reply finishes, then turns
 * an HTTP error status or a network error into a Failure named "HttpError". The size limit is
 * enforced from download progress, which aborts the reply; http_get_text decodes the body and
 * http_url puts a scheme in front of a bare address.
 */
#include "http_client.h"

#include "failure.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

QByteArray http_get(const QString& url, int timeoutMs, qint64 maxBytes)
{
    QNetworkAccessManager manager;
    QNetworkRequest request { QUrl(url) };
    // Redirects are followed only when they do not go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Qt aborts the transfer when no data moves for timeoutMs, which ends the loop through
    // finished.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        // Both the count so far and the announced total are tested, so a Content-Length above the
        // limit aborts before the body comes; an unknown total is -1 and never trips it.
        if (received > maxBytes || total > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    // User input is held back while waiting, but timers and other events still run here.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (tooLarge) {
        reply->deleteLater();
        throw Failure(QStringLiteral("HttpError"), QStringLiteral("HTTP answer too large: ") + url);
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray body = reply->readAll();
    reply->deleteLater();

    // Tested before the network error, because Qt also reports an HTTP error answer as an error;
    // this way a 404 throws "HTTP/1.1 404 Not Found", which classify_failure matches exactly.
    // Status 0 means no HTTP answer came and falls through to the error test.
    if (status >= 400 || (status != 0 && status < 200))
        throw Failure(QStringLiteral("HttpError"),
            QStringLiteral("HTTP/1.1 %1 %2").arg(status).arg(QString::fromLatin1(reason)));
    if (error != QNetworkReply::NoError)
        throw Failure(QStringLiteral("HttpError"), errorText);
    return body;
}

QString http_get_text(const QString& url, int timeoutMs, qint64 maxBytes)
{
    return QString::fromUtf8(http_get(url, timeoutMs, maxBytes));
}

QString http_url(const QString& address, const QString& path)
{
    QString base = address;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.startsWith(QLatin1String("http://")) && !base.startsWith(QLatin1String("https://")))
        base = QStringLiteral("http://") + base;
    return base + path;
}
