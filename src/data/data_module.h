#pragma once

class Connection;

// The program's one database connection, for the whole run. The program's start (main,
// program and application in src/app) is the one place that names it: it hands it to the
// login window, the main window and the failure handler, and everything they build is given
// it in turn. The main window follows its loss and connect events (its timers stop while a
// lost link heals and run again after the connect) and its waits (the wait frame).
Connection& MyConnection1();
