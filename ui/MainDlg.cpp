#include "ui/MainDlg.h"

#include "framework/CDataExchange.h"
#include "framework/CPaintDC.h"
#include "framework/CWinApp.h"
#include "framework/MessageBox.h"
#include "lib/BrowseFor.h"
#include "lib/PathFunc.h"
#include "pack/ArchiveName.h"
#include "pack/FileNameCheck.h"
#include "pack/MainSettings.h"
#include "pack/OutputChecks.h"
#include "pack/OutputMode.h"
#include "pack/ProgressText.h"
#include "res/resource.h"
#include "ui/AboutDlg.h"
#include "ui/AddHistoryDlg.h"
#include "ui/CommandLineItems.h"
#include "ui/PasswordHistory.h"
#include "ui/WindowPlacement.h"
#include "ui/ZipOptionControls.h"

namespace {

const int kModeRadios[] = {IDC_OUT_FOLDER, IDC_OUT_BESIDE, IDC_OUT_DESKTOP};

} // namespace

CMainDlg::CMainDlg(CWnd* parent)
    : CDialog(IDD_MAIN, parent), m_bTray(FALSE), m_bMsg(FALSE), m_bAutoFinish(FALSE), m_rcWindow(), m_bSingles(FALSE),
      m_run(*this, m_boxDrop)
{
    m_hIcon = AfxGetApp()->LoadIcon(IDI_MAIN);
}

const MsgMap* CMainDlg::GetMessageMap() const
{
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
        {CPackRun::kFinishedMessage, 0, 0, fw::Handler<&CMainDlg::OnPackFinished>},
        {CPackingState::kIconMessage, 0, 0, fw::Handler<&CMainDlg::OnTrayIcon>},
        {},
    };
    static const MsgMap map{CDialog::GetMessageMap(), entries};
    return &map;
}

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

    m_boxDrop.m_onDrop = [this](std::vector<CString> items, const CString& bad) { OnItemsDropped(std::move(items), bad); };
    OnDpiLayout(Dpi());

    m_editOutDir.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    FillEncryptionChoice(GetDlgItem(IDC_ENCRYPTION));
    ReadSettings();
    if (m_bSingles) ::EnableWindow(GetDlgItem(IDC_FILENAME), FALSE);
    RestorePosition();
    FillHistoryList();
    UpdateData(FALSE);

    ::SetFocus(GetDlgItem(IDC_PASS));
    return FALSE;
}

void CMainDlg::ReadSettings()
{
    const MainSettings s = MainSettings::Load(AfxGetApp()->m_pszProfileName);
    // A mode no radio stands for would leave all three clear while packing
    // goes to the desktop; show the desktop choice it really uses.
    int mode = s.outputMode;
    if (mode < OutputToFolder || mode > OutputToDesktop) mode = OutputToDesktop;
    SetOutputMode(mode);
    m_bSingles = s.singles;
    m_editOutDir.SetWindowText(s.outDir);
    m_bTray = s.tray;
    m_rcWindow = s.rect;
    m_bMsg = s.msg;
    m_bAutoFinish = s.autoFinish;
    m_nEncryption = EncryptionIndex(s.zip);
    m_bUtf8Names = s.zip.utf8Names;
}

void CMainDlg::RestorePosition()
{
    if (m_rcWindow.left == 0 && m_rcWindow.right == 0) return;
    // The dialog is not resizable: only the place is restored, the size stays
    // the template's, and a place off every screen comes back onto one.
    RECT now;
    GetWindowRect(&now);
    const RECT placed = KeepOnScreen(POINT{m_rcWindow.left, m_rcWindow.top},
                                     SIZE{now.right - now.left, now.bottom - now.top});
    MoveWindow(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, TRUE);
    m_rcWindow = placed;
}

int CMainDlg::GetOutputMode()
{
    UpdateData(TRUE);
    if (::IsDlgButtonChecked(m_hWnd, IDC_OUT_FOLDER) == BST_CHECKED) return OutputToFolder;
    if (::IsDlgButtonChecked(m_hWnd, IDC_OUT_BESIDE) == BST_CHECKED) return OutputBesideSource;
    return OutputToDesktop;
}

void CMainDlg::SetOutputMode(int mode)
{
    // Pulled first, so what was typed or ticked since the last pull survives.
    UpdateData(TRUE);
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
    if (m_run.Packing()) {
        if (FwMessageBox(m_hWnd, "圧縮中です。中止して終了しますか？", nullptr, MB_ICONQUESTION | MB_YESNO) != IDYES) return;
        // Waits until the archive being written is rolled back.
        m_run.Abandon();
    }
    MainSettings s;
    s.outDir = PathToDir(m_editOutDir.GetWindowText());
    s.outputMode = GetOutputMode();
    s.singles = m_bSingles != FALSE;
    s.tray = m_bTray != FALSE;
    s.msg = m_bMsg != FALSE;
    s.autoFinish = m_bAutoFinish != FALSE;
    s.zip = OptionsFromControls(m_nEncryption, m_bUtf8Names);
    s.rect = m_rcWindow;
    // A failure keeps the old file whole; as before, nothing is shown.
    s.Save(AfxGetApp()->m_pszProfileName);
    WriteHistoryFile();
    CDialog::OnCancel();
}

void CMainDlg::WinHelp(DWORD_PTR, UINT) { CDialog::WinHelp(0, HELP_FINDER); }

void CMainDlg::OnSysCommand(WPARAM id, LPARAM)
{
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
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), 0);
    RECT rect;
    GetClientRect(&rect);
    const int x = (rect.right - rect.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.bottom - rect.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
}

HICON CMainDlg::OnQueryDragIcon() { return m_hIcon; }

void CMainDlg::OnMoving(WPARAM, LPARAM rect)
{
    Default();
    m_rcWindow = *reinterpret_cast<const RECT*>(rect);
}

void CMainDlg::OnSingles()
{
    UpdateData(TRUE);
    ::EnableWindow(GetDlgItem(IDC_FILENAME), !m_bSingles);
}

void CMainDlg::OnBrowse()
{
    const CString current = m_editOutDir.GetWindowText();
    CBrowseForDirectory browse(this, "出力先を選択してください", current);
    if (!browse.DoModal()) return;
    m_editOutDir.SetWindowText(browse.GetDirectoryDir());
    SetOutputMode(OutputToFolder);
}

void CMainDlg::OnKillFocusFileName()
{
    UpdateData(TRUE);
    ValidateFileName(GetDlgItem(IDC_FILENAME), m_strFileName);
}

void CMainDlg::FillHistoryList()
{
    for (const CString& entry : LoadHistory(HistoryFilePath())) m_listHistory.AddString(entry);
}

void CMainDlg::WriteHistoryFile()
{
    // A failure keeps the old file whole; as before, nothing is shown.
    SaveHistory(HistoryFilePath(), EntriesOf(m_listHistory));
}

void CMainDlg::OnHistoryAdd()
{
    CAddHistoryDlg add;
    if (add.DoModal() == IDOK && !add.m_strHistoryPass.IsEmpty()) m_listHistory.AddString(add.m_strHistoryPass);
}

void CMainDlg::OnHistoryDelete()
{
    const int selected = m_listHistory.GetCurSel();
    if (selected != LB_ERR) m_listHistory.DeleteString(selected);
}

void CMainDlg::OnHistoryClear()
{
    if (MessageBox("Passの履歴がクリアされます、よろしいですか？", "確認", MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    SaveHistory(HistoryFilePath(), {});
    m_listHistory.ResetContent();
}

void CMainDlg::OnHistoryTake()
{
    const int selected = m_listHistory.GetCurSel();
    if (selected == LB_ERR) return;
    // Pull first, so that options changed since the last pull survive the push.
    UpdateData(TRUE);
    m_strPass = m_listHistory.GetText(selected);
    UpdateData(FALSE);
}

void CMainDlg::OnItemsDropped(std::vector<CString> items, const CString& bad)
{
    if (m_run.Running()) return;
    const HWND box = m_boxDrop.m_hWnd;
    const int mode = GetOutputMode();  // pulls every control into the members

    if (CheckDropOutputName(box, m_bSingles, m_strFileName)) return;
    CString folder;
    if (CheckDropOutputFolder(box, mode, m_editOutDir.GetWindowText(), folder)) return;
    if (!bad.IsEmpty()) {
        ReportCommandLineProblem(box, CommandLineProblem::NotInCodePage, bad);
        return;
    }
    if (items.empty()) return;
    if (mode == OutputBesideSource) folder = PathToDirectoryDir(items[0]);

    // Every archive path is known before the first call, so a path that would
    // be too long stops the batch before anything is written.
    PackJob job;
    for (const CString& item : items) {
        CString archive;
        if (ArchivePath(folder, BatchArchiveName(m_bSingles, item, m_strFileName), archive)) {
            ReportLongArchivePath(box, archive);
            return;
        }
        job.archives.push_back(archive);
    }
    job.items = std::move(items);
    job.password = m_strPass;
    job.options = OptionsFromControls(m_nEncryption, m_bUtf8Names);

    // Read once: controls changed while it packs count for the next drop.
    m_batchItems = job.items;
    m_batchPassword = m_strPass;
    m_batchMsg = m_bMsg != FALSE;
    m_batchAutoFinish = m_bAutoFinish != FALSE;
    if (m_run.Start(std::move(job), m_bTray != FALSE))
        FwMessageBox(box, "圧縮エラーが発生しました", nullptr, MB_ICONERROR | MB_OK);
}

void CMainDlg::OnPackFinished(WPARAM, LPARAM)
{
    PackOutcome outcome;
    if (!m_run.TakeOutcome(outcome)) return;
    const CPackRun::StateEnd end(m_run);
    CPackingState& busy = *m_run.State();
    const HWND box = m_boxDrop.m_hWnd;
    if (outcome.result == PackOutcome::Packed) {
        RecordPass(m_listHistory, m_batchPassword);
        busy.RemoveIcon();
        if (m_batchMsg) FwMessageBox(m_hWnd, "正常に終了しました", "完了", MB_OK);
        if (m_batchAutoFinish) {
            m_run.EndState();
            SendMessage(WM_CLOSE);
            return;
        }
        busy.Restore();
        m_run.EndState();
        ::SetFocus(GetDlgItem(IDC_PASS));
        return;
    }
    busy.Restore();
    m_run.EndState();
    if (outcome.result == PackOutcome::Failed) {
        FwMessageBox(box, FailureText(outcome.reason), nullptr, MB_ICONERROR | MB_OK);
    } else {
        const char* next = outcome.packed < m_batchItems.size() ? m_batchItems[outcome.packed].c_str() : nullptr;
        FwMessageBox(box, StoppedText(outcome.packed, m_batchItems.size(), next), nullptr, MB_ICONINFORMATION | MB_OK);
    }
}

bool CMainDlg::PersonWaitsOn(UINT msg) const
{
    return msg == CPackRun::kFinishedMessage || CDialog::PersonWaitsOn(msg);
}

void CMainDlg::OnTrayIcon(WPARAM, LPARAM mouse) { m_run.OnIconMessage(mouse); }
