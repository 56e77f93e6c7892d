/*
 * Shows the message that an operation was stopped, and decides which messages come from a person
 * waiting for a result.
 */
#include "framework/Boundary.h"

#include "framework/MessageBox.h"

namespace fw {

namespace {
thread_local bool t_reporting = false;
} // namespace

bool PersonWaits(UINT msg) noexcept
{
    switch (msg) {
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_DROPFILES:
    case WM_CLOSE:
    case WM_HELP:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_CONTEXTMENU:
        return true;
    default:
        return false;
    }
}

void ReportStoppedOperation(HWND owner, bool outOfMemory) noexcept
{
    // t_reporting is per thread and stays set while the box is up, so a failure in the box's own
    // message loop returns here at once instead of stacking a second box.
    if (t_reporting) return;
    t_reporting = true;
    try {
        FwMessageBox(owner,
                     outOfMemory ? "メモリが不足しているため、操作を中止しました"
                                 : "内部エラーが発生したため、操作を中止しました",
                     nullptr, MB_ICONERROR | MB_OK);
    } catch (...) {
        // Nothing more can be said; the operation is stopped all the same.
    }
    t_reporting = false;
}

} // namespace fw
