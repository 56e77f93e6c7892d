// Works the real program's command-line dialog from outside, as a person
// would, for tests/cmd/test_cmdline.py. It reads a script (UTF-8, one step
// a line, fields separated by tabs) and prints what it saw, one line a step,
// in UTF-8, so names of any script pass both ways:
//   run N PROGRAM TAIL [FOLDER]  starts PROGRAM as process N with the command-line tail TAIL, in
//                        FOLDER (else the program's folder)
//   dialog [ID]          waits for process 0's dialog, the one with control ID (else the start
//                        button, 1027); prints its title
//   set ID TEXT          sets the text of the dialog's control ID
//   click ID             posts a click (BM_CLICK) to the dialog's button ID
//   drop ID PATH         drops PATH on the dialog's control ID, as the shell does
//   close                posts WM_CLOSE to the dialog, as its close box does
//   box                  waits for a message box of process 0 (a dialog with an OK button other
//                        than the dialog); prints its caption and texts and the dialog's state
//                        (title, visible, enabled, minimised), then presses OK
//   state                prints the dialog's state
//   away                 makes a window of this driver the foreground window
//   foreground           prints 1 when the dialog is the foreground window, else 0
//   exit N               waits for process N to end; prints its exit code
// Every wait gives up after 20 s; the driver then prints "timeout" and ends
// the processes it started, with exit code 1.
#include "tests/support/ProcessDriver.h"
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const DWORD kWait = 20000;
const int kStartButton = 1027;

using test::ProcessDriver;

std::wstring Wide(const std::string& utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &w[0], n);
    return w;
}

std::string Utf8(const std::wstring& w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

std::string Text(HWND hwnd) { return Utf8(ProcessDriver::TextW(hwnd)); }

struct Find {
    DWORD pid;
    int control;  // the dialog's control; 0 for a message box
    HWND except;
    HWND found;
};

HWND FindWindowOf(DWORD pid, int control, HWND except)
{
    Find find{pid, control, except, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* f = reinterpret_cast<Find*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            char cls[16] = {};
            GetClassNameA(hwnd, cls, sizeof cls);
            if (owner != f->pid || lstrcmpA(cls, "#32770") != 0 || hwnd == f->except) return TRUE;
            // The dialog may be hidden (packing in the notification area); a box is always
            // shown, and has an OK button, which the progress window has not.
            if (f->control ? !GetDlgItem(hwnd, f->control)
                           : !IsWindowVisible(hwnd) || !GetDlgItem(hwnd, IDOK) || GetDlgItem(hwnd, kStartButton))
                return TRUE;
            f->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

std::string State(HWND dlg)
{
    return Text(dlg) + "\t" + (IsWindowVisible(dlg) ? "1" : "0") + "\t" +
           (IsWindowEnabled(dlg) ? "1" : "0") + "\t" + (IsIconic(dlg) ? "1" : "0");
}

// One line a step: line ends inside a text are written as \n.
void Say(std::string line)
{
    for (size_t at = 0; (at = line.find_first_of("\r\n", at)) != std::string::npos;) {
        if (line[at] == '\r')
            line.erase(at, 1);
        else
            line.replace(at, 1, "\\n"), at += 2;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    std::ifstream script(argv[1], std::ios::binary);
    if (!script) return 2;
    std::unique_ptr<ProcessDriver> processes[2];
    DWORD pid0 = 0;
    HWND dlg = nullptr;
    HWND away = nullptr;

    auto fail = [&](const std::string& what) {
        Say("timeout\t" + what);
        return 1;  // the drivers end what still runs
    };
    auto waitFor = [&](int control) {
        const DWORD start = GetTickCount();
        do {
            if (HWND w = FindWindowOf(pid0, control, control ? nullptr : dlg)) {
                if (!control || IsWindowVisible(w)) return w;
            }
            Sleep(20);
        } while (GetTickCount() - start < kWait);
        return static_cast<HWND>(nullptr);
    };

    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> f = Split(line);
        if (f.empty()) continue;
        const std::string& verb = f[0];
        if (verb == "run" && f.size() >= 3) {
            const int n = std::atoi(f[1].c_str());
            const std::wstring program = Wide(f[2]);
            const std::wstring folder = f.size() > 4 ? Wide(f[4]) : program.substr(0, program.rfind(L'\\'));
            processes[n] = std::make_unique<ProcessDriver>(program, f.size() > 3 ? Wide(f[3]) : std::wstring(), folder);
            if (!processes[n]->Started()) return fail("start " + f[2]);
            if (n == 0) pid0 = processes[0]->Id();
            Say("run\t" + f[1]);
        } else if (verb == "dialog") {
            dlg = waitFor(f.size() > 1 ? std::atoi(f[1].c_str()) : kStartButton);
            if (!dlg) return fail("dialog");
            Say("dialog\t" + State(dlg));
        } else if (verb == "set" && f.size() >= 2) {
            const std::wstring text = f.size() > 2 ? Wide(f[2]) : std::wstring();
            SendMessageTimeoutW(GetDlgItem(dlg, std::atoi(f[1].c_str())), WM_SETTEXT, 0,
                                reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, nullptr);
            Say("set\t" + f[1]);
        } else if (verb == "click" && f.size() >= 2) {
            PostMessageA(GetDlgItem(dlg, std::atoi(f[1].c_str())), BM_CLICK, 0, 0);
            Say("click\t" + f[1]);
        } else if (verb == "drop" && f.size() >= 3) {
            if (!processes[0]->Drop(GetDlgItem(dlg, std::atoi(f[1].c_str())), Wide(f[2]))) return fail("drop " + f[2]);
            Say("drop\t" + f[1]);
        } else if (verb == "close") {
            PostMessageA(dlg, WM_CLOSE, 0, 0);
            Say("close");
        } else if (verb == "box") {
            HWND box = waitFor(0);
            if (!box) return fail("box");
            std::string said = "box\t" + Text(box);
            for (const std::wstring& text : ProcessDriver::ChildTextsW(box)) said += "\t" + Utf8(text);
            Say(said);
            Say("during\t" + (dlg ? State(dlg) : std::string("none")));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            const DWORD start = GetTickCount();
            while (IsWindow(box) && GetTickCount() - start < kWait) Sleep(20);
            if (IsWindow(box)) return fail("box to close");
        } else if (verb == "state") {
            Say("state\t" + State(dlg));
        } else if (verb == "away") {
            away = CreateWindowExA(0, "STATIC", "driver", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
            SetForegroundWindow(away);
            Say(std::string("away\t") + (GetForegroundWindow() == away ? "1" : "0"));
        } else if (verb == "foreground") {
            const DWORD start = GetTickCount();
            while (GetForegroundWindow() != dlg && GetTickCount() - start < 2000) Sleep(20);
            Say(std::string("foreground\t") + (GetForegroundWindow() == dlg ? "1" : "0"));
        } else if (verb == "exit" && f.size() >= 2) {
            const int n = std::atoi(f[1].c_str());
            const DWORD start = GetTickCount();
            const long code = processes[n] ? processes[n]->WaitForExit(kWait) : -1;
            if (code == -1) return fail("exit " + f[1]);
            Say("exit\t" + f[1] + "\t" + std::to_string(code) + "\t" + std::to_string(GetTickCount() - start));
        } else {
            Say("unknown\t" + verb);
            return 2;
        }
    }
    if (away) DestroyWindow(away);
    return 0;
}
