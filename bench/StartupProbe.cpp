// Starts a program without arguments, waits until its main window is up and
// its message loop idle, closes the window and waits for the program to end.
// Prints the milliseconds from the start to the window and to the end.
//   startup_probe <program>
// Exit code 0 when all of that happened within 60 s.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD pid;
    HWND found;
};

HWND VisibleWindowOf(DWORD pid)
{
    Search s{pid, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner != s->pid || !IsWindowVisible(hwnd)) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

double Ms(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& freq)
{
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(freq.QuadPart);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    std::string folder(argv[1]);
    folder = folder.substr(0, folder.rfind('\\'));
    std::string line = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    LARGE_INTEGER freq, start, shown, ended;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(argv[1], &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) return 1;
    WaitForInputIdle(pi.hProcess, 60000);
    HWND window = nullptr;
    for (int i = 0; i < 30000 && !(window = VisibleWindowOf(pi.dwProcessId)); ++i) {
        if (WaitForSingleObject(pi.hProcess, 2) == WAIT_OBJECT_0) return 1;
    }
    if (!window) return 1;
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer);
    QueryPerformanceCounter(&shown);
    PostMessageA(window, WM_CLOSE, 0, 0);
    const bool done = WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0;
    QueryPerformanceCounter(&ended);
    std::printf("window %.1f ms, ended %.1f ms\n", Ms(start, shown, freq), Ms(start, ended, freq));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return done ? 0 : 1;
}
