#pragma once
// Wide text into the ANSI code page without look-alikes: the system would
// quietly turn é into e, and "café.txt" would name "cafe.txt".

#include "framework/CString.h"

namespace fw {

// text is wide in the ANSI code page. False when a character has no exact
// counterpart there; text then shows such characters as '?'.
bool ToAnsiExact(const wchar_t* wide, CString& text);

} // namespace fw
