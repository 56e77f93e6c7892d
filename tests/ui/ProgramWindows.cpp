/*
 * Opens each program dialog in turn over a throwaway INI file and two real files, lets a caller's
 * check inspect the live window, then destroys it. The main and command-line dialogs are opened
 * once per password note. The progress window is filled with its widest figures first. TemplateOf
 * maps the names passed to check back to templates, and Children lists a dialog's direct child
 * windows.
 */
#include "tests/ui/ProgramWindows.h"

#include "pack/PackBatch.h"
#include "pack/PasswordNote.h"
#include "res/resource.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/TestApp.h"
#include "ui/AboutDlg.h"
#include "ui/AddHistoryDlg.h"
#include "ui/CmdDlg.h"
#include "ui/MainDlg.h"
#include "ui/OptionsDlg.h"
#include "ui/ProgressDlg.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

void ForEachWindow(const std::function<void(const char* name, CDialog& dialog)>& check)
{
    TempDir dir;
    TestApp app(dir / "Tarnel.ini");
    const std::wstring a = dir / L"報告書.txt", b = dir / L"見積 2.xlsx";
    WriteBytes(a, "a");
    WriteBytes(b, "b");

    // If creation fails, the ASSERT returns from the lambda, so check and DestroyWindow are
    // skipped for that dialog.
    const auto run = [&](const char* name, CDialog& dialog, BOOL made) {
        ASSERT_TRUE(made) << name;
        check(name, dialog);
        DestroyWindow(dialog.m_hWnd);
    };
    // The dialogs with each note their password field may show.
    const struct {
        const char* main;
        const char* command;
        std::wstring note;
    } notes[] = {
        {"main window", "command-line dialog", PasswordNote(L"Ab3", false, L"Ab3", true)},
        {"main window, clipboard busy", "command-line dialog, clipboard busy", PasswordNote(L"Ab3", false, L"Ab3", false)},
        {"main window, UTF-8 caveat", "command-line dialog, UTF-8 caveat", PasswordNote(L"秘密", false, L"", false)},
    };
    for (const auto& n : notes) {
        {
            CMainDlg main;
            const BOOL made = main.Create(nullptr);
            if (made) SetDlgItemTextW(main.m_hWnd, IDC_PASS_NOTE, n.note.c_str());
            run(n.main, main, made);
        }
        {
            CCmdDlg command(std::vector<std::wstring>{a, b});
            const BOOL made = command.Create(nullptr);
            if (made) SetDlgItemTextW(command.m_hWnd, IDC_CMD_PASS_NOTE, n.note.c_str());
            run(n.command, command, made);
        }
    }
    {
        CProgressDlg progress(nullptr, nullptr);
        const BOOL made = progress.Open(nullptr);
        if (made) {
            // The widest each figure gets: a batch of 1000 GB, all but done,
            // after 99 hours.
            PackProgress p;
            p.items = 12;
            p.item = 11;
            p.path = a;
            p.entry = L"資料/見積 2.xlsx";
            p.done = 1000ull << 30;
            p.total = 1000ull << 30;
            // The elapsed time is 99:59:59 in milliseconds: (356400 + 3540 + 59) * 1000 =
            // 359999000. Done and total are both 1000 << 30 = 1073741824000 bytes.
            progress.Update(p, (99 * 3600 + 59 * 60 + 59) * 1000ull, 1000);
        }
        run("progress window", progress, made);
    }
    {
        CAboutDlg about;
        run("about box", about, about.Create(nullptr));
    }
    {
        CAddHistoryDlg add;
        run("add-password dialog", add, add.Create(nullptr));
    }
    {
        COptionsDlg options;
        run("options window", options, options.Create(nullptr));
    }
}

UINT TemplateOf(const char* name)
{
    const std::string n(name);
    // This is a prefix match, so every variant such as "main window, clipboard busy" maps to the
    // same template. Any unmatched name, including "add-password dialog", falls through to
    // IDD_ADD_HISTORY.
    if (n.rfind("main window", 0) == 0) return IDD_MAIN;
    if (n.rfind("command-line dialog", 0) == 0) return IDD_COMMAND;
    if (n == "progress window") return IDD_PROGRESS;
    if (n == "about box") return IDD_ABOUTBOX;
    if (n == "options window") return IDD_OPTIONS;
    return IDD_ADD_HISTORY;
}

std::vector<HWND> Children(HWND dialog)
{
    std::vector<HWND> children;
    // Walks only direct children, starting at the first child and following GW_HWNDNEXT.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    return children;
}

} // namespace test
