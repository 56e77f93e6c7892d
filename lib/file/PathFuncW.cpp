/*
 * Splits backslash paths as plain text, without touching the file system. A null argument reads as
 * empty. Every function but DirToPathW first drops one trailing separator through PathToDirW, so
 * "C:\a\b\" and "C:\a\b" give the same name and the same holding folder.
 */
#include "lib/PathFuncW.h"

namespace {

std::wstring Text(const wchar_t* s) { return s ? s : L""; }

bool EndsWithSeparator(const std::wstring& s) { return !s.empty() && s.back() == L'\\'; }

// Where the last separator is, npos when there is none.
size_t LastSeparator(const std::wstring& s) { return s.rfind(L'\\'); }

std::wstring HoldingFolder(const wchar_t* path, bool withSeparator)
{
    const std::wstring s = PathToDirW(path);
    const size_t slash = LastSeparator(s);
    // Example: "C:\a\b.txt" gives "C:\a\" with the separator and "C:\a" without it; a path with no
    // backslash comes back whole.
    return slash == std::wstring::npos ? s : s.substr(0, slash + (withSeparator ? 1 : 0));
}

} // namespace

std::wstring PathToDirW(const wchar_t* path)
{
    std::wstring s = Text(path);
    if (EndsWithSeparator(s)) s.pop_back();
    return s;
}

std::wstring DirToPathW(const wchar_t* dir)
{
    std::wstring s = Text(dir);
    // An empty input stays empty rather than becoming a lone separator.
    if (!s.empty() && !EndsWithSeparator(s)) s += L'\\';
    return s;
}

std::wstring PathToFileNameW(const wchar_t* path)
{
    const std::wstring s = PathToDirW(path);
    const size_t slash = LastSeparator(s);
    return slash == std::wstring::npos ? s : s.substr(slash + 1);
}

std::wstring PathToFileTitleW(const wchar_t* path)
{
    const std::wstring name = PathToFileNameW(path);
    // The last dot decides: "report.final.doc" gives "report.final", and ".profile" gives an empty
    // title.
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring PathToDirectoryPathW(const wchar_t* path) { return HoldingFolder(path, true); }

std::wstring PathToDirectoryDirW(const wchar_t* path) { return HoldingFolder(path, false); }
