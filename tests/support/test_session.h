#pragma once

#include "data/connection.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QString>

// A connection and a session of a test's own, for code that takes the ones it works on: the
// program's (MyConnection1, session_state) are neither used nor changed, so a test also shows
// that the code fills what it was given and nothing else.
struct TestSession final
{
    Connection connection;
    SessionState session;

    // Opens the connection as `login` on `db` (the login's own secret) and empties the session.
    void openAs(const TestDatabase& db, const QString& login)
    {
        connection.close();
        connection.setSettings(db.userSettings(login));
        connection.open();
        session = SessionState {};
    }
};
