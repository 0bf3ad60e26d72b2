#pragma once

class Connection;

// The data module's members that live for the whole run.

// The program's one database connection.
Connection& MyConnection1();
