/*
 * Runs the main window. It reads settings and the password history when the window opens, turns
 * dropped or pasted items into a batch request for CBatchDriver, and writes settings and history
 * back when the window closes. Most handlers first pull control values into members with
 * UpdateData(TRUE) and push them back with UpdateData(FALSE). The batch reports through callbacks
 * set in OnInitDialog and through messages routed by the message map. The output mode exists only
 * in the three radio buttons, which GetOutputMode reads.
 */
#include "ui/MainDlg.h"

#include "framework/CDataExchange.h"
#include "framework/CPaintDC.h"
#include "framework/CWinApp.h"
#include "framework/MessageBox.h"
#include "framework/WindowPlacement.h"
#include "lib/BrowseForW.h"
#include "lib/PathFuncW.h"
#include "pack/HistoryFile.h"
#include "pack/MainSettings.h"
#include "pack/OutputChecks.h"
#include "pack/OutputMode.h"
#include "res/resource.h"
#include "ui/AboutDlg.h"
#include "ui/AddHistoryDlg.h"
#include "ui/FileNameField.h"
#include "ui/HistoryList.h"
#include "ui/OptionsDlg.h"
#include "ui/RefusalBox.h"
#include "ui/SendToChoice.h"
#include "ui/ZipOptionControls.h"

namespace {

// Radios in mode order, so index i stands for mode i + 1: SetOutputMode(2) checks IDC_OUT_BESIDE.
const int kModeRadios[] = {IDC_OUT_FOLDER, IDC_OUT_BESIDE, IDC_OUT_DESKTOP};

} // namespace

CMainDlg::CMainDlg(CWnd* parent)
    : CDialog(IDD_MAIN, parent), m_bTray(FALSE), m_bMsg(FALSE), m_bAutoFinish(FALSE), m_rcWindow(), m_bSingles(FALSE),
      m_batch(*this, m_boxDrop)
{
    // The icon is drawn by OnPaint while the window is minimised and is handed out by
    // OnQueryDragIcon.
    m_hIcon = AfxGetApp()->LoadIcon(IDI_MAIN);
}

const MsgMap* CMainDlg::GetMessageMap() const
{
    // The password's EN_CHANGE and the encryption choice's CBN_SELCHANGE share OnPasswordChanged,
    // so the password note follows a change in either one.
    static const MsgMapEntry entries[] = {
        {WM_SYSCOMMAND, 0, 0, fw::Handler<&CMainDlg::OnSysCommand>},
        {WM_PAINT, 0, 0, fw::Handler<&CMainDlg::OnPaint>},
        {WM_QUERYDRAGICON, 0, 0, fw::Handler<&CMainDlg::OnQueryDragIcon>},
        {WM_COMMAND, IDC_BROWSE, BN_CLICKED, fw::Handler<&CMainDlg::OnBrowse>},
        {WM_COMMAND, IDC_SINGLES, BN_CLICKED, fw::Handler<&CMainDlg::OnSingles>},
        {WM_COMMAND, IDM_ABOUT, 0, fw::Handler<&CMainDlg::OnAbout>},
        {WM_MOVING, 0, 0, fw::Handler<&CMainDlg::OnMoving>},
        {WM_COMMAND, IDC_FILENAME, EN_KILLFOCUS, fw::Handler<&CMainDlg::OnKillFocusFileName>},
        {WM_COMMAND, IDC_HISTORY_ADD, BN_CLICKED, fw::Handler<&CMainDlg::OnHistoryAdd>},
        {WM_COMMAND, IDC_HISTORY_DELETE, BN_CLICKED, fw::Handler<&CMainDlg::OnHistoryDelete>},
        {WM_COMMAND, IDM_CLEAR_HISTORY, 0, fw::Handler<&CMainDlg::OnHistoryClear>},
        {WM_COMMAND, IDC_HISTORY, LBN_DBLCLK, fw::Handler<&CMainDlg::OnHistoryTake>},
        {WM_COMMAND, IDC_GENERATE, BN_CLICKED, fw::Handler<&CMainDlg::OnGenerate>},
        {WM_COMMAND, IDC_PASS, EN_CHANGE, fw::Handler<&CMainDlg::OnPasswordChanged>},
        {WM_COMMAND, IDC_ENCRYPTION, CBN_SELCHANGE, fw::Handler<&CMainDlg::OnPasswordChanged>},
        {CBatchDriver::kFinishedMessage, 0, 0, fw::Handler<&CMainDlg::OnPackFinished>},
        {CPackingState::kIconMessage, 0, 0, fw::Handler<&CMainDlg::OnTrayIcon>},
        {WM_COMMAND, IDM_SENDTO, 0, fw::Handler<&CMainDlg::OnSendTo>},
        {WM_COMMAND, IDM_OPTIONS, 0, fw::Handler<&CMainDlg::OnOptions>},
        {WM_INITMENUPOPUP, 0, 0, fw::Handler<&CMainDlg::OnInitMenuPopup>},
        {WM_PASTE, 0, 0, fw::Handler<&CMainDlg::OnPaste>},
        {WM_CONTEXTMENU, 0, 0, fw::Handler<&CMainDlg::OnContextMenu>},
        {},
    };
    // Built once as a function static, with CDialog's map as its parent for the messages not
    // listed here.
    static const MsgMap map{CDialog::GetMessageMap(), entries};
    return &map;
}

// The output-folder text and the mode radios have no member here. They are read straight from
// their controls.
void CMainDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PASS, m_strPass);
    DDX_Control(pDX, IDC_DROPBOX, m_boxDrop);
    DDX_Text(pDX, IDC_FILENAME, m_strFileName);
    DDX_Check(pDX, IDC_SINGLES, m_bSingles);
    DDX_Control(pDX, IDC_OUTDIR, m_editOutDir);
    DDX_Check(pDX, IDC_TRAY, m_bTray);
    DDX_Control(pDX, IDC_HISTORY, m_listHistory);
    DDX_Check(pDX, IDC_MSG, m_bMsg);
    DDX_Check(pDX, IDC_AUTOFINISH, m_bAutoFinish);
    DDX_CBIndex(pDX, IDC_ENCRYPTION, m_nEncryption);
    DDX_Check(pDX, IDC_UTF8_NAMES, m_bUtf8Names);
}

BOOL CMainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    AppendAboutItem(*this);

    SetWindowIcons(IDI_MAIN);

    // The drop box and the output-folder field report through these lambdas, and a folder dropped
    // on the field also selects the folder mode.
    m_boxDrop.m_onDrop = [this](std::vector<std::wstring> items) { OnItemsDropped(std::move(items)); };
    m_editOutDir.m_onFolderDropped = [this](const std::wstring&) { SetOutputMode(OutputToFolder); };
    // The style lets the batch record the password in the history list, close the window after
    // success according to the flag saved at start, and focus a field it refused.
    BatchStyle style;
    style.boxOwner = m_boxDrop.m_hWnd;
    style.recordPass = [this](const std::wstring& password) { RecordPass(m_listHistory, password); };
    style.closesAfterSuccess = [this] { return m_batchAutoFinish; };
    style.close = [this] { SendMessage(WM_CLOSE); };
    style.focus = [this](Field field) { FocusField(field); };
    m_batch.SetStyle(std::move(style));
    // Gives the drop box its own font for the current DPI.
    OnDpiLayout(Dpi());

    // Both controls move to HWND_TOP in this order, so the label ends up just ahead of the field.
    m_editOutDir.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Its hidden label stays just before it, where screen readers look.
    ::SetWindowPos(GetDlgItem(IDC_OUTDIR_LABEL), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_boxDrop.Annotate();

    // The choices must exist before ReadSettings and UpdateData(FALSE) select one through
    // m_nEncryption.
    FillEncryptionChoice(GetDlgItem(IDC_ENCRYPTION));
    m_passField.Attach(m_hWnd, IDC_PASS, IDC_ENCRYPTION, IDC_PASS_NOTE);
    // Loads the members before the push below shows them.
    ReadSettings();
    // Matches what OnSingles does when the box is ticked.
    if (m_bSingles) ::EnableWindow(GetDlgItem(IDC_FILENAME), FALSE);
    // Runs after ReadSettings, which loaded m_rcWindow.
    RestorePosition();
    FillHistoryList();
    UpdateData(FALSE);
    // Runs after the push, so the note reflects the loaded password and encryption.
    m_passField.Update();

    ::SetFocus(GetDlgItem(IDC_PASS));
    // FALSE because the focus was set by hand. TRUE would let the dialog move the focus to its
    // first control.
    return FALSE;
}

void CMainDlg::ReadSettings()
{
    // Read from the profile file the application names.
    const MainSettings s = MainSettings::Load(AfxGetApp()->m_pszProfileName);
    // A mode no radio stands for would leave all three clear while packing
    // goes to the desktop; show the desktop choice it really uses.
    int mode = s.outputMode;
    if (mode < OutputToFolder || mode > OutputToDesktop) mode = OutputToDesktop;
    // SetOutputMode's pull and push happen before the members below are loaded, so OnInitDialog's
    // later UpdateData(FALSE) is what shows them.
    SetOutputMode(mode);
    m_bSingles = s.singles;
    // The folder goes straight into the control because there is no member for it.
    m_editOutDir.SetWindowTextW(s.outDir.c_str());
    m_bTray = s.tray;
    m_rcWindow = s.rect;
    m_bMsg = s.msg;
    m_bAutoFinish = s.autoFinish;
    // The stored zip options are turned into the index of the matching encryption entry.
    m_nEncryption = EncryptionIndex(s.zip);
    m_bUtf8Names = s.zip.utf8Names;
    m_more = s.more;
}

void CMainDlg::RestorePosition()
{
    // Left and right both zero means no place was saved, so the template's place stays.
    if (m_rcWindow.left == 0 && m_rcWindow.right == 0) return;
    // The dialog is not resizable: only the place is restored, the size stays
    // the template's, and a place off every screen comes back onto one.
    RECT now;
    GetWindowRect(&now);
    // A saved top-left of (100, 80) with a 400×300 window asks KeepOnScreen for that 400×300
    // rectangle at (100, 80).
    const RECT placed = KeepOnScreen(POINT{m_rcWindow.left, m_rcWindow.top},
                                     SIZE{now.right - now.left, now.bottom - now.top});
    MoveWindow(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, TRUE);
    // Saved back, so closing without a move stores the corrected place.
    m_rcWindow = placed;
}

int CMainDlg::GetOutputMode()
{
    UpdateData(TRUE);
    // Folder mode wins when the radios are checked, then beside-the-source.
    if (::IsDlgButtonChecked(m_hWnd, IDC_OUT_FOLDER) == BST_CHECKED) return OutputToFolder;
    if (::IsDlgButtonChecked(m_hWnd, IDC_OUT_BESIDE) == BST_CHECKED) return OutputBesideSource;
    // Desktop is the answer whenever neither of the first two radios is checked, including when
    // none is.
    return OutputToDesktop;
}

void CMainDlg::SetOutputMode(int mode)
{
    // Pulled first, so what was typed or ticked since the last pull survives.
    UpdateData(TRUE);
    // For mode 2, only i = 1 matches, so only IDC_OUT_BESIDE ends up checked. Any other value
    // leaves the radios untouched.
    if (mode >= 1 && mode <= 3) {
        for (int i = 0; i < 3; ++i) ::CheckDlgButton(m_hWnd, kModeRadios[i], i + 1 == mode ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateData(FALSE);
}

void CMainDlg::OnOK()
{
    // Enter never closes the main window.
}

void CMainDlg::OnCancel()
{
    // When ConfirmClose answers false, the window stays open and nothing is saved.
    if (!m_batch.ConfirmClose()) return;
    MainSettings s;
    s.outDir = PathToDirW(m_editOutDir.GetWindowTextW().c_str());
    // GetOutputMode also pulls every control, so the members read after it are current.
    s.outputMode = GetOutputMode();
    s.singles = m_bSingles != FALSE;
    s.tray = m_bTray != FALSE;
    s.msg = m_bMsg != FALSE;
    s.autoFinish = m_bAutoFinish != FALSE;
    s.zip = OptionsFromControls(m_nEncryption, m_bUtf8Names);
    // The place last set by OnMoving or RestorePosition.
    s.rect = m_rcWindow;
    // A failure keeps the old file whole; as before, nothing is shown.
    s.Save(AfxGetApp()->m_pszProfileName);
    WriteHistoryFile();
    // The dialog ends only after both files have been written.
    CDialog::OnCancel();
}

void CMainDlg::WinHelp(DWORD_PTR, UINT) { CDialog::WinHelp(0, HELP_FINDER); }

void CMainDlg::OnSysCommand(WPARAM id, LPARAM)
{
    // The system uses the low four bits of a system command id, so they are masked off before
    // comparing. Other commands get default handling.
    if ((id & 0xFFF0) == IDM_ABOUTBOX)
        OnAbout();
    else
        Default();
}

void CMainDlg::OnAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CMainDlg::OnDpiLayout(UINT dpi)
{
    // The drop box's font is its own, not the template's.
    m_boxDrop.m_font.CreatePointFontForDpi(90, "ゴシック", dpi);
    m_boxDrop.SetFont(&m_boxDrop.m_font, TRUE);
}

void CMainDlg::OnPaint()
{
    // Only a minimised window draws its icon itself. Otherwise painting is left to the default.
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), 0);
    RECT rect;
    GetClientRect(&rect);
    // Centred: a 36-pixel-wide client with a 32-pixel icon gives (36 - 32 + 1) / 2 = 2.
    const int x = (rect.right - rect.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.bottom - rect.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
}

HICON CMainDlg::OnQueryDragIcon() { return m_hIcon; }

void CMainDlg::OnMoving(WPARAM, LPARAM rect)
{
    // Default runs first, and then the dragged rectangle is kept so OnCancel saves the latest
    // place.
    Default();
    m_rcWindow = *reinterpret_cast<const RECT*>(rect);
}

void CMainDlg::OnSingles()
{
    // Pulls the check box first, so the name field follows its new state.
    UpdateData(TRUE);
    ::EnableWindow(GetDlgItem(IDC_FILENAME), !m_bSingles);
}

void CMainDlg::OnBrowse()
{
    // The browser starts at the field's current text.
    CBrowseForDirectoryW browse(this, L"出力先を選択してください", m_editOutDir.GetWindowTextW().c_str());
    // Cancelling leaves both the field and the mode as they were.
    if (!browse.DoModal()) return;
    m_editOutDir.SetWindowTextW(browse.GetDirectoryDir().c_str());
    SetOutputMode(OutputToFolder);
}

void CMainDlg::OnKillFocusFileName()
{
    // Pulls every control first. ValidateFileName then rereads the name field itself.
    UpdateData(TRUE);
    ValidateFileName(*this, IDC_FILENAME, m_strFileName);
}

void CMainDlg::FillHistoryList()
{
    for (const std::wstring& entry : LoadHistory(HistoryFilePath())) m_listHistory.AddString(entry.c_str());
}

void CMainDlg::WriteHistoryFile()
{
    // A failure keeps the old file whole; as before, nothing is shown.
    SaveHistory(HistoryFilePath(), EntriesOf(m_listHistory));
}

void CMainDlg::OnHistoryAdd()
{
    CAddHistoryDlg add;
    // Cancelling or an empty entry adds nothing. The entry goes through AddString, not RecordPass,
    // so it is not moved to the top or merged with an equal one.
    if (add.DoModal() == IDOK && !add.m_strHistoryPass.empty()) m_listHistory.AddString(add.m_strHistoryPass.c_str());
}

void CMainDlg::OnHistoryDelete()
{
    const int selected = m_listHistory.GetCurSel();
    // With nothing selected, nothing is removed.
    if (selected != LB_ERR) m_listHistory.DeleteString(selected);
}

void CMainDlg::OnHistoryClear()
{
    if (MessageBox("Passの履歴がクリアされます、よろしいですか？", "確認", MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    // The file is emptied at once, not only when the window closes.
    SaveHistory(HistoryFilePath(), std::vector<std::wstring>());
    m_listHistory.ResetContent();
}

void CMainDlg::OnHistoryTake()
{
    const int selected = m_listHistory.GetCurSel();
    // A double-click that leaves no selection changes nothing.
    if (selected == LB_ERR) return;
    // Pull first, so that options changed since the last pull survive the push.
    UpdateData(TRUE);
    m_strPass = m_listHistory.GetTextW(selected);
    UpdateData(FALSE);
}

void CMainDlg::OnGenerate() { m_passField.Generate(); }

void CMainDlg::OnPasswordChanged() { m_passField.Update(); }

void CMainDlg::OnItemsDropped(std::vector<std::wstring> items)
{
    // Drops while a batch runs, or with no items, are ignored.
    if (m_batch.Running() || items.empty()) return;
    const int mode = GetOutputMode();  // pulls every control into the members

    std::wstring folder;
    // The name check comes before the folder check, so a drop failing both reports the name.
    if (const Refusal r = CheckDropOutputName(m_bSingles, m_strFileName)) {
        m_batch.Refuse(r);
        return;
    }
    // On success, folder receives the checked output folder used in the request.
    if (const Refusal r = CheckDropOutputFolder(mode, m_editOutDir.GetWindowTextW(), folder)) {
        m_batch.Refuse(r);
        return;
    }
    BatchRequest request;
    request.items = std::move(items);
    request.mode = mode;
    request.folder = folder;
    request.singles = m_bSingles != FALSE;
    request.fileName = m_strFileName;
    request.password = m_strPass;
    // Packing also takes the options window's settings, which OnCancel does not store with the
    // main settings.
    request.options = OptionsFromControls(m_nEncryption, m_bUtf8Names, m_more);
    // Kept apart from m_bAutoFinish, so changing the box during a batch does not change whether
    // this batch closes the window.
    m_batchAutoFinish = m_bAutoFinish != FALSE;
    m_batch.Start(request, m_bTray != FALSE, m_bMsg != FALSE, m_more.openFolder);
}

void CMainDlg::FocusField(Field field)
{
    // A field missing from this table gets no focus.
    static const struct { Field field; int id; } kFields[] = {
        {Field::FileName, IDC_FILENAME}, {Field::OutputFolder, IDC_OUTDIR}, {Field::Password, IDC_PASS}};
    for (const auto& f : kFields)
        if (f.field == field) ::SetFocus(GetDlgItem(f.id));
}

// A paste on the window is handled by the drop box, as a paste on the box itself would be.
void CMainDlg::OnPaste() { m_boxDrop.SendMessage(WM_PASTE); }

void CMainDlg::OnContextMenu(WPARAM, LPARAM at)
{
    // A static lets the mouse through to the window beneath it, so a
    // right-click on the drop box arrives here.
    RECT box;
    ::GetWindowRect(m_boxDrop.m_hWnd, &box);
    // Screen coordinates are signed 16-bit halves, so places left of or above the primary screen
    // stay negative.
    const POINT p{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    // -1 means the menu came from the keyboard with no point. It goes to default handling, as does
    // a click outside the box.
    if (at != static_cast<LPARAM>(-1) && PtInRect(&box, p))
        m_boxDrop.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_boxDrop.m_hWnd), at);
    else
        Default();
}

// Arrives as the message the batch's finish posted, so the outcome is handled on the window's
// thread.
void CMainDlg::OnPackFinished(WPARAM, LPARAM) { m_batch.OnFinished(); }

bool CMainDlg::PersonWaitsOn(UINT msg) const
{
    // Adds the batch's finished message to those the base class already treats as awaited.
    return msg == CBatchDriver::kFinishedMessage || CDialog::PersonWaitsOn(msg);
}

void CMainDlg::OnTrayIcon(WPARAM, LPARAM mouse) { m_batch.OnIconMessage(mouse); }

void CMainDlg::OnInitMenuPopup(WPARAM menu, LPARAM)
{
    const HMENU popup = reinterpret_cast<HMENU>(menu);
    // GetMenuState answers -1 when the popup has no Send To item, so only the menu holding it gets
    // the mark.
    if (GetMenuState(popup, IDM_SENDTO, MF_BYCOMMAND) != static_cast<UINT>(-1)) ShowSendToState(popup);
    Default();
}

void CMainDlg::ShowSendToState(HMENU menu)
{
    // Looked up as the menu opens: the person may have changed the folder
    // in Explorer meanwhile. A folder that cannot be read shows no mark.
    CheckMenuItem(menu, IDM_SENDTO, MF_BYCOMMAND | (SendToIsOurs() ? MF_CHECKED : MF_UNCHECKED));
}

void CMainDlg::OnSendTo()
{
    ToggleSendTo(m_hWnd);
    // The mark is read back from the folder after the toggle rather than flipped, so a toggle that
    // failed still shows the folder's real state.
    ShowSendToState(GetMenu(m_hWnd));
}

void CMainDlg::OnOptions()
{
    // The window edits a copy, and m_more changes only when it ends with IDOK.
    COptionsDlg options(this);
    options.m_more = m_more;
    if (options.DoModal() != IDOK) return;
    m_more = options.m_more;
    // Kept at once: a start from Send To reads them before this window closes.
    if (const Refusal r = MainSettings::SaveMoreOptions(AfxGetApp()->m_pszProfileName, m_more)) ShowRefusal(m_hWnd, r);
}
