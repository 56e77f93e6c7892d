#include "framework/WinHelp.h"

BOOL FwWinHelp(HWND owner, const char* file, UINT command, ULONG_PTR data)
{
    auto hook = reinterpret_cast<FwWinHelpHookFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "FwWinHelpHook")));
    if (hook) return hook(owner, file, command, data);
    return WinHelpA(owner, file, command, data);
}
