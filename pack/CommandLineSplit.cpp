/*
 * Splits a command line in one left-to-right scan. The program path comes first, under its own
 * simpler rule, and then the arguments. A running count of backslashes lets a following quote
 * remove those that escape it.
 */
#include "pack/CommandLineSplit.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

} // namespace

std::vector<std::wstring> SplitArguments(const std::wstring& line)
{
    std::vector<std::wstring> args;
    if (line.empty()) return args;
    const size_t n = line.size();
    size_t i = 0;

    std::wstring program;
    if (line[0] == L'"') {
        for (i = 1; i < n && line[i] != L'"'; ++i) program += line[i];
        // Skips the closing quote; an unclosed quote makes the rest of the line the program path.
        if (i < n) ++i;
    } else {
        for (; i < n && !IsBlank(line[i]); ++i) program += line[i];
    }
    args.push_back(program);
    while (i < n && IsBlank(line[i])) ++i;
    // Only blanks follow the program path: no argument is added, not even an empty one.
    if (i >= n) return args;

    // quotes: quotes met in the current run, counted modulo three; an odd
    // phase (1) means inside a quoted part.
    std::wstring arg;
    int quotes = 0;
    size_t backslashes = 0;
    while (i < n) {
        const wchar_t c = line[i];
        if (IsBlank(c) && quotes == 0) {
            args.push_back(arg);
            arg.clear();
            backslashes = 0;
            while (i < n && IsBlank(line[i])) ++i;
            // Trailing blanks end the line without adding an empty argument.
            if (i >= n) return args;
        } else if (c == L'\\') {
            arg += c;
            ++backslashes;
            ++i;
        } else if (c == L'"') {
            if (backslashes % 2 == 0) {
                // Example: with 4 backslashes before the quote, 2 are removed and 2 stay; the
                // quote itself is dropped and only counted.
                arg.resize(arg.size() - backslashes / 2);
                ++quotes;
            } else {
                // Example: with 3 backslashes, 3/2+1 = 2 are removed, so 1 stays, and the escaped
                // quote is added as a literal.
                arg.resize(arg.size() - backslashes / 2 - 1);
                arg += L'"';
            }
            backslashes = 0;
            ++i;
            for (; i < n && line[i] == L'"'; ++i) {
                // Every third quote counted in a run, the opening one included, adds a literal
                // quote: three in a row give one quote and leave the count at 0.
                if (++quotes == 3) {
                    arg += L'"';
                    quotes = 0;
                }
            }
            // A count of 2 means a part was opened and closed again, so the scan is back outside
            // quotes.
            if (quotes == 2) quotes = 0;
        } else {
            arg += c;
            backslashes = 0;
            ++i;
        }
    }
    // The last argument is added even when it is empty, as after a lone pair of quotes.
    args.push_back(arg);
    return args;
}
