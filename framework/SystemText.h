#pragma once
// The system's own words for an error code, in the user's language.

#include <windows.h>

#include <string>

// Text of a Win32 error code or an HRESULT, without the final line break;
// the code in hexadecimal when the system has no text for it.
std::wstring SystemText(DWORD code);
