#include "tests/support/ProcessDriver.h"

#include <shlobj.h>

#include <cstring>

namespace test {

ProcessDriver::ProcessDriver(const char* program, const char* args, const char* cwd)
{
    CString line = CString("\"") + program + "\"";
    if (args && *args) line += CString(" ") + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string buf(line.c_str());
    if (!CreateProcessA(program, &buf[0], nullptr, nullptr, FALSE, 0, nullptr, cwd, &si, &m_pi)) m_pi = {};
}

ProcessDriver::~ProcessDriver()
{
    if (!m_pi.hProcess) return;
    if (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_pi.hProcess, 99);
    CloseHandle(m_pi.hProcess);
    CloseHandle(m_pi.hThread);
}

HWND ProcessDriver::WaitForWindow(const char* cls, DWORD timeoutMs) const
{
    struct Search {
        DWORD pid;
        const char* cls;
        HWND found;
    } search{m_pi.dwProcessId, cls, nullptr};
    const DWORD start = GetTickCount();
    do {
        EnumWindows(
            [](HWND hwnd, LPARAM lp) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(hwnd, &pid);
                if (pid != s->pid || !IsWindowVisible(hwnd)) return TRUE;
                char name[64] = {};
                GetClassNameA(hwnd, name, sizeof name);
                if (s->cls && lstrcmpA(name, s->cls) != 0) return TRUE;
                s->found = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (WaitForSingleObject(m_pi.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

std::string ProcessDriver::Text(HWND hwnd)
{
    char buf[1024] = {};
    SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 5000, nullptr);
    return buf;
}

std::vector<std::string> ProcessDriver::ChildTexts(HWND hwnd)
{
    std::vector<std::string> texts;
    EnumChildWindows(
        hwnd,
        [](HWND child, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<std::string>*>(lp)->push_back(Text(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// A drop handle lives in the receiver's memory; GlobalLock takes a fixed
// block's address as it is, so memory allocated there does.
bool ProcessDriver::Drop(HWND target, const std::string& path) const
{
    std::string block(sizeof(DROPFILES), '\0');
    DROPFILES files{};
    files.pFiles = sizeof(DROPFILES);
    files.pt = {10, 10};
    std::memcpy(&block[0], &files, sizeof files);
    block += path;
    block.append(2, '\0');
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, m_pi.dwProcessId);
    if (!process) return false;
    void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const bool written = remote && WriteProcessMemory(process, remote, block.data(), block.size(), nullptr);
    CloseHandle(process);
    return written && PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
}

long ProcessDriver::WaitForExit(DWORD timeoutMs)
{
    if (!m_pi.hProcess || WaitForSingleObject(m_pi.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_pi.hProcess, &code);
    return static_cast<long>(code);
}

} // namespace test
