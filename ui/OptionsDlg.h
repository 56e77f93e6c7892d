#pragma once
// The options window (dialog 138, 「オプション(&O)…」 of the main window's
// menu): what goes beyond the main window's controls. It edits m_more, which
// the caller saves when it ends with IDOK; the Send To entry is changed on OK
// itself, since it is the shortcut in the shell's folder, not a setting.

#include "framework/CDialog.h"
#include "pack/MainSettings.h"

class COptionsDlg : public CDialog {
public:
    explicit COptionsDlg(CWnd* parent = nullptr);

    MoreOptions m_more;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    BOOL m_bCheck = TRUE;
    BOOL m_bLeftovers = FALSE;
    BOOL m_bOpenFolder = FALSE;
    BOOL m_bSendTo = FALSE;
    bool m_sendToWas = false;  // as the window opened
};
