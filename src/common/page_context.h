#pragma once

class Connection;
struct SessionState;

// What a page or dialog built by the main window works with, given to its constructor: the
// connection it runs its statements on (and waits on) and the session it works for. The main
// window gives its own; a test gives the ones it set up.
struct PageContext
{
    Connection& connection;
    const SessionState& session;
};
