#pragma once
// One batch as a dialog runs it: the busy state, the engine on its worker,
// the progress window (after half a second, or from the notification-area
// icon), the icon's tip and the taskbar button. The dialog starts it and,
// when kFinishedMessage arrives, takes the outcome and tells the user.

#include "pack/PackBatch.h"
#include "ui/PackingState.h"
#include "ui/ProgressDlg.h"
#include "ui/TaskbarProgress.h"

#include <memory>
#include <mutex>

class CWnd;

class CPackRun : private IPackView {
public:
    // window: the dialog that packs (it gets kFinishedMessage); disable: what
    // is disabled without the icon (the drop box, or the dialog itself).
    CPackRun(CWnd& window, CWnd& disable);
    CPackRun(const CPackRun&) = delete;
    CPackRun& operator=(const CPackRun&) = delete;
    ~CPackRun() override;

    // Enters the busy state and starts the batch; true on failure (nothing
    // started, the window as it was).
    bool Start(PackJob job, bool tray);
    // Started and its outcome not yet taken.
    bool Running() const { return m_state != nullptr; }
    // The worker has told its outcome, not yet taken.
    bool Finished();
    // The worker still runs (or has not been waited for).
    bool Packing() const { return m_batch.Running(); }
    // Asks the batch to stop (中止, Esc, closing the progress window).
    void Stop();
    // On kFinishedMessage: waits for the worker, closes the progress window
    // and gives the outcome; false when there is none (a stale message).
    // The busy state stays for the caller to end (State()).
    bool TakeOutcome(PackOutcome& outcome);
    // Closing during a batch: stops it, waits until nothing is half-written,
    // removes the icon; the outcome is dropped.
    void Abandon();
    // The busy state of the running or just finished batch, else null.
    CPackingState* State() { return m_state.get(); }
    // Ends the busy state after the caller has restored what it wants.
    void EndState() { m_state.reset(); }

    // Held by whoever took the outcome: however it leaves (a throw included),
    // the busy state ends, the window shown as it was, unless it was ended
    // already. Without it a throw would leave the window busy for good.
    class StateEnd {
    public:
        explicit StateEnd(CPackRun& run) : m_run(run) {}
        StateEnd(const StateEnd&) = delete;
        StateEnd& operator=(const StateEnd&) = delete;
        ~StateEnd() { m_run.EndStateRestoring(); }

    private:
        CPackRun& m_run;
    };
    // A message of the notification-area icon: a click brings up the window.
    void OnIconMessage(LPARAM mouse);
    // The progress window while a batch runs (for tests and the screenshot).
    HWND ProgressWindow() const { return m_dlg.GetSafeHwnd(); }

    static constexpr UINT kFinishedMessage = WM_APP + 0x151;
    // Delay before the progress window shows itself.
    static constexpr DWORD kShowAfterMs = 500;

private:
    void OnPackProgress(const PackProgress& progress) override;
    void OnPackFinished(const PackOutcome& outcome) override;
    void Tick();
    void ShowProgress();
    void CloseProgress();
    void EndStateRestoring() noexcept;

    CWnd& m_window;
    CWnd& m_disable;
    std::unique_ptr<CPackingState> m_state;
    CProgressDlg m_dlg;
    CTaskbarProgress m_taskbar;
    ULONGLONG m_started = 0;
    bool m_shown = false;
    int m_permille = 0;  // shown on the bar, the taskbar button and the tip
    int m_tipPercent = -1;

    std::mutex m_mutex;  // guards the three below, written by the worker
    PackProgress m_latest;
    PackOutcome m_outcome;
    bool m_finished = false;

    // Last: destroyed first, so the worker has ended before the rest goes.
    CPackBatch m_batch;
};
