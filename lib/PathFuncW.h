#pragma once
// Wide twins of the path functions of Hobrin.dll (PathFunc.h), for paths
// that code page 932 cannot hold: the same rules over UTF-16 text. '\' is
// the only separator; a surrogate pair never passes for one. A null pointer
// is the empty string.

#include "lib/HobrinApi.h"

#include <string>

// The path with one final '\' dropped.
HOBRIN_API std::wstring PathToDirW(const wchar_t* path);
// The folder with a final '\' (empty stays empty).
HOBRIN_API std::wstring DirToPathW(const wchar_t* dir);
// Last component (a final '\' ignored).
HOBRIN_API std::wstring PathToFileNameW(const wchar_t* path);
// Last component without its last ".ext".
HOBRIN_API std::wstring PathToFileTitleW(const wchar_t* path);
// Folder holding the item, with its final '\'; a bare name comes back unchanged.
HOBRIN_API std::wstring PathToDirectoryPathW(const wchar_t* path);
// As PathToDirectoryPathW, without the final '\'.
HOBRIN_API std::wstring PathToDirectoryDirW(const wchar_t* path);
