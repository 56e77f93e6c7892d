#include "framework/ShellExecute.h"

#include <shellapi.h>

HINSTANCE FwShellExecute(HWND owner, const char* verb, const char* file, const char* parameters,
                         const char* directory, int show)
{
    auto hook = reinterpret_cast<FwShellExecuteHookFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "FwShellExecuteHook")));
    if (hook) return hook(owner, verb, file, parameters, directory, show);
    return ShellExecuteA(owner, verb, file, parameters, directory, show);
}

HINSTANCE FwShellExecuteW(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                          const wchar_t* directory, int show)
{
    auto hook = reinterpret_cast<FwShellExecuteWHookFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "FwShellExecuteWHook")));
    if (hook) return hook(owner, verb, file, parameters, directory, show);
    return ShellExecuteW(owner, verb, file, parameters, directory, show);
}
