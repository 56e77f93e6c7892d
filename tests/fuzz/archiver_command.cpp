// The archiver's command line parsed from arbitrary text: what it accepts,
// written back the documented way, parses to the same command. The same text
// also clipped as the output buffer clips it, never in half a character.
// Input: the line up to the first zero byte, as code page 932 text (a lead
// byte without a trail byte after it is dropped).
// sources: archiver/CommandLine.cpp archiver/AnsiWalk.cpp

#include "archiver/AnsiText.h"
#include "archiver/CommandLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

std::string Quoted(const std::string& word)
{
    std::string out = "\"";
    for (char c : word) {
        out += c;
        if (c == '"') out += c;
    }
    return out + "\"";
}

bool Same(const ZipCommand& a, const ZipCommand& b)
{
    return a.quiet == b.quiet && a.recurse == b.recurse && a.includeHidden == b.includeHidden &&
           a.encrypt == b.encrypt && a.aes == b.aes && a.utf8Names == b.utf8Names && a.check == b.check &&
           a.skipLeftovers == b.skipLeftovers && a.password == b.password && a.archive == b.archive &&
           a.base == b.base && a.items == b.items;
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

    ZipCommand command;
    if (!ParseCommand(line.c_str(), command)) return 0;

    if (command.archive.empty() || command.items.empty()) abort();
    for (const std::string& item : command.items)
        if (item.empty()) abort();
    if (command.encrypt == command.password.empty()) abort();
    if (!command.base.empty() && !ansi::EndsWithBackslash(command.base)) abort();

    std::string again;
    if (command.quiet) again += "-q ";
    if (command.recurse) again += "-r ";
    if (command.includeHidden) again += "-S ";
    if (command.aes) again += "-A ";
    if (command.utf8Names) again += "-U ";
    if (!command.check) again += "-N ";
    if (command.skipLeftovers) again += "-L ";
    if (command.encrypt) again += "-P " + Quoted(command.password) + " ";
    again += Quoted(command.archive);
    if (!command.base.empty()) again += " " + Quoted(command.base);
    for (const std::string& item : command.items) again += " " + Quoted(item);
    ZipCommand reparsed;
    if (!ParseCommand(again.c_str(), reparsed) || !Same(command, reparsed)) abort();
    return 0;
}
