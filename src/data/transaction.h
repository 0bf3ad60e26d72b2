#pragma once

class Connection;

// One transaction on the connection, for a user action that writes several statements that
// belong together: begun by the constructor, committed by commit(), rolled back by the
// destructor when it was not committed (a failure between the statements leaves nothing of
// them on the server).
//
//     Transaction transaction(MyConnection1());
//     ...statements...
//     transaction.commit();
//
// While it is open the connection does not heal a lost link (see Connection). A commit that
// fails with a connection loss leaves the outcome unknown: the caller finds out from the
// server what it holds before it offers to do the work again.
class Transaction final
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Rolls back now (the destructor then does nothing).
    void rollback();

private:
    Connection& m_connection;
    bool m_open = false;
};
