#include "ui/CommandLineItems.h"

#include "framework/AnsiText.h"
#include "framework/MessageBox.h"
#include "ui/CommandLineSplit.h"

CommandLineProblem SplitCommandLine(const wchar_t* line, std::vector<CString>& items, CString& bad)
{
    items.clear();
    bad.Empty();
    const std::vector<std::wstring> args = SplitArguments(line ? line : L"");
    CommandLineProblem problem = CommandLineProblem::None;
    for (size_t i = 1; i < args.size() && problem == CommandLineProblem::None; ++i) {
        if (args[i].empty()) continue;
        CString item;
        if (!fw::ToAnsiExact(args[i].c_str(), item))
            problem = CommandLineProblem::NotInCodePage;
        else if (item.GetLength() > kMaxItemPath)
            problem = CommandLineProblem::TooLong;
        if (problem != CommandLineProblem::None)
            bad = item;
        else
            items.push_back(item);
    }
    if (problem != CommandLineProblem::None) {
        items.clear();
        return problem;
    }
    return items.empty() ? CommandLineProblem::NoItems : CommandLineProblem::None;
}

void ReportCommandLineProblem(HWND owner, CommandLineProblem problem, const char* bad)
{
    CString text;
    switch (problem) {
    case CommandLineProblem::None:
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
