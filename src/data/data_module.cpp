#include "data_module.h"

#include "connection.h"
#include "query.h"

Connection& MyConnection1()
{
    static Connection* connection = new Connection;
    return *connection;
}

Query& MyQuery1()
{
    static Query query(MyConnection1());
    return query;
}
