#pragma once
// Reads and writes keys of an INI file. A write replaces the file only once
// its new text is completely on disk (written beside it, then renamed over
// it), so a failure never leaves a half-written settings file. A file marked
// read-only is never replaced.

#include "framework/CString.h"

#include <utility>
#include <vector>

namespace ini {

// The value of key in section; def when the file, section or key is missing.
CString ReadString(const char* file, const char* section, const char* key, const char* def);

// The value as a decimal integer; def when missing or not a number.
int ReadInt(const char* file, const char* section, const char* key, int def);

// Sets key in section (added when missing), keeping every other line as it
// was. value == nullptr removes the key. FALSE when the file was not replaced.
BOOL WriteString(const char* file, const char* section, const char* key, const char* value);

// Sets each key in section to its value, in order, as WriteString would one
// by one, then removes the keys of removed, with a single replacement of the
// file. FALSE when the file was not replaced (then none of them is set).
BOOL WriteStrings(const char* file, const char* section, const std::vector<std::pair<const char*, CString>>& keys,
                  const std::vector<const char*>& removed = {});

// Replaces path with data, atomically; FALSE (and path untouched) on failure.
BOOL ReplaceFileContents(const char* path, const void* data, size_t size);

} // namespace ini
