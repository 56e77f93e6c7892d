/*
 * Sends icon calls to an exported FwShellNotifyIconHook when one exists, else to
 * Shell_NotifyIconA.
 */
#include "framework/NotifyIcon.h"

#include "framework/Seam.h"

BOOL FwShellNotifyIcon(DWORD message, NOTIFYICONDATAA* data)
{
    auto hook = FwSeam<FwShellNotifyIconHookFn>("FwShellNotifyIconHook");
    if (hook) return hook(message, data);
    return Shell_NotifyIconA(message, data);
}
