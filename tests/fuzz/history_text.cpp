// The password history file's bytes split into entries, on arbitrary bytes,
// checked against the rule written out another way.
// sources: pack/HistoryText.cpp

#include "pack/HistoryText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> entries = SplitHistory(bytes);

    // Line ends counted, plus a last line that has none.
    size_t lineEnds = 0;
    for (char c : bytes) lineEnds += c == '\n';
    const bool openLast = !bytes.empty() && bytes.back() != '\n';
    if (entries.size() != lineEnds + (openLast ? 1 : 0)) abort();

    // Entries put back with the line ends they had give the bytes again.
    std::string again;
    size_t at = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& e = entries[i];
        if (e.find('\n') != std::string::npos) abort();
        again += e;
        at += e.size();
        if (at < bytes.size() && bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
            again += "\r\n";
            at += 2;
        } else if (at < bytes.size()) {
            if (bytes[at] != '\n') abort();
            again += '\n';
            at += 1;
        }
    }
    if (again != bytes) abort();
    return 0;
}
