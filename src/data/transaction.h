#pragma once

class Connection;

// One transaction on the connection for the lifetime of the object: begun by the constructor,
// rolled back by the destructor unless commit() was called. A failure while rolling back is
// swallowed (the server rolls back an unfinished transaction when the link ends anyway).
//
//   Transaction t(connection);
//   ...statements...
//   t.commit();
class Transaction final
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};
