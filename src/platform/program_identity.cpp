/*
 * Gives every caller the same ProgramIdentity, created on first use.
 */
#include "program_identity.h"

ProgramIdentity& program_identity()
{
    static ProgramIdentity identity;
    return identity;
}
