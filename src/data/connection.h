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
};

// The program's one database connection (the data module's `MyConnection1`): protocol
// compression on, character set utf8mb4, one statement per call.
//
// Local failover: a link found dead before a statement is sent is reconnected and the
// statement runs on the new link. A link lost while a statement ran is reconnected too, but
// the statement runs again only when it is a read (is_read_only_statement); a write whose
// fate is unknown surfaces as the failure instead, so that it is never applied twice.
// `connectionLost` is emitted before such a reconnect, `afterConnect` after every successful
// connect (first connect and reconnects).
//
// Transactions (beginTransaction ... commitTransaction or rollbackTransaction; see also
// Transaction in transaction.h): the server ends a transaction with the link that carried it,
// so while one is open a lost link is never healed behind the caller's back. Every statement,
// read or write, fails with the loss (without running on a new link, outside the
// transaction), and the transaction counts as over. A commit that loses the link leaves the
// transaction's fate unknown; the caller has to find out what the server holds.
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
    // is sent. Loss handling is that of a read: the batch runs again on a new link.
    std::vector<std::unique_ptr<ResultSet>> runBatch(const QStringList& statements);

    // Starts a transaction on the current link ("start transaction"); a dead link is healed
    // first, since nothing is open on it yet. Refuses to start a second one.
    void beginTransaction();
    // "commit". Whatever happens, the transaction is over afterwards. A failure that is a
    // connection loss (DatabaseError::isConnectionLoss) leaves its fate unknown; any other
    // failure means the server did not commit it.
    void commitTransaction();
    // "rollback" when a transaction is open. A link that is gone needs none (the server rolled
    // back when the link went): nothing is sent then, and a loss while rolling back is not a
    // failure.
    void rollbackTransaction();
    bool inTransaction() const { return m_inTransaction; }

    static bool isLossCode(unsigned int code);
    static bool isConnectFailureCode(unsigned int code);

signals:
    void connectionLost();
    void afterConnect();

private:
    void connectHandle();
    void reconnectAfterLoss();
    // The link went while a transaction was open: the transaction is over, the failure is a loss.
    [[noreturn]] void transactionLost(unsigned int code, const char* text);
    bool linkFoundDead() const;
    [[noreturn]] void raiseError(unsigned int code, const char* text);
    enum class Attempt { Done, Lost };
    Attempt attempt(const QByteArray& sql, std::unique_ptr<ResultSet>& result, quint64* affectedRows);
    Attempt attemptBatch(const QStringList& statements, std::vector<std::unique_ptr<ResultSet>>& results);

    ConnectionSettings m_settings;
    void* m_handle = nullptr; // MYSQL*
    bool m_linkDead = false;
    bool m_inTransaction = false;
};
