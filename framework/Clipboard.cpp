/*
 * Puts wide text on the clipboard: CClipboardOpen retries opening it and closes it on scope exit,
 * Block copies bytes into a movable global block, and Set hands the block over. Ownership passes
 * to the clipboard only when SetClipboardData succeeds, so Set frees a refused block itself.
 * Secret text gets three registered marker formats, each holding a DWORD 0, added after the text.
 */
#include "framework/Clipboard.h"

#include <cstring>

namespace {

// A block of the clipboard holding size bytes of data; null on failure.
HGLOBAL Block(const void* data, size_t size)
{
    // SetClipboardData takes only movable global memory.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, data, size);
    GlobalUnlock(block);
    return block;
}

// Hands block to the clipboard under format; frees it when refused.
bool Set(UINT format, HGLOBAL block)
{
    if (!block) return false;
    if (SetClipboardData(format, block)) return true;
    GlobalFree(block);
    return false;
}

} // namespace

CClipboardOpen::CClipboardOpen(HWND owner)
{
    // At most ten tries with 20 ms sleeps between them, so a failing open waits about 180 ms in
    // all.
    for (int attempt = 0; attempt < 10 && !m_open; ++attempt) {
        if (attempt) Sleep(20);
        m_open = OpenClipboard(owner) != FALSE;
    }
}

CClipboardOpen::~CClipboardOpen()
{
    if (m_open) CloseClipboard();
}

bool PutClipboardText(HWND owner, const std::wstring& text, bool secret)
{
    const CClipboardOpen clipboard(owner);
    if (!clipboard.IsOpen()) return false;
    // The size includes the terminator: "hi" needs 3 wide characters, 6 bytes. If EmptyClipboard
    // fails, no block is made at all.
    bool put = EmptyClipboard() && Set(CF_UNICODETEXT, Block(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
    if (put && secret) {
        const DWORD no = 0;
        // Failures of the marker formats are ignored; the result reflects the text alone.
        Set(RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing"), Block(&no, sizeof no));
        Set(RegisterClipboardFormatW(L"CanIncludeInClipboardHistory"), Block(&no, sizeof no));
        Set(RegisterClipboardFormatW(L"CanUploadToCloudClipboard"), Block(&no, sizeof no));
    }
    return put;
}
