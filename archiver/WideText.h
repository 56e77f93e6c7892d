#pragma once
// UTF-16 text walked by whole characters: a surrogate pair is one.

#include <string>

namespace wide {

inline bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length of the character at p in units (1 or 2); 0 at the terminator.
inline int CharLen(const wchar_t* p)
{
    if (*p == L'\0') return 0;
    return IsHighSurrogate(p[0]) && IsLowSurrogate(p[1]) ? 2 : 1;
}

// Every surrogate in a pair: the text has an exact UTF-8 form.
inline bool IsWhole(const std::wstring& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsLowSurrogate(s[i])) return false;
        if (IsHighSurrogate(s[i]) && !(i + 1 < s.size() && IsLowSurrogate(s[++i]))) return false;
    }
    return true;
}

inline bool EndsWithBackslash(const std::wstring& s) { return !s.empty() && s.back() == L'\\'; }

// At most limit units of s, never ending in half a surrogate pair.
inline std::wstring Clip(const std::wstring& s, size_t limit)
{
    size_t used = 0;
    for (int n; (n = CharLen(s.c_str() + used)) != 0 && used + n <= limit;) used += n;
    return s.substr(0, used);
}

} // namespace wide
