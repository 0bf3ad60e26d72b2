#pragma once

class Connection;
class Query;

// The data module's members that live for the whole run.

// The program's one database connection. The main window follows its loss and connect events
// (its timers stop while a lost link heals and run again after the connect) and its waits
// (the wait frame).
Connection& MyConnection1();

// The data module's shared query (start-up's opening checks).
Query& MyQuery1();
