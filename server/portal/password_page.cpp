/*
 * Serves the password change form and applies the change. page resolves the customer and
 * workstation from the address keys, refuses a customer whose plasiyermi is "E" and any
 * workstation without a password column, and shows the form on GET. On POST it consults the
 * attempt limiter, normalizes the three fields with login_form, and checks them one after another.
 * It then hands both MD5 digests to PasswordQueries::change_password. A failed change counts
 * against the account; a success clears its count. Every error answer shows the form again, with
 * the message above it.
 */
#include "password_page.h"

#include "data/text_utils.h"
#include "html_layout.h"
#include "page_registry.h"
#include "password_queries.h"
#include "portal_context.h"
#include "report_customer.h"
#include "report_keys.h"
#include "report_page.h"

#include <QCryptographicHash>

namespace {

QString form_html(const PortalRequest& request)
{
    // The action repeats the request's own kod and terminal values, so the POST carries the same
    // address keys as the GET. html_text escapes them for the attribute.
    const QString action = QStringLiteral("/sifremi_degistir.aspx?kod=")
        + request.queryValue(QStringLiteral("kod")) + QStringLiteral("&terminal=")
        + request.queryValue(QStringLiteral("terminal"));
    return QStringLiteral("<form class=\"kutu\" method=\"post\" action=\"") + html_text(action)
        + QStringLiteral(
            "\" autocomplete=\"off\">\n"
            "<label for=\"eski_sifre\">Mevcut Şifreniz</label>"
            "<input type=\"password\" id=\"eski_sifre\" name=\"eski_sifre\" maxlength=\"30\" required>\n"
            "<label for=\"yeni_sifre\">Yeni Şifreniz</label>"
            "<input type=\"password\" id=\"yeni_sifre\" name=\"yeni_sifre\" maxlength=\"30\" required>\n"
            "<label for=\"yeni_sifre_tekrar\">Yeni Şifreniz (Tekrar)</label>"
            "<input type=\"password\" id=\"yeni_sifre_tekrar\" name=\"yeni_sifre_tekrar\" maxlength=\"30\" "
            "required>\n<button type=\"submit\">Şifremi Değiştir</button>\n</form>\n"
            "<p class=\"not\">Şifreniz en az 4, en fazla 30 karakter olmalıdır. Harfler büyük harfe "
            "çevrilir; Türkçe harfler (Ç, Ğ, İ, Ö, Ş, Ü) karşılıkları olan C, G, I, O, S, U olarak "
            "kaydedilir; başka aksanlı harfler (é, ä gibi) kullanılamaz. Yeni şifreniz bu bilgisayardaki "
            "girişiniz için geçerlidir.</p>\n");
}

// The error is escaped and shown only when it is not empty, so a GET passes an empty string and
// gets the bare form.
PortalResponse answer(const PortalRequest& request, const ReportCustomer& customer, const QString& error,
    PortalResponse::Status status)
{
    ReportPage page(QStringLiteral("Şifremi Değiştir"));
    page.setCustomer(customer);
    if (!error.isEmpty())
        page.addHtml(QStringLiteral("<div class=\"hata\">") + html_text(error) + QStringLiteral("</div>\n"));
    page.addHtml(form_html(request));
    return page.response(status);
}

} // namespace

void PasswordPage::addRoutes(PageRegistry& registry)
{
    registry.addForm(QStringLiteral("/sifremi_degistir.aspx"), &PasswordPage::page);
}

QString PasswordPage::login_form(const QString& typed)
{
    // Trimming comes last, so surrounding spaces never reach the digest, and both the old and new
    // passwords are compared in this one form.
    return filter_typed_text(typed).toUpper().trimmed();
}

QString PasswordPage::digest(const QString& password)
{
    // MD5 yields 16 bytes, so the stored form is 32 lower-case hexadecimal characters.
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

PortalResponse PasswordPage::page(const PortalRequest& request)
{
    Connection* db = request.context.database();
    if (!db)
        return PortalResponse::unavailable();
    ReportKeys keys(request);
    const QString code = keys.text(QStringLiteral("kod"));
    const qint64 terminal = keys.integer(QStringLiteral("terminal"));
    // Both keys are read before ok() is checked, so a failure in either one answers with the same
    // failure.
    if (!keys.ok())
        return keys.failure();
    const std::optional<ReportCustomer> customer = keys.shownCustomer(ReportCustomer::byCode(*db, code));
    if (!customer)
        return keys.failure();
    // A negative terminal number is refused here, together with customers whose plasiyermi is "E".
    if (customer->plasiyermi == u"E" || terminal < 0)
        return PortalResponse::forbidden(QStringLiteral("Bu Bölümü Kullanmaya Yetkiniz Yok !"));

    // The workstation must have a password column (the portal's account cannot see those
    // columns: the routine that changes them knows them).
    const QString column = QStringLiteral("sifre") + QString::number(terminal);
    // This check comes before the GET answer, so the form is never shown for a workstation whose
    // column cannot be changed.
    if (!PasswordQueries::terminal_has_password(*db, terminal))
        return PortalResponse::badRequest(
            QStringLiteral("Bu terminal numarası için şifre tanımlanamaz. Müşteri "
                           "temsilcinizle görüşünüz."));

    if (!request.isPost)
        return answer(request, *customer, QString(), PortalResponse::Status::Ok);

    // someone trying old passwords one after another gets a pause
    AttemptLimiter& attempts = request.context.passwordAttempts();
    // The lock is per customer and workstation: artis 812 with terminal 3 gives "812/sifre3".
    // Failures on one workstation therefore do not lock another.
    const QString account = QString::number(customer->artis) + QLatin1Char('/') + column;
    if (const qint64 wait = attempts.lockedFor(account); wait > 0)
        return answer(request, *customer,
            QStringLiteral("Mevcut şifreniz art arda %1 kez hatalı girildi. Güvenliğiniz için şifre "
                           "değiştirme %2 dakika kapalıdır; lütfen sonra tekrar deneyiniz.")
                .arg(attempts.maxFailures())
                .arg((wait + 59) / 60),
            PortalResponse::Status::TooManyRequests);

    const QString oldPassword = login_form(request.formValue(QStringLiteral("eski_sifre")));
    const QString newPassword = login_form(request.formValue(QStringLiteral("yeni_sifre")));
    const QString repeated = login_form(request.formValue(QStringLiteral("yeni_sifre_tekrar")));
    if (oldPassword.isEmpty() || newPassword.isEmpty())
        return answer(request, *customer, QStringLiteral("Mevcut ve yeni şifrenizi yazınız."),
            PortalResponse::Status::BadRequest);
    // The length is measured after login_form, so it counts the normalized text, not what was
    // typed.
    if (newPassword.size() < min_length || newPassword.size() > max_length)
        return answer(request, *customer,
            QStringLiteral("Yeni şifreniz en az 4, en fazla 30 karakter olmalıdır."),
            PortalResponse::Status::BadRequest);
    // the login window takes only what it can remember in its settings file
    for (const QChar c : newPassword) {
        if (!scramble_carries(c))
            return answer(request, *customer,
                QStringLiteral("Yeni şifrenizde \"%1\" kullanılamaz. Şifrede yalnızca Türkçe klavyedeki "
                               "harfler, rakamlar ve işaretler kullanılabilir.")
                    .arg(c),
                PortalResponse::Status::BadRequest);
    }
    // Both sides are normalized, so a repeat that differs only in letter case counts as the same.
    if (newPassword != repeated)
        return answer(request, *customer, QStringLiteral("Yeni şifre ile tekrarı aynı değil."),
            PortalResponse::Status::BadRequest);
    if (newPassword == oldPassword)
        return answer(request, *customer,
            QStringLiteral("Yeni şifreniz mevcut şifrenizden farklı olmalıdır."),
            PortalResponse::Status::BadRequest);

    // One routine checks the old password, writes the new one and makes the customer's
    // database account open with it (the old one no longer does).
    if (!PasswordQueries::change_password(
            *db, customer->artis, terminal, digest(oldPassword), digest(newPassword))) {
        // Only a rejected change counts as a failure; the form errors above leave the limiter
        // untouched.
        attempts.failed(account);
        return answer(
            request, *customer, QStringLiteral("Mevcut şifreniz hatalı."), PortalResponse::Status::Forbidden);
    }
    attempts.succeeded(account);

    ReportPage page(QStringLiteral("Şifremi Değiştir"));
    page.setCustomer(*customer);
    page.addHtml(
        QStringLiteral("<div class=\"tamam\">Şifreniz değiştirildi. Programa bir sonraki girişinizde yeni "
                       "şifrenizi kullanınız.</div>\n"));
    return page.response();
}
