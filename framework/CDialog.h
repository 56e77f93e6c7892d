#pragma once
// A modal dialog from a template of the program's resources.

#include "framework/CWnd.h"
#include "framework/DialogLayout.h"

class CDialog : public CWnd {
public:
    // parent null: the application's main window owns the dialog.
    explicit CDialog(UINT idTemplate, CWnd* parent = nullptr) : m_nIDTemplate(idTemplate), m_pParentWnd(parent) {}
    ~CDialog() override;

    // Runs the dialog; the value given to EndDialog, or -1 when it could not
    // be shown.
    virtual INT_PTR DoModal();
    // After the controls exist: pushes the members into them. TRUE lets the
    // system give the first control the focus.
    virtual BOOL OnInitDialog();
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }
    // Makes the dialog modeless, hidden unless its template says visible;
    // FALSE when it could not be made. DestroyWindow ends it. Its keys reach
    // it through PreTranslateMessage while a modal dialog runs the loop.
    BOOL Create(HWND owner);

    // IDOK: pull the controls, end with IDOK. IDCANCEL: end with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    // The DPI the dialog is laid out for: its monitor's, followed as it moves.
    UINT Dpi() const;
    // Gives the window icon id of the resources in the sizes of its caption
    // and its taskbar button at the dialog's DPI, again after each change.
    void SetWindowIcons(UINT id);

protected:
    const MsgMap* GetMessageMap() const override;
    // After the dialog was laid out for a new DPI: what it made at a size of
    // its own (fonts, pictures) is made again for dpi.
    virtual void OnDpiLayout(UINT dpi) {}
    // WM_DPICHANGED: the template laid out again at the new DPI, the window
    // at the place the system suggests.
    LRESULT OnDpiChanged(WPARAM dpi, LPARAM suggested);
    // F1 (WM_HELP): this dialog's WinHelp.
    void OnHelpInfo();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    void LoadWindowIcons();

    CDialogLayout m_layout;
    UINT m_iconId = 0;
    HICON m_icons[2] = {};  // big and small, ours to destroy

    static INT_PTR CALLBACK DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MsgFilterProc(int code, WPARAM wParam, LPARAM lParam);
};
