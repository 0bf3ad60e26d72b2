#include "mail_compose.h"

#include <QByteArray>

QUrl mailto_url(const QString& recipient, const QString& subject, const QString& body)
{
    // Everything but the unreserved characters is encoded: "&", "=", "+", "#" and "?" in a
    // text cannot end the field early or change its meaning.
    QString crlf = body;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray encoded = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(recipient, "@")
        + QByteArrayLiteral("?subject=") + QUrl::toPercentEncoding(subject) + QByteArrayLiteral("&body=")
        + QUrl::toPercentEncoding(crlf);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}
