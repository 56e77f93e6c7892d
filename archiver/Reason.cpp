/*
 * Builds each failure text in two forms at once, ANSI and UTF-16, as Text pairs. Fail joins a
 * fixed message, an optional subject path and an optional system error text, and the Status
 * carries both forms. Fixed texts are widened from code page 932, and paths are shown without the
 * long-path prefix.
 */
#include "archiver/Reason.h"

namespace reason {

namespace {

std::wstring WithoutLongPrefix(const std::wstring& path)
{
    // \\?\UNC\server\share becomes \\server\share, and \\?\C:\a becomes C:\a.
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
    if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
    return path;
}

template <class Char>
void OnOneLine(std::basic_string<Char>& s)
{
    // System messages end with a line break, which becomes spaces and is trimmed, so a reason
    // stays on one line.
    for (Char& c : s)
        if (c == Char('\r') || c == Char('\n')) c = Char(' ');
    while (!s.empty() && s.back() == Char(' ')) s.pop_back();
}

std::wstring SystemTextWide(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When FormatMessageW fails, text is null and n is 0, so s is empty and the fallback that
    // shows the code is used.
    std::wstring s(text ? text : L"", n);
    if (text) LocalFree(text);
    OnOneLine(s);
    if (s.empty()) s = Widen("原因不明のエラーです（コード " + std::to_string(error) + "）");
    return s;
}

} // namespace

Text operator+(Text a, const Text& b)
{
    a.ansi += b.ansi;
    a.wide += b.wide;
    return a;
}

Text Fixed(const std::string& fixedText) { return {fixedText, Widen(fixedText)}; }

Text Name(const std::wstring& path) { return {Shown(path), WithoutLongPrefix(path)}; }

std::wstring Widen(const std::string& fixedText)
{
    // Our texts are compiled in code page 932, whatever the system's.
    constexpr UINT kCompiled = 932;
    // Empty input returns an empty string without calling the converter.
    if (fixedText.empty()) return std::wstring();
    const int n = MultiByteToWideChar(kCompiled, 0, fixedText.data(), int(fixedText.size()), nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(kCompiled, 0, fixedText.data(), int(fixedText.size()), &out[0], n);
    return out;
}

std::string SystemText(DWORD error)
{
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string s(text ? text : "", n);
    if (text) LocalFree(text);
    OnOneLine(s);
    if (s.empty()) s = "原因不明のエラーです（コード " + std::to_string(error) + "）";
    return s;
}

std::string Shown(const std::wstring& path)
{
    const std::wstring p = WithoutLongPrefix(path);
    if (p.empty()) return std::string();
    // No best fit: "café" must not be shown as another file's name, "cafe".
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, p.data(), int(p.size()), nullptr, 0, "?", nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, p.data(), int(p.size()), &out[0], n, "?", nullptr);
    return out;
}

Text Of(const Status& s) { return {s.Message(), WideText(s)}; }

Status Fail(const char* what, const Text& subject, DWORD error) { return Fail(Fixed(what), subject, error); }

Status Fail(const Text& what, const Text& subject, DWORD error)
{
    Text s = what;
    // Subject and error are added only when present, giving the message, then ": subject", then
    // the system text in full-width brackets.
    if (!subject.ansi.empty() || !subject.wide.empty()) s = s + Fixed(": ") + subject;
    if (error != 0) s = s + Text{"（" + SystemText(error) + "）", Widen("（") + SystemTextWide(error) + Widen("）")};
    return Status::Fail(s.ansi, s.wide);
}

Status Fail(const char* what, const std::wstring& subject, DWORD error) { return Fail(what, Name(subject), error); }

// The extra text is appended to both forms, widened from code page 932 for the wide one.
Status Then(const Status& s, const char* more) { return Status::Fail(s.Message() + more, WideText(s) + Widen(more)); }

// A status made with only ANSI text gets its wide form by widening that message.
std::wstring WideText(const Status& s) { return s.Wide().empty() ? Widen(s.Message()) : s.Wide(); }

} // namespace reason
