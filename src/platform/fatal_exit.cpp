/*
 * Ends the process: fatal_exit calls the installed handler first, then writes the message to
 * stderr, shows it through the registered box if one is set, and calls std::_Exit(1), which skips
 * destructors and atexit handlers. A handler that returns therefore still ends the process.
 */
#include "fatal_exit.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <cstdlib>

namespace {

FatalExitHandler& handler()
{
    // A function-local static, built on first use.
    static FatalExitHandler h;
    return h;
}

// Set by the GUI library: shows the message box before the process ends.
void (*g_messageBox)(const QString&) = nullptr;

} // namespace

void set_fatal_exit_message_box(void (*show)(const QString&))
{
    g_messageBox = show;
}

FatalExitHandler set_fatal_exit_handler(FatalExitHandler h)
{
    FatalExitHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void fatal_exit(const QString& message)
{
    if (handler()) {
        handler()(message);
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (g_messageBox)
        g_messageBox(message);
    std::_Exit(1);
}
