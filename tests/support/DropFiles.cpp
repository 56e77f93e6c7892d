/*
 * Fills a zeroed movable global block in the shell's drop layout: a DROPFILES header, each path
 * with its terminator, then one more terminator; fWide follows the character size.
 */
#include "tests/support/DropFiles.h"

#include <shlobj.h>

#include <cstring>

namespace test {

namespace {

template <class Char> HDROP Make(const std::vector<std::basic_string<Char>>& paths, POINT at)
{
    // The extra Char is the list's final terminator: "a" and "bc" as char need the header plus 2,
    // 3 and 1 bytes.
    size_t bytes = sizeof(DROPFILES) + sizeof(Char);
    for (const auto& p : paths) bytes += (p.size() + 1) * sizeof(Char);
    HGLOBAL mem = GlobalAlloc(GHND, bytes);
    auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
    df->pFiles = sizeof(DROPFILES);
    df->pt = at;
    df->fNC = FALSE;
    df->fWide = sizeof(Char) > 1;
    Char* out = reinterpret_cast<Char*>(reinterpret_cast<char*>(df) + sizeof(DROPFILES));
    for (const auto& p : paths) {
        std::memcpy(out, p.c_str(), (p.size() + 1) * sizeof(Char));
        out += p.size() + 1;
    }
    *out = 0;
    GlobalUnlock(mem);
    return static_cast<HDROP>(mem);
}

} // namespace

HDROP MakeDrop(const std::vector<std::string>& paths, POINT at) { return Make(paths, at); }

HDROP MakeDropW(const std::vector<std::wstring>& paths, POINT at) { return Make(paths, at); }

} // namespace test
