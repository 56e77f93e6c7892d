#pragma once
// Files and folders copied (or cut) in Explorer: the clipboard's list of
// paths, read in their wide form, exactly as a drop gives them.

#include <windows.h>

#include <string>
#include <vector>

// The paths on the clipboard, in the order the shell lists them: empty when
// it holds no files (text, a picture, nothing). false when the clipboard
// stayed locked by another program.
bool ReadClipboardFiles(HWND owner, std::vector<std::wstring>& paths);
// Whether the clipboard holds files, without opening it.
bool ClipboardHoldsFiles();
