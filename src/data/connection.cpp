/*
 * Wraps one MySQL client handle: it connects with pinned session options, runs single statements
 * or read-only batches, and tracks transactions and holds on timer-driven work. Each statement
 * goes through run or runBatch. These check the link with linkFoundDead, send through attempt or
 * attemptBatch, and use the returned Attempt to decide whether to heal the link with
 * reconnectAfterLoss and run again. m_linkDead is set when a loss is seen and cleared only by a
 * successful connect or by close. m_inTransaction turns healing off, and endTransaction is the
 * only place that clears it and emits transactionEnded and, when no hold remains,
 * timedWorkReleased.
 */
#include "connection.h"

#include "failure.h"
#include "statement_kind.h"

#include <QFile>
#include <cerrno>
#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

MYSQL* handleOf(void* h)
{
    return static_cast<MYSQL*>(h);
}

constexpr unsigned int kConnectionKilled = 1927; // ER_CONNECTION_KILLED

// A link that carries nothing for a minute is probed every 10 s; three unanswered probes
// end it, so a peer that vanished without closing is noticed between statements too.
void enableKeepAlive(MYSQL* h)
{
    const int fd = static_cast<int>(mysql_get_socket(h));
    if (fd < 0)
        return;
    const int on = 1;
    const int idle = 60;
    const int interval = 10;
    const int count = 3;
    // Worked out: a peer that vanished is given up about 60 + 3 × 10 = 90 s after the last
    // traffic. Return values are not checked, so a refused option leaves the link without that
    // setting.
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

} // namespace

Connection::Connection(QObject* parent)
    : QObject(parent)
{ }

Connection::~Connection()
{
    // Closing also ends an open transaction, so transactionEnded and possibly timedWorkReleased
    // can be emitted during destruction.
    close();
}

// Used to word errors in raiseError and, in attempt and attemptBatch, to tell a lost link
// (Attempt::Lost, healed or rerun by the caller) from a server error that is raised at once.
bool Connection::isLossCode(unsigned int code)
{
    // On an encrypted link a broken or timed-out read surfaces as a TLS error.
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_SERVER_LOST_EXTENDED
        || code == kConnectionKilled || code == ER_SERVER_SHUTDOWN || code == CR_SSL_CONNECTION_ERROR;
}

bool Connection::isConnectFailureCode(unsigned int code)
{
    return code == CR_CONNECTION_ERROR || code == CR_CONN_HOST_ERROR || code == CR_UNKNOWN_HOST;
}

void Connection::raiseError(unsigned int code, const char* text)
{
    QString message;
    // CR_SERVER_GONE_ERROR is itself a loss code, so it is tested first to get its own message; a
    // code in neither set keeps the client's text.
    if (code == CR_SERVER_GONE_ERROR) {
        message = QStringLiteral("SQL Error: MySQL server has gone away");
    } else if (isLossCode(code)) {
        message = QStringLiteral("SQL Error: Lost connection to MySQL server during query");
    } else if (isConnectFailureCode(code)) {
        // 10061: the connection was refused, 11001: the host is unknown
        message = QStringLiteral("Can't connect to MySQL server on '%1' (%2)")
                      .arg(m_settings.host,
                          code == CR_UNKNOWN_HOST ? QStringLiteral("11001") : QStringLiteral("10061"));
    } else {
        message = QString::fromUtf8(text);
    }
    throw DatabaseError(code, message);
}

void Connection::connectHandle()
{
    // The new handle reaches m_handle only after a successful connect and is closed here on
    // failure; both callers null m_handle first, so a failed connect or reconnect leaves the
    // connection closed and the next run raises gone-away.
    MYSQL* h = mysql_init(nullptr);
    if (!h)
        throw DatabaseError(CR_OUT_OF_MEMORY, QStringLiteral("Out of memory"));
    const unsigned int connectTimeout = 10;
    const unsigned int readTimeout = m_settings.read_timeout;
    const unsigned int writeTimeout = m_settings.write_timeout;
    // The init command is run by the client on every connect, so reconnects after a loss get the
    // same sql_mode as the first connect.
    const QByteArray sessionSetup = QByteArrayLiteral("set session sql_mode='") + kSessionSqlMode + '\'';
    mysql_optionsv(h, MYSQL_OPT_COMPRESS, nullptr);
    mysql_optionsv(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_optionsv(h, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_optionsv(h, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    mysql_optionsv(h, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
    mysql_optionsv(h, MYSQL_INIT_COMMAND, sessionSetup.constData());
    const QByteArray caFile = QFile::encodeName(m_settings.ssl_ca);
    // Without a CA file no TLS option is set; with one, certificate verification and enforced TLS
    // come together, so a server that cannot do TLS is refused at connect.
    if (!caFile.isEmpty()) {
        const my_bool on = 1;
        mysql_optionsv(h, MYSQL_OPT_SSL_CA, caFile.constData());
        mysql_optionsv(h, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
        mysql_optionsv(h, MYSQL_OPT_SSL_ENFORCE, &on);
    }
    const QByteArray host = m_settings.host.toUtf8();
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray database = m_settings.database.toUtf8();
    if (!mysql_real_connect(h, host.constData(), user.constData(), password.constData(),
            database.isEmpty() ? nullptr : database.constData(), m_settings.port, nullptr,
            CLIENT_MULTI_RESULTS)) {
        const unsigned int code = mysql_errno(h);
        const QByteArray text = mysql_error(h);
        mysql_close(h);
        // a refused certificate or handshake is not a lost link: its own text tells why
        if (code == CR_SSL_CONNECTION_ERROR)
            throw DatabaseError(code, QString::fromUtf8(text));
        raiseError(code, text.constData());
    }
    enableKeepAlive(h);
    m_handle = h;
    m_linkDead = false;
}

void Connection::open()
{
    // Closing first ends any open transaction, so a new link never starts inside one.
    close();
    connectHandle();
    emit afterConnect();
}

void Connection::close()
{
    if (m_handle) {
        mysql_close(handleOf(m_handle));
        m_handle = nullptr;
    }
    m_linkDead = false;
    endTransaction();
}

unsigned long Connection::sessionId() const
{
    return m_handle ? mysql_thread_id(handleOf(m_handle)) : 0;
}

bool Connection::linkFoundDead() const
{
    // Expects an open handle, which run and runBatch check before calling; a loss already seen by
    // attempt is answered without touching the socket.
    if (m_linkDead)
        return true;
    const int fd = static_cast<int>(mysql_get_socket(handleOf(m_handle)));
    if (fd < 0)
        return true;
    // Between statements the server sends nothing: a readable socket means it closed the
    // link (or sent its farewell error before closing).
    pollfd p { fd, POLLIN, 0 };
    // Zero timeout, so the check never blocks; nothing readable means the link counts as alive.
    if (::poll(&p, 1, 0) <= 0)
        return false;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
        return true;
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // MSG_PEEK leaves the byte for the client library. n > 0 (unexpected data) and n == 0 (orderly
    // close) both mean dead; EAGAIN or EWOULDBLOCK means there was nothing to read after all, so
    // the link is alive; any other error counts as dead.
    return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

void Connection::reconnectAfterLoss()
{
    // connectionLost is emitted before the old handle is closed; if connectHandle throws,
    // afterConnect is not emitted and the connection is left closed.
    emit connectionLost();
    if (m_handle) {
        mysql_close(handleOf(m_handle));
        m_handle = nullptr;
    }
    connectHandle();
    emit afterConnect();
}

Connection::Attempt Connection::attempt(
    const QByteArray& sql, std::unique_ptr<ResultSet>& result, quint64* affectedRows)
{
    MYSQL* h = handleOf(m_handle);
    // At each failure point a loss is checked first so the caller can decide about healing; any
    // other error is raised here with the server's text.
    if (mysql_real_query(h, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) {
        const unsigned int code = mysql_errno(h);
        if (isLossCode(code)) {
            m_linkDead = true;
            return Attempt::Lost;
        }
        raiseError(code, mysql_error(h));
    }
    // The first result is the statement's (for a call: the procedure's first result set).
    MYSQL_RES* stored = mysql_store_result(h);
    // A null result with a zero field count is a statement without a result set, not an error.
    if (!stored && mysql_field_count(h) != 0) {
        const unsigned int code = mysql_errno(h);
        if (isLossCode(code)) {
            m_linkDead = true;
            return Attempt::Lost;
        }
        raiseError(code, mysql_error(h));
    }
    // Zero for a statement that returned rows, otherwise the server's count of changed rows.
    if (affectedRows)
        *affectedRows = stored ? 0 : mysql_affected_rows(h);
    if (stored)
        result = ResultSet::fromStoredResult(stored);
    // Drain what follows (the status result of a call, further result sets).
    while (mysql_more_results(h)) {
        // mysql_next_result gives 0 when another result is ready, -1 when none is left, and more
        // than 0 on error.
        const int rc = mysql_next_result(h);
        if (rc > 0) {
            const unsigned int code = mysql_errno(h);
            if (isLossCode(code)) {
                m_linkDead = true;
                return Attempt::Lost;
            }
            raiseError(code, mysql_error(h));
        }
        if (rc < 0)
            break;
        if (MYSQL_RES* extra = mysql_store_result(h))
            mysql_free_result(extra);
    }
    return Attempt::Done;
}

std::unique_ptr<ResultSet> Connection::run(const QString& sql, quint64* affectedRows)
{
    // A closed connection fails as a gone-away server instead of reconnecting.
    if (!m_handle)
        raiseError(CR_SERVER_GONE_ERROR, "");
    const QByteArray text = sql.toUtf8();

    if (m_inTransaction) {
        // The server ends an open transaction with the link: nothing may run on a new link
        // as if it were still open.
        if (linkFoundDead()) {
            m_linkDead = true;
            endTransaction();
            raiseError(CR_SERVER_GONE_ERROR, "");
        }
        std::unique_ptr<ResultSet> result;
        if (attempt(text, result, affectedRows) == Attempt::Done)
            return result;
        // The code and text are captured before endTransaction emits its signals; the raise then
        // reports the loss with the lost-connection wording.
        const unsigned int code = mysql_errno(handleOf(m_handle));
        const QByteArray error = mysql_error(handleOf(m_handle));
        endTransaction();
        raiseError(code, error.constData());
    }

    // Nothing has been sent yet: a dead link is healed first, whatever the statement.
    if (linkFoundDead())
        reconnectAfterLoss();

    std::unique_ptr<ResultSet> result;
    if (attempt(text, result, affectedRows) == Attempt::Done)
        return result;

    // Lost while the statement ran: its fate is unknown.
    const unsigned int code = mysql_errno(handleOf(m_handle));
    // A statement that may write is not sent again: the loss surfaces as the failure, and
    // m_linkDead (set by attempt) makes the next run reconnect first. A read runs once more on a
    // new link, and a second failure of it is raised.
    if (!is_read_only_statement(sql))
        raiseError(code, mysql_error(handleOf(m_handle)));
    reconnectAfterLoss();
    // A loss while draining a call's later results can leave the first result set already in
    // `result`; it is dropped so that the rerun's set replaces it.
    result.reset();
    if (attempt(text, result, affectedRows) == Attempt::Done)
        return result;
    raiseError(mysql_errno(handleOf(m_handle)), mysql_error(handleOf(m_handle)));
}

void Connection::beginTransaction()
{
    if (m_inTransaction)
        throw DatabaseError(0, QStringLiteral("A transaction is already open"));
    // started like any statement (a dead link is healed first), then guarded
    run(QStringLiteral("start transaction"));
    // Set only after the start succeeded, so a failed start leaves no transaction open.
    m_inTransaction = true;
}

void Connection::commit()
{
    if (!m_inTransaction)
        throw DatabaseError(0, QStringLiteral("No transaction is open"));
    try {
        // When run fails inside a transaction it has already called endTransaction; the second
        // call in the handler returns at once, so transactionEnded is emitted only once.
        run(QStringLiteral("commit"));
    } catch (...) {
        // refused (the server rolled back, as after a cluster's certification conflict) or
        // lost: either way the transaction is over
        endTransaction();
        throw;
    }
    endTransaction();
}

void Connection::endTransaction()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    emit transactionEnded();
    // While holds are still counted, timedWorkReleased waits for the last releaseTimedWork.
    if (m_timedWorkHolds == 0)
        emit timedWorkReleased();
}

void Connection::holdTimedWork()
{
    ++m_timedWorkHolds;
}

void Connection::releaseTimedWork()
{
    // An unbalanced release is ignored instead of driving the count below zero.
    if (m_timedWorkHolds == 0)
        return;
    --m_timedWorkHolds;
    // timedWorkHeld also counts an open transaction, so releasing the last hold inside one emits
    // nothing, and endTransaction emits timedWorkReleased later.
    if (!timedWorkHeld())
        emit timedWorkReleased();
}

void Connection::beginWait()
{
    // The hold is taken before waitStarted and given back after waitEnded, so timed work stays
    // held while the slots of either signal run.
    holdTimedWork();
    emit waitStarted();
}

void Connection::endWait()
{
    emit waitEnded();
    releaseTimedWork();
}

void Connection::rollback()
{
    if (!m_inTransaction)
        return;
    // The flag is cleared first so the rollback statement takes the plain path of run; a closed
    // link or one already known dead is skipped because the server ended the transaction with it.
    endTransaction();
    if (!m_handle || m_linkDead)
        return;
    run(QStringLiteral("rollback"));
}

Connection::Attempt Connection::attemptBatch(
    const QStringList& statements, std::vector<std::unique_ptr<ResultSet>>& results)
{
    MYSQL* h = handleOf(m_handle);
    // Cleared and sized anew on every attempt, so a rerun after a loss starts with one null slot
    // per statement.
    results.clear();
    results.resize(static_cast<size_t>(statements.size()));
    unsigned int errorCode = 0;
    QByteArray errorText;
    auto noteError = [&] {
        errorCode = mysql_errno(h);
        errorText = mysql_error(h);
    };

    // Several statements per request are switched on only here; the later switch back restores the
    // one-statement-per-call state that run relies on.
    if (mysql_set_server_option(h, MYSQL_OPTION_MULTI_STATEMENTS_ON) != 0) {
        noteError();
    } else {
        QByteArray text;
        for (const QString& statement : statements) {
            if (!text.isEmpty())
                text += ";\n";
            text += statement.toUtf8();
        }
        // A call answers with its result sets and then its status; any other read with one
        // result set.
        std::vector<bool> isCall;
        // The test is on the text only: a statement whose trimmed text begins with "call" keeps
        // its index until its status result arrives.
        for (const QString& statement : statements)
            isCall.push_back(statement.trimmed().startsWith(QLatin1String("call"), Qt::CaseInsensitive));
        size_t index = 0;
        if (mysql_real_query(h, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
            noteError();
        } else {
            for (;;) {
                // Example for ["select a", "call p()"], where p returns two sets: the select's set
                // fills slot 0 and the index moves to 1. p's first set fills slot 1, and its
                // second is freed because slot 1 is taken. p's status result (no fields) then
                // moves the index to 2. Sets past the statement count are freed.
                if (MYSQL_RES* stored = mysql_store_result(h)) {
                    if (index < results.size() && !results[index])
                        results[index] = ResultSet::fromStoredResult(stored);
                    else
                        mysql_free_result(stored);
                    if (index < results.size() && !isCall[index])
                        ++index;
                } else if (mysql_field_count(h) != 0) {
                    noteError();
                    break;
                } else {
                    ++index;
                }
                if (!mysql_more_results(h))
                    break;
                const int rc = mysql_next_result(h);
                if (rc > 0) {
                    noteError();
                    break;
                }
                if (rc < 0)
                    break;
            }
        }
        // back to one statement per request, unless the link is gone anyway
        if (!isLossCode(errorCode) && mysql_set_server_option(h, MYSQL_OPTION_MULTI_STATEMENTS_OFF) != 0
            && errorCode == 0)
            noteError();
    }
    if (errorCode == 0)
        return Attempt::Done;
    // Losses set m_linkDead and go back to runBatch; any other error is raised here with the
    // server's text.
    if (isLossCode(errorCode)) {
        m_linkDead = true;
        return Attempt::Lost;
    }
    raiseError(errorCode, errorText.constData());
}

std::vector<std::unique_ptr<ResultSet>> Connection::runBatch(const QStringList& statements)
{
    // Every statement is checked before the server is contacted, and the refusal is a Failure, not
    // a DatabaseError, so handlers that catch only DatabaseError do not see it.
    for (const QString& statement : statements)
        if (!is_read_only_statement(statement))
            throw Failure(QStringLiteral("EInvalidOperation"),
                QStringLiteral("Only reads can be sent together: ") + statement.left(80));
    std::vector<std::unique_ptr<ResultSet>> results;
    // An empty batch returns an empty vector without touching the link, even on a closed
    // connection.
    if (statements.isEmpty())
        return results;
    if (!m_handle)
        raiseError(CR_SERVER_GONE_ERROR, "");
    if (linkFoundDead()) {
        if (m_inTransaction) {
            // the transaction went with the link: nothing runs on a new one as if it were open
            m_linkDead = true;
            endTransaction();
            raiseError(CR_SERVER_GONE_ERROR, "");
        }
        reconnectAfterLoss();
    }
    if (attemptBatch(statements, results) == Attempt::Done)
        return results;
    // Inside a transaction a loss ends it and is raised, with no rerun, as in run.
    if (m_inTransaction) {
        const unsigned int code = mysql_errno(handleOf(m_handle));
        const QByteArray error = mysql_error(handleOf(m_handle));
        endTransaction();
        raiseError(code, error.constData());
    }
    // lost while the reads ran: they run again on a new link
    reconnectAfterLoss();
    if (attemptBatch(statements, results) == Attempt::Done)
        return results;
    raiseError(mysql_errno(handleOf(m_handle)), mysql_error(handleOf(m_handle)));
}
