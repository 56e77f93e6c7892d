/*
 * Passes help calls to an exported FwWinHelpHook when one exists, else to WinHelpA.
 */
#include "framework/WinHelp.h"

#include "framework/Seam.h"

BOOL FwWinHelp(HWND owner, const char* file, UINT command, ULONG_PTR data)
{
    auto hook = FwSeam<FwWinHelpHookFn>("FwWinHelpHook");
    if (hook) return hook(owner, file, command, data);
    return WinHelpA(owner, file, command, data);
}
