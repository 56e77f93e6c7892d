/*
 * Reads the files copied or cut in Explorer from the clipboard, checking the format before opening
 * the clipboard for owner.
 */
#include "ui/ClipboardFiles.h"

#include "framework/Clipboard.h"
#include "ui/DropHandle.h"

#include <shellapi.h>

bool ReadClipboardFiles(HWND owner, std::vector<std::wstring>& paths)
{
    paths.clear();
    // No files is success with an empty list; only a locked clipboard fails.
    if (!ClipboardHoldsFiles()) return true;
    const CClipboardOpen clipboard(owner);
    if (!clipboard.IsOpen()) return false;
    // The clipboard owns the handle: read, never released here.
    if (HANDLE data = GetClipboardData(CF_HDROP)) paths = DropPaths(static_cast<HDROP>(data));
    return true;
}

bool ClipboardHoldsFiles() { return IsClipboardFormatAvailable(CF_HDROP) != FALSE; }
