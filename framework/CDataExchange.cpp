/*
 * Moves values between dialog controls and members. Each DDX_ function finds its control through
 * PrepareCtrl, does nothing when the dialog has no such item, and then reads or writes according
 * to m_bSaveAndValidate.
 */
#include "framework/CDataExchange.h"

#include "framework/CWnd.h"

HWND CDataExchange::PrepareCtrl(int id) const { return ::GetDlgItem(m_pDlgWnd->m_hWnd, id); }

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    HWND control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) {
        // Emptied first, so a control with no text saves "" instead of the old value.
        value.Empty();
        const int length = ::GetWindowTextLengthA(control);
        if (length > 0) {
            // GetWindowTextA takes the buffer size with the terminator, hence length + 1;
            // ReleaseBuffer then takes the count it actually copied.
            const int got = ::GetWindowTextA(control, value.GetBuffer(length), length + 1);
            value.ReleaseBuffer(got);
        }
    } else {
        ::SetWindowTextA(control, value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, std::wstring& value)
{
    HWND control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) {
        value = FwWindowTextW(control);
    } else {
        ::SetWindowTextW(control, value.c_str());
    }
}

void DDX_Check(CDataExchange* pDX, int id, BOOL& value)
{
    HWND control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<BOOL>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    } else {
        // A value outside 0 to 2 is sent as unchecked, and the member itself is reset to that, so
        // loading can change it.
        if (value < BST_UNCHECKED || value > BST_INDETERMINATE) value = BST_UNCHECKED;
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    HWND control = pDX->PrepareCtrl(id);
    if (!control) return;
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // A control already attached keeps its window, so subclassing happens only on the first
    // exchange.
    if (control.m_hWnd) return;
    control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
}
