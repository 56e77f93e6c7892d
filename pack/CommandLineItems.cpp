/*
 * Turns the command line into full item paths. SplitArguments splits it, and each argument after
 * the program path is made absolute with GetFullPathNameW and checked against kMaxItemPath. The
 * first bad argument discards every item gathered so far. CommandLineRefusal then words the result
 * for the caller.
 */
#include "pack/CommandLineItems.h"

#include "pack/CommandLineSplit.h"

namespace {

// arg against the current folder, as a person typing it means it.
bool FullPath(const std::wstring& arg, std::wstring& full)
{
    // Called with no buffer, GetFullPathNameW returns the size needed, terminator included.
    const DWORD size = GetFullPathNameW(arg.c_str(), 0, nullptr, nullptr);
    if (!size) return false;
    full.assign(size, L'\0');
    const DWORD length = GetFullPathNameW(arg.c_str(), size, &full[0], nullptr);
    // A length not below size means the buffer did not hold the path; that counts as failure
    // rather than giving a cut path.
    if (!length || length >= size) return false;
    full.resize(length);
    return true;
}

} // namespace

CommandLineProblem SplitCommandLine(const wchar_t* line, std::vector<std::wstring>& items, std::wstring& bad)
{
    items.clear();
    bad.clear();
    const std::vector<std::wstring> args = SplitArguments(line ? line : L"");
    // Index 0 is the program path and never becomes an item.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i].empty()) continue;
        std::wstring full;
        CommandLineProblem problem = CommandLineProblem::None;
        if (!FullPath(args[i], full))
            problem = CommandLineProblem::NoFullPath;
        else if (full.size() > static_cast<size_t>(kMaxItemPath))
            problem = CommandLineProblem::TooLong;
        if (problem != CommandLineProblem::None) {
            // When there is no full path, the raw argument is reported, since there is nothing
            // else to show.
            bad = problem == CommandLineProblem::NoFullPath ? args[i] : full;
            items.clear();
            return problem;
        }
        items.push_back(full);
    }
    // Example: a line holding only the program path, or the program path and "", gives NoItems.
    return items.empty() ? CommandLineProblem::NoItems : CommandLineProblem::None;
}

Refusal CommandLineRefusal(CommandLineProblem problem, const std::wstring& bad)
{
    switch (problem) {
    case CommandLineProblem::NoItems:
        return Refuse(L"圧縮するファイルが指定されていません", MB_ICONERROR);
    case CommandLineProblem::TooLong:
        return Refuse(L"圧縮するファイルのパスが長すぎます\n" + bad, MB_ICONERROR);
    case CommandLineProblem::None:
    case CommandLineProblem::NoFullPath:  // start-up's own message (StartDialogs.h)
        break;
    }
    return Refusal();
}
