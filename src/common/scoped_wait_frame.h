#pragma once

class Connection;

// The main window's wait frame `bekle1` for the life of the object: for one statement or one
// transaction that blocks the window. It announces the wait on the connection
// (Connection::beginWait; the window that listens shows its frame) and lets the window paint
// once before the work blocks. While it lives, nothing the user types or clicks is taken (no second
// action starts while a blocking statement is about to run; the input waits for its turn), and
// the work that timers start and that reaches the server waits too (Connection::holdTimedWork):
// it runs from the event loop once the last frame is gone and no transaction is open. The wait
// ends (Connection::endWait, the frame hidden) whatever happens.
class ScopedWaitFrame final
{
public:
    explicit ScopedWaitFrame(Connection& connection);
    ~ScopedWaitFrame();
    ScopedWaitFrame(const ScopedWaitFrame&) = delete;
    ScopedWaitFrame& operator=(const ScopedWaitFrame&) = delete;

private:
    Connection& m_connection;
};
