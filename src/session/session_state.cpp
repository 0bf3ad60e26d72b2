/*
 * Keeps the run's single SessionState in a file-local global; resetting assigns a default-built
 * one.
 */
#include "session_state.h"

namespace {
SessionState g_session;
}

SessionState& session_state()
{
    return g_session;
}

void reset_session_state()
{
    g_session = SessionState();
}
