#pragma once
// The password history: "PassList.dat" beside the program, one password per
// line exactly as typed, in code page 932, top entry first.
//
// A password that code page cannot hold (usable with AES-256) is never
// written there, not even as a look-alike: the whole list, top first, is
// then kept in UTF-8 beside it, in "PassListUnicode.dat". That list counts
// only while its code page entries, in order, are exactly PassList.dat's;
// once PassList.dat was changed by hand or by an older version, PassList.dat
// wins and the other passwords follow it at the bottom.

#include "pack/Refusal.h"

#include "framework/CString.h"

#include <string>
#include <vector>

// Moves password to the top: the first entry equal to it (exactly) leaves
// its place, or it is inserted when there is none. An empty password
// changes nothing.
void RecordPass(std::vector<std::wstring>& entries, const std::wstring& password);

// The history file: the program's folder and string resource 102.
CString HistoryFilePath();
// The UTF-8 list beside it: "Unicode" before the extension of its name.
CString UnicodeHistoryPath(const char* path);

// Every entry, in order; the file is created empty when missing. A file
// that cannot be opened gives an empty list.
std::vector<std::wstring> LoadHistory(const char* path);

// Makes the files hold entries. Each new text is written beside its file and
// replaces it only when complete, so a failure (refused) leaves the old
// history whole. A file marked read-only is left as it is (refused).
Refusal SaveHistory(const char* path, const std::vector<std::wstring>& entries);
