#pragma once

#include <QStringList>
#include <QtGlobal>
#include <optional>

class Connection;
class Transaction;

// What became of an order the sender tried to commit.
struct OrderFate
{
    enum class State
    {
        Committed, // the commit succeeded
        FoundAfterLoss, // the link went during the commit, and the order is on the server
        NotCommitted, // the link went during the commit, and nothing of the order is there
    };
    State state = State::NotCommitted;
    qint64 orderId = 0;
};

// The commit of an order written in an open transaction (the order and the special order),
// and what happens when the link is lost during it: the order's fate is unknown, so the server
// is asked whether its header is there (a read: the connection heals the link first) before
// the user is told anything. When even that fails, the failure goes on and the order stays
// pending; the next attempt only finds out, so that an order is never written twice.
class OrderCommit final
{
public:
    // `log` receives the statements run, in order.
    OrderCommit(Connection& connection, QStringList& log);

    // Commits the order `orderId` of customer `cariArtis`. A refusal of the commit by the
    // server (it rolled back: nothing is committed, nothing is pending) is thrown.
    OrderFate commit(Transaction& transaction, qint64 orderId, qint64 cariArtis);
    // Asks the server what became of the pending order.
    OrderFate findOut();

    bool isPending() const { return m_pending.has_value(); }
    qint64 pendingOrderId() const { return m_pending ? m_pending->orderId : 0; }

private:
    struct Pending
    {
        qint64 orderId = 0;
        qint64 cariArtis = 0;
    };

    Connection& m_connection;
    QStringList& m_log;
    std::optional<Pending> m_pending;
};
