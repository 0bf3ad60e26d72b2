#pragma once

#include "data/connection.h"

class Connection;
class TestDatabase;

// The administrator's settings for the server `victim` is connected to: the test server, or
// against a cluster the node the victim's link landed on (found by one statement on that
// link), where its session id means that session.
ConnectionSettings adminSettingsForNodeOf(const TestDatabase& db, Connection& victim);

// Kills the session of `victim` from the administrator's side and waits (10 s at most) until
// the server has closed it, so that the next statement on its link finds the link lost. Against
// a cluster the kill goes to the node the victim is on (session ids are each node's own), found
// by one statement on the victim's link; on one server nothing is sent on that link.
void killAndWait(const TestDatabase& db, Connection& victim);
