/*
 * Chooses how help is shown: the classic file when it exists, else the page file, else none. A
 * path counts only when it names an existing entry that is not a directory.
 */
#include "framework/HelpRoute.h"

#include <windows.h>

namespace {
bool IsFile(const char* path)
{
    // A null or empty path is never a file, and the file system is not asked.
    if (!path || !*path) return false;
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
} // namespace

HelpRoute ChooseHelpRoute(const char* classicPath, const char* pagePath)
{
    if (IsFile(classicPath)) return HelpRoute::Classic;
    if (IsFile(pagePath)) return HelpRoute::Page;
    return HelpRoute::None;
}
