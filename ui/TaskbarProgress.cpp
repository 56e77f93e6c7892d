/*
 * Shows progress on one window's taskbar button at a time. Set sends a value only when the window
 * or the value changed, and it prefers an exported test hook. Otherwise COM and the taskbar object
 * are made once, on first need, and released by the destructor.
 */
#include "ui/TaskbarProgress.h"

#include "framework/Seam.h"

#include <shobjidl.h>

CTaskbarProgress::~CTaskbarProgress()
{
    Clear();
    if (m_list) m_list->Release();
    if (m_comStarted) CoUninitialize();
}

bool CTaskbarProgress::Ready()
{
    if (!m_tried) {
        m_tried = true;
        // CoUninitialize is owed only when this call succeeded, which includes S_FALSE for an
        // apartment already started on the thread.
        m_comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        void* list = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, &list))) {
            m_list = static_cast<ITaskbarList3*>(list);
            if (FAILED(m_list->HrInit())) {
                m_list->Release();
                m_list = nullptr;
            }
        }
    }
    return m_list != nullptr;
}

bool CTaskbarProgress::Hooked(HWND window, int permille)
{
    using Hook = void (*)(HWND, int);
    auto hook = FwSeam<Hook>("FwTaskbarProgressHook");
    if (hook) hook(window, permille);
    return hook != nullptr;
}

void CTaskbarProgress::Set(HWND window, int permille)
{
    if (!window || (window == m_window && permille == m_permille)) return;
    // Moving to another window first takes the progress off the old window's button.
    if (m_window && m_window != window) Clear();
    if (Hooked(window, permille)) {
        m_window = window;
        m_permille = permille;
        return;
    }
    if (!Ready()) return;
    m_window = window;
    m_permille = permille;
    m_list->SetProgressState(window, TBPF_NORMAL);
    m_list->SetProgressValue(window, static_cast<ULONGLONG>(permille), 1000);
}

void CTaskbarProgress::Clear()
{
    if (m_window && IsWindow(m_window) && !Hooked(m_window, -1) && m_list)
        m_list->SetProgressState(m_window, TBPF_NOPROGRESS);
    m_window = nullptr;
    m_permille = -1;
}
