/*
 * Binds C++ window objects to Win32 windows through a named window property, so code in any module
 * that uses the same property name can find the object from a handle. Attach stores the object
 * pointer and, when asked, swaps in the static WndProc, keeping the previous procedure in
 * m_pfnSuper; UnsubclassWindow and the WM_NCDESTROY branch undo both. WndProc finds the object,
 * records the current message for Default, and runs WindowProc through fw::Guarded. WindowProc
 * asks OnWndMsg for a message-map row and otherwise chains to the saved procedure, and colour
 * requests are first offered to the child control through OnChildNotify.
 */
#include "framework/CWnd.h"

#include "framework/Boundary.h"
#include "framework/CDataExchange.h"
#include "framework/CFont.h"
#include "framework/CWinApp.h"
#include "framework/MessageBox.h"

namespace {
// The property that carries the object of a window, the same in every module.
const char kObjectProperty[] = "FwWindowObject";

// Treats the WM_CTLCOLOR* messages as one contiguous range, from MSGBOX to STATIC.
bool IsColorRequest(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }
} // namespace

CWnd::~CWnd()
{
    // Unsubclasses only while the property still names this object, so a window already detached
    // or claimed by another object is left alone.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) UnsubclassWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    return hwnd ? static_cast<CWnd*>(::GetPropA(hwnd, kObjectProperty)) : nullptr;
}

BOOL CWnd::Attach(HWND hwnd, bool replaceProcedure)
{
    // Refuses a dead handle, an object already bound to some window, or a window that already
    // carries an object, so each window has at most one object and each object at most one window.
    if (!::IsWindow(hwnd) || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    // The property is set before the procedure is replaced, so the first message that reaches
    // WndProc already finds the object.
    if (!::SetPropA(hwnd, kObjectProperty, this)) return FALSE;
    m_hWnd = hwnd;
    if (replaceProcedure) {
        // SetWindowLongPtrW returns the old procedure, which DefWindowProc chains to and
        // UnsubclassWindow puts back.
        m_pfnSuper = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WndProc)));
    }
    return TRUE;
}

void CWnd::Detach()
{
    if (!m_hWnd) return;
    if (FromHandlePermanent(m_hWnd) == this) ::RemovePropA(m_hWnd, kObjectProperty);
    m_hWnd = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    // PreSubclassWindow runs only after a successful attach, with m_hWnd already set.
    if (!Attach(hwnd, true)) return FALSE;
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // A null parent or an id with no control gives FALSE without touching anything.
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return control && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow()
{
    HWND hwnd = m_hWnd;
    if (!hwnd) return nullptr;
    // The procedure is restored before the property goes; in the other order, messages arriving in
    // between would reach WndProc with no object and skip the original procedure.
    if (m_pfnSuper) ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    return hwnd;
}

LRESULT CALLBACK CWnd::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(hwnd);
    // Without an object, m_pfnSuper cannot be reached, so the message gets plain default handling.
    if (!wnd) return ::DefWindowProcW(hwnd, msg, wParam, lParam);

    // Saving and restoring m_msgCur keeps Default right when a handler sends a message that
    // re-enters WndProc for this same window.
    const MSG saved = wnd->m_msgCur;
    wnd->m_msgCur = MSG{hwnd, msg, wParam, lParam, 0, {}};
    bool handled = false;
    // handled is set only after WindowProc returns, so it stays false when the guarded call does
    // not complete.
    const LRESULT result = fw::Guarded<LRESULT>(0, ::GetAncestor(hwnd, GA_ROOT), wnd->PersonWaitsOn(msg), [&] {
        const LRESULT r = wnd->WindowProc(msg, wParam, lParam);
        handled = true;
        return r;
    });
    wnd->m_msgCur = saved;
    // A paint that failed would otherwise be asked for again at once, forever.
    if (!handled && msg == WM_PAINT) ::ValidateRect(hwnd, nullptr);

    // Procedure restored, then detached, then PostNcDestroy last, so an override may delete the
    // object; wnd is not used after that.
    if (msg == WM_NCDESTROY) {
        // The window is gone: the object outlives it, unattached.
        WNDPROC super = wnd->m_pfnSuper;
        wnd->m_pfnSuper = nullptr;
        if (super) ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        wnd->Detach();
        fw::Guarded(0, nullptr, false, [&] {
            wnd->PostNcDestroy();
            return 0;
        });
    }
    return result;
}

// Subclasses override this to widen the boundary's rule.
bool CWnd::PersonWaitsOn(UINT msg) const { return fw::PersonWaits(msg); }

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // OnWndMsg writes result only when it returns TRUE; otherwise the previous procedure produces
    // it.
    if (!OnWndMsg(msg, wParam, lParam, &result)) result = DefWindowProc(msg, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_COMMAND) {
        // The command id is in the low word and the notification code in the high word.
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (const MsgMapEntry* e = FindMessageEntry(WM_COMMAND, id, code)) {
            *result = e->handler(this, wParam, lParam);
            return TRUE;
        }
        // Menu commands nobody here handles go to the application (help).
        if (lParam == 0) {
            if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, code)) {
                *result = 0;
                return TRUE;
            }
        }
        return FALSE;
    }
    if (IsColorRequest(msg)) {
        // The control may colour itself (a link draws blue and underlined).
        if (CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam)); child && child != this) {
            // When the child declines, the parent's own map row still gets its chance below.
            if (child->OnChildNotify(msg, wParam, lParam, result)) return TRUE;
        }
    }
    if (const MsgMapEntry* e = FindMessageEntry(msg, 0, 0)) {
        *result = e->handler(this, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Reflected rows sit at WM_REFLECT_BASE plus the original number, so a control's row for a
    // reflected message never collides with a row for the message itself.
    if (const MsgMapEntry* e = FindMessageEntry(WM_REFLECT_BASE + msg, 0, 0)) {
        *result = e->handler(this, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The saved procedure is reached only through CallWindowProcW, as the system requires for a
    // value read from GWLP_WNDPROC.
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, msg, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

// Meaningful only while a message is being handled; outside WndProc m_msgCur is the zeroed MSG.
LRESULT CWnd::Default() { return DefWindowProc(m_msgCur.message, m_msgCur.wParam, m_msgCur.lParam); }

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    // Always TRUE, whatever DoDataExchange did.
    return TRUE;
}

CString CWnd::GetWindowText() const
{
    CString text;
    const int length = ::GetWindowTextLengthA(m_hWnd);
    if (length > 0) {
        // The buffer holds length characters and the call is given length + 1 for the terminator;
        // ReleaseBuffer(got) trims the string to what was actually copied.
        const int got = ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
        text.ReleaseBuffer(got);
    }
    return text;
}

std::wstring FwWindowTextW(HWND window)
{
    // One extra slot for the terminator, then resized to the count copied: for "abc" four slots,
    // the call returns 3, the result is "abc"; an empty text gives one slot and an empty string.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

std::wstring CWnd::GetWindowTextW() const { return FwWindowTextW(m_hWnd); }

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    // A null font sends a null handle, which tells the control to use the system font; redraw
    // travels in lParam.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), redraw);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    return FwMessageBox(m_hWnd, text, caption, type);
}

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type)
{
    return FwMessageBox(m_hWnd, text, caption, type);
}

void CWnd::WinHelp(DWORD_PTR data, UINT command)
{
    // With no application object the request is dropped.
    if (CWinApp* app = AfxGetApp()) app->WinHelp(data, command);
}
