/*
 * Keeps one pending restart request in a function-local static, where an empty program path means
 * no request, so clearing it and starting it both leave nothing pending.
 */
#include "program_restart.h"

#include <QProcess>

namespace {

struct RestartRequest
{
    QString program;
    QString folder;
};

RestartRequest& pending()
{
    static RestartRequest request;
    return request;
}

} // namespace

void request_restart(const QString& programPath, const QString& workingFolder)
{
    pending() = { programPath, workingFolder };
}

bool restart_requested()
{
    return !pending().program.isEmpty();
}

QString requested_restart_program()
{
    return pending().program;
}

void clear_restart_request()
{
    pending() = {};
}

bool start_requested_program(qint64* pid)
{
    // The request is copied and cleared before the start, so it is used up even when starting
    // fails.
    const RestartRequest request = pending();
    clear_restart_request();
    if (request.program.isEmpty())
        return false;
    return QProcess::startDetached(request.program, {}, request.folder, pid);
}
