#include "http_client.h"

#include "failure.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

QByteArray http_get(const QString& url, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{ QUrl(url) };
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QByteArray body = reply->readAll();
    reply->deleteLater();

    if (status >= 400 || (status != 0 && status < 200))
        throw Failure(QStringLiteral("HttpError"),
                      QStringLiteral("HTTP/1.1 %1 %2").arg(status).arg(QString::fromLatin1(reason)));
    if (error != QNetworkReply::NoError)
        throw Failure(QStringLiteral("HttpError"), errorText);
    return body;
}

QString http_get_text(const QString& url, int timeoutMs)
{
    return QString::fromUtf8(http_get(url, timeoutMs));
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
