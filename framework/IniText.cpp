/*
 * Parses and edits INI text as a list of lines. SplitLines breaks the text on LF and drops a
 * trailing CR, SectionOf and KeyOf classify each trimmed line, and SameName compares names without
 * regard to ASCII case. FindValue takes the first matching key under a matching header; SetValue
 * edits the line list and joins it again.
 */
#include "framework/IniText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace ini {

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A final LF adds no empty last line, because the loop stops once start passes the end:
    // "a\r\nb\n" gives {"a", "b"}.
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = nl + 1;
    }
    return lines;
}

std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Section name when line is "[name]", else false.
bool SectionOf(const std::string& line, std::string& name)
{
    const std::string t = Trim(line);
    // Text after the closing ']' is ignored, so "[Main] ; note" names Main.
    if (t.size() < 2 || t.front() != '[') return false;
    const size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// Key and value when line is "key=value" (not a comment).
bool KeyOf(const std::string& line, std::string& key, std::string& value)
{
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';') return false;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return true;
}

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return i == a.size() && !b[i];
}

} // namespace

bool FindValue(const std::string& text, const char* section, const char* key, std::string& value)
{
    bool inSection = false;
    for (const std::string& line : SplitLines(text)) {
        std::string name, k, v;
        if (SectionOf(line, name)) {
            // Every header resets inSection, so a key is only taken from lines under a matching
            // header.
            inSection = SameName(name, section);
        } else if (inSection && KeyOf(line, k, v) && SameName(k, key)) {
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            value = v;
            return true;
        }
    }
    return false;
}

std::string SetValue(const std::string& text, const char* section, const char* key, const char* value)
{
    std::vector<std::string> lines = SplitLines(text);
    const std::string entry = value ? std::string(key) + "=" + value : std::string();
    int sectionLine = -1;
    int sectionEnd = -1;  // index after the last non-blank line of the section
    bool inSection = false;
    bool done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string name, k, v;
        if (SectionOf(lines[i], name)) {
            // The header that follows the matching section ends the scan, so only the first
            // occurrence of a repeated section is edited.
            if (inSection) break;
            inSection = SameName(name, section);
            if (inSection) { sectionLine = static_cast<int>(i); sectionEnd = sectionLine + 1; }
        } else if (inSection) {
            if (KeyOf(lines[i], k, v) && SameName(k, key)) {
                if (value) lines[i] = entry;
                else lines.erase(lines.begin() + static_cast<long>(i));
                done = true;
            } else if (!Trim(lines[i]).empty()) {
                // New keys go after the last non-blank line, ahead of the blank lines before the
                // next header: for {"[A]","x=1","","[B]"} sectionEnd is 2.
                sectionEnd = static_cast<int>(i) + 1;
            }
        }
    }
    if (!done && value) {
        if (sectionLine < 0) {
            // A blank line separates the new section from the text before it, unless the text
            // already ends with a blank line.
            if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back(std::string());
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + sectionEnd, entry);
        }
    }
    std::string out;
    // Every line, the last one included, gets CR LF, whatever ending the input used.
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

bool ParseInt(const std::string& text, int& value)
{
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    // strtol skips leading blanks and takes the longest numeric prefix; end == s means there were
    // no digits at all. The range check matters where long is wider than int.
    if (end == s || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace ini
