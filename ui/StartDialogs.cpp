/*
 * Starts the program's two dialogs. The main dialog runs modally as the application's main window.
 * The command-line path first splits the command line and stops with a message on a refusal or a
 * non-zero start-up status; only then does it run the command-line dialog over the items.
 */
#include "ui/StartDialogs.h"

#include "framework/CWinApp.h"
#include "framework/MessageBox.h"
#include "pack/DesktopFolder.h"
#include "pack/MainSettings.h"
#include "pack/OutputMode.h"
#include "ui/CmdDlg.h"
#include "pack/CommandLineItems.h"
#include "ui/RefusalBox.h"
#include "ui/MainDlg.h"

#include <utility>

void RunMainDialog(CWinApp& app)
{
    CMainDlg dlg;
    app.m_pMainWnd = &dlg;
    dlg.DoModal();
    // Cleared once DoModal returns, since dlg is destroyed when the function ends.
    app.m_pMainWnd = nullptr;
}

void RunCommandDialog(CWinApp& app) { RunCommandDialog(app, GetCommandLineW()); }

void RunCommandDialog(CWinApp& app, const wchar_t* commandLine)
{
    std::vector<std::wstring> items;
    std::wstring bad;
    const CommandLineProblem problem = SplitCommandLine(commandLine, items, bad);
    if (const Refusal refusal = CommandLineRefusal(problem, bad)) {
        ShowRefusal(nullptr, refusal);
        return;
    }
    // An item without a full path gives status 2 without loading the settings; otherwise the
    // settings decide.
    const int status =
        problem == CommandLineProblem::NoFullPath ? kStatusNoItemInfo : CommandDialogStartStatus(app.m_pszProfileName);
    if (const char* text = CommandDialogStatusMessage(status)) {
        FwMessageBox(nullptr, text, nullptr, MB_ICONERROR | MB_OK);
        return;
    }
    // Not the application's main window: nothing else is ever shown beside it.
    CCmdDlg dlg(std::move(items));
    dlg.DoModal();
}

int CommandDialogStartStatus(const char* profile)
{
    try {
        const MainSettings s = MainSettings::Load(profile);
        if (s.outputMode == OutputToDesktop && GetDesktopFolder().empty()) return CCmdDlg::kStatusNoDesktop;
        return 0;
    } catch (...) {
        return -1;
    }
}

const char* CommandDialogStatusMessage(int status)
{
    switch (status) {
    case -1:
        return "不明なエラーが発生しました";
    case 1:
        return "デスクトップのパスの取得に失敗しました";
    case 2:
        return "対象ファイルの情報の取得に失敗しました";
    default:
        return nullptr;
    }
}
