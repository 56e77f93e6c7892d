#pragma once
// Progress on a window's taskbar button, where the system offers it
// (ITaskbarList3); does nothing elsewhere. A test program catches the calls
// by exporting
//   extern "C" void FwTaskbarProgressHook(HWND window, int permille);  // -1: cleared
// which then receives them instead of the system.

#include <windows.h>

struct ITaskbarList3;

class CTaskbarProgress {
public:
    CTaskbarProgress() = default;
    CTaskbarProgress(const CTaskbarProgress&) = delete;
    CTaskbarProgress& operator=(const CTaskbarProgress&) = delete;
    ~CTaskbarProgress();

    // permille of the work done, 0..1000, on window's button; nothing is
    // sent when the button shows it already.
    void Set(HWND window, int permille);
    // Takes the progress off the button.
    void Clear();

private:
    bool Ready();
    static bool Hooked(HWND window, int permille);

    ITaskbarList3* m_list = nullptr;
    bool m_tried = false;
    bool m_comStarted = false;
    HWND m_window = nullptr;
    int m_permille = -1;  // last set on m_window
};
