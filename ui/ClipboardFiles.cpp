#include "ui/ClipboardFiles.h"

#include "ui/DropHandle.h"

#include <shellapi.h>

namespace {

// Closes the clipboard on every way out.
class CClipboardOpen {
public:
    explicit CClipboardOpen(HWND owner)
    {
        // Another program may hold it for a moment (a clipboard viewer, the
        // copy itself): a few short tries before giving up.
        for (int attempt = 0; attempt < 10 && !m_open; ++attempt) {
            if (attempt) Sleep(20);
            m_open = OpenClipboard(owner) != FALSE;
        }
    }
    CClipboardOpen(const CClipboardOpen&) = delete;
    CClipboardOpen& operator=(const CClipboardOpen&) = delete;
    ~CClipboardOpen() { if (m_open) CloseClipboard(); }
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};

} // namespace

bool ReadClipboardFiles(HWND owner, std::vector<std::wstring>& paths)
{
    paths.clear();
    if (!ClipboardHoldsFiles()) return true;
    const CClipboardOpen clipboard(owner);
    if (!clipboard.IsOpen()) return false;
    // The clipboard owns the handle: read, never released here.
    if (HANDLE data = GetClipboardData(CF_HDROP)) paths = DropPaths(static_cast<HDROP>(data));
    return true;
}

bool ClipboardHoldsFiles() { return IsClipboardFormatAvailable(CF_HDROP) != FALSE; }
