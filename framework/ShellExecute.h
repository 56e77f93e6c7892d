#pragma once
// The one way a document or link is opened through the shell, in the program
// and in the library. A test program catches them by exporting
//   extern "C" HINSTANCE FwShellExecuteHook(HWND owner, const char* verb, const char* file,
//                                            const char* parameters, const char* directory, int show);
// which then receives every call of the process instead of the shell, and
//   extern "C" HINSTANCE FwShellExecuteWHook(HWND owner, const wchar_t* verb, const wchar_t* file,
//                                             const wchar_t* parameters, const wchar_t* directory, int show);
// for the wide calls.

#include <windows.h>

extern "C" typedef HINSTANCE (*FwShellExecuteHookFn)(HWND owner, const char* verb, const char* file,
                                                     const char* parameters, const char* directory, int show);

// As ShellExecuteA: a value above 32 means success.
HINSTANCE FwShellExecute(HWND owner, const char* verb, const char* file, const char* parameters,
                         const char* directory, int show);

extern "C" typedef HINSTANCE (*FwShellExecuteWHookFn)(HWND owner, const wchar_t* verb, const wchar_t* file,
                                                      const wchar_t* parameters, const wchar_t* directory, int show);

// As ShellExecuteW, for paths of any characters.
HINSTANCE FwShellExecuteW(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                          const wchar_t* directory, int show);
