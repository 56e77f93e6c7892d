#pragma once
// The main window and the command-line dialog, opened in process as start-up
// opens them over a folder of files, with a settings file and a history file
// of their own; for the tests of what both dialogs share.

#include "framework/AnsiText.h"
#include "pack/HistoryFile.h"
#include "res/resource.h"
#include "tests/support/FakeArchiver.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/TestApp.h"
#include "ui/CmdDlg.h"
#include "ui/StartDialogs.h"

#include <functional>
#include <string>
#include <vector>

namespace both {

// Both dialogs, opened as start-up opens them over a folder of files.
struct Fixture {
    test::TempDir dir;
    CString ini = dir / "Tarnel.ini";
    TestApp app{ini};
    CString history = HistoryFilePath();
    std::wstring out = dir / L"出力";
    std::wstring a = dir / L"報告書.txt";

    explicit Fixture(const std::string& optionLines = "")
    {
        DeleteFileA(history);
        test::WriteBytes(a, "a");
        test::MakeDir(out);
        test::WriteBytes(ini, "[Main]\r\nOutputMode=1\r\nOutDir=" + test::Ansi(out) + "\r\nSingles=1\r\n" + optionLines);
        test::MessageBoxes().clear();
        test::ShellExecutes().clear();
    }
    ~Fixture() { DeleteFileA(history); }

    void Main(const std::function<void(test::Ui&, HWND)>& script)
    {
        test::RunModal([&] { RunMainDialog(app); return 0; }, [&](test::Ui& ui) { script(ui, ui.WaitDialog("Tarnel")); });
    }
    INT_PTR Command(const std::function<void(test::Ui&, HWND)>& script, std::vector<std::wstring> items = {})
    {
        if (items.empty()) items = {a};
        return test::RunModal([&] { CCmdDlg dlg(items); return dlg.DoModal(); },
                              [&](test::Ui& ui) { script(ui, ui.WaitDialog("Tarnel")); });
    }
};

// The two dialogs' password controls.
struct PassIds {
    const char* name;
    bool command;
    int field, generate, note, encryption;
};
inline const PassIds kDialogs[] = {
    {"main window", false, IDC_PASS, IDC_GENERATE, IDC_PASS_NOTE, IDC_ENCRYPTION},
    {"command-line dialog", true, IDC_CMD_PASS, IDC_CMD_GENERATE, IDC_CMD_PASS_NOTE, IDC_CMD_ENCRYPTION},
};

inline void RunDialog(Fixture& f, const PassIds& d, const std::function<void(test::Ui&, HWND)>& script)
{
    if (d.command)
        f.Command([&](test::Ui& ui, HWND h) {
            script(ui, h);
            if (IsWindow(h)) ui.Close(h);
        });
    else
        f.Main([&](test::Ui& ui, HWND h) {
            script(ui, h);
            if (IsWindow(h)) ui.Close(h);
        });
}

// Packs f.a once as each dialog would: the command-line dialog's start, or a
// drop on the main window.
inline void PackOnce(test::Ui& ui, HWND h, const Fixture& f, const PassIds& d)
{
    if (d.command) {
        ui.Click(h, IDC_CMD_START);
        ui.WaitGone(h);
        return;
    }
    ui.Drop(GetDlgItem(h, IDC_DROPBOX), std::vector<std::wstring>{f.a});
    ui.WaitIdle(h);
}

} // namespace both
