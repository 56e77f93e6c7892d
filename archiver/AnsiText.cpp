/*
 * Converts text between the ANSI code page and UTF-16 or UTF-8. Each conversion first asks the
 * system for the length, then converts into a buffer of that size.
 */
#include "archiver/AnsiText.h"

#include <windows.h>

namespace ansi {

bool IsLeadByte(unsigned char c) { return IsDBCSLeadByte(c) != 0; }

bool ToWide(const std::string& s, std::wstring& out)
{
    out.clear();
    if (s.empty()) return true;
    // With MB_ERR_INVALID_CHARS, a byte sequence invalid in the code page fails the call instead
    // of becoming a replacement character.
    const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s.data(), int(s.size()), nullptr, 0);
    if (n <= 0) return false;
    out.resize(n);
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s.data(), int(s.size()), &out[0], n);
    return true;
}

bool FromWide(const std::wstring& s, std::string& out)
{
    out.clear();
    if (s.empty()) return true;
    BOOL lossy = FALSE;
    // WC_NO_BEST_FIT_CHARS sets lossy for any character without an exact form, instead of mapping
    // it to a look-alike.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, s.data(), int(s.size()), nullptr, 0, nullptr, &lossy);
    if (n <= 0 || lossy) return false;
    out.resize(n);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, s.data(), int(s.size()), &out[0], n, nullptr, &lossy);
    if (lossy) return false;
    // A name must come back unchanged, or the stored text would name another file.
    std::wstring back;
    return ToWide(out, back) && back == s;
}

std::string ToUtf8(const std::wstring& s)
{
    if (s.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr);
    // A failed conversion gives an empty string.
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}

} // namespace ansi
