#pragma once

#include <QByteArray>
#include <QString>

inline constexpr qint64 kHttpMaxBytes = 1024 * 1024;

// The data module's HTTP client (`IdHTTP1`): a plain GET of a small text file, waited for
// with a local event loop. A failure throws Failure with the class name "HttpError"; an HTTP
// error answer carries its status line ("HTTP/1.1 404 Not Found"), a network failure the
// network layer's text.
// An answer longer than maxBytes is cut off and fails with "HTTP answer too large" (the files
// fetched this way are a few hundred bytes; a server that sends more is not the one meant).
QByteArray http_get(const QString& url, int timeoutMs = 15000, qint64 maxBytes = kHttpMaxBytes);

// The body as text (UTF-8; the files served are ASCII).
QString http_get_text(const QString& url, int timeoutMs = 15000, qint64 maxBytes = kHttpMaxBytes);

// "http://" + address + path, for addresses held without a scheme.
QString http_url(const QString& address, const QString& path);
