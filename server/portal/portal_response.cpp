/*
 * Builds the portal's answers. The plain constructors set status, content type and body, and the
 * error pages put a Turkish title and message into html_message_page, which html then encodes as
 * UTF-8. methodNotAllowed and busy start from another error page and only append their extra
 * header to it.
 */
#include "portal_response.h"

#include "html_layout.h"

PortalResponse PortalResponse::html(const QString& page, Status status)
{
    // The page is encoded as UTF-8 to match the charset named in the content type. The headers
    // list starts empty; the standard headers are added only when PortalHttp::queue sends the
    // response.
    return { status, QByteArrayLiteral("text/html; charset=utf-8"), page.toUtf8(), {} };
}

PortalResponse PortalResponse::text(const QString& text)
{
    return { Status::Ok, QByteArrayLiteral("text/plain; charset=utf-8"), text.toUtf8(), {} };
}

PortalResponse PortalResponse::xml(const QByteArray& document)
{
    return { Status::Ok, QByteArrayLiteral("application/xml; charset=utf-8"), document, {} };
}

// No charset is added here: contentType goes out exactly as the caller passes it.
PortalResponse PortalResponse::file(const QByteArray& contentType, const QByteArray& content)
{
    return { Status::Ok, contentType, content, {} };
}

PortalResponse PortalResponse::notFound()
{
    return html(html_message_page(QStringLiteral("Sayfa Bulunamadı"),
                    QStringLiteral("Aradığınız sayfa bulunamadı. Adresi kontrol ediniz.")),
        Status::NotFound);
}

PortalResponse PortalResponse::badRequest(const QString& message)
{
    return html(html_message_page(QStringLiteral("Geçersiz İstek"), message), Status::BadRequest);
}

// An empty message falls back to the generic no-permission text, so callers without a reason still
// get a full page.
PortalResponse PortalResponse::forbidden(const QString& message)
{
    return html(html_message_page(QStringLiteral("Erişim Reddedildi"),
                    message.isEmpty() ? QStringLiteral("Bu sayfayı görüntüleme yetkiniz yok.") : message),
        Status::Forbidden);
}

PortalResponse PortalResponse::invalidKey()
{
    return forbidden(QStringLiteral("Geçersiz bağlantı anahtarı. Sayfayı programın içinden yeniden açınız."));
}

// An empty message gives the generic unreachable text; busy passes its own message and keeps the
// 503 status.
PortalResponse PortalResponse::unavailable(const QString& message)
{
    return html(html_message_page(QStringLiteral("Hizmet Geçici Olarak Kullanılamıyor"),
                    message.isEmpty()
                        ? QStringLiteral("Sunucuya şu anda ulaşılamıyor. Lütfen daha sonra tekrar deneyiniz.")
                        : message),
        Status::ServiceUnavailable);
}

PortalResponse PortalResponse::serverError()
{
    return html(
        html_message_page(QStringLiteral("Sunucu Hatası"),
            QStringLiteral("Sayfa hazırlanırken bir hata oluştu. Lütfen daha sonra tekrar deneyiniz.")),
        Status::InternalServerError);
}

// Allow lists what the address answers. dispatch passes "GET, HEAD, POST" for form routes and
// "GET, HEAD" for the others.
PortalResponse PortalResponse::methodNotAllowed(const QByteArray& allow)
{
    PortalResponse r = html(html_message_page(QStringLiteral("Geçersiz İstek"),
                                QStringLiteral("Bu adres yalnızca görüntülenebilir.")),
        Status::MethodNotAllowed);
    r.headers.append({ QByteArrayLiteral("Allow"), allow });
    return r;
}

PortalResponse PortalResponse::payloadTooLarge()
{
    return html(
        html_message_page(QStringLiteral("Geçersiz İstek"), QStringLiteral("Gönderilen form çok büyük.")),
        Status::PayloadTooLarge);
}

// This is the same 503 page as unavailable. Retry-After 5 asks the client to wait five seconds
// before it tries again.
PortalResponse PortalResponse::busy()
{
    PortalResponse r
        = unavailable(QStringLiteral("Sunucu şu anda çok yoğun. Lütfen biraz sonra tekrar deneyiniz."));
    r.headers.append({ QByteArrayLiteral("Retry-After"), QByteArrayLiteral("5") });
    return r;
}
