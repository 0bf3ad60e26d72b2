/*
 * Keeps the period in a function-local static: 7,200,000 ms until set, and any value is stored as
 * given.
 */
#include "arrival_period.h"

namespace {

qint64& period()
{
    static qint64 ms = 2 * 3600 * 1000;
    return ms;
}

} // namespace

qint64 arrival_check_period_ms()
{
    return period();
}

void set_arrival_check_period_ms(qint64 milliseconds)
{
    period() = milliseconds;
}
