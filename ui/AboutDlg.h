#pragma once
// The about box (dialog 100): version, credits, and two links to the help
// page beside the program. The mail lines are plain text: the project has no
// addresses yet.

#include "framework/CDialog.h"
#include "lib/HrefStatic.h"

class CAboutDlg : public CDialog {
public:
    // parent null: owned by the application's main window, if any.
    explicit CAboutDlg(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CHrefStatic m_hrefHome;      // 1036: home page, for now the help page
    CHrefStatic m_hrefHelpHome;  // 1037: the help page
};

// Appends a separator and the about item (string 101, command 16) to the
// system menu of dialog, when the menu and the text exist.
void AppendAboutItem(CWnd& dialog);
