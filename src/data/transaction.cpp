/*
 * Ties one transaction to the object's scope: it is begun on construction and rolled back on
 * destruction unless committed.
 */
#include "transaction.h"

#include "connection.h"
#include "failure.h"

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    m_connection.beginTransaction();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_connection.rollback();
    } catch (const Failure&) {
        // the transaction ends with the link
    }
}

void Transaction::commit()
{
    // Marked done before committing, so a commit that throws is not followed by a rollback in the
    // destructor.
    m_done = true;
    m_connection.commit();
}
