#include "framework/NotifyIcon.h"

BOOL FwShellNotifyIcon(DWORD message, NOTIFYICONDATAA* data)
{
    auto hook = reinterpret_cast<FwShellNotifyIconHookFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "FwShellNotifyIconHook")));
    if (hook) return hook(message, data);
    return Shell_NotifyIconA(message, data);
}
