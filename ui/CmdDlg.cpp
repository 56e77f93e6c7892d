#include "ui/CmdDlg.h"

#include "framework/CDataExchange.h"
#include "framework/CWinApp.h"
#include "framework/MessageBox.h"
#include "lib/BrowseForW.h"
#include "lib/PathFuncW.h"
#include "pack/HistoryFile.h"
#include "pack/MainSettings.h"
#include "pack/OutputChecks.h"
#include "pack/OutputMode.h"
#include "res/resource.h"
#include "ui/AboutDlg.h"
#include "ui/FileNameField.h"
#include "ui/HistoryList.h"
#include "ui/ZipOptionControls.h"

#include <utility>

CCmdDlg::CCmdDlg(std::vector<std::wstring> items, CWnd* parent)
    : CDialog(IDD_COMMAND, parent), m_nStatus(0), m_nOutputMode(kDefaultOutputMode), m_bMsg(FALSE), m_bTray(FALSE),
      m_bSingles(FALSE), m_items(std::move(items)), m_batch(*this, *this)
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
        {WM_COMMAND, IDC_CMD_GENERATE, BN_CLICKED, fw::Handler<&CCmdDlg::OnGenerate>},
        {WM_COMMAND, IDC_CMD_PASS, CBN_EDITCHANGE, fw::Handler<&CCmdDlg::OnPasswordEdited>},
        {WM_COMMAND, IDC_CMD_PASS, CBN_SELCHANGE, fw::Handler<&CCmdDlg::OnPasswordPicked>},
        {WM_COMMAND, IDC_CMD_ENCRYPTION, CBN_SELCHANGE, fw::Handler<&CCmdDlg::OnPasswordEdited>},
        {CBatchDriver::kFinishedMessage, 0, 0, fw::Handler<&CCmdDlg::OnPackFinished>},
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
    m_more = s.more;
    m_passField.Attach(m_hWnd, IDC_CMD_PASS, IDC_CMD_ENCRYPTION, IDC_CMD_PASS_NOTE);

    bool noDesktop = false;
    const std::wstring outDir = m_nOutputMode == OutputToFolder ? s.outDir : std::wstring();
    m_editOutDir.SetWindowTextW(
        ProposeCommandOutputFolder(m_nOutputMode, outDir, m_items.empty() ? std::wstring() : m_items[0], &noDesktop).c_str());
    if (noDesktop) m_nStatus = kStatusNoDesktop;

    BatchStyle style;
    style.boxOwner = m_hWnd;
    style.failureNamesItem = true;
    style.closesAfterSuccess = [] { return true; };
    style.close = [this] { OnOK(); };
    style.focus = [this](Field field) { FocusField(field); };
    m_batch.SetStyle(std::move(style));

    ::SetFocus(GetDlgItem(IDC_CMD_START));
    // Above the group box, so a folder dropped on the field reaches it.
    m_editOutDir.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Its hidden label stays just before it, where screen readers look.
    ::SetWindowPos(GetDlgItem(IDC_CMD_OUTDIR_LABEL), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The combo's own text stays empty: no password until one is typed or picked.
    for (const std::wstring& entry : LoadHistory(HistoryFilePath())) m_comboPass.AddString(entry.c_str());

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
    if (m_batch.Running()) return;
    UpdateData(TRUE);

    // A name typed and started with Return never left its field: check it here.
    if (!m_bSingles) {
        m_bCheckingName = true;
        const bool rejected = ValidateFileName(*this, IDC_CMD_FILENAME, m_strFileName);
        m_bCheckingName = false;
        if (rejected) return;
    }
    if (const Refusal r = CheckCommandOutputName(m_bSingles, m_strFileName)) {
        m_batch.Refuse(r);
        return;
    }
    BatchRequest request;
    if (const Refusal r = PrepareCommandOutputFolder(m_editOutDir.GetWindowTextW(), request.folder)) {
        m_batch.Refuse(r);
        return;
    }
    request.items = m_items;
    request.mode = OutputToFolder;  // the folder of the field, whatever proposed it
    request.singles = m_bSingles != FALSE;
    request.fileName = m_strFileName;
    request.password = m_comboPass.GetWindowTextW();
    request.options = OptionsFromControls(m_nEncryption, m_bUtf8Names, m_more);
    m_batch.Start(request, m_bTray != FALSE, m_bMsg != FALSE, m_more.openFolder);
}

void CCmdDlg::OnGenerate() { m_passField.Generate(); }

void CCmdDlg::OnPasswordEdited() { m_passField.Update(); }

void CCmdDlg::OnPasswordPicked()
{
    // The pick reaches the combo box's edit only after this notification.
    const int picked = m_comboPass.GetCurSel();
    if (picked == CB_ERR)
        m_passField.Update();
    else
        m_passField.Update(m_comboPass.GetLBTextW(picked));
}

void CCmdDlg::OnPackFinished(WPARAM, LPARAM) { m_batch.OnFinished(); }

void CCmdDlg::FocusField(Field field)
{
    static const struct { Field field; int id; } kFields[] = {
        {Field::FileName, IDC_CMD_FILENAME}, {Field::OutputFolder, IDC_CMD_OUTDIR}, {Field::Password, IDC_CMD_PASS}};
    for (const auto& f : kFields)
        if (f.field == field) ::SetFocus(GetDlgItem(f.id));
}

bool CCmdDlg::PersonWaitsOn(UINT msg) const
{
    return msg == CBatchDriver::kFinishedMessage || CDialog::PersonWaitsOn(msg);
}

void CCmdDlg::OnTrayIcon(WPARAM, LPARAM mouse) { m_batch.OnIconMessage(mouse); }

void CCmdDlg::OnCancel()
{
    if (!m_batch.ConfirmClose()) return;
    CDialog::OnCancel();
}

void CCmdDlg::OnOK()
{
    UpdateData(TRUE);
    MainSettings s;
    s.outputMode = m_nOutputMode;
    s.outDir = PathToDirW(m_editOutDir.GetWindowTextW().c_str());
    s.singles = m_bSingles != FALSE;
    s.tray = m_bTray != FALSE;
    s.msg = m_bMsg != FALSE;
    s.zip = OptionsFromControls(m_nEncryption, m_bUtf8Names);
    // A failure keeps the old file whole; as before, nothing is shown.
    s.SaveCommandKeys(AfxGetApp()->m_pszProfileName);

    const std::wstring password = m_comboPass.GetWindowTextW();
    if (!password.empty()) {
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
    CBrowseForDirectoryW browse(this, L"出力先を選択してください", m_editOutDir.GetWindowTextW().c_str());
    if (browse.DoModal()) m_editOutDir.SetWindowTextW(browse.GetDirectoryDir().c_str());
}

void CCmdDlg::OnKillFocusFileName()
{
    // OnStart checks the name itself; its message box takes the focus too.
    if (m_bCheckingName) return;
    UpdateData(TRUE);
    ValidateFileName(*this, IDC_CMD_FILENAME, m_strFileName);
}
