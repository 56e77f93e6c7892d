/*
 * Drives one packing batch from the window's thread. Start prepares the window state, starts the
 * worker and opens the progress dialog. The worker stores progress and its outcome under m_mutex
 * through OnPackProgress and OnPackFinished, and the latter posts kFinishedMessage. The dialog's
 * callback runs Tick, which shows the latest snapshot. The window then calls TakeOutcome, which
 * waits for the worker and closes the dialog, while Abandon ends a batch without taking its
 * outcome.
 */
#include "ui/PackRun.h"

#include "framework/CWnd.h"
#include "pack/ProgressText.h"

#include <shellapi.h>

#include <utility>

CPackRun::CPackRun(CWnd& window, CWnd& disable)
    : m_window(window), m_disable(disable), m_dlg([this] { Tick(); }, [this] { Stop(); })
{
}

CPackRun::~CPackRun()
{
    // Stops and then waits, so the worker never reports to a destroyed object.
    m_batch.Stop();
    m_batch.Wait();
}

bool CPackRun::Start(PackJob job, bool tray)
{
    // A second start while one runs is answered as a failure (true).
    if (Running()) return true;
    {
        // Reset under the lock because the worker writes these fields. Until the first report, the
        // first item's path is shown.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_latest = PackProgress{};
        m_latest.items = job.items.size();
        if (!job.items.empty()) m_latest.path = job.items[0];
        m_finished = false;
    }
    m_state = std::make_unique<CPackingState>(m_window, m_disable, tray);
    bool failed = true;
    try {
        m_state->Begin();
        m_shown = false;
        m_permille = 0;
        m_tipPercent = -1;
        m_started = GetTickCount64();
        // m_batch.Start answers true when the worker could not start.
        failed = m_batch.Start(std::move(job), *this);
    } catch (...) {
        // Nothing started: the window as it was before the boundary tells why.
        EndStateRestoring();
        throw;
    }
    if (failed) {
        // A failed start restores the window at once and leaves no state behind.
        EndStateRestoring();
        return true;
    }
    // Made once the worker runs, so that the first item never waits for it.
    // Unowned in the notification area: the owner is hidden, the window is
    // not. Without it the batch still runs to its end, only unseen.
    try {
        m_dlg.Open(tray ? nullptr : m_window.GetSafeHwnd());
    } catch (...) {
        CloseProgress();
    }
    return false;
}

void CPackRun::EndStateRestoring() noexcept
{
    // Nothing to restore when no state exists.
    if (!m_state) return;
    try {
        m_state->Restore();
    } catch (...) {
        // Restoring sets texts and shows windows; the state ends regardless.
    }
    m_state.reset();
}

void CPackRun::Stop()
{
    // Only asks the worker to stop and shows the stopping state. It does not wait.
    if (!Running()) return;
    m_batch.Stop();
    if (m_dlg.GetSafeHwnd()) m_dlg.ShowStopping();
}

bool CPackRun::Finished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Running() && m_finished;
}

bool CPackRun::TakeOutcome(PackOutcome& outcome)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taken once: clearing m_finished makes a second call answer false.
        if (!Running() || !m_finished) return false;
        outcome = m_outcome;
        m_finished = false;
    }
    // Waits outside the lock, because the worker's callbacks take the same lock while it finishes.
    m_batch.Wait();
    CloseProgress();
    return true;
}

void CPackRun::Abandon()
{
    if (!Packing()) return;
    m_batch.Stop();
    m_batch.Wait();
    CloseProgress();
    m_state->RemoveIcon();
    m_state.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared so that a finish stored before the stop is never taken later.
    m_finished = false;
}

void CPackRun::OnIconMessage(LPARAM mouse)
{
    // A single or double click on the tray icon brings up the progress dialog.
    if (Running() && (mouse == WM_LBUTTONUP || mouse == WM_LBUTTONDBLCLK)) ShowProgress();
}

void CPackRun::OnPackProgress(const PackProgress& progress)
{
    // Runs on the worker and only stores the report. Tick reads it on the window's thread.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_latest = progress;
}

void CPackRun::OnPackFinished(const PackOutcome& outcome)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = outcome;
        m_finished = true;
    }
    // Posted, not sent, so the worker never blocks on the window's thread. The outcome is stored
    // first, so the handler finds it.
    m_window.PostMessage(kFinishedMessage);
}

void CPackRun::Tick()
{
    if (!Running()) return;
    PackProgress now;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        now = m_latest;
    }
    const ULONGLONG elapsed = GetTickCount64() - m_started;
    // Outside the tray, the dialog appears by itself only after kShowAfterMs, so short batches
    // never show it. In the tray it waits for a click.
    if (!m_shown && !m_state->Tray() && elapsed >= kShowAfterMs) ShowProgress();
    m_permille = ShownPermille(m_permille, now.done, now.total, now.counting);
    m_dlg.Update(now, elapsed, m_permille);
    // The taskbar shows progress on the main window normally, and in tray mode on the dialog only
    // once it is shown.
    m_taskbar.Set(m_state->Tray() ? (m_shown ? m_dlg.GetSafeHwnd() : nullptr) : m_window.GetSafeHwnd(), m_permille);
    // The tip is rebuilt only when the whole percent changes: 457 and 459 permille both give 45.
    if (m_state->Tray() && m_permille / 10 != m_tipPercent) {
        m_tipPercent = m_permille / 10;
        CString tip;
        tip.Format("処理中 %d%%", m_tipPercent);
        m_state->SetTip(tip);
    }
}

void CPackRun::ShowProgress()
{
    if (!m_dlg.GetSafeHwnd()) return;
    m_shown = true;
    m_dlg.ShowWindow(SW_SHOWNORMAL);
    ::SetForegroundWindow(m_dlg.GetSafeHwnd());
}

void CPackRun::CloseProgress()
{
    m_taskbar.Clear();
    m_dlg.Close();
    // Reset so the next automatic or clicked show counts again.
    m_shown = false;
}
