#pragma once

#include <QByteArray>
#include <QString>

// The data module's HTTP client (`IdHTTP1`): a plain GET of a small text file, waited for
// with a local event loop. A failure throws Failure with the class name "HttpError"; an HTTP
// error answer carries its status line ("HTTP/1.1 404 Not Found"), a network failure the
// network layer's text.
QByteArray http_get(const QString& url, int timeoutMs = 15000);

// The body as text (UTF-8; the files served are ASCII).
QString http_get_text(const QString& url, int timeoutMs = 15000);

// "http://" + address + path, for addresses held without a scheme.
QString http_url(const QString& address, const QString& path);
