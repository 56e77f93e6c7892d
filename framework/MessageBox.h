#pragma once
// The one way a message box is shown, in the program and in the library.
// Boxes are wide, so a name outside the code page is shown exactly. A test
// program answers them by exporting
//   extern "C" int FwMessageBoxHookW(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// which then receives every box of the process instead of the user.

#include <windows.h>

extern "C" typedef int (*FwMessageBoxHookWFn)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Shows a box; a null caption means the module's title (its base name).
int FwMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// The same for text in the ANSI code page (the fixed texts of this layer).
int FwMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Takes away the box this thread shows owned by owner, as if answered with
// result: a question that no longer applies. A test program that answers
// boxes exports FwEndMessageBoxHook(HWND owner, int result) to receive it.
void FwEndMessageBox(HWND owner, int result);

// Box owned by the active window, with the module's title as caption.
int AfxMessageBox(const char* text, UINT type = MB_OK);

// Base name of the module this code is linked into ("Tarnel", "Hobrin").
const char* ModuleTitle();
const wchar_t* ModuleTitleW();
