#pragma once
// Text between the ANSI code page and UTF-16, without look-alikes: the
// system would quietly turn é into e, and "café.txt" would name "cafe.txt".

#include "framework/CString.h"

#include <string>

namespace fw {

// text is wide in the ANSI code page. False when a character has no exact
// counterpart there; text then shows such characters as '?'.
bool ToAnsiExact(const wchar_t* wide, CString& text);
// The code page holds every character of wide exactly.
bool FitsAnsi(const std::wstring& wide);

// ANSI text (a null pointer is "") in UTF-16.
std::wstring Wide(const char* ansi);

// UTF-16 <-> UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string ToUtf8(const std::wstring& wide);
std::wstring FromUtf8(const std::string& utf8);

} // namespace fw
