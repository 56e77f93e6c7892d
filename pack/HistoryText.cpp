/*
 * Splits the history bytes into entries in one forward pass, with no file access.
 */
#include "pack/HistoryText.h"

std::vector<std::string> SplitHistory(const std::string& bytes)
{
    std::vector<std::string> entries;
    size_t start = 0;
    // Input ending in LF gives no empty last entry, because the loop stops at the end of the
    // bytes.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        else if (end > start && bytes[end - 1] == '\r') --end;
        entries.push_back(bytes.substr(start, end - start));
        start = next;
    }
    return entries;
}
