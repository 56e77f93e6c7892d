#pragma once
// Reasons the user reads: Japanese sentences in the ANSI code page that name
// the file or folder concerned and, where the system gave an error, add the
// system's own words for it. Never a bare error number.

#include "archiver/Status.h"

#include <windows.h>

#include <string>

namespace reason {

// The system's text for an error code, in the user's language, on one line.
std::string SystemText(DWORD error);

// A path as the user knows it: without the long-path prefix, characters the
// code page lacks shown as '?' (display only; never used to open a file).
std::string Shown(const std::wstring& path);

// "what: subject" and, when error is not 0, "（system text）" after it.
Status Fail(const char* what, const std::string& subject, DWORD error = 0);
Status Fail(const char* what, const std::wstring& subject, DWORD error = 0);

} // namespace reason
