#include "ui/CmdDlg.h"

#include "framework/CDataExchange.h"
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
#include "ui/PasswordHistory.h"
#include "ui/ZipOptionControls.h"

#include <utility>

CCmdDlg::CCmdDlg(std::vector<CString> items, CWnd* parent)
    : CDialog(IDD_COMMAND, parent), m_nStatus(0), m_nOutputMode(kDefaultOutputMode), m_bMsg(FALSE), m_bTray(FALSE),
      m_bSingles(FALSE), m_items(std::move(items)), m_run(*this, *this)
{
    m_hIcon = AfxGetApp()->LoadIcon(IDI_MAIN);
}

const MsgMap* CCmdDlg::GetMessageMap() const
{
    static const MsgMapEntry entries[] = {
        {WM_SYSCOMMAND, 0, 0, fw::Handler<&CCmdDlg::OnSysCommand>},
        {WM_COMMAND, IDC_CMD_START, BN_CLICKED, fw::Handler<&CCmdDlg::OnStart>},
        {WM_COMMAND, IDC_CMD_BROWSE, BN_CLICKED, fw::Handler<&CCmdDlg::OnBrowse>},
        {WM_COMMAND, IDC_CMD_SINGLES, BN_CLICKED, fw::Handler<&CCmdDlg::OnSingles>},
        {WM_COMMAND, IDC_CMD_FILENAME, EN_KILLFOCUS, fw::Handler<&CCmdDlg::OnKillFocusFileName>},
        {CPackRun::kFinishedMessage, 0, 0, fw::Handler<&CCmdDlg::OnPackFinished>},
        {CPackingState::kIconMessage, 0, 0, fw::Handler<&CCmdDlg::OnTrayIcon>},
        {},
    };
    static const MsgMap map{CDialog::GetMessageMap(), entries};
    return &map;
}

void CCmdDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_CMD_TRAY, m_bTray);
    DDX_Check(pDX, IDC_CMD_SINGLES, m_bSingles);
    DDX_Text(pDX, IDC_CMD_FILENAME, m_strFileName);
    DDX_Check(pDX, IDC_CMD_MSG, m_bMsg);
    DDX_Control(pDX, IDC_CMD_OUTDIR, m_editOutDir);
    DDX_Control(pDX, IDC_CMD_PASS, m_comboPass);
    DDX_CBIndex(pDX, IDC_CMD_ENCRYPTION, m_nEncryption);
    DDX_Check(pDX, IDC_CMD_UTF8_NAMES, m_bUtf8Names);
}

BOOL CCmdDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    AppendAboutItem(*this);

    const MainSettings s = MainSettings::Load(AfxGetApp()->m_pszProfileName);
    m_bSingles = s.singles;
    m_bTray = s.tray;
    m_nOutputMode = s.outputMode;
    m_bMsg = s.msg;
    // The main window's choices, so both pack alike.
    FillEncryptionChoice(GetDlgItem(IDC_CMD_ENCRYPTION));
    m_nEncryption = EncryptionIndex(s.zip);
    m_bUtf8Names = s.zip.utf8Names;

    bool noDesktop = false;
    const CString outDir = m_nOutputMode == OutputToFolder ? s.outDir : CString();
    m_editOutDir.SetWindowText(
        ProposeCommandOutputFolder(m_nOutputMode, outDir, m_items.empty() ? "" : m_items[0].c_str(), &noDesktop));
    if (noDesktop) m_nStatus = kStatusNoDesktop;

    ::SetFocus(GetDlgItem(IDC_CMD_START));
    // Above the group box, so a folder dropped on the field reaches it.
    m_editOutDir.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    // The combo's own text stays empty: no password until one is typed or picked.
    for (const CString& entry : LoadHistory(HistoryFilePath())) m_comboPass.AddString(entry);

    if (m_bSingles) ::EnableWindow(GetDlgItem(IDC_CMD_FILENAME), FALSE);
    SetWindowIcons(IDI_MAIN);
    UpdateData(FALSE);
    return FALSE;
}

BOOL CCmdDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return FALSE;
    // Typed ahead while a batch packed, or under one of its messages (both
    // disable or hide the dialog): dropped, or the batch would run again.
    if (!IsWindowEnabled() || !::IsWindowVisible(m_hWnd)) return TRUE;
    // An open password list takes Return as the pick of an entry.
    if (m_comboPass.SendMessage(CB_GETDROPPEDSTATE)) return FALSE;
    // A focused Cancel or browse button is pressed, as everywhere else.
    for (const int id : {IDCANCEL, IDC_CMD_BROWSE}) {
        if (msg->hwnd == GetDlgItem(id)) {
            PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(msg->hwnd));
            return TRUE;
        }
    }
    // Consumed: passed on, the press would start the batch a second time on
    // the focused start button, or close the dialog (the OK command) after a
    // check had stopped it.
    OnStart();
    return TRUE;
}

void CCmdDlg::OnStart()
{
    if (m_run.Running()) return;
    UpdateData(TRUE);
    const CString password = m_comboPass.GetWindowText();

    // A name typed and started with Return never left its field: check it here.
    if (!m_bSingles) {
        m_bCheckingName = true;
        const bool rejected = ValidateFileName(GetDlgItem(IDC_CMD_FILENAME), m_strFileName);
        m_bCheckingName = false;
        if (rejected) return;
    }
    if (CheckCommandOutputName(m_hWnd, m_bSingles, m_strFileName)) return;
    CString folder;
    if (PrepareCommandOutputFolder(m_hWnd, m_editOutDir.GetWindowText(), folder)) return;

    // Every archive path is known before the first call, so a path that would
    // be too long stops the batch before anything is written.
    std::vector<CString> archives;
    for (const CString& item : m_items) {
        CString archive;
        if (ArchivePath(folder, BatchArchiveName(m_bSingles, item, m_strFileName), archive)) {
            ReportLongArchivePath(m_hWnd, archive);
            return;
        }
        archives.push_back(archive);
    }

    PackJob job;
    job.items = m_items;
    job.archives = std::move(archives);
    job.password = password;
    job.options = OptionsFromControls(m_nEncryption, m_bUtf8Names);
    m_batchMsg = m_bMsg != FALSE;
    if (m_run.Start(std::move(job), m_bTray != FALSE))
        FwMessageBox(m_hWnd, "圧縮エラーが発生しました", m_items.empty() ? nullptr : m_items[0].c_str(), MB_ICONERROR | MB_OK);
}

void CCmdDlg::OnPackFinished(WPARAM, LPARAM)
{
    PackOutcome outcome;
    if (!m_run.TakeOutcome(outcome)) return;
    const CPackRun::StateEnd end(m_run);
    CPackingState& busy = *m_run.State();
    if (outcome.result == PackOutcome::Packed) {
        busy.RemoveIcon();
        if (m_batchMsg) FwMessageBox(m_hWnd, "正常に終了しました", "完了", MB_OK);
        m_run.EndState();
        OnOK();
        return;
    }
    busy.Restore();
    m_run.EndState();
    // The item that failed or was not packed; none after the last (a failure
    // there means its bookkeeping ran out of memory).
    const char* next = outcome.packed < m_items.size() ? m_items[outcome.packed].c_str() : nullptr;
    if (outcome.result == PackOutcome::Failed)
        FwMessageBox(m_hWnd, FailureText(outcome.reason), next, MB_ICONERROR | MB_OK);
    else
        FwMessageBox(m_hWnd, StoppedText(outcome.packed, m_items.size(), next), nullptr, MB_ICONINFORMATION | MB_OK);
}

bool CCmdDlg::PersonWaitsOn(UINT msg) const
{
    return msg == CPackRun::kFinishedMessage || CDialog::PersonWaitsOn(msg);
}

void CCmdDlg::OnTrayIcon(WPARAM, LPARAM mouse) { m_run.OnIconMessage(mouse); }

void CCmdDlg::OnCancel()
{
    if (m_run.Packing()) {
        if (FwMessageBox(m_hWnd, "圧縮中です。中止して終了しますか？", nullptr, MB_ICONQUESTION | MB_YESNO) != IDYES) return;
        // Waits until the archive being written is rolled back.
        m_run.Abandon();
    }
    CDialog::OnCancel();
}

void CCmdDlg::OnOK()
{
    UpdateData(TRUE);
    MainSettings s;
    s.outputMode = m_nOutputMode;
    s.outDir = PathToDir(m_editOutDir.GetWindowText());
    s.singles = m_bSingles != FALSE;
    s.tray = m_bTray != FALSE;
    s.msg = m_bMsg != FALSE;
    s.zip = OptionsFromControls(m_nEncryption, m_bUtf8Names);
    // A failure keeps the old file whole; as before, nothing is shown.
    s.SaveCommandKeys(AfxGetApp()->m_pszProfileName);

    const CString password = m_comboPass.GetWindowText();
    if (!password.IsEmpty()) {
        RecordPass(m_comboPass, password);
        // A failure keeps the old file whole; as before, nothing is shown.
        SaveHistory(HistoryFilePath(), EntriesOf(m_comboPass));
    }
    EndDialog(IDOK);
}

void CCmdDlg::WinHelp(DWORD_PTR, UINT command) { CDialog::WinHelp(52, command); }

void CCmdDlg::OnSysCommand(WPARAM id, LPARAM)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
    } else {
        Default();
    }
}

void CCmdDlg::OnSingles()
{
    UpdateData(TRUE);
    ::EnableWindow(GetDlgItem(IDC_CMD_FILENAME), !m_bSingles);
}

void CCmdDlg::OnBrowse()
{
    CBrowseForDirectory browse(this, "出力先を選択してください", m_editOutDir.GetWindowText());
    if (browse.DoModal()) m_editOutDir.SetWindowText(browse.GetDirectoryDir());
}

void CCmdDlg::OnKillFocusFileName()
{
    // OnStart checks the name itself; its message box takes the focus too.
    if (m_bCheckingName) return;
    UpdateData(TRUE);
    ValidateFileName(GetDlgItem(IDC_CMD_FILENAME), m_strFileName);
}
