// The program's own command line split into arguments, on arbitrary text:
// arguments quoted back the documented way must split into themselves.
// Input: one character per byte; bytes from 0x80 stand for double-byte text.
// sources: pack/CommandLineSplit.cpp

#include "pack/CommandLineSplit.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The argument in quotes: backslashes before a quote (or the closing one)
// doubled, every quote escaped.
std::wstring Quoted(const std::wstring& arg)
{
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring line;
    for (size_t i = 0; i < size; ++i)
        line += data[i] < 0x80 ? static_cast<wchar_t>(data[i]) : static_cast<wchar_t>(0x8868 + data[i]);
    const std::vector<std::wstring> args = SplitArguments(line);
    if (args.empty() != line.empty()) abort();
    if (args.empty() || args[0].find(L'"') != std::wstring::npos) return 0;

    std::wstring again = L"\"" + args[0] + L"\"";
    for (size_t i = 1; i < args.size(); ++i) again += L" " + Quoted(args[i]);
    if (SplitArguments(again) != args) abort();
    return 0;
}
