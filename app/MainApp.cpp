/*
 * Starts the program. It sets up the common controls and refuses to run when CheckArchiver reports
 * a refusal. It lets a second instance only bring the first one's dialog forward, then points the
 * settings and help-page paths at files beside the program. Finally it runs the start dialog
 * chosen by the command line from within InitInstance, which returns FALSE on every path.
 */
#include "app/MainApp.h"

#include "pack/ZipItem.h"
#include "res/resource.h"
#include "ui/HelpPage.h"
#include "ui/RefusalBox.h"
#include "ui/StartDialogs.h"

#include <commctrl.h>
#include <cstdlib>
#include <cstring>

// Swaps what follows the last dot for ".ini", or appends it when there is no dot:
// "C:\Tools\zip32.exe" gives "C:\Tools\zip32.ini".
CString SettingsPathFor(const char* programPath)
{
    const CString path(programPath);
    const int dot = path.ReverseFind('.');
    return (dot >= 0 ? path.Left(dot) : path) + ".ini";
}

BOOL CMainApp::InitInstance()
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    if (const Refusal refusal = CheckArchiver()) {
        ShowRefusal(nullptr, refusal);
        return FALSE;
    }

    // Owned by this instance for its whole life; the system drops it at exit.
    CreateMutexA(nullptr, TRUE, m_pszExeName);
    // The mutex is named after the program, so this error means another instance already created
    // it.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CString title;
        title.LoadString(IDS_WINDOW_TITLE, m_hInstance);
        // Dialogs only: a folder window named after the program has the same title.
        if (HWND running = FindWindowA("#32770", title)) SetForegroundWindow(running);
        return FALSE;
    }

    char program[MAX_PATH] = {};
    GetModuleFileNameA(m_hInstance, program, MAX_PATH);
    free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = _strdup(SettingsPathFor(program));
    free(const_cast<char*>(m_pszHelpPagePath));
    m_pszHelpPagePath = _strdup(HelpPagePathFor(program));

    // A non-empty command line opens the command dialog; a null or empty one opens the main
    // dialog.
    RunStartDialog(m_lpCmdLine && *m_lpCmdLine ? StartDialog::Command : StartDialog::Main);
    return FALSE;
}

const MsgMap* CMainApp::GetMessageMap() const
{
    static const MsgMapEntry entries[] = {
        {WM_COMMAND, ID_HELP, 0, fw::Handler<&CWinApp::OnHelp>},
        {},
    };
    // Built once; lookups not found in entries go on to the base class map, and the empty entry
    // ends the list.
    static const MsgMap map{CWinApp::GetMessageMap(), entries};
    return &map;
}

void CMainApp::RunStartDialog(StartDialog which)
{
    if (which == StartDialog::Main)
        RunMainDialog(*this);
    else
        RunCommandDialog(*this);
}
