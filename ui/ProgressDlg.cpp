/*
 * Runs the modeless progress window. Open makes it, and OnInitDialog resets the text cache and bar
 * and starts a kTickMs timer whose ticks go to onTick. The owner pushes figures through Update,
 * and 中止, Esc or the close box reach onStop through OnCancel. Close destroys the window, and the
 * destructor calls it, so the window does not outlive the object.
 */
#include "ui/ProgressDlg.h"

#include "pack/ProgressText.h"
#include "res/resource.h"

#include <commctrl.h>

#include <string>
#include <utility>

namespace {
constexpr UINT_PTR kTimerId = 1;
} // namespace

CProgressDlg::CProgressDlg(std::function<void()> onTick, std::function<void()> onStop)
    : CDialog(IDD_PROGRESS), m_onTick(std::move(onTick)), m_onStop(std::move(onStop))
{
}

CProgressDlg::~CProgressDlg() { Close(); }

const MsgMap* CProgressDlg::GetMessageMap() const
{
    static const MsgMapEntry entries[] = {
        {WM_TIMER, 0, 0, fw::Handler<&CProgressDlg::OnTimer>},
        {},
    };
    static const MsgMap map{CDialog::GetMessageMap(), entries};
    return &map;
}

BOOL CProgressDlg::Open(HWND owner)
{
    // The progress bar's window class is registered before the dialog template that contains the
    // bar is created.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    return Create(owner);
}

void CProgressDlg::Close()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Reset because one object can open a new window, and the cache must not claim texts that the
    // fresh controls do not show yet.
    m_texts.clear();
    m_bar = 0;
    ::SendDlgItemMessageA(m_hWnd, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 1000);
    ::SetTimer(m_hWnd, kTimerId, kTickMs, nullptr);
    return TRUE;
}

void CProgressDlg::OnTimer(WPARAM id, LPARAM)
{
    if (id == kTimerId && m_onTick) m_onTick();
}

void CProgressDlg::Update(const PackProgress& p, unsigned long long elapsedMs, int permille)
{
    std::wstring item = p.path;
    // Example: with items 3 and item 0 the line reads "(1/3) " followed by the path; a single item
    // shows the path alone.
    if (p.items > 1) item = L"(" + std::to_wstring(p.item + 1) + L"/" + std::to_wstring(p.items) + L") " + p.path;
    SetText(IDC_PROGRESS_ITEM, item);
    SetText(IDC_PROGRESS_FILE, p.entry);
    // The bar is only sent a position that differs from the one it already shows, sparing a
    // repaint on each tick.
    if (permille != m_bar) {
        m_bar = permille;
        ::SendDlgItemMessageA(m_hWnd, IDC_PROGRESS_BAR, PBM_SETPOS, permille, 0);
    }
    SetText(IDC_PROGRESS_PERCENT, PercentText(permille));
    SetText(IDC_PROGRESS_BYTES, BytesText(p.done, p.total, p.counting));
    SetText(IDC_PROGRESS_TIME, TimeText(elapsedMs, p.done, p.total, p.counting));
}

void CProgressDlg::SetText(int id, const std::wstring& text)
{
    // Several times a second: a control is only told of a text it does not
    // show yet, each change costing a repaint.
    std::wstring& shown = m_texts[id];
    if (shown == text) return;
    shown = text;
    ::SetDlgItemTextW(m_hWnd, id, text.c_str());
}

void CProgressDlg::ShowStopping() { ::EnableWindow(GetDlgItem(IDCANCEL), FALSE); }

BOOL CProgressDlg::PreTranslateMessage(MSG* msg)
{
    // A modeless dialog's keys (Esc, Tab, Space) under another dialog's loop.
    return ::IsDialogMessageW(m_hWnd, msg);
}

void CProgressDlg::OnOK()
{
    // Return does not stop a batch.
}

void CProgressDlg::OnCancel()
{
    if (m_onStop) m_onStop();
}
