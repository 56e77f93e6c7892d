#pragma once
// Text put on the clipboard.

#include <windows.h>

#include <string>

// Puts text on the clipboard as CF_UNICODETEXT, in place of what it held;
// owner is the window that opens it. A secret is marked with the formats
// Windows 10 and later read to keep it out of the clipboard history and off
// the clipboard shared with other devices (older systems ignore them).
// false when the clipboard could not be had (another program holding it
// open) or filled.
bool PutClipboardText(HWND owner, const std::wstring& text, bool secret);
