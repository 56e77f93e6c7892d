#include "framework/CDialog.h"

#include "framework/Boundary.h"
#include "framework/CWinApp.h"
#include "framework/Dpi.h"

namespace {
// One filter per thread, set by the outermost modal dialog, so a message
// reaches PreTranslateMessage once however deep dialogs are nested.
thread_local HHOOK t_filter = nullptr;
thread_local int t_modalDepth = 0;
} // namespace

INT_PTR CDialog::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd && app->m_pMainWnd != this) owner = app->m_pMainWnd->m_hWnd;
    }
    if (t_modalDepth++ == 0) t_filter = ::SetWindowsHookExW(WH_MSGFILTER, &CDialog::MsgFilterProc, nullptr, ::GetCurrentThreadId());
    const INT_PTR result = ::DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), owner,
                                             &CDialog::DlgProc, reinterpret_cast<LPARAM>(this));
    if (--t_modalDepth == 0 && t_filter) {
        ::UnhookWindowsHookEx(t_filter);
        t_filter = nullptr;
    }
    return result;
}

BOOL CDialog::Create(HWND owner)
{
    return ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), owner, &CDialog::DlgProc,
                                reinterpret_cast<LPARAM>(this)) != nullptr;
}

INT_PTR CALLBACK CDialog::DlgProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_INITDIALOG) return FALSE;
    // From here on the dialog's messages come through WndProc and the maps;
    // this procedure answers FALSE to what the maps leave to the system.
    auto* dlg = reinterpret_cast<CDialog*>(lParam);
    if (!dlg->Attach(hwnd, true)) return TRUE;
    bool done = false;
    const BOOL result = fw::Guarded<BOOL>(TRUE, ::GetWindow(hwnd, GW_OWNER), true, [&] {
        // Before anything moves; a dialog made at another DPI than its
        // monitor's (Windows 8.1 makes every one at the system's) is laid
        // out for its monitor before it sets itself up.
        if (dlg->m_layout.Capture(hwnd, AfxGetResourceHandle(), dlg->m_nIDTemplate)) {
            fw::KeepDialogDpiLayout(hwnd);
            const UINT dpi = fw::WindowDpi(hwnd);
            if (dpi != dlg->m_layout.Dpi())
                dlg->m_layout.Apply(dpi, nullptr);
            else
                dlg->m_layout.FitFrame();
        }
        const BOOL r = dlg->OnInitDialog();
        done = true;
        return r;
    });
    // A dialog that could not set itself up ends unseen: closing it the
    // usual way would save what it never loaded.
    if (!done) ::EndDialog(hwnd, IDABORT);
    return result;
}

LRESULT CALLBACK CDialog::MsgFilterProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        HWND root = ::GetAncestor(msg->hwnd, GA_ROOT);
        const bool eaten = fw::Guarded(false, root, fw::PersonWaits(msg->message), [&] {
            CWnd* wnd = FromHandlePermanent(root);
            return wnd && wnd->PreTranslateMessage(msg);
        });
        if (eaten) return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnHelpInfo() { WinHelp(0, HELP_CONTEXT); }

CDialog::~CDialog()
{
    for (HICON icon : m_icons) {
        if (icon) ::DestroyIcon(icon);
    }
}

UINT CDialog::Dpi() const { return m_layout.Dpi() ? m_layout.Dpi() : fw::WindowDpi(m_hWnd); }

void CDialog::SetWindowIcons(UINT id)
{
    m_iconId = id;
    LoadWindowIcons();
}

void CDialog::LoadWindowIcons()
{
    if (!m_iconId) return;
    const int metric[2] = {SM_CXICON, SM_CXSMICON};
    for (int i = 0; i < 2; ++i) {
        HICON icon = fw::LoadIconOfSize(AfxGetResourceHandle(), m_iconId, fw::MetricForDpi(metric[i], Dpi()));
        if (!icon) continue;
        SetIcon(icon, i == 0);
        if (m_icons[i]) ::DestroyIcon(m_icons[i]);
        m_icons[i] = icon;
    }
}

LRESULT CDialog::OnDpiChanged(WPARAM dpi, LPARAM suggested)
{
    const RECT* rect = reinterpret_cast<const RECT*>(suggested);
    if (m_layout.Dpi()) {
        m_layout.Apply(HIWORD(dpi), rect);
    } else if (rect) {
        SetWindowPos(nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    LoadWindowIcons();
    OnDpiLayout(HIWORD(dpi));
    return 0;
}

const MsgMap* CDialog::GetMessageMap() const
{
    static const MsgMapEntry entries[] = {
        {WM_COMMAND, IDOK, BN_CLICKED, fw::Handler<&CDialog::OnOK>},
        {WM_COMMAND, IDCANCEL, BN_CLICKED, fw::Handler<&CDialog::OnCancel>},
        {WM_HELP, 0, 0, fw::Handler<&CDialog::OnHelpInfo>},
        {WM_DPICHANGED, 0, 0, fw::Handler<&CDialog::OnDpiChanged>},
        {},
    };
    static const MsgMap map{CWnd::GetMessageMap(), entries};
    return &map;
}
