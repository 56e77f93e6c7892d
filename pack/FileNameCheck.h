#pragma once
// The check of a typed output file name (the archive's name without ".zip").

#include "pack/Refusal.h"

#include <string>

// Characters a file name may not hold; also the caption of their message.
extern const wchar_t kForbiddenNameChars[];

// A name starting with "." is refused first; then any of the nine forbidden
// characters. The name is UTF-16, so the second byte of 表 (0x5C) or ポ
// (0x7C) in code page 932 is no backslash or bar, and é is é. Empty and
// blank names pass: an empty name is refused only when a batch starts. The
// refusal's field is the file name: it is emptied and refocused.
Refusal CheckTypedFileName(const std::wstring& name);
