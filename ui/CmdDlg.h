#pragma once
// The command-line dialog (dialog 136), shown instead of the main window when
// the program starts with paths: the same batch as the drop box over those
// paths, with its own copies of the options from section "Main" of the INI
// file. A finished batch saves the options and the password history and
// closes the dialog, which ends the program; Cancel saves nothing.

#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "ui/DragEdit.h"
#include "pack/MainSettings.h"
#include "ui/BatchDriver.h"
#include "ui/PasswordField.h"

#include <string>
#include <vector>

class CCmdDlg : public CDialog {
public:
    // items: the paths to pack, in command-line order.
    explicit CCmdDlg(std::vector<std::wstring> items, CWnd* parent = nullptr);

    // Start-up status, read by start-up before the dialog runs: 0 after
    // construction, kStatusNoDesktop once the dialog opened without finding
    // the desktop folder.
    enum { kStatusNoDesktop = 1 };
    int m_nStatus;

    // Every help request opens the help file at context 52.
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;
    // Return starts the batch and goes no further (see the definition).
    BOOL PreTranslateMessage(MSG* msg) override;

    int m_nOutputMode;  // from the settings; not shown, not changed here
    CComboBox m_comboPass;
    BOOL m_bMsg;
    std::wstring m_strFileName;
    CDragEdit m_editOutDir;
    BOOL m_bTray;
    BOOL m_bSingles;
    int m_nEncryption = 0;  // entry of the encryption choice (ZipOptionControls.h)
    BOOL m_bUtf8Names = FALSE;
    HICON m_hIcon;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Saves the options and, with a password, the history; closes with IDOK.
    void OnOK() override;
    // During a batch, asks first; saves nothing either way.
    void OnCancel() override;
    const MsgMap* GetMessageMap() const override;
    // A person waits on the outcome of the batch they started.
    bool PersonWaitsOn(UINT msg) const override;

    void OnSysCommand(WPARAM id, LPARAM);
    void OnStart();
    void OnBrowse();
    void OnSingles();
    void OnKillFocusFileName();
    void OnGenerate();
    void OnPasswordEdited();
    void OnPasswordPicked();
    void OnPackFinished(WPARAM, LPARAM);
    void OnTrayIcon(WPARAM, LPARAM mouse);
    void FocusField(Field field);

private:
    std::vector<std::wstring> m_items;
    bool m_bCheckingName = false;  // OnStart is checking the file name
    CPasswordField m_passField;
    MoreOptions m_more;  // the options window's, as the main window saved them
    // Last: its worker ends before any member it reports to goes.
    CBatchDriver m_batch;
};
