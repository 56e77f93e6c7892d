// Both dialogs while a long batch packs on the worker: they keep answering,
// the progress window comes up and stops the batch, closing asks first.
// The stand-in archiver holds its first item for as long as a file exists.
#include "res/resource.h"
#include "tests/support/FakeArchiver.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/TestApp.h"
#include "ui/CmdDlg.h"
#include "ui/PackingState.h"
#include "pack/HistoryFile.h"
#include "ui/StartDialogs.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

const char kProgressCaption[] = "圧縮中 - Tarnel";
const char kMemory[] = "メモリが不足しているため、操作を中止しました";

struct LongBatch {
    test::FakeArchiver fake{test::FakeArchiver::WithProgress};
    test::TempDir dir;
    CString ini = dir / "Tarnel.ini";
    CString hold = dir / "hold";
    TestApp app{ini};

    explicit LongBatch(const char* settings)
    {
        test::WriteBytes(ini, settings);
        test::WriteBytes(hold, "");
        SetEnvironmentVariableA("FAKEZIP_HOLD", hold);
        // The stand-in reports 4000 bytes per call: with b empty, a's first
        // report is a quarter of the batch.
        test::WriteBytes(dir / "a.txt", "a");
        test::WriteBytes(dir / "b.txt", "");
        DeleteFileA(HistoryFilePath());
        test::MessageBoxes().clear();
        test::SetMessageBoxAnswer(IDOK);
    }
    ~LongBatch()
    {
        test::SetMessageBoxAnswer(IDOK);
        DeleteFileA(HistoryFilePath());
    }
    void Release() { DeleteFileA(hold); }
};

// Whether window answers a message sent from another thread within 100 ms,
// while this thread's loop keeps running.
bool Answers(test::Ui& ui, HWND window)
{
    std::atomic<int> answered{-1};
    std::thread sender([&] {
        DWORD_PTR result = 0;
        answered = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 100, &result) != 0;
    });
    ui.WaitFor("the sent message", [&] { return answered != -1; });
    sender.join();
    return answered == 1;
}

// The permille last set on window's taskbar button, -1 when taken off,
// -2 when the last change was another window's or there was none.
int LastTaskbar(HWND window)
{
    const auto& calls = test::TaskbarCalls();
    return !calls.empty() && calls.back().window == window ? calls.back().permille : -2;
}

std::string Title(HWND h)
{
    char text[128] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

TEST(ProgressWindowTest, MainWindowAnswersShowsProgressAndStops)
{
    // Stopped by the button, then by Esc.
    for (const bool esc : {false, true}) {
        LongBatch b("[Main]\r\nOutputMode=2\r\nSingles=1\r\n");
        test::RunModal([&] { RunMainDialog(b.app); return 0; }, [&](test::Ui& ui) {
            HWND main = ui.WaitDialog("Tarnel");
            ui.Drop(GetDlgItem(main, IDC_DROPBOX), {(b.dir / "a.txt").str(), (b.dir / "b.txt").str()});
            EXPECT_EQ(Title(main), "処理中");
            EXPECT_FALSE(ui.Enabled(main, IDC_DROPBOX));
            HWND progress = ui.WaitDialog(kProgressCaption);
            EXPECT_TRUE(Answers(ui, main));
            EXPECT_TRUE(Answers(ui, progress));
            ui.WaitFor("a quarter done", [&] { return ui.Text(progress, IDC_PROGRESS_PERCENT) == "25%"; });
            EXPECT_NE(ui.Text(progress, IDC_PROGRESS_ITEM).Find("a.txt"), -1);
            EXPECT_EQ(ui.Text(progress, IDC_PROGRESS_FILE), "e1");
            EXPECT_EQ(SendDlgItemMessageA(progress, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0), 250);
            ui.WaitFor("the quarter on the taskbar button", [&] { return LastTaskbar(main) == 250; });
            if (!esc) {
                // Ticks go on while the item holds; the button is told of the quarter once.
                const CString time = ui.Text(progress, IDC_PROGRESS_TIME);
                ui.WaitFor("a second more", [&] { return ui.Text(progress, IDC_PROGRESS_TIME) != time; });
                const auto& calls = test::TaskbarCalls();
                EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                                        [&](const test::TaskbarCall& c) { return c.window == main && c.permille == 250; }),
                          1);
            }
            if (esc)
                ui.Key(progress, VK_ESCAPE);
            else
                ui.Click(progress, IDCANCEL);
            ui.WaitIdle(main);
            EXPECT_FALSE(IsWindow(progress));
            EXPECT_EQ(LastTaskbar(main), -1) << "taken off the button";
            EXPECT_EQ(Title(main), "Tarnel");
            EXPECT_TRUE(ui.Enabled(main, IDC_DROPBOX));
            ui.Close(main);
        });
        ASSERT_EQ(test::MessageBoxes().size(), 1u) << esc;
        EXPECT_EQ(test::Utf8(test::MessageBoxes()[0].text),
                  test::Utf8("圧縮を中止しました\n圧縮済み: 0 / 2 件\n未圧縮: " + (b.dir / "a.txt").str() + " ほか"));
        // One call, the first item's, then nothing.
        EXPECT_EQ(b.fake.Calls().find("b.txt"), std::string::npos) << esc;
    }
}

TEST(ProgressWindowTest, OptionsChangedDuringABatchCountOnlyForTheNext)
{
    LongBatch b("[Main]\r\nOutputMode=2\r\nSingles=0\r\n");
    test::RunModal([&] { RunMainDialog(b.app); return 0; }, [&](test::Ui& ui) {
        HWND main = ui.WaitDialog("Tarnel");
        ui.SetText(main, IDC_FILENAME, "前");
        ui.SetText(main, IDC_PASS, "旧pass");
        ui.Drop(GetDlgItem(main, IDC_DROPBOX), {(b.dir / "a.txt").str(), (b.dir / "b.txt").str()});
        ui.WaitDialog(kProgressCaption);
        ui.SetText(main, IDC_FILENAME, "後");
        ui.SetText(main, IDC_PASS, "新pass");
        ui.Click(main, IDC_MSG);
        b.Release();
        ui.WaitIdle(main);
        EXPECT_EQ(SendDlgItemMessageA(main, IDC_HISTORY, LB_GETCOUNT, 0, 0), 1);
        ui.Close(main);
    });
    const std::string calls = b.fake.Calls();
    const std::string archive = "-qrSP 旧pass \"" + (b.dir / "前.zip").str() + "\"";
    EXPECT_EQ(calls.find(archive), 0u) << test::Utf8(calls);
    EXPECT_NE(calls.find("\n" + archive), std::string::npos) << test::Utf8(calls);
    EXPECT_EQ(calls.find("新pass"), std::string::npos) << test::Utf8(calls);
    EXPECT_TRUE(test::MessageBoxes().empty());  // the completion box was off at the start
    const std::string history = test::ReadBytes(HistoryFilePath());
    EXPECT_EQ(history.find("旧pass"), 0u) << test::Utf8(history);
    EXPECT_EQ(history.find("新pass"), std::string::npos) << test::Utf8(history);
}

TEST(ProgressWindowTest, ClosingTheMainWindowDuringABatchAsksThenStopsAndSaves)
{
    LongBatch b("[Main]\r\nOutputMode=2\r\nSingles=1\r\nTray=1\r\n");
    test::RunModal([&] { RunMainDialog(b.app); return 0; }, [&](test::Ui& ui) {
        HWND main = ui.WaitDialog("Tarnel");
        ui.Drop(GetDlgItem(main, IDC_DROPBOX), {(b.dir / "a.txt").str()});
        EXPECT_FALSE(IsWindowVisible(main));
        // The icon, its tip, then the percent in the tip (a's first report is a quarter).
        ASSERT_FALSE(test::NotifyIcons().empty());
        const test::NotifyIconCall added = test::NotifyIcons()[0];
        EXPECT_EQ(added.message, static_cast<DWORD>(NIM_ADD));
        EXPECT_EQ(added.window, main);
        EXPECT_EQ(added.id, CPackingState::kIconId);
        EXPECT_EQ(added.callbackMessage, CPackingState::kIconMessage);
        EXPECT_EQ(added.tip, "処理中");
        // Drawn for the notification area's size, not the big icon shrunk.
        EXPECT_EQ(added.iconWidth, GetSystemMetrics(SM_CXSMICON));
        ui.WaitFor("the percent in the tip", [&] {
            const test::NotifyIconCall& last = test::NotifyIcons().back();
            return last.message == NIM_MODIFY && last.tip == "処理中 25%";
        });
        // In the notification area the window comes from a click on the icon.
        SendMessageA(main, CPackingState::kIconMessage, CPackingState::kIconId, WM_LBUTTONUP);
        HWND progress = ui.WaitDialog(kProgressCaption);
        // The main window's button is hidden: the progress window's shows it.
        ui.WaitFor("the quarter on the progress window's button", [&] { return LastTaskbar(progress) == 250; });
        EXPECT_TRUE(Answers(ui, main));

        test::SetMessageBoxAnswer(IDNO);
        PostMessageA(main, WM_CLOSE, 0, 0);
        ui.Settle();
        ASSERT_EQ(test::MessageBoxes().size(), 1u);
        EXPECT_EQ(test::MessageBoxes()[0].text, "圧縮中です。中止して終了しますか？");
        EXPECT_TRUE(IsWindow(progress));

        test::SetMessageBoxAnswer(IDYES);
        PostMessageA(main, WM_CLOSE, 0, 0);
        ui.WaitGone(main);
        EXPECT_FALSE(IsWindow(progress));
    });
    EXPECT_EQ(test::NotifyIcons().back().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(test::MessageBoxes().size(), 2u);
    // Saved as every close saves.
    EXPECT_EQ(b.app.Saved("Tray"), 1);
    EXPECT_EQ(b.app.Saved("Rect_top"), 0);
}

// In the notification area a close can come while the batch runs (from the
// taskbar or the system); the batch may end while its question is up.
TEST(ProgressWindowTest, AQuestionThatNoLongerAppliesGoesAwayAndTheOutcomeIsTold)
{
    LongBatch b("[Main]\r\nOutputMode=2\r\nSingles=1\r\nTray=1\r\nMsg=1\r\n");
    test::RunModal([&] { RunMainDialog(b.app); return 0; }, [&](test::Ui& ui) {
        HWND main = ui.WaitDialog("Tarnel");
        ui.Drop(GetDlgItem(main, IDC_DROPBOX), {(b.dir / "a.txt").str()});
        ui.WaitFor("the percent in the tip", [&] { return test::NotifyIcons().back().tip == "処理中 25%"; });
        test::HoldNextMessageBox();
        PostMessageA(main, WM_CLOSE, 0, 0);
        ui.WaitFor("the question", [&] { return test::MessageBoxes().size() == 1; });
        EXPECT_EQ(test::MessageBoxes()[0].text, "圧縮中です。中止して終了しますか？");
        b.Release();
        ui.WaitIdle(main);
        EXPECT_TRUE(test::HeldBoxWasEnded()) << "the question was left up";
        EXPECT_TRUE(IsWindowVisible(main)) << "the close went on without an answer";
        ui.Close(main);
    });
    ASSERT_EQ(test::MessageBoxes().size(), 2u);
    EXPECT_EQ(test::MessageBoxes()[1].text, "正常に終了しました");
}

TEST(ProgressWindowTest, CommandLineDialogAnswersAndClosingAsksAndSavesNothing)
{
    LongBatch b("[Main]\r\nOutputMode=2\r\nSingles=1\r\n");
    const std::string before = test::ReadBytes(b.ini);
    const std::vector<std::wstring> items{b.dir / L"a.txt", b.dir / L"b.txt"};
    const INT_PTR result = test::RunModal([&] { CCmdDlg dlg(items); return dlg.DoModal(); }, [&](test::Ui& ui) {
        HWND h = ui.WaitDialog("Tarnel");
        ui.Click(h, IDC_CMD_START);
        EXPECT_FALSE(IsWindowEnabled(h));
        HWND progress = ui.WaitDialog(kProgressCaption);
        EXPECT_TRUE(Answers(ui, h));
        EXPECT_TRUE(Answers(ui, progress));

        test::SetMessageBoxAnswer(IDNO);
        PostMessageA(h, WM_CLOSE, 0, 0);
        ui.Settle();
        EXPECT_TRUE(IsWindow(h));
        test::SetMessageBoxAnswer(IDYES);
        PostMessageA(h, WM_CLOSE, 0, 0);
        ui.WaitGone(h);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(test::MessageBoxes().size(), 2u);
    EXPECT_EQ(test::MessageBoxes()[1].text, "圧縮中です。中止して終了しますか？");
    EXPECT_EQ(test::ReadBytes(b.ini), before);
    EXPECT_EQ(b.fake.Calls().find("b.txt"), std::string::npos);
}

// The completion box throws, a fault after the outcome is taken: that one
// operation fails, yet the window leaves its busy state, so the next batch
// starts.
TEST(ProgressWindowTest, AThrowAfterABatchEndsLeavesNoWindowBusy)
{
    struct Row {
        const char* name;
        const char* settings;
        bool commandLine;
    };
    const Row rows[] = {
        {"main window", "[Main]\r\nOutputMode=2\r\nSingles=1\r\nMsg=1\r\n", false},
        {"main window in the notification area", "[Main]\r\nOutputMode=2\r\nSingles=1\r\nMsg=1\r\nTray=1\r\n", false},
        {"command-line dialog", "[Main]\r\nOutputMode=2\r\nSingles=1\r\nMsg=1\r\n", true},
    };
    for (const Row& row : rows) {
        LongBatch b(row.settings);
        b.Release();
        const std::vector<std::wstring> items{b.dir / L"a.txt"};
        const auto open = [&]() -> INT_PTR {
            if (!row.commandLine) {
                RunMainDialog(b.app);
                return 0;
            }
            CCmdDlg dlg(items);
            return dlg.DoModal();
        };
        const auto start = [&](test::Ui& ui, HWND h) {
            if (row.commandLine)
                ui.Click(h, IDC_CMD_START);
            else
                ui.Drop(GetDlgItem(h, IDC_DROPBOX), std::vector<std::wstring>{items[0]});
        };
        test::RunModal(open, [&](test::Ui& ui) {
            HWND h = ui.WaitDialog("Tarnel");
            test::ThrowFromNextMessageBox();
            start(ui, h);
            ui.WaitFor("the completion box and the fault's", [&] { return test::MessageBoxes().size() >= 2; });
            EXPECT_EQ(test::MessageBoxes()[0].text, "正常に終了しました") << row.name;
            EXPECT_EQ(test::MessageBoxes()[1].text, kMemory) << row.name;
            EXPECT_TRUE(IsWindowVisible(h)) << row.name;
            EXPECT_TRUE(IsWindowEnabled(h)) << row.name;
            EXPECT_EQ(Title(h), "Tarnel") << row.name;
            if (!row.commandLine) {
                EXPECT_TRUE(ui.Enabled(h, IDC_DROPBOX)) << row.name;
            }
            start(ui, h);
            ui.WaitFor("the next batch's completion box", [&] { return test::MessageBoxes().size() >= 3; });
            ui.WaitIdle(h);
            if (IsWindow(h)) ui.Close(h);
        });
        ASSERT_EQ(test::MessageBoxes().size(), 3u) << row.name;
        EXPECT_EQ(test::MessageBoxes()[2].text, "正常に終了しました") << row.name;
        const std::string calls = b.fake.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 2) << row.name << "\n" << test::Utf8(calls);
    }
}

} // namespace
