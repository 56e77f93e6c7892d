// Drops files on the real main window, as the shell would, and reports what
// the user saw. Run by drop_e2e.py, which prepares the folder this program
// sits in (with Hobrin.dll, zip32j.dll, an INI and maybe a history file),
// then checks the archives, the INI and the history file it leaves.
//
//   DROP_SCENARIO  file of lines (UTF-8):  drop <path> | lock <path> |
//                  name <output file name> | pass <password> |
//                  desktop <folder the shell gives as the desktop for this run>
//   DROP_RESULT    file that receives one line per message box, then the end
//                  state:  box <type> <owner visible 0/1> <owner title> | <text> | <caption>
//                          (line breaks of the text written as \n)
//                          shell <verb> | <file>  (each opening through the shell, not done)
//                          closed <0/1>  (the window ended by itself)
//                          desktop <unix path of the desktop folder>
//   DROP_TIMEOUT_MS  how long the drop may take before it counts as stuck
//                  (15 s unless given; the benchmark's large drop needs more)
#include "app/MainApp.h"
#include "framework/AnsiText.h"
#include "framework/Handles.h"
#include "pack/DesktopFolder.h"
#include "res/resource.h"
#include "tests/support/DesktopAt.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"
#include "ui/StartDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Env(const char* name)
{
    char buf[1024] = {};
    const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n < sizeof buf ? std::string(buf, n) : std::string();
}

std::string UnixPath(const std::wstring& path)
{
    using Fn = char*(CDECL*)(const WCHAR*);
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    char* unix = fn ? fn(path.c_str()) : nullptr;
    std::string out = unix ? unix : "";
    if (unix) HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

// The program as it starts, with the main window's run driven by a script.
class DropApp : public CMainApp {
public:
    std::vector<std::wstring> drops;
    std::vector<std::wstring> locks;
    std::wstring name;
    std::wstring password;
    std::wstring desktop;
    bool closedByItself = false;
    DWORD timeoutMs = 15000;

protected:
    void RunStartDialog(StartDialog) override
    {
        test::RunModal([&] { RunMainDialog(*this); return 0; }, [&](test::Ui& ui) {
            HWND main = ui.WaitDialog("Tarnel");
            std::vector<std::unique_ptr<CHandle>> held;
            for (const std::wstring& path : locks)
                held.push_back(std::make_unique<CHandle>(
                    CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
            ui.SetText(main, IDC_FILENAME, name.c_str());
            ui.SetText(main, IDC_PASS, password.c_str());
            ui.Drop(GetDlgItem(main, IDC_DROPBOX), drops);
            ui.WaitIdle(main);
            held.clear();
            closedByItself = !IsWindow(main);
            if (!closedByItself) ui.Close(main);
        }, timeoutMs);
    }
};

TEST(DropDriver, DropsAndReports)
{
    DropApp app;
    app.SetUp(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL);
    std::istringstream scenario(test::ReadBytes(Env("DROP_SCENARIO").c_str()));
    for (std::string line; std::getline(scenario, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::wstring value = fw::FromUtf8(line.size() > 5 ? line.substr(5) : std::string());
        if (line.rfind("drop ", 0) == 0) app.drops.push_back(value);
        if (line.rfind("lock ", 0) == 0) app.locks.push_back(value);
        if (line.rfind("name ", 0) == 0) app.name = value;
        if (line.rfind("pass ", 0) == 0) app.password = value;
        if (line.rfind("desktop ", 0) == 0) app.desktop = fw::FromUtf8(line.substr(8));
    }
    ASSERT_FALSE(app.drops.empty());
    const std::string timeout = Env("DROP_TIMEOUT_MS");
    if (!timeout.empty()) app.timeoutMs = std::stoul(timeout);
    const test::DesktopAt desktop(app.desktop);
    app.InitInstance();

    std::string report;
    const auto oneLine = [](std::string text) {
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.replace(at, 1, "\\n");
        return text;
    };
    for (const test::MessageBoxCall& box : test::MessageBoxes()) {
        report += "box " + std::to_string(box.type) + " " + (box.ownerRootVisible ? "1" : "0") + " " +
                  test::Utf8(box.ownerRootTitle) + " | " + oneLine(fw::ToUtf8(box.wtext)) + " | " + fw::ToUtf8(box.wcaption) + "\n";
    }
    for (const test::ShellExecuteCall& call : test::ShellExecutes())
        report += "shell " + call.verb + " | " + (call.wfile.empty() ? test::Utf8(call.file) : fw::ToUtf8(call.wfile)) + "\n";
    report += std::string("closed ") + (app.closedByItself ? "1" : "0") + "\n";
    report += "desktop " + UnixPath(GetDesktopFolder()) + "\n";
    test::WriteBytes(Env("DROP_RESULT").c_str(), report);
}

} // namespace
