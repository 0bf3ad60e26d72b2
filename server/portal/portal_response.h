#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One answer of the portal: status, content type (always with its charset for text) and body.
struct PortalResponse
{
    // The HTTP status codes the portal answers with.
    enum class Status
    {
        Ok = 200,
        BadRequest = 400,
        Forbidden = 403,
        NotFound = 404,
        MethodNotAllowed = 405,
        PayloadTooLarge = 413,
        TooManyRequests = 429,
        InternalServerError = 500,
        ServiceUnavailable = 503,
    };

    Status status = Status::Ok;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static PortalResponse html(const QString& page, Status status = Status::Ok);
    static PortalResponse text(const QString& text);
    static PortalResponse xml(const QByteArray& document);
    static PortalResponse file(const QByteArray& contentType, const QByteArray& content);

    // The error pages: a short Turkish message in the common layout.
    static PortalResponse notFound();
    // A request the page cannot answer as asked (a key missing, a value out of form); the
    // message says what is wrong.
    static PortalResponse badRequest(const QString& message);
    // An address key that does not decode, or a page the caller may not see.
    static PortalResponse forbidden(const QString& message = QString());
    // 403 for an address key that does not decode: "Geçersiz bağlantı anahtarı."
    static PortalResponse invalidKey();
    // The database or another service the page needs is not reachable.
    static PortalResponse unavailable(const QString& message = QString());
    static PortalResponse serverError();
    // 405, naming the methods the address answers.
    static PortalResponse methodNotAllowed(const QByteArray& allow = QByteArrayLiteral("GET, HEAD"));
    // 413: a form larger than the portal takes.
    static PortalResponse payloadTooLarge();
    // 503 while every worker is busy and the queue is full; the caller may try again soon.
    static PortalResponse busy();
};
