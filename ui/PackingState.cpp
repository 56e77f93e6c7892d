#include "ui/PackingState.h"

#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/Dpi.h"
#include "framework/NotifyIcon.h"
#include "res/resource.h"

#include <shellapi.h>

#include <cstring>

namespace {

// The record in its first, 88-byte form, as every shell version takes it.
NOTIFYICONDATAA IconRecord(HWND window)
{
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = CPackingState::kIconId;
    return data;
}

} // namespace

CPackingState::CPackingState(CWnd& window, CWnd& disable, bool tray) : m_window(window), m_disable(disable), m_tray(tray) {}

CPackingState::~CPackingState() { RemoveIcon(); }

void CPackingState::Begin()
{
    if (m_tray) {
        NOTIFYICONDATAA data = IconRecord(m_window.GetSafeHwnd());
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = kIconMessage;
        // The small-icon size at the window's DPI, not the big icon shrunk.
        const UINT dpi = fw::WindowDpi(m_window.GetSafeHwnd());
        m_icon.reset(fw::LoadIconOfSize(AfxGetResourceHandle(), IDI_BUSY, fw::MetricForDpi(SM_CXSMICON, dpi)));
        data.hIcon = m_icon.get();
        CString tip;
        tip.LoadString(IDS_TRAY_TIP, AfxGetInstanceHandle());
        lstrcpynA(data.szTip, tip, sizeof data.szTip);
        m_iconShown = FwShellNotifyIcon(NIM_ADD, &data) != FALSE;
        m_window.ShowWindow(SW_MINIMIZE);
        m_window.ShowWindow(SW_HIDE);
    } else {
        m_savedTitle = m_window.GetWindowTextW();
        CString busy;
        busy.LoadString(IDS_BUSY_TITLE, AfxGetInstanceHandle());
        m_window.SetWindowText(busy);
        const HWND focus = ::GetFocus(), disable = m_disable.GetSafeHwnd();
        m_hadFocus = focus && (focus == disable || IsChild(disable, focus)) ? focus : nullptr;
        m_disable.EnableWindow(FALSE);
        m_focusMoved = ::GetFocus();
    }
}

void CPackingState::RemoveIcon()
{
    if (!m_iconShown) return;
    NOTIFYICONDATAA data = IconRecord(m_window.GetSafeHwnd());
    FwShellNotifyIcon(NIM_DELETE, &data);
    m_iconShown = false;
    m_icon.reset();
}

void CPackingState::Restore()
{
    if (m_tray) {
        RemoveIcon();
        m_window.ShowWindow(SW_SHOW);
        m_window.ShowWindow(SW_RESTORE);
    } else {
        m_window.SetWindowTextW(m_savedTitle.c_str());
        m_disable.EnableWindow(TRUE);
        // Disabling took the focus away (to nothing, and the dialog then
        // gives it to its first control): a keyboard user finds it where
        // they left it, unless they have put it somewhere else since.
        const HWND window = m_window.GetSafeHwnd(), now = ::GetFocus();
        const bool unchosen = !now || now == window || now == m_focusMoved || now == GetNextDlgTabItem(window, nullptr, FALSE);
        if (m_hadFocus && unchosen && IsWindow(m_hadFocus) && IsWindowEnabled(m_hadFocus) && IsChild(window, m_hadFocus))
            ::SetFocus(m_hadFocus);
        m_hadFocus = m_focusMoved = nullptr;
    }
}

void CPackingState::SetTip(const char* tip)
{
    if (!m_iconShown) return;
    NOTIFYICONDATAA data = IconRecord(m_window.GetSafeHwnd());
    data.uFlags = NIF_TIP;
    lstrcpynA(data.szTip, tip, sizeof data.szTip);
    FwShellNotifyIcon(NIM_MODIFY, &data);
}
