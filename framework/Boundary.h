#pragma once
// Where the system calls us (window and dialog procedures, hooks, thread
// entries) nothing may unwind into its code, which cannot pass a C++
// exception on. A throw there ends the one operation that raised it; the
// process, its windows and its settings go on.

#include <windows.h>

#include <new>

namespace fw {

// Tells the person at owner that an operation was stopped (error icon,
// module title, through the message-box seam). While such a box is up on
// this thread, further failures pass silently, so a failing repaint cannot
// stack boxes.
void ReportStoppedOperation(HWND owner, bool outOfMemory) noexcept;

// True for messages a person has just caused (commands, keys, clicks, drops,
// close): a failure there is told, other failures pass silently.
bool PersonWaits(UINT msg) noexcept;

// body's result, or fallback when it throws; tell: a person waits on owner.
template <class Result, class Body>
Result Guarded(Result fallback, HWND owner, bool tell, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        if (tell) ReportStoppedOperation(owner, true);
    } catch (...) {
        if (tell) ReportStoppedOperation(owner, false);
    }
    return fallback;
}

} // namespace fw
