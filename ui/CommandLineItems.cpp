/*
 * Turns the command line into ANSI full paths to pack, and reports why it gives none.
 * SplitCommandLine stops at the first bad argument, clears the items and leaves that argument in
 * bad; ReportCommandLineProblem shows the message, staying silent for None and NoFullPath.
 */
#include "ui/CommandLineItems.h"

#include "framework/AnsiText.h"
#include "framework/MessageBox.h"
#include "ui/CommandLineSplit.h"

namespace {

// arg against the current folder, as a person typing it means it.
bool FullPath(const std::wstring& arg, std::wstring& full)
{
    // The first call asks for the size needed, terminating null included; the second fills the
    // buffer.
    const DWORD size = GetFullPathNameW(arg.c_str(), 0, nullptr, nullptr);
    if (!size) return false;
    full.assign(size, L'\0');
    const DWORD length = GetFullPathNameW(arg.c_str(), size, &full[0], nullptr);
    // A length at or over size means the needed size changed between the two calls.
    if (!length || length >= size) return false;
    full.resize(length);
    return true;
}

} // namespace

CommandLineProblem SplitCommandLine(const wchar_t* line, std::vector<CString>& items, CString& bad)
{
    items.clear();
    bad.Empty();
    const std::vector<std::wstring> args = SplitArguments(line ? line : L"");
    CommandLineProblem problem = CommandLineProblem::None;
    // Index 0 is the program path; the loop ends at the first problem.
    for (size_t i = 1; i < args.size() && problem == CommandLineProblem::None; ++i) {
        if (args[i].empty()) continue;
        std::wstring full;
        CString item;
        if (!FullPath(args[i], full)) {
            // With no full path, bad gets the argument as typed; this conversion's result is not
            // checked.
            fw::ToAnsiExact(args[i].c_str(), item);
            problem = CommandLineProblem::NoFullPath;
        } else if (!fw::ToAnsiExact(full.c_str(), item))
            problem = CommandLineProblem::NotInCodePage;
        else if (item.GetLength() > kMaxItemPath)
            problem = CommandLineProblem::TooLong;
        if (problem != CommandLineProblem::None)
            bad = item;
        else
            items.push_back(item);
    }
    // One bad argument drops the items already gathered, so no batch runs over part of the line.
    if (problem != CommandLineProblem::None) {
        items.clear();
        return problem;
    }
    // Only empty arguments, or none after the program path, give NoItems.
    return items.empty() ? CommandLineProblem::NoItems : CommandLineProblem::None;
}

void ReportCommandLineProblem(HWND owner, CommandLineProblem problem, const char* bad)
{
    CString text;
    switch (problem) {
    case CommandLineProblem::None:
    case CommandLineProblem::NoFullPath:  // start-up's own message (StartDialogs.h)
        return;
    case CommandLineProblem::NoItems:
        text = "圧縮するファイルが指定されていません";
        break;
    case CommandLineProblem::TooLong:
        text = CString("圧縮するファイルのパスが長すぎます\n") + bad;
        break;
    case CommandLineProblem::NotInCodePage:
        text = CString("圧縮するファイルのパスに使用できない文字が含まれています\n") + bad;
        break;
    }
    FwMessageBox(owner, text, nullptr, MB_ICONERROR | MB_OK);
}
