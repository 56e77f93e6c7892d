/*
 * Forwards shell-open calls, narrow and wide, to the matching exported test hook when the running
 * program has one, otherwise to ShellExecuteA or ShellExecuteW with the same arguments.
 */
#include "framework/ShellExecute.h"

#include "framework/Seam.h"

#include <shellapi.h>

HINSTANCE FwShellExecute(HWND owner, const char* verb, const char* file, const char* parameters,
                         const char* directory, int show)
{
    // The lookup repeats on every call, and each form has its own hook name.
    auto hook = FwSeam<FwShellExecuteHookFn>("FwShellExecuteHook");
    if (hook) return hook(owner, verb, file, parameters, directory, show);
    return ShellExecuteA(owner, verb, file, parameters, directory, show);
}

HINSTANCE FwShellExecuteW(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                          const wchar_t* directory, int show)
{
    auto hook = FwSeam<FwShellExecuteWHookFn>("FwShellExecuteWHook");
    if (hook) return hook(owner, verb, file, parameters, directory, show);
    return ShellExecuteW(owner, verb, file, parameters, directory, show);
}
