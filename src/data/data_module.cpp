#include "data_module.h"

#include "connection.h"
#include "query.h"
#include "session/main_window_hooks.h"
#include "session/session_state.h"

Connection& MyConnection1()
{
    static Connection* connection = [] {
        auto* c = new Connection;
        QObject::connect(c, &Connection::connectionLost, c, [] { MyConnection1ConnectionLost(); });
        QObject::connect(c, &Connection::afterConnect, c, [] { MyConnection1AfterConnect(); });
        return c;
    }();
    return *connection;
}

Query& MyQuery1()
{
    static Query query(MyConnection1());
    return query;
}

void MyConnection1ConnectionLost()
{
    if (!session_state().main_window_ready)
        return;
    call_hook(main_window_hooks().set_message_timer, false);
    call_hook(main_window_hooks().set_arrival_clock, false);
}

void MyConnection1AfterConnect()
{
    if (!session_state().main_window_ready)
        return;
    call_hook(main_window_hooks().set_message_timer, true);
    call_hook(main_window_hooks().set_arrival_clock, true);
}
