/*
 * Doubles the buffer until GetModuleFileNameW returns fewer characters than it holds, which means
 * the path was not cut.
 */
#include "framework/ModulePath.h"

std::wstring FwModulePath(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}
