/*
 * Drives a modal dialog from a test script on the same thread by using fibers. RunModal turns the
 * thread into a fiber, creates a fiber for the script and sets a thread timer. Whenever the
 * dialog's own loop dispatches that timer, Tick switches into the script. Each Ui action posts
 * messages and yields back to the loop, so the dialog handles them before the script goes on. All
 * of this shares the thread_local t_run. WaitUntil enforces the deadline, Tick ends dialogs that a
 * finished script leaves open, and a watchdog thread ends the process if the loop never returns.
 */
#include "tests/support/UiDriver.h"

#include "tests/support/DropFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace test {

namespace {

// Running lasts until the script returns (Done) or a wait times out (Abandoned).
enum class ScriptState { Running, Done, Abandoned };

// One per RunModal call; a nested call saves the outer pointer and restores it afterwards.
struct Run {
    void* mainFiber = nullptr;
    void* scriptFiber = nullptr;
    const std::function<void(Ui&)>* script = nullptr;
    ScriptState state = ScriptState::Running;
    ULONGLONG deadline = 0;
    bool reportedLeftOpen = false;
    bool inScript = false;  // the script fiber is running
    UINT_PTR timer = 0;     // the thread timer that switches to the script
};

thread_local Run* t_run = nullptr;
// The thread is converted only once and reused by every later or nested run.
thread_local void* t_threadFiber = nullptr;

void EndAllDialogs()
{
    for (HWND w : ThreadWindows()) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (std::strcmp(cls, "#32770") == 0) EndDialog(w, -1);
    }
}

// A fiber function must not return, because returning would end the thread. It keeps switching
// back instead, and it leaves an Abandoned state unchanged.
void CALLBACK ScriptMain(void*)
{
    Ui ui;
    (*t_run->script)(ui);
    if (t_run->state == ScriptState::Running) t_run->state = ScriptState::Done;
    for (;;) SwitchToFiber(t_run->mainFiber);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    Run* run = t_run;
    // A tick from a loop that the script itself started with a sent message
    // cannot switch to the script: it is already running.
    if (!run || run->inScript) return;
    if (run->state == ScriptState::Running) {
        run->inScript = true;
        SwitchToFiber(run->scriptFiber);
        run->inScript = false;
        // While the script still runs, control returns to the loop; once it stops, the check below
        // runs on this same tick.
        if (run->state == ScriptState::Running) return;
    }
    // The script is over: whatever it left open is ended.
    bool open = false;
    for (HWND w : ThreadWindows()) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (std::strcmp(cls, "#32770") == 0) open = true;
    }
    if (!open) return;
    // Reported only once, and only after a normal finish with no earlier failure, so a timeout
    // does not add a second failure.
    if (!run->reportedLeftOpen && run->state == ScriptState::Done && !testing::Test::HasFailure())
        ADD_FAILURE() << "the script ended with a dialog still open";
    run->reportedLeftOpen = true;
    EndAllDialogs();
}

// Ends the process when the thread stops running any loop at all.
struct Watchdog {
    // A manual-reset event; the destructor sets it to release the thread.
    explicit Watchdog(DWORD ms) : event(CreateEventA(nullptr, TRUE, FALSE, nullptr)), limit(ms)
    {
        thread = CreateThread(nullptr, 0, &Watchdog::Main, this, 0, nullptr);
    }
    ~Watchdog()
    {
        SetEvent(event);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(event);
    }
    static DWORD WINAPI Main(void* p)
    {
        auto* self = static_cast<Watchdog*>(p);
        // When the event is not set in time, open() never returned, so the process ends with code
        // 3.
        if (WaitForSingleObject(self->event, self->limit) == WAIT_TIMEOUT) {
            std::fprintf(stderr, "watchdog: a modal dialog stopped running its loop; ending the test program\n");
            std::fflush(stderr);
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 3);
        }
        return 0;
    }
    HANDLE event;
    DWORD limit;
    HANDLE thread;
};

void YieldToLoop() { SwitchToFiber(t_run->mainFiber); }

// The script's polls come every period ms while it lives, then as often as
// the system allows again.
class PollEvery {
public:
    // SetTimer with no window and id 0 makes a new timer, so the old one is killed first; the
    // destructor restores the fastest period.
    explicit PollEvery(UINT period) { Set(period); }
    PollEvery(const PollEvery&) = delete;
    PollEvery& operator=(const PollEvery&) = delete;
    ~PollEvery() { Set(USER_TIMER_MINIMUM); }

private:
    static void Set(UINT period)
    {
        KillTimer(nullptr, t_run->timer);
        t_run->timer = SetTimer(nullptr, 0, period, &Tick);
    }
};

} // namespace

// Top-level windows of the calling thread; the lambda captures nothing, so it converts to the
// callback type.
std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Checks, then yields for one tick at a time. At the deadline the script is marked Abandoned and
// parked for good: Tick no longer enters it, and nothing after the wait runs.
template <class Done> void Ui::WaitUntil(const char* what, Done done)
{
    while (!done()) {
        if (GetTickCount64() > t_run->deadline) {
            ADD_FAILURE() << "timed out waiting for " << what;
            t_run->state = ScriptState::Abandoned;
            for (;;) YieldToLoop();
        }
        YieldToLoop();
    }
}

void Ui::Settle()
{
    // A tick comes only once the queue holds no posted message.
    YieldToLoop();
}

// Takes the first visible, enabled #32770 window whose ANSI caption matches exactly. Skipping
// except lets a test wait for a second dialog above one it already has. A dialog disabled under a
// nested box is skipped.
HWND Ui::WaitDialog(const char* caption, HWND except)
{
    HWND found = nullptr;
    const std::string what = std::string("dialog ") + (caption ? Utf8(caption) : "(any)");
    WaitUntil(what.c_str(), [&] {
        for (HWND w : ThreadWindows()) {
            char cls[16] = {};
            GetClassNameA(w, cls, sizeof cls);
            if (w == except || std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(w) || !IsWindowEnabled(w)) continue;
            if (caption) {
                char text[512] = {};
                GetWindowTextA(w, text, sizeof text);
                if (std::strcmp(text, caption) != 0) continue;
            }
            found = w;
            return true;
        }
        return false;
    });
    return found;
}

void Ui::WaitGone(HWND hwnd)
{
    WaitUntil("a window to close", [&] { return !IsWindow(hwnd); });
}

void Ui::WaitIdle(HWND dlg)
{
    // A batch runs as long as it packs: polled less often meanwhile, the
    // script takes little from it (the drop benchmark times this wait).
    const PollEvery slower(50);
    WaitUntil("a batch to end", [&] {
        // A destroyed dialog counts as idle.
        if (!IsWindow(dlg)) return true;
        char title[64] = {};
        GetWindowTextA(dlg, title, sizeof title);
        HWND box = GetDlgItem(dlg, 1000);  // the main window's drop box
        return IsWindowVisible(dlg) && IsWindowEnabled(dlg) && std::strcmp(title, "処理中") != 0 &&
               (!box || IsWindowEnabled(box));
    });
}

void Ui::WaitFor(const char* what, const std::function<bool()>& done) { WaitUntil(what, done); }

// The message is posted, and the yield lets the dialog handle it before the script goes on.
void Ui::Click(HWND dlg, int id)
{
    PostMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
    Settle();
}

void Ui::Command(HWND dlg, UINT id)
{
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Settle();
}

void Ui::SysCommand(HWND dlg, UINT command)
{
    PostMessageA(dlg, WM_SYSCOMMAND, command, 0);
    Settle();
}

void Ui::Key(HWND target, UINT vk)
{
    // The scan code sits in bits 16 to 23 and the repeat count is 1. Key-up adds bit 30 (previous
    // state) and bit 31 (transition), so scan code s gives (s << 16) | 1 for the press.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
    PostMessageA(target, WM_KEYDOWN, vk, scan | 1);
    PostMessageA(target, WM_KEYUP, vk, scan | 1 | (1LL << 30) | (1LL << 31));
    Settle();
}

void Ui::Focus(HWND dlg, HWND control)
{
    // Retries up to 20 times, because a foreground change can be refused; the assertion then
    // returns from Focus.
    for (int i = 0; i < 20 && GetFocus() != control; ++i) {
        SetForegroundWindow(dlg);
        SetFocus(control);
        Settle();
    }
    ASSERT_EQ(GetFocus(), control);
}

void Ui::Close(HWND dlg)
{
    PostMessageA(dlg, WM_CLOSE, 0, 0);
    WaitGone(dlg);
}

void Ui::Drop(HWND target, const std::vector<std::string>& paths, POINT at)
{
    // The block from MakeDrop goes in wParam, as the shell sends it.
    PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths, at)), 0);
    Settle();
}

void Ui::Drop(HWND target, const std::vector<std::wstring>& paths, POINT at)
{
    PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDropW(paths, at)), 0);
    Settle();
}

void Ui::SetText(HWND dlg, int id, const char* text) { SetDlgItemTextA(dlg, id, text); }

void Ui::SetText(HWND dlg, int id, const wchar_t* text) { SetDlgItemTextW(dlg, id, text); }

std::wstring Ui::TextW(HWND dlg, int id) const
{
    HWND control = GetDlgItem(dlg, id);
    // One more character for the terminator; the resize keeps only what was copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
    return text;
}

CString Ui::Text(HWND dlg, int id) const
{
    HWND control = GetDlgItem(dlg, id);
    CString text;
    const int length = GetWindowTextLengthA(control);
    // An empty or missing control leaves text empty.
    if (length > 0) text.ReleaseBuffer(GetWindowTextA(control, text.GetBuffer(length), length + 1));
    return text;
}

int Ui::Check(HWND dlg, int id) const { return static_cast<int>(IsDlgButtonChecked(dlg, id)); }

bool Ui::Enabled(HWND dlg, int id) const { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }

// Returns open()'s result. t_run is set before the timer can tick. The watchdog covers only
// open(), with 15 s more than the script's deadline, and the timer is killed once open() returns.
INT_PTR RunModal(const std::function<INT_PTR()>& open, const std::function<void(Ui&)>& script, DWORD timeoutMs)
{
    Run run;
    Run* outer = t_run;
    if (!t_threadFiber) t_threadFiber = ConvertThreadToFiber(nullptr);
    run.mainFiber = t_threadFiber;
    run.script = &script;
    // The script runs on a fiber with a 256 KB stack.
    run.scriptFiber = CreateFiber(256 * 1024, &ScriptMain, nullptr);
    run.deadline = GetTickCount64() + timeoutMs;
    t_run = &run;

    INT_PTR result;
    {
        Watchdog watchdog(timeoutMs + 15000);
        run.timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Tick);
        result = open();
        KillTimer(nullptr, run.timer);
    }
    // The script's last waits (for the dialog to be gone) finish outside the loop.
    while (run.state == ScriptState::Running) {
        run.inScript = true;
        SwitchToFiber(run.scriptFiber);
        run.inScript = false;
        // Sleep(1) keeps this loop from spinning until the script ends or its deadline abandons
        // it.
        if (run.state == ScriptState::Running) Sleep(1);
    }
    t_run = outer;
    DeleteFiber(run.scriptFiber);
    return result;
}

} // namespace test
