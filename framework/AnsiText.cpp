#include "framework/AnsiText.h"

#include <string>

namespace fw {

bool ToAnsiExact(const wchar_t* wide, CString& text)
{
    text.Empty();
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0, nullptr, &lossy);
    if (size <= 1) return size == 1 && !lossy;
    char* buffer = text.GetBuffer(size);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, buffer, size, nullptr, &lossy);
    text.ReleaseBuffer(size - 1);
    if (lossy) return false;
    // A round trip must give the text back: best-fit tables may map
    // without saying so.
    const int back = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring again(static_cast<size_t>(back > 0 ? back : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &again[0], back);
    return again.c_str() == std::wstring(wide);
}

} // namespace fw
