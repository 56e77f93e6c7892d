#pragma once
// Runs a program as a separate process and finds and answers its windows,
// as a person would, for end-to-end tests.

#include "framework/CString.h"

#include <string>
#include <vector>

namespace test {

class ProcessDriver {
public:
    // Starts program (full path) with the command-line tail args in folder cwd.
    ProcessDriver(const char* program, const char* args, const char* cwd = nullptr);
    // The same with names of any script.
    ProcessDriver(const std::wstring& program, const std::wstring& args, const std::wstring& cwd);
    ~ProcessDriver();
    bool Started() const { return m_pi.hProcess != nullptr; }
    DWORD Id() const { return m_pi.dwProcessId; }

    // First visible top-level window of the process whose class is cls
    // (nullptr: any), waiting up to timeoutMs; nullptr when none came.
    HWND WaitForWindow(const char* cls, DWORD timeoutMs = 10000) const;
    // Window texts of the children of hwnd, in z-order.
    static std::vector<std::string> ChildTexts(HWND hwnd);
    static std::string Text(HWND hwnd);
    // The same, exactly (the texts of another process read in UTF-16).
    static std::vector<std::wstring> ChildTextsW(HWND hwnd);
    static std::wstring TextW(HWND hwnd);

    // Drops path (code page 932) on target, a window of the process, as the
    // shell does: the drop block is written into the process, whose
    // WM_DROPFILES handler frees it. false when it could not be handed over.
    bool Drop(HWND target, const std::string& path) const;
    bool Drop(HWND target, const std::wstring& path) const;

    // Exit code, or -1 when the process did not end within timeoutMs.
    long WaitForExit(DWORD timeoutMs = 10000);

private:
    bool DropBlock(HWND target, std::string block) const;

    PROCESS_INFORMATION m_pi{};
};

} // namespace test
