// The archiver's command line parsed from arbitrary text: what it accepts,
// written back the documented way, parses to the same command. The same text
// also clipped as the output buffer clips it, never in half a character.
// Input: the line up to the first zero byte, as code page 932 text (a lead
// byte without a trail byte after it is dropped); and the same bytes taken
// two at a time as UTF-16 units up to the first zero unit, for the wide
// parser (surrogates, paired or not, included).
// sources: archiver/CommandLine.cpp archiver/AnsiWalk.cpp

#include "archiver/AnsiText.h"
#include "archiver/CommandLine.h"
#include "archiver/WideText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

template <class String>
String Quoted(const String& word)
{
    String out(1, '"');
    for (auto c : word) {
        out += c;
        if (c == '"') out += c;
    }
    return out + String(1, '"');
}

template <class String>
bool Same(const BasicZipCommand<String>& a, const BasicZipCommand<String>& b)
{
    return a.quiet == b.quiet && a.recurse == b.recurse && a.includeHidden == b.includeHidden &&
           a.encrypt == b.encrypt && a.aes == b.aes && a.utf8Names == b.utf8Names && a.check == b.check &&
           a.skipLeftovers == b.skipLeftovers && a.password == b.password && a.archive == b.archive && a.base == b.base && a.items == b.items;
}

bool EndsWithBackslash(const std::string& s) { return ansi::EndsWithBackslash(s); }
bool EndsWithBackslash(const std::wstring& s) { return wide::EndsWithBackslash(s); }

// Whatever parses, written back with every word quoted, parses the same.
template <class String>
void CheckRoundTrip(const String& line)
{
    using Command = BasicZipCommand<String>;
    Command command;
    if (!ParseCommand(line.c_str(), command)) return;

    if (command.archive.empty() || command.items.empty()) abort();
    for (const String& item : command.items)
        if (item.empty()) abort();
    if (command.encrypt == command.password.empty()) abort();
    if (!command.base.empty() && !EndsWithBackslash(command.base)) abort();

    auto word = [](const char* text) {
        const std::string s(text);
        return String(s.begin(), s.end());
    };
    String again;
    if (command.quiet) again += word("-q ");
    if (command.recurse) again += word("-r ");
    if (command.includeHidden) again += word("-S ");
    if (command.aes) again += word("-A ");
    if (command.utf8Names) again += word("-U ");
    if (!command.check) again += word("-N ");
    if (command.skipLeftovers) again += word("-L ");
    if (command.encrypt) again += word("-P ") + Quoted(command.password) + word(" ");
    again += Quoted(command.archive);
    if (!command.base.empty()) again += word(" ") + Quoted(command.base);
    for (const String& item : command.items) again += word(" ") + Quoted(item);
    Command reparsed;
    if (!ParseCommand(again.c_str(), reparsed) || !Same(command, reparsed)) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string line;
    std::vector<size_t> ends;  // where each character ends
    for (size_t i = 0; i < size && data[i]; ++i) {
        if (!ansi::IsLeadByte(data[i])) {
            line += char(data[i]);
        } else if (i + 1 < size && IsTrail(data[i + 1])) {
            line += char(data[i]);
            line += char(data[++i]);
        } else {
            continue;
        }
        ends.push_back(line.size());
    }
    // Clipped: the longest run of whole characters within the limit.
    const size_t limit = size ? data[size - 1] % (line.size() + 1) : 0;
    const std::string clipped = ansi::Clip(line, limit);
    const auto next = std::upper_bound(ends.begin(), ends.end(), limit);
    const size_t whole = next == ends.begin() ? 0 : *(next - 1);
    if (clipped.size() != whole || line.compare(0, whole, clipped) != 0) abort();
    CheckRoundTrip(line);

    std::wstring wideLine;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const wchar_t unit = wchar_t(data[i] | data[i + 1] << 8);
        if (!unit) break;
        wideLine += unit;
    }
    // Clipped in UTF-16: a prefix, never ending between the halves of a pair,
    // and no shorter than a whole character less than the limit.
    const size_t wideLimit = size ? data[size - 1] % (wideLine.size() + 1) : 0;
    const std::wstring wideClipped = wide::Clip(wideLine, wideLimit);
    const size_t n = wideClipped.size();
    if (n > wideLimit || wideLine.compare(0, n, wideClipped) != 0) abort();
    if (n > 0 && n < wideLine.size() && wide::IsHighSurrogate(wideLine[n - 1]) && wide::IsLowSurrogate(wideLine[n]))
        abort();
    if (n < wideLimit && !(wide::IsHighSurrogate(wideLine[n]) && n + 1 < wideLine.size() &&
                           wide::IsLowSurrogate(wideLine[n + 1]) && n + 1 == wideLimit))
        abort();
    CheckRoundTrip(wideLine);
    return 0;
}
