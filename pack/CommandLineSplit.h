#pragma once
// A command line split into its arguments, in memory: no system call, so it
// builds anywhere (the fuzz targets build it natively).

#include <string>
#include <vector>

// The arguments of line, program path first, split by the rules every
// Windows program's start-up applies:
// - the program path runs to the first blank, or, when it starts with a
//   quote, to the next quote (backslashes are plain there);
// - elsewhere blanks (space, tab) outside quotes separate arguments;
// - a quote preceded by 2n backslashes gives n backslashes and opens or
//   closes a quoted part; by 2n+1, n backslashes and a literal quote;
//   backslashes before anything else stay as they are;
// - three quotes in a row give one literal quote, and quotes that follow a
//   quote count with it ("a""b" is a"b).
// An empty line gives no arguments.
std::vector<std::wstring> SplitArguments(const std::wstring& line);
