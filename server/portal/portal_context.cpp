/*
 * PortalShared keeps what all workers share, with the address key behind a mutex. PortalContext
 * gives one worker its own connection, opened lazily over that shared state. webKey and decodeKey
 * load the key setting on demand through loadWebKey, which stores it in the shared object so every
 * context sees it. decodeKey then rejects keys outside the age window.
 */
#include "portal_context.h"

#include "data/connection.h"
#include "data/failure.h"
#include "key_queries.h"
#include "web_key.h"

#include <QDateTime>
#include <QDebug>

PortalShared::PortalShared(PortalOptions options)
    : m_options(std::move(options))
{ }

std::optional<WebKey> PortalShared::webKey() const
{
    const std::lock_guard lock(m_mutex);
    return m_webKey;
}

void PortalShared::setWebKey(const WebKey& key)
{
    const std::lock_guard lock(m_mutex);
    m_webKey = key;
}

PortalContext::PortalContext(PortalOptions options)
    : m_shared(std::make_shared<PortalShared>(std::move(options)))
{ }

PortalContext::PortalContext(std::shared_ptr<PortalShared> shared, bool withDatabase)
    : m_shared(std::move(shared))
    , m_withDatabase(withDatabase)
{ }

PortalContext::~PortalContext() = default;

PortalState PortalContext::state() const
{
    return read_state_file(options().stateFile, options().state);
}

Connection* PortalContext::database()
{
    // No connection is made for a context built without a database or when no schema name is
    // configured.
    if (!m_withDatabase || options().database.database.isEmpty())
        return nullptr;
    // An open connection is reused. The object is made once, and a failed open is tried again at
    // the next call.
    if (m_connection && m_connection->isOpen())
        return m_connection.get();
    if (!m_connection) {
        m_connection = std::make_unique<Connection>();
        m_connection->setSettings(options().database);
    }
    try {
        m_connection->open();
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "database not reachable:" << e.message();
        return nullptr;
    }
    return m_connection.get();
}

bool PortalContext::loadWebKey()
{
    Connection* connection = database();
    if (!connection)
        return false;
    try {
        const PortalRows setting = KeyQueries::web_key_setting(*connection);
        // No ayarlar row and a setting that is not a valid key are both logged and return false,
        // leaving any earlier key in place.
        if (setting.isEmpty()) {
            qWarning() << "no row in ayarlar: address keys cannot be decoded";
            return false;
        }
        const WebKey key = WebKey::fromText(setting.first().text(QStringLiteral("web_anahtar")));
        if (!key.isValid()) {
            // an empty setting is a database that has not been through the loader
            qWarning() << "the address-key setting is empty: address keys cannot be decoded";
            return false;
        }
        m_shared->setWebKey(key);
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "cannot read the address-key setting:" << e.message();
        return false;
    }
    return true;
}

std::optional<WebKey> PortalContext::webKey()
{
    if (!m_shared->webKey())
        loadWebKey();
    return m_shared->webKey();
}

std::optional<WebKeyContent> PortalContext::decodeKey(const QString& hex)
{
    std::optional<WebKey> key = webKey();
    if (!key || !key->isValid())
        return std::nullopt;
    std::optional<WebKeyContent> content = decode_web_key(hex, *key);
    if (!content) {
        // The setting may have changed since it was read (the database loaded again): a key
        // that does not decode is tried once more under the setting as it is now.
        if (!loadWebKey())
            return std::nullopt;
        const std::optional<WebKey> current = m_shared->webKey();
        // An unchanged checkKey means the setting is the same one already tried, so the key is not
        // decoded a second time.
        if (!current || current->checkKey == key->checkKey)
            return std::nullopt;
        key = current;
        content = decode_web_key(hex, *key);
        if (!content)
            return std::nullopt;
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // With a lifetime of 86400 seconds and a skew of 300, a key made 86401 seconds ago is refused,
    // and so is one dated 301 seconds ahead; one dated 300 seconds ahead passes.
    if (content->made < now - key_lifetime_seconds || content->made > now + key_clock_skew_seconds)
        return std::nullopt;
    return content;
}
