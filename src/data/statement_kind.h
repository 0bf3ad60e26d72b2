#pragma once

#include <QString>

// Whether running a statement a second time is harmless. A statement lost on its way (the
// link broke while it ran) is run again after a reconnect only when this says so; a write
// whose fate is unknown is never repeated.
//
// Reads: select, show, describe, explain, and the calls of the procedures that only read.
bool is_read_only_statement(const QString& sql);

// The stored procedures whose calls only read (lower case).
bool is_read_only_procedure(const QString& name);
