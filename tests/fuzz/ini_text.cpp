// The settings file's text read and changed in memory, on arbitrary bytes.
// Input: one byte choosing section and key, a value up to the first zero
// byte, then the file's text.
// sources: framework/IniText.cpp

#include "framework/IniText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const kSections[] = {"Main", "main", "Other", ""};
const char* const kKeys[] = {"OutputMode", "Singles", "OutDir", "Tray", "Msg", "AutoFinish",
                             "Rect_top", "Rect_bottom", "Rect_left", "Rect_right"};

// A value the text can carry back unchanged: one line, no blanks around it,
// not wrapped in quotes.
std::string Storable(const std::string& v)
{
    std::string out;
    for (char c : v)
        if (c != '\r' && c != '\n' && c != '\0') out += c;
    // The reader drops blanks around a value and then one pair of quotes,
    // as profile readers do.
    for (;;) {
        const size_t b = out.find_first_not_of(" \t");
        if (b == std::string::npos) return std::string();
        out = out.substr(b, out.find_last_not_of(" \t") - b + 1);
        if (out.size() < 2 || out.front() != '"' || out.back() != '"') return out;
        out.erase(0, 1);
    }
}

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20)) return false;
    return *a == *b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const char* section = kSections[(data[0] >> 4) % 4];
    const char* key = kKeys[(data[0] & 15) % 10];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t restSize = size - 1;
    const void* zero = std::memchr(rest, 0, restSize);
    const size_t valueSize = zero ? static_cast<size_t>(static_cast<const char*>(zero) - rest) : restSize;
    const std::string value = Storable(std::string(rest, valueSize));
    const std::string text = zero ? std::string(rest + valueSize + 1, restSize - valueSize - 1) : std::string();

    std::string found;
    int number = 0;
    if (ini::FindValue(text, section, key, found)) ini::ParseInt(found, number);

    // A key set reads back as set, and setting it again changes nothing.
    const std::string set = ini::SetValue(text, section, key, value.c_str());
    std::string again;
    if (!ini::FindValue(set, section, key, again) || again != value) abort();
    if (ini::SetValue(set, section, key, value.c_str()) != set) abort();

    // Keys of other sections are not disturbed by a change or a removal.
    const std::string removed = ini::SetValue(text, section, key, nullptr);
    for (const char* other : kSections) {
        if (SameName(other, section)) continue;
        for (const char* k : kKeys) {
            std::string before, after, gone;
            const bool had = ini::FindValue(text, other, k, before);
            if (ini::FindValue(set, other, k, after) != had || (had && after != before)) abort();
            if (ini::FindValue(removed, other, k, gone) != had || (had && gone != before)) abort();
        }
    }
    return 0;
}
