#include "failure_funnel.h"

#include <cstdio>

namespace {

FailureSink& sink()
{
    static FailureSink s;
    return s;
}

} // namespace

void set_failure_sink(FailureSink s)
{
    sink() = std::move(s);
}

void report_failure(const QString& className, const QString& message)
{
    if (sink()) {
        // the handler itself may fail (a dialog, a reconnect): that failure is printed, not
        // sent round again
        try {
            sink()(className, message);
            return;
        } catch (const Failure& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(e.className()), qPrintable(e.message()));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    std::fprintf(stderr, "%s: %s\n", qPrintable(className), qPrintable(message));
}
