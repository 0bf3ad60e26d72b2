/*
 * Hands out one Connection, made on first call and kept for the run.
 */
#include "data_module.h"

#include "connection.h"

Connection& MyConnection1()
{
    static Connection* connection = new Connection;
    return *connection;
}
