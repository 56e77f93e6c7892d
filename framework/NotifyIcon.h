#pragma once
// The one way the notification-area icon is added, changed and removed. A
// test program catches the calls by exporting
//   extern "C" BOOL FwShellNotifyIconHook(DWORD message, const NOTIFYICONDATAA* data);
// which then receives every call of the process instead of the shell.

#include <windows.h>

#include <shellapi.h>

extern "C" typedef BOOL (*FwShellNotifyIconHookFn)(DWORD message, const NOTIFYICONDATAA* data);

// As Shell_NotifyIconA: nonzero on success.
BOOL FwShellNotifyIcon(DWORD message, NOTIFYICONDATAA* data);
