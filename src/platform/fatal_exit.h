#pragma once

#include <QString>
#include <functional>

// The system's fatal-application exit: the message is shown in a plain error box and the
// process ends at once, nothing saved. Tests replace the ending with a handler of their own
// (which must not return normally: it throws, for instance).
[[noreturn]] void fatal_exit(const QString& message);

using FatalExitHandler = std::function<void(const QString& message)>;
// Replaces the handler; an empty one restores the system's. Returns the previous handler.
FatalExitHandler set_fatal_exit_handler(FatalExitHandler handler);

// The GUI library registers the box that shows the message before the process ends.
void set_fatal_exit_message_box(void (*show)(const QString& message));

// Thrown by test handlers that stand in for the process end.
struct FatalExitCalled
{
    QString message;
};
