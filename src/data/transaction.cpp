#include "transaction.h"

#include "connection.h"
#include "failure.h"

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    m_connection.beginTransaction();
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_connection.rollbackTransaction();
    } catch (const Failure&) {
        // already unwinding from the failure that matters; the server drops the transaction
        // with the link at the latest
    }
}

void Transaction::commit()
{
    m_open = false;
    m_connection.commitTransaction();
}

void Transaction::rollback()
{
    m_open = false;
    m_connection.rollbackTransaction();
}
