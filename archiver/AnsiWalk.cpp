// Walking ANSI text by whole characters: plain code, so the command-line
// parser builds without the system too; only IsLeadByte asks it.
#include "archiver/AnsiText.h"

namespace ansi {

int CharLen(const char* p)
{
    if (*p == '\0') return 0;
    return (IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') ? 2 : 1;
}

bool EndsWithBackslash(const std::string& s)
{
    const char* p = s.c_str();
    bool last = false;
    for (int n; (n = CharLen(p)) != 0; p += n) last = (n == 1 && *p == '\\');
    return last;
}

std::string Clip(const std::string& s, size_t limit)
{
    const char* p = s.c_str();
    size_t used = 0;
    for (int n; (n = CharLen(p + used)) != 0 && used + n <= limit;) used += n;
    return s.substr(0, used);
}

} // namespace ansi
