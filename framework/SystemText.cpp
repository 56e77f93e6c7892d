/*
 * Turns an error code into the system's message text, trimmed of trailing line breaks and spaces,
 * or into "0x" plus eight hex digits when there is no text.
 */
#include "framework/SystemText.h"

#include <cwchar>

std::wstring SystemText(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring result = n && text ? std::wstring(text, n) : std::wstring();
    if (text) LocalFree(text);
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' ')) result.pop_back();
    if (result.empty()) {
        wchar_t hex[16];
        // Sixteen characters hold "0x", eight digits and the terminator; code 5 gives
        // "0x00000005".
        std::swprintf(hex, 16, L"0x%08lX", static_cast<unsigned long>(code));
        result = hex;
    }
    return result;
}
