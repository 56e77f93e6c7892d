/*
 * Gets the desktop folder through a replaceable function pointer that defaults to the shell's
 * known-folder lookup.
 */
#include "pack/DesktopFolder.h"

#include <shlobj.h>

namespace {

std::wstring ShellDesktopFolder()
{
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &path)) && path) folder = path;
    CoTaskMemFree(path);  // the shell's task allocator, on failure too
    // One final backslash is dropped, so callers can append "\name".
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

DesktopFolderLookup g_lookup = ShellDesktopFolder;

} // namespace

std::wstring GetDesktopFolder() { return g_lookup(); }

DesktopFolderLookup SetDesktopFolderLookup(DesktopFolderLookup lookup)
{
    const DesktopFolderLookup previous = g_lookup;
    // A null lookup restores the shell's, so g_lookup is never null.
    g_lookup = lookup ? lookup : ShellDesktopFolder;
    return previous;
}
