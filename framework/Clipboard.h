#pragma once
// The clipboard: opened with patience, and text put on it.

#include <windows.h>

#include <string>

// The clipboard opened for owner, closed on every way out. Another program
// may hold it for a moment (a clipboard viewer, the copy itself): a few
// short tries before giving up.
class CClipboardOpen {
public:
    explicit CClipboardOpen(HWND owner);
    CClipboardOpen(const CClipboardOpen&) = delete;
    CClipboardOpen& operator=(const CClipboardOpen&) = delete;
    ~CClipboardOpen();
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};

// Puts text on the clipboard as CF_UNICODETEXT, in place of what it held;
// owner is the window that opens it. A secret is marked with the formats
// Windows 10 and later read to keep it out of the clipboard history and off
// the clipboard shared with other devices (older systems ignore them).
// false when the clipboard could not be had (another program holding it
// open) or filled.
bool PutClipboardText(HWND owner, const std::wstring& text, bool secret);
