#pragma once

#include "data/connection.h"

#include <QObject>
#include <QStringList>

// What the main window's wait frame would do over a connection's waits: "show" at each
// Connection::waitStarted and "hide" at each waitEnded, appended to `calls` while the recorder
// lives.
class WaitFrameRecorder final : public QObject
{
public:
    WaitFrameRecorder(Connection& connection, QStringList& calls)
    {
        connect(&connection, &Connection::waitStarted, this, [&calls] { calls << QStringLiteral("show"); });
        connect(&connection, &Connection::waitEnded, this, [&calls] { calls << QStringLiteral("hide"); });
    }
};
