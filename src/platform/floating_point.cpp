/*
 * On glibc, the traps of every floating-point exception are disabled; on every platform, the
 * raised flags are cleared. Elsewhere the check reports true.
 */
#include "floating_point.h"

#include <cfenv>

void mask_floating_point_exceptions()
{
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
}

bool floating_point_exceptions_masked()
{
#if defined(__GLIBC__)
    return fegetexcept() == 0;
#else
    return true;
#endif
}
