/*
 * Holds the one application object in g_app, which the constructor sets and the destructor clears
 * only if it still points at this object. SetUp derives the program's names from the module path
 * before InitInstance runs. The profile functions hand m_pszProfileName to the ini functions, and
 * help goes to a help file, a page opened through the shell, or a message. AfxWinMain runs SetUp,
 * InitInstance and then either ExitInstance or the loop inside Guarded, so a throw returns -1.
 */
#include "framework/CWinApp.h"

#include "framework/Boundary.h"
#include "framework/CWnd.h"
#include "framework/HelpRoute.h"
#include "framework/IniFile.h"
#include "framework/MessageBox.h"
#include "framework/ShellExecute.h"
#include "framework/WinHelp.h"

#include <cstdlib>
#include <cstring>

namespace {
CWinApp* g_app = nullptr;

// A null pointer becomes an empty copy, so each name is memory from malloc that the destructor
// frees.
char* Dup(const char* s) { return _strdup(s ? s : ""); }
} // namespace

CWinApp::CWinApp(const char* appName)
{
    g_app = this;
    if (appName) m_pszAppName = Dup(appName);
}

CWinApp::~CWinApp()
{
    free(const_cast<char*>(m_pszAppName));
    free(const_cast<char*>(m_pszExeName));
    free(const_cast<char*>(m_pszProfileName));
    free(const_cast<char*>(m_pszHelpFilePath));
    free(const_cast<char*>(m_pszHelpPagePath));
    if (g_app == this) g_app = nullptr;
}

void CWinApp::SetUp(HINSTANCE instance, const char* cmdLine, int cmdShow)
{
    m_hInstance = instance;
    m_nCmdShow = cmdShow;
    m_cmdLine = cmdLine ? cmdLine : "";
    m_lpCmdLine = m_cmdLine;

    char path[MAX_PATH] = {};
    GetModuleFileNameA(instance, path, MAX_PATH);
    CString full(path);
    // ReverseFind gives -1 when there is no backslash, so Mid(0) keeps the whole path;
    // C:\app\Tool.exe gives Tool.exe and then Tool.
    CString name = full.Mid(full.ReverseFind('\\') + 1);
    const int dot = name.ReverseFind('.');
    if (dot >= 0) name = name.Left(dot);

    free(const_cast<char*>(m_pszExeName));
    m_pszExeName = Dup(name);
    // A name passed to the constructor wins; otherwise the module base name becomes the title of
    // message boxes.
    if (!m_pszAppName) m_pszAppName = Dup(name);

    const int ext = full.ReverseFind('.');
    // A dot counts as an extension only after the last backslash, so a dotted folder is left
    // alone: C:\v1.2\Tool gives C:\v1.2\Tool.HLP.
    CString help = (ext > full.ReverseFind('\\') ? full.Left(ext) : full) + ".HLP";
    free(const_cast<char*>(m_pszHelpFilePath));
    m_pszHelpFilePath = Dup(help);

    // The default profile name; the program replaces it with its INI path.
    free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = Dup(CString(name) + ".INI");
}

int CWinApp::Run()
{
    MSG msg;
    // GetMessageW returns -1 on failure, so the test for a value above 0 ends the loop on an error
    // as well as on WM_QUIT.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return ExitInstance();
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command)
{
    HWND owner = GetActiveWindow();
    switch (ChooseHelpRoute(m_pszHelpFilePath, m_pszHelpPagePath)) {
    case HelpRoute::Classic:
        // A route that fails falls through to the message below; the other route is not tried.
        if (FwWinHelp(owner, m_pszHelpFilePath, command, data)) return;
        break;
    case HelpRoute::Page:
        // One page for every topic: a browser cannot be sent to a context number.
        if (reinterpret_cast<INT_PTR>(FwShellExecute(owner, "open", m_pszHelpPagePath, nullptr, nullptr, SW_SHOWNORMAL)) > 32)
            return;
        break;
    case HelpRoute::None:
        break;
    }
    AfxMessageBox("ヘルプを起動できませんでした。", MB_ICONEXCLAMATION | MB_OK);
}

void CWinApp::OnHelp()
{
    // When the active window has no permanent CWnd, the main window gets the call, and with
    // neither the application's own WinHelp runs.
    CWnd* target = CWnd::FromHandlePermanent(GetActiveWindow());
    if (!target) target = m_pMainWnd;
    if (target)
        target->WinHelp(0, HELP_CONTEXT);
    else
        WinHelp(0, HELP_CONTEXT);
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    // The setting is read as an int and returned as UINT, so a stored negative comes back as a
    // large unsigned value.
    return static_cast<UINT>(ini::ReadInt(m_pszProfileName, section, entry, defaultValue));
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    return ini::ReadString(m_pszProfileName, section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    CString text;
    text.Format("%d", value);
    return ini::WriteString(m_pszProfileName, section, entry, text);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    return ini::WriteString(m_pszProfileName, section, entry, value);
}

CWinApp* AfxGetApp() { return g_app; }

// Before SetUp stores m_hInstance, the process module's handle is returned instead.
HINSTANCE AfxGetInstanceHandle() { return g_app && g_app->m_hInstance ? g_app->m_hInstance : GetModuleHandleA(nullptr); }

HINSTANCE AfxGetResourceHandle() { return GetModuleHandleA(nullptr); }

int AfxWinMain(HINSTANCE instance, const char* cmdLine, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    // The process entry is a boundary too: a throw ends the run with a word.
    return fw::Guarded(-1, nullptr, true, [&] {
        app->SetUp(instance, cmdLine, cmdShow);
        // A FALSE from InitInstance still runs ExitInstance, whose value becomes the exit code.
        if (!app->InitInstance()) return app->ExitInstance();
        return app->Run();
    });
}
