#include "archiver/Reason.h"

namespace reason {

std::string SystemText(DWORD error)
{
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string s(text ? text : "", n);
    if (text) LocalFree(text);
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.empty()) s = "原因不明のエラーです（コード " + std::to_string(error) + "）";
    return s;
}

std::string Shown(const std::wstring& path)
{
    std::wstring p = path;
    if (p.compare(0, 8, L"\\\\?\\UNC\\") == 0) p = L"\\\\" + p.substr(8);
    else if (p.compare(0, 4, L"\\\\?\\") == 0) p = p.substr(4);
    if (p.empty()) return std::string();
    // No best fit: "café" must not be shown as another file's name, "cafe".
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, p.data(), int(p.size()), nullptr, 0, "?", nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, p.data(), int(p.size()), &out[0], n, "?", nullptr);
    return out;
}

Status Fail(const char* what, const std::string& subject, DWORD error)
{
    std::string s = what;
    if (!subject.empty()) s += ": " + subject;
    if (error != 0) s += "（" + SystemText(error) + "）";
    return Status::Fail(s);
}

Status Fail(const char* what, const std::wstring& subject, DWORD error)
{
    return Fail(what, Shown(subject), error);
}

} // namespace reason
