#pragma once

#include "attempt_limiter.h"
#include "portal_options.h"
#include "portal_state.h"
#include "web_key.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

class Connection;

// What all the workers of one portal share: the start options, the address-key cipher's key
// once read, and the password form's attempt counts. Safe to use from several threads.
class PortalShared final
{
public:
    explicit PortalShared(PortalOptions options);

    const PortalOptions& options() const { return m_options; }

    std::optional<WebKey> webKey() const;
    void setWebKey(const WebKey& key);

    AttemptLimiter& passwordAttempts() { return m_passwordAttempts; }

private:
    const PortalOptions m_options;
    mutable std::mutex m_mutex;
    std::optional<WebKey> m_webKey;
    // Wrong old passwords of the password form, per account: five within 15 minutes lock the
    // account's form for 15 minutes.
    AttemptLimiter m_passwordAttempts { 5, 15 * 60, 15 * 60 };
};

// What every page can reach: the start options, the current state (state file re-read at
// each call), a database connection and the address-key cipher's key. Each worker of the
// server has a context of its own (its own connection) over the one PortalShared; a context
// is used by one thread at a time.
class PortalContext final
{
public:
    explicit PortalContext(PortalOptions options);
    // withDatabase false: database() is always null (the context of the pages that answer
    // without the database).
    explicit PortalContext(std::shared_ptr<PortalShared> shared, bool withDatabase = true);
    ~PortalContext();
    PortalContext(const PortalContext&) = delete;
    PortalContext& operator=(const PortalContext&) = delete;

    const PortalOptions& options() const { return m_shared->options(); }
    const std::shared_ptr<PortalShared>& shared() const { return m_shared; }

    // The command-line state with the state file's keys applied (read now).
    PortalState state() const;

    // This context's database connection, connected on first use (and again after a failed
    // attempt); null when no database is configured or it cannot be reached (the reason is
    // logged).
    Connection* database();

    // Reads the address-key cipher's key (ayarlar.web_anahtar) from the database. Called at
    // start; webKey() retries when it did not succeed then, decodeKey() when a key does not
    // decode. Returns whether a key is known.
    bool loadWebKey();
    std::optional<WebKey> webKey();

    // The content of an address key; empty when there is no key setting, the key does not
    // decode (under the setting read before, nor under the setting as it is now: a database
    // loaded again has a new one), it was made more than a day ago or it claims to be made in
    // the future (beyond a few minutes of clock difference). Who the owner is, is not checked
    // here (ReportKeys).
    std::optional<WebKeyContent> decodeKey(const QString& hex);

    // How long an address key is honoured, and how far ahead of the portal's clock it may be.
    static constexpr qint64 key_lifetime_seconds = 24 * 60 * 60;
    static constexpr qint64 key_clock_skew_seconds = 5 * 60;

    AttemptLimiter& passwordAttempts() { return m_shared->passwordAttempts(); }

private:
    std::shared_ptr<PortalShared> m_shared;
    bool m_withDatabase = true;
    std::unique_ptr<Connection> m_connection;
};
