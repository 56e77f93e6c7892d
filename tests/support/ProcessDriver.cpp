/*
 * Starts a program and drives it from outside: finds its visible windows by class, reads window
 * and child texts, delivers a file drop by writing a drop block into the child's memory and
 * posting WM_DROPFILES, and waits for it to end. The object holds the process and thread handles
 * from CreateProcess; a failed start leaves them zeroed, which the destructor and WaitForExit take
 * as no process. The destructor ends a child still running with exit code 99.
 */
#include "tests/support/ProcessDriver.h"

#include <shlobj.h>

#include <cstring>

namespace test {

ProcessDriver::ProcessDriver(const char* program, const char* args, const char* cwd)
{
    // The program path is quoted so a path with blanks stays one argument; args follow as given.
    CString line = CString("\"") + program + "\"";
    if (args && *args) line += CString(" ") + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string buf(line.c_str());
    // On failure m_pi is zeroed so the destructor and WaitForExit see no process.
    if (!CreateProcessA(program, &buf[0], nullptr, nullptr, FALSE, 0, nullptr, cwd, &si, &m_pi)) m_pi = {};
}

ProcessDriver::ProcessDriver(const std::wstring& program, const std::wstring& args, const std::wstring& cwd)
{
    std::wstring line = L"\"" + program + L"\"";
    if (!args.empty()) line += L" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // An empty cwd passes null, so the child starts in this process's current folder.
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, cwd.empty() ? nullptr : cwd.c_str(),
                        &si, &m_pi))
        m_pi = {};
}

ProcessDriver::~ProcessDriver()
{
    if (!m_pi.hProcess) return;
    // Only a child still running is terminated; one that already ended is just closed.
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
    // The tick difference is unsigned, so the timeout test still holds when the counter wraps.
    const DWORD start = GetTickCount();
    do {
        EnumWindows(
            [](HWND hwnd, LPARAM lp) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(hwnd, &pid);
                // Returning TRUE skips windows of other processes and hidden ones and keeps
                // enumerating.
                if (pid != s->pid || !IsWindowVisible(hwnd)) return TRUE;
                char name[64] = {};
                GetClassNameA(hwnd, name, sizeof name);
                // A null class accepts the first visible window of the process.
                if (s->cls && lstrcmpA(name, s->cls) != 0) return TRUE;
                s->found = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        // Each round waits up to 50 ms on the process, pacing the polling and returning null at
        // once if the program has exited.
        if (WaitForSingleObject(m_pi.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

std::string ProcessDriver::Text(HWND hwnd)
{
    char buf[1024] = {};
    // With SMTO_ABORTIFHUNG and 5 s a hung window cannot block the test; on failure the zeroed
    // buffer yields an empty string.
    SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 5000, nullptr);
    return buf;
}

std::wstring ProcessDriver::TextW(HWND hwnd)
{
    wchar_t buf[1024] = {};
    // WM_GETTEXT counts wide characters here, so 1024 is the buffer's full length.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 5000, nullptr);
    return buf;
}

std::vector<std::wstring> ProcessDriver::ChildTextsW(HWND hwnd)
{
    std::vector<std::wstring> texts;
    // EnumChildWindows also visits children of children, so nested controls appear in the list
    // too.
    EnumChildWindows(
        hwnd,
        [](HWND child, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(TextW(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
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
    // The header stays zeroed apart from pFiles and pt, so fWide is FALSE and the receiver reads
    // the path in the code page.
    std::string block(sizeof(DROPFILES), '\0');
    DROPFILES files{};
    files.pFiles = sizeof(DROPFILES);
    files.pt = {10, 10};
    std::memcpy(&block[0], &files, sizeof files);
    block += path;
    // Two zero bytes end the path and then the list.
    block.append(2, '\0');
    return DropBlock(target, block);
}

bool ProcessDriver::Drop(HWND target, const std::wstring& path) const
{
    std::string block(sizeof(DROPFILES), '\0');
    DROPFILES files{};
    files.pFiles = sizeof(DROPFILES);
    files.pt = {10, 10};
    files.fWide = TRUE;
    std::memcpy(&block[0], &files, sizeof files);
    const std::wstring list = path + std::wstring(2, L'\0');  // one name, then the empty one that ends the list
    block.append(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(wchar_t));
    return DropBlock(target, block);
}

bool ProcessDriver::DropBlock(HWND target, std::string block) const
{
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, m_pi.dwProcessId);
    if (!process) return false;
    // The block is allocated in the child and its address there is posted as the HDROP.
    void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const bool written = remote && WriteProcessMemory(process, remote, block.data(), block.size(), nullptr);
    // The process handle is closed before posting; the allocation stays in the child.
    CloseHandle(process);
    // PostMessage returns at once, so true means the drop was queued, not that the program handled
    // it.
    return written && PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
}

long ProcessDriver::WaitForExit(DWORD timeoutMs)
{
    // -1 stands for no process or a timeout; otherwise the child's exit code is returned.
    if (!m_pi.hProcess || WaitForSingleObject(m_pi.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_pi.hProcess, &code);
    return static_cast<long>(code);
}

} // namespace test
