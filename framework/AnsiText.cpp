/*
 * Converts text among the ANSI code page, UTF-16 and UTF-8 with the system conversion calls, each
 * in two passes: the first asks for the size, the second fills a buffer of that size. ToAnsiExact
 * checks its result by converting it back with Wide, and FitsAnsi is ToAnsiExact with the
 * converted text thrown away.
 */
#include "framework/AnsiText.h"

namespace fw {

bool ToAnsiExact(const wchar_t* wide, CString& text)
{
    text.Empty();
    BOOL lossy = FALSE;
    // With a length of -1 the size counts the terminating null, so a size of 1 is an empty string
    // and returns true unless lossy was set; a size of 0 means the call failed.
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, &lossy);
    if (size <= 1) return size == 1 && !lossy;
    char* buffer = text.GetBuffer(size);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, buffer, size, nullptr, &lossy);
    // ReleaseBuffer gets size - 1 so that the length leaves out the null the call wrote.
    text.ReleaseBuffer(size - 1);
    if (lossy) return false;
    // A round trip must give the text back: best-fit tables may map
    // without saying so.
    return Wide(text) == wide;
}

bool FitsAnsi(const std::wstring& wide)
{
    CString unused;
    return ToAnsiExact(wide.c_str(), unused);
}

std::wstring Wide(const char* ansi)
{
    if (!ansi || !*ansi) return std::wstring();
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    // n counts the terminator, which the resize below drops: "ab" gives an n of 3 and a length of
    // 2.
    if (n <= 1) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n) - 1);
    return wide;
}

std::string ToUtf8(const std::wstring& wide)
{
    if (wide.empty()) return std::string();
    // An explicit length is passed, so n counts no terminator and nothing is trimmed; a failed
    // call gives an n of 0 and returns "".
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], n, nullptr, nullptr);
    return utf8;
}

std::wstring FromUtf8(const std::string& utf8)
{
    if (utf8.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
    return wide;
}

} // namespace fw
