/*
 * Commits an order written in an open transaction while keeping it recorded as pending, so that a
 * link lost during the commit is settled by reading the order's outcome from the server instead of
 * writing it again.
 */
#include "order_commit.h"

#include "basket/order_statements.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/transaction.h"

OrderCommit::OrderCommit(Connection& connection, QStringList& log)
    : m_connection(connection)
    , m_log(log)
{ }

OrderFate OrderCommit::commit(Transaction& transaction, qint64 orderId, qint64 cariArtis)
{
    // Recorded before the commit so that findOut still has the ids if the commit throws.
    m_pending = Pending { orderId, cariArtis };
    try {
        m_log << QStringLiteral("commit");
        transaction.commit();
    } catch (const DatabaseError& e) {
        if (!e.isConnectionLoss()) {
            // refused by the server: not committed
            m_pending.reset();
            throw;
        }
        // After a connection loss the outcome is unknown; the record stays pending until findOut's
        // read succeeds, because a throw from that read skips its reset.
        return findOut();
    }
    m_pending.reset();
    return { OrderFate::State::Committed, orderId };
}

OrderFate OrderCommit::findOut()
{
    const Pending pending = *m_pending;
    Query q(m_connection);
    q.setSql(order_outcome_statement(pending.orderId, pending.cariArtis));
    m_log << q.sql();
    q.open();
    // A positive baslik count means the order's header reached the server.
    const bool sent = q.integer(QStringLiteral("baslik")) > 0;
    q.close();
    m_pending.reset();
    return { sent ? OrderFate::State::FoundAfterLoss : OrderFate::State::NotCommitted, pending.orderId };
}
