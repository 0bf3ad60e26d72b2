#pragma once

class Connection;
class Query;

// The data module's members that live for the whole run.

// The program's one database connection. Its loss and connect events are wired to
// MyConnection1ConnectionLost and MyConnection1AfterConnect when it is first used.
Connection& MyConnection1();

// The data module's shared query (start-up's opening checks).
Query& MyQuery1();

// The link was found gone during an operation (the connection reconnects and, where that is
// safe, runs the operation again): the main window's timers stop meanwhile.
void MyConnection1ConnectionLost();

// After every successful connect: the main window's timers run again.
void MyConnection1AfterConnect();
