#pragma once

class TestDatabase;

// Kills a session of the test server from the administrator's side and waits (10 s at most)
// until the server has closed it, so that the next statement on its link finds the link lost.
void killAndWait(const TestDatabase& db, unsigned long sessionId);
