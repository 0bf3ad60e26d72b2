#pragma once

#include "result_set.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Where and as whom the connection logs in. Set just before connecting.
struct ConnectionSettings
{
    QString host;
    unsigned int port = 3306;
    QString database;
    QString user;
    QString password;
    // A certificate authority file. When set, the link is encrypted and the server must show
    // a certificate signed by it for the host it was reached at; without it the link is plain.
    QString ssl_ca;
    // Seconds a read or a write may wait on the link before the link counts as lost (long
    // enough for the largest legitimate search), so a half-open link ends in the lost-link
    // handling instead of a frozen window.
    unsigned int read_timeout = 120;
    unsigned int write_timeout = 120;
};

// The session's sql_mode, set on every connect and reconnect: all statements are written
// with double-quoted literals and backslash escapes, so neither ANSI_QUOTES nor
// NO_BACKSLASH_ESCAPES may be in force, whatever the server's default.
inline constexpr auto kSessionSqlMode
    = "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION";

// The program's one database connection (the data module's `MyConnection1`): protocol
// compression on, character set utf8mb4, one statement per call, the session's sql_mode
// pinned (kSessionSqlMode), read and write timeouts and TCP keep-alive on the link, TLS when
// the settings name a certificate authority.
//
// Local failover: a link found dead before a statement is sent is reconnected and the
// statement runs on the new link. A link lost while a statement ran is reconnected too, but
// the statement runs again only when it is a read (is_read_only_statement); a write whose
// fate is unknown surfaces as the failure instead, so that it is never applied twice.
// `connectionLost` is emitted before such a reconnect, `afterConnect` after every successful
// connect (first connect and reconnects).
//
// Failures are DatabaseError exceptions. Lost links and refused connects carry the message
// forms the application-wide handler recognises ("SQL Error: MySQL server has gone away",
// "SQL Error: Lost connection to MySQL server during query",
// "Can't connect to MySQL server on '<host>' (10061)"); server errors carry the server's text.
class Connection final : public QObject
{
    Q_OBJECT

public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setSettings(const ConnectionSettings& settings) { m_settings = settings; }
    const ConnectionSettings& settings() const { return m_settings; }

    // Connects with the current settings (closing any open link first).
    void open();
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    // The server's id of this session (for KILL in tests and diagnostics); 0 when closed.
    unsigned long sessionId() const;

    // Runs one statement. Returns its result set (the first one of a call), or null for a
    // statement without one; further results of a call are read and dropped.
    std::unique_ptr<ResultSet> run(const QString& sql, quint64* affectedRows = nullptr);

    // Runs read-only statements (is_read_only_statement) sent together in one round trip, and
    // returns the first result set of each, in order (null for a statement without one).
    // The server runs them one after the other; the first failure stops the batch and
    // surfaces like a failure of run(). Several statements per request are allowed only for
    // the duration of the batch. A statement that is not a read is refused before anything
    // is sent. Loss handling is that of a read (the batch runs again on a new link), except
    // inside a transaction.
    std::vector<std::unique_ptr<ResultSet>> runBatch(const QStringList& statements);

    // A transaction: the statements between begin and commit take effect together or not at
    // all. While one is open the link is never healed behind the caller's back: a link found
    // dead or lost during a statement is a failure (the server has rolled the transaction
    // back), since a statement run on a new link would run outside it. A failure of commit
    // that is a lost link leaves the transaction's fate unknown; the caller has to find out
    // from the data what happened. The transaction is over after commit, rollback or any
    // lost link.
    void beginTransaction();
    void commit();
    // Rolls back; a link that is already gone needs nothing (the server rolled back).
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Work that timers start and that reaches the server waits while a transaction is open
    // and while a caller holds it (a wait frame over a statement that is about to run).
    // Holds nest; the last release, like the end of a transaction, emits timedWorkReleased
    // once nothing holds the work any more.
    void holdTimedWork();
    void releaseTimedWork();
    bool timedWorkHeld() const { return m_inTransaction || m_timedWorkHolds > 0; }

    // A caller is about to block the window with a statement or a transaction on this
    // connection: timed work is held (as holdTimedWork) and waitStarted tells the window to show
    // its wait frame; endWait emits waitEnded and releases the hold. Waits nest like holds.
    void beginWait();
    void endWait();

    static bool isLossCode(unsigned int code);
    static bool isConnectFailureCode(unsigned int code);

signals:
    void connectionLost();
    void afterConnect();
    // The open transaction is over: committed, rolled back, refused at commit or gone with
    // the link (emitted once, on the way out of the statement that ended it).
    void transactionEnded();
    // Neither a transaction nor a hold keeps timed work waiting any more.
    void timedWorkReleased();
    // A blocking statement is about to run / has ended (beginWait, endWait).
    void waitStarted();
    void waitEnded();

private:
    void connectHandle();
    void reconnectAfterLoss();
    void endTransaction();
    bool linkFoundDead() const;
    [[noreturn]] void raiseError(unsigned int code, const char* text);
    enum class Attempt
    {
        Done,
        Lost
    };
    Attempt attempt(const QByteArray& sql, std::unique_ptr<ResultSet>& result, quint64* affectedRows);
    Attempt attemptBatch(const QStringList& statements, std::vector<std::unique_ptr<ResultSet>>& results);

    ConnectionSettings m_settings;
    void* m_handle = nullptr; // MYSQL*
    bool m_linkDead = false;
    bool m_inTransaction = false;
    int m_timedWorkHolds = 0;
};
