#pragma once
// The one way the classic help engine is called. A test program catches the
// calls by exporting
//   extern "C" BOOL FwWinHelpHook(HWND owner, const char* file, UINT command, ULONG_PTR data);
// which then receives every call of the process instead of the engine.

#include <windows.h>

extern "C" typedef BOOL (*FwWinHelpHookFn)(HWND owner, const char* file, UINT command, ULONG_PTR data);

// As WinHelpA: FALSE when the engine could not be started.
BOOL FwWinHelp(HWND owner, const char* file, UINT command, ULONG_PTR data);
