#pragma once
// Progress on a window's taskbar button, where the system offers it
// (ITaskbarList3); does nothing elsewhere.

#include <windows.h>

struct ITaskbarList3;

class CTaskbarProgress {
public:
    CTaskbarProgress() = default;
    CTaskbarProgress(const CTaskbarProgress&) = delete;
    CTaskbarProgress& operator=(const CTaskbarProgress&) = delete;
    ~CTaskbarProgress();

    // permille of the work done, 0..1000, on window's button.
    void Set(HWND window, int permille);
    // Takes the progress off the button.
    void Clear();

private:
    bool Ready();

    ITaskbarList3* m_list = nullptr;
    bool m_tried = false;
    bool m_comStarted = false;
    HWND m_window = nullptr;
};
