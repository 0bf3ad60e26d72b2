/*
 * Reads a report page's keys and keeps only the first failure: fail stores a response only when
 * none is stored yet, and every reader and check returns an empty value once one is set. decoded
 * is the common path of the identity keys. The first key read fixes the owner by looking up its
 * login in the database, and later keys must carry that same login. The permission checks then ask
 * that owner, and failure() hands back the stored response.
 */
#include "report_keys.h"

#include "portal_context.h"
#include "portal_request.h"
#include "report_customer.h"
#include "report_page.h"

#include <QRegularExpression>

ReportKeys::ReportKeys(const PortalRequest& request)
    : m_request(request)
{ }

void ReportKeys::fail(PortalResponse response)
{
    // The first failure wins and later ones are dropped, so the answer names the first problem
    // met.
    if (!m_failure)
        m_failure = std::move(response);
}

PortalResponse ReportKeys::failure() const
{
    // serverError comes back only if failure() is called while nothing has failed.
    return m_failure.value_or(PortalResponse::serverError());
}

std::optional<qint64> ReportKeys::parse_integer(const QString& text)
{
    // At most 18 digits, so every match fits in a qint64: "+42" gives 42, while " 42" or "4.2"
    // give nothing.
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool converted = false;
    const qint64 value = text.toLongLong(&converted);
    return converted ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QString> ReportKeys::decoded(const QString& key, bool required)
{
    if (m_failure)
        return std::nullopt;
    // A missing key and an empty one are treated alike; an optional key then returns nothing
    // without a failure.
    if (m_request.queryValue(key).isEmpty()) {
        if (required)
            fail(PortalResponse::badRequest(
                QStringLiteral("Sayfa adresinde \"%1\" değeri eksik. Sayfayı programın "
                               "içinden yeniden açınız.")
                    .arg(key)));
        return std::nullopt;
    }
    const std::optional<WebKeyContent> content = m_request.decodedKey(key);
    if (!content) {
        fail(PortalResponse::invalidKey());
        return std::nullopt;
    }
    // every key of one address comes from one login, and that login is still one that may
    // have keys made
    if (m_owner) {
        // Every later key must be made for the login the first key fixed.
        if (content->owner != m_owner->login()) {
            fail(PortalResponse::invalidKey());
            return std::nullopt;
        }
    } else {
        // The database is needed only for the first identity key, to find its owner.
        Connection* db = m_request.context.database();
        if (!db) {
            fail(PortalResponse::unavailable());
            return std::nullopt;
        }
        m_owner = KeyOwner::find(*db, content->owner);
        if (!m_owner) {
            fail(PortalResponse::invalidKey());
            return std::nullopt;
        }
    }
    return content->value;
}

bool ReportKeys::mayShow(const ReportCustomer& customer)
{
    if (m_failure)
        return false;
    // Before any identity key is read there is no owner, so this is a 403 as well.
    if (!m_owner || !m_owner->maySee(customer)) {
        fail(PortalResponse::invalidKey());
        return false;
    }
    return true;
}

std::optional<ReportCustomer> ReportKeys::shownCustomer(std::optional<ReportCustomer> found)
{
    if (m_failure)
        return std::nullopt;
    if (!found) {
        // A customer that was not found fails with unknownCustomer, not with invalidKey.
        fail(ReportPage::unknownCustomer());
        return std::nullopt;
    }
    if (!mayShow(*found))
        return std::nullopt;
    return found;
}

bool ReportKeys::mayListCustomersOf(const QString& salesRepLogin)
{
    if (m_failure)
        return false;
    if (!m_owner || !m_owner->mayListCustomersOf(salesRepLogin)) {
        fail(PortalResponse::invalidKey());
        return false;
    }
    return true;
}

bool ReportKeys::isSalesRep()
{
    if (m_failure)
        return false;
    if (!m_owner || !m_owner->isActiveSalesRep()) {
        fail(PortalResponse::invalidKey());
        return false;
    }
    return true;
}

QString ReportKeys::text(const QString& key)
{
    return decoded(key, true).value_or(QString());
}

QString ReportKeys::optionalText(const QString& key)
{
    return decoded(key, false).value_or(QString());
}

qint64 ReportKeys::integer(const QString& key)
{
    const std::optional<QString> value = decoded(key, true);
    // The value is 0 whenever a failure is stored.
    if (!value)
        return 0;
    // Trimmed before parsing; plainInteger gets a value already trimmed by plain.
    const std::optional<qint64> number = parse_integer(value->trimmed());
    if (!number) {
        fail(
            PortalResponse::badRequest(QStringLiteral("Sayfa adresindeki \"%1\" değeri geçersiz.").arg(key)));
        return 0;
    }
    return *number;
}

QString ReportKeys::plain(const QString& key) const
{
    return m_request.queryValue(key).trimmed();
}

std::optional<qint64> ReportKeys::plainInteger(const QString& key)
{
    const QString value = plain(key);
    // A missing plain key is no failure; after an earlier failure nothing is parsed.
    if (value.isEmpty() || m_failure)
        return std::nullopt;
    const std::optional<qint64> number = parse_integer(value);
    if (!number)
        fail(
            PortalResponse::badRequest(QStringLiteral("Sayfa adresindeki \"%1\" değeri geçersiz.").arg(key)));
    // A badly formed value returns nothing, with the failure stored.
    return number;
}
