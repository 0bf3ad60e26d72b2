#pragma once

#include <QString>

// A program to start once this one has ended: after an update, the new program. The request
// is only noted; main() starts it when the run is over and the single-instance lock is
// released, so that the new program does not find this one still running.
void request_restart(const QString& programPath, const QString& workingFolder);
bool restart_requested();
QString requested_restart_program();
void clear_restart_request();

// Starts the requested program detached (nothing is waited for) and clears the request.
// False when nothing was requested or the program could not be started; *pid receives the
// started program's process id.
bool start_requested_program(qint64* pid = nullptr);
