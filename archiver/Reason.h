#pragma once
// Reasons the user reads: Japanese sentences that name the file or folder
// concerned and, where the system gave an error, add the system's own words
// for it. Never a bare error number. Each is made in both forms a Status
// carries: the ANSI code page (fixed texts as compiled, names with '?' for
// characters it lacks) and UTF-16 (names exactly as the file system has them).

#include "archiver/Status.h"

#include <windows.h>

#include <string>

namespace reason {

// A piece of a reason in both forms.
struct Text {
    std::string ansi;
    std::wstring wide;
};
Text operator+(Text a, const Text& b);

// Fixed text of ours, as compiled (code page 932).
Text Fixed(const std::string& fixedText);
// A path or entry name as the user knows it: without the long-path prefix
// (display only; never used to open a file).
Text Name(const std::wstring& path);

// The system's text for an error code, in the user's language, on one line.
std::string SystemText(DWORD error);
// The ANSI form of a path or name as Name shows it.
std::string Shown(const std::wstring& path);

// The reason a Status carries, as a piece of another.
Text Of(const Status& s);

// "what: subject" and, when error is not 0, "（system text）" after it.
Status Fail(const Text& what, const Text& subject, DWORD error = 0);
Status Fail(const char* what, const Text& subject, DWORD error = 0);
Status Fail(const char* what, const std::wstring& subject, DWORD error = 0);

// The reason of s, then more (fixed text).
Status Then(const Status& s, const char* more);

// The UTF-16 form of a reason (its fixed text read as compiled when that
// is all it has), for the wide exports.
std::wstring WideText(const Status& s);
std::wstring Widen(const std::string& fixedText);

} // namespace reason
