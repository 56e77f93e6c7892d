#pragma once
// The paths to pack, taken from the program's command line.

#include "pack/Refusal.h"

#include <string>
#include <vector>

// Why a command line gives nothing to pack.
enum class CommandLineProblem {
    None,
    NoItems,     // only empty arguments ("")
    TooLong,     // an argument over kMaxItemPath characters
    NoFullPath,  // the system gave no full path for an argument
};

// Longest item, in UTF-16 units (a path buffer of MAX_PATH).
constexpr int kMaxItemPath = MAX_PATH - 1;

// Splits line (the whole command line, program path first) as Windows splits
// any program's arguments: blanks separate, double quotes group and are
// removed, 2n backslashes before a quote give n (pack/CommandLineSplit.h).
// Every argument after the program path becomes one item, exactly as the
// system passed it, in order, as a full path (a relative one taken against
// the current folder) before any check; empty arguments name nothing and are
// skipped. An argument whose full path is too long is refused whole, never
// cut: bad then holds that path.
CommandLineProblem SplitCommandLine(const wchar_t* line, std::vector<std::wstring>& items, std::wstring& bad);

// What to tell for a problem (error icon). NoFullPath has nothing here:
// start-up reports it as the dialog's start-up status.
Refusal CommandLineRefusal(CommandLineProblem problem, const std::wstring& bad);
