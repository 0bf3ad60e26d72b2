/*
 * One function-local MainWindowHooks, created on first use and shared by every caller.
 */
#include "main_window_hooks.h"

MainWindowHooks& main_window_hooks()
{
    static MainWindowHooks hooks;
    return hooks;
}
