#pragma once
// The main window (dialog 102): every packing option, the drop box, the
// output-folder field and the password history. Its settings live in section
// "Main" of the program's INI file: read when it opens, written when it
// closes, whichever way it closes.

#include "framework/CDialog.h"
#include "framework/CListBox.h"
#include "ui/DragBox.h"
#include "ui/DragEdit.h"
#include "pack/MainSettings.h"
#include "ui/BatchDriver.h"
#include "ui/PasswordField.h"

#include <string>
#include <vector>

class CMainDlg : public CDialog {
public:
    explicit CMainDlg(CWnd* parent = nullptr);

    // Pulls all dialog data, then 1 when "出力先を指定" is selected, 2 for
    // "元ファイルと同じ場所", else 3.
    int GetOutputMode();
    // Pulls all dialog data, selects the radio of mode 1, 2 or 3 (any other
    // value changes none), then pushes all dialog data.
    void SetOutputMode(int mode);

    // Every help request opens the help file's contents.
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;

    HICON m_hIcon;
    CDragEdit m_editOutDir;
    BOOL m_bTray;
    CListBox m_listHistory;
    BOOL m_bMsg;
    BOOL m_bAutoFinish;
    RECT m_rcWindow;  // where the user last dragged the window
    std::wstring m_strPass;
    CDragBox m_boxDrop;
    std::wstring m_strFileName;
    BOOL m_bSingles;
    int m_nEncryption = 0;  // entry of the encryption choice (ZipOptionControls.h)
    BOOL m_bUtf8Names = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    const MsgMap* GetMessageMap() const override;
    void OnDpiLayout(UINT dpi) override;
    // A person waits on the outcome of the batch they started.
    bool PersonWaitsOn(UINT msg) const override;

    void OnSysCommand(WPARAM id, LPARAM);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnBrowse();
    void OnSingles();
    void OnAbout();
    void OnMoving(WPARAM, LPARAM rect);
    void OnKillFocusFileName();
    void OnHistoryAdd();
    void OnHistoryDelete();
    void OnHistoryClear();
    void OnHistoryTake();
    void OnGenerate();
    void OnPasswordChanged();
    void OnPackFinished(WPARAM, LPARAM);
    void OnTrayIcon(WPARAM, LPARAM mouse);
    // "「送る」に追加": adds the Send To shortcut, or removes ours.
    void OnSendTo();
    // "オプション": the options window; its settings are saved when confirmed.
    void OnOptions();
    // A menu about to open shows whether the Send To shortcut is there.
    void OnInitMenuPopup(WPARAM menu, LPARAM);
    // Files pasted onto the window pack as pasted onto the drop box.
    void OnPaste();
    // A right-click on the drop box opens the box's menu.
    void OnContextMenu(WPARAM, LPARAM at);
    // The drop box's paths: checked, then packed on the batch's worker.
    void OnItemsDropped(std::vector<std::wstring> items);
    void FocusField(Field field);

    // Password history: the file into m_listHistory when the window opens,
    // m_listHistory into the file when it closes.
    void FillHistoryList();
    void WriteHistoryFile();

private:
    void ReadSettings();
    void RestorePosition();
    void ShowSendToState(HMENU menu);

    bool m_batchAutoFinish = false;  // read when the batch started
    MoreOptions m_more;              // the options window's settings
    CPasswordField m_passField;
    // Last: its worker ends before any member it reports to goes.
    CBatchDriver m_batch;
};
