#pragma once
// Asks for a password to add to the history (dialog 135).

#include "framework/CDialog.h"

#include <string>

class CAddHistoryDlg : public CDialog {
public:
    explicit CAddHistoryDlg(CWnd* parent = nullptr);
    std::wstring m_strHistoryPass;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
