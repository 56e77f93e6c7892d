// The main window run as the program runs it, with a prepared INI file,
// worked with real messages, and the INI it writes when it closes.
#include "res/resource.h"
#include "tests/support/AboutItem.h"
#include "tests/support/HelpCalls.h"
#include "tests/support/DropFiles.h"
#include "tests/ui/BrowseSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TypedNames.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/TestApp.h"
#include "ui/MainDlg.h"
#include "ui/StartDialogs.h"
#include "pack/SendTo.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <functional>
#include <string>

namespace {

// The radio order gives the output mode: index i stands for mode i + 1.
const int kRadios[] = {IDC_OUT_FOLDER, IDC_OUT_BESIDE, IDC_OUT_DESKTOP};
const int kChecks[] = {IDC_SINGLES, IDC_TRAY, IDC_MSG, IDC_AUTOFINISH, IDC_UTF8_NAMES};

// The encryption combo's selected index, or CB_ERR (-1) when nothing is selected.
int EncryptionShown(HWND h) { return static_cast<int>(SendDlgItemMessageA(h, IDC_ENCRYPTION, CB_GETCURSEL, 0, 0)); }

// Members are built in declaration order, and each initializer uses the one before it. The INI
// path lies in this test's own folder, and the app is made with that path. Moving dir below ini
// would use an unbuilt folder.
struct MainWindow {
    test::TempDir dir;
    CString ini = dir / "Tarnel.ini";
    TestApp app{ini};

    // Opens the main window as start-up does and hands it to script.
    void Run(const std::function<void(test::Ui&, HWND)>& script)
    {
        test::RunModal([&] { RunMainDialog(app); return 0; }, [&](test::Ui& ui) {
            HWND h = ui.WaitDialog("Tarnel");
            script(ui, h);
        });
    }
};

// FromHandlePermanent returns null when no MFC object is attached to the window.
CMainDlg* Dlg(HWND h) { return static_cast<CMainDlg*>(CWnd::FromHandlePermanent(h)); }

// Returns 0 when no radio is checked, 1 to 3 for the single checked one, and -1 when more than one
// is checked. For example, if the first and third are checked, the first sets 1, and the third
// finds it non-zero and sets -1.
int SelectedRadio(test::Ui& ui, HWND h)
{
    int selected = 0;
    for (int i = 0; i < 3; ++i) {
        if (ui.Check(h, kRadios[i]) == BST_CHECKED) selected = selected ? -1 : i + 1;
    }
    return selected;  // -1: more than one
}

// rcWork of the nearest monitor is the screen area outside the taskbar, the area the window must
// stay inside.
RECT WorkArea(HWND h)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

TEST(MainDlgTest, FirstStartShowsDefaultsAndClosingWritesAllTenKeys)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        EXPECT_EQ(SelectedRadio(ui, h), 3);
        for (int id : kChecks) EXPECT_EQ(ui.Check(h, id), BST_UNCHECKED) << id;
        EXPECT_EQ(ui.Text(h, IDC_OUTDIR), "");
        EXPECT_EQ(ui.Text(h, IDC_FILENAME), "");
        EXPECT_EQ(ui.Text(h, IDC_PASS), "");
        EXPECT_TRUE(ui.Enabled(h, IDC_FILENAME));
        // Another test program may hold the (shared) foreground; once ours is
        // active the dialog gives the focus back to the control that had it.
        for (int i = 0; i < 20 && !GetFocus(); ++i) {
            SetForegroundWindow(h);
            ui.Settle();
        }
        EXPECT_EQ(GetFocus(), GetDlgItem(h, IDC_PASS));
        EXPECT_EQ(w.app.m_pMainWnd, Dlg(h));
        ui.Close(h);
    });
    // The exact bytes, in the key order the program writes them. The rectangle stays 0 because the
    // window was never moved, and the file name and password are not written at all.
    EXPECT_EQ(test::ReadBytes(w.ini),
              "[Main]\r\nOutputMode=3\r\nSingles=0\r\nTray=0\r\nMsg=0\r\nAutoFinish=0\r\nOutDir=\r\n"
              "Rect_top=0\r\nRect_bottom=0\r\nRect_left=0\r\nRect_right=0\r\nEncryption=0\r\nUtf8Names=0\r\n");
    // After closing, the app no longer points at the dialog.
    EXPECT_EQ(w.app.m_pMainWnd, nullptr);
}

TEST(MainDlgTest, SavedSettingsAreShownAndKept)
{
    MainWindow w;
    // Keys written in a different order from the one the program writes, with a non-ASCII folder,
    // to show that reading does not depend on order.
    test::WriteBytes(w.ini, "[Main]\r\nOutputMode=1\r\nSingles=1\r\nOutDir=C:\\出力\\表\r\nTray=1\r\nMsg=1\r\nAutoFinish=1\r\n"
                            "Encryption=1\r\nUtf8Names=1\r\n");
    w.Run([&](test::Ui& ui, HWND h) {
        EXPECT_EQ(SelectedRadio(ui, h), 1);
        EXPECT_EQ(EncryptionShown(h), 1);
        EXPECT_EQ(ui.Text(h, IDC_ENCRYPTION), "AES-256（安全）");
        for (int id : kChecks) EXPECT_EQ(ui.Check(h, id), BST_CHECKED) << id;
        EXPECT_EQ(ui.Text(h, IDC_OUTDIR), "C:\\出力\\表");
        // With Singles checked, the file-name field starts disabled.
        EXPECT_FALSE(ui.Enabled(h, IDC_FILENAME));
        ui.Close(h);
    });
    EXPECT_EQ(w.app.Saved("OutputMode"), 1);
    EXPECT_EQ(w.app.Saved("Singles"), 1);
    EXPECT_EQ(w.app.Saved("Tray"), 1);
    EXPECT_EQ(w.app.Saved("Msg"), 1);
    EXPECT_EQ(w.app.Saved("AutoFinish"), 1);
    EXPECT_EQ(w.app.Saved("Encryption"), 1);
    EXPECT_EQ(w.app.Saved("Utf8Names"), 1);
    EXPECT_EQ(w.app.SavedText("OutDir"), "C:\\出力\\表");
}

TEST(MainDlgTest, EveryWayOfClosingSavesWhatTheControlsShow)
{
    // Each way of closing runs in its own window and INI; the same edits must lead to the same
    // file in every case.
    struct Way {
        const char* name;
        std::function<void(test::Ui&, HWND)> close;
    };
    const Way ways[] = {
        {"Esc", [](test::Ui& ui, HWND h) { ui.Key(GetDlgItem(h, IDC_PASS), VK_ESCAPE); }},
        {"close box", [](test::Ui& ui, HWND h) { ui.SysCommand(h, SC_CLOSE); }},
        {"WM_CLOSE", [](test::Ui&, HWND h) { PostMessageA(h, WM_CLOSE, 0, 0); }},
    };
    for (const Way& way : ways) {
        MainWindow w;
        w.Run([&](test::Ui& ui, HWND h) {
            ui.SetText(h, IDC_FILENAME, "書類");
            ui.SetText(h, IDC_PASS, "秘密 pass");
            ui.Click(h, IDC_OUT_BESIDE);
            ui.SetText(h, IDC_OUTDIR, "D:\\アーカイブ\\");
            ui.Click(h, IDC_TRAY);
            ui.Click(h, IDC_MSG);
            ui.Click(h, IDC_AUTOFINISH);
            ui.Click(h, IDC_UTF8_NAMES);
            EXPECT_EQ(ui.Text(h, IDC_ENCRYPTION), "ZIP標準（互換性重視）") << way.name;
            // Moves from entry 0 to entry 1, which is saved as Encryption=1.
            ui.Key(GetDlgItem(h, IDC_ENCRYPTION), VK_DOWN);  // the next entry, as a person picks it
            // Enter never closes the window.
            ui.Key(GetDlgItem(h, IDC_PASS), VK_RETURN);
            EXPECT_TRUE(IsWindow(h)) << way.name;
            way.close(ui, h);
            ui.WaitGone(h);
        });
        // IDC_OUT_BESIDE is saved as mode 2 and the folder loses its trailing backslash. The typed
        // file name and password never reach the file.
        const std::string expected =
            "[Main]\r\nOutputMode=2\r\nSingles=0\r\nTray=1\r\nMsg=1\r\nAutoFinish=1\r\nOutDir=D:\\アーカイブ\r\n"
            "Rect_top=0\r\nRect_bottom=0\r\nRect_left=0\r\nRect_right=0\r\nEncryption=1\r\nUtf8Names=1\r\n";
        EXPECT_EQ(test::ReadBytes(w.ini), expected) << way.name;
    }
}

// Typed, not set: each character reaches the field as the keyboard sends it.
// An ANSI window took 出力é as 出力e, made that folder, packed into it,
// reported success and saved it.
TEST(MainDlgTest, TypedCharactersTheCodePageLacksStayExactUpToTheArchive)
{
    MainWindow w;
    // Mode 1 (the folder in IDC_OUTDIR), one archive per file, and a box when done.
    test::WriteBytes(w.ini, "[Main]\r\nOutputMode=1\r\nSingles=1\r\nMsg=1\r\n");
    const std::wstring source = w.dir / L"報告.txt";
    test::WriteBytes(source, "x");
    const std::wstring typed = w.dir / L"出力é";
    w.Run([&](test::Ui& ui, HWND h) {
        HWND field = GetDlgItem(h, IDC_OUTDIR);
        // Posted one by one with a repeat count of 1 in lParam, as the keyboard sends them; Settle
        // then lets the field process them.
        for (wchar_t c : typed) PostMessageW(field, WM_CHAR, c, 1);
        ui.Settle();
        EXPECT_EQ(test::Utf8(ui.TextW(h, IDC_OUTDIR)), test::Utf8(typed));
        ui.Drop(GetDlgItem(h, IDC_DROPBOX), std::vector<std::wstring>{source});
        ui.WaitIdle(h);
        ui.Close(h);
    });
    ASSERT_EQ(test::MessageBoxes().size(), 1u);
    EXPECT_EQ(test::MessageBoxes()[0].text, "正常に終了しました");
    EXPECT_TRUE(test::Exists(typed + L"\\報告.zip"));
    EXPECT_FALSE(test::Exists(w.dir / L"出力e")) << "a look-alike folder was made";
    // A folder the ANSI key cannot hold leaves OutDir empty. OutDirUnicode carries é written as
    // its UTF-8 bytes C3 A9, each as %XX.
    EXPECT_EQ(w.app.SavedText("OutDir"), "");
    EXPECT_EQ(w.app.SavedText("OutDirUnicode"), w.dir / "出力%C3%A9");
}

TEST(MainDlgTest, OutputFolderLosesOneTrailingBackslash)
{
    // Only one backslash is taken off the end. "E:\x\\" keeps one, "C:\" becomes "C:", and a path
    // without one stays as typed.
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"D:\\out\\", "D:\\out"},
        {"E:\\x\\\\", "E:\\x\\"},
        {"C:\\", "C:"},
        {"F:\\予定表", "F:\\予定表"},
    };
    for (const auto& c : cases) {
        MainWindow w;
        w.Run([&](test::Ui& ui, HWND h) {
            ui.SetText(h, IDC_OUTDIR, c.typed);
            ui.Close(h);
        });
        EXPECT_EQ(w.app.SavedText("OutDir"), c.saved) << test::Utf8(c.typed);
    }
}

TEST(MainDlgTest, LeavingTheFileNameChecksIt)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        HWND edit = GetDlgItem(h, IDC_FILENAME);
        // A name that has a message is refused: the field and m_strFileName are cleared and that
        // message is shown. Any other name is kept exactly.
        for (const test::TypedName& c : test::kTypedNames) {
            const std::wstring kept = c.message ? L"" : c.typed;
            const std::string typed = test::Utf8(std::wstring(c.typed));
            test::MessageBoxes().clear();
            ui.SetText(h, IDC_FILENAME, c.typed);
            // EN_KILLFOCUS is sent straight to the dialog, the way the edit reports losing the
            // focus.
            SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_FILENAME, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
            EXPECT_EQ(ui.TextW(h, IDC_FILENAME), kept) << typed;
            EXPECT_EQ(Dlg(h)->m_strFileName, kept) << typed;
            ASSERT_EQ(test::MessageBoxes().size(), c.message ? 1u : 0u) << typed;
            if (c.message) {
                EXPECT_EQ(test::MessageBoxes()[0].text, c.message);
                EXPECT_EQ(test::MessageBoxes()[0].owner, h);
            }
        }
        ui.Close(h);
    });
}

// The narrow form of the drop would give "cafe.txt" for "café.txt": the
// neighbour would be packed and the archive named after it. Dropped, the
// name packs exactly.
TEST(MainDlgTest, ADroppedNameTheCodePageLacksPacksExactly)
{
    MainWindow w;
    // Mode 2 puts the archive beside the source. The look-alike "cafe.txt" with other contents is
    // there, so packing the wrong file would produce cafe.zip.
    test::WriteBytes(w.ini, "[Main]\r\nOutputMode=2\r\nSingles=1\r\nMsg=1\r\n");
    const std::wstring accented = w.dir / L"café.txt";
    test::WriteBytes(accented, "accented");
    test::WriteBytes(w.dir / L"cafe.txt", "plain");
    w.Run([&](test::Ui& ui, HWND h) {
        test::MessageBoxes().clear();
        ui.Drop(GetDlgItem(h, IDC_DROPBOX), std::vector<std::wstring>{accented});
        ui.WaitIdle(h);
        ASSERT_EQ(test::MessageBoxes().size(), 1u);
        EXPECT_EQ(test::MessageBoxes()[0].text, "正常に終了しました");
        ui.Close(h);
    });
    const std::wstring archive = w.dir / L"café.zip";
    EXPECT_TRUE(test::Exists(archive)) << "the archive is named exactly";
    EXPECT_FALSE(test::Exists(w.dir / L"cafe.zip")) << "a look-alike was packed";
    const std::string bytes = test::ReadBytes(archive);
    // The bytes 0xC3 0xA9 are é in UTF-8, so the entry name is stored in UTF-8 inside the archive.
    EXPECT_NE(bytes.find("caf\xC3\xA9.txt"), std::string::npos) << "the entry's name, in UTF-8";
}

// A handler that throws fails its one operation: the window stays, the
// person is told, and closing still saves every setting.
TEST(MainDlgTest, AThrowInAHandlerLeavesTheWindowAndItsSettings)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        test::MessageBoxes().clear();
        // The next message box is recorded and then throws. The first box below is the file-name
        // message that throws, and the second is the one the dialog shows about the failed
        // operation.
        test::ThrowFromNextMessageBox();
        ui.SetText(h, IDC_FILENAME, "a:b");
        HWND edit = GetDlgItem(h, IDC_FILENAME);
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_FILENAME, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
        ASSERT_EQ(test::MessageBoxes().size(), 2u);
        EXPECT_EQ(test::MessageBoxes()[0].text, "ファイル名に使用できない文字が含まれています");
        EXPECT_EQ(test::MessageBoxes()[1].text, "メモリが不足しているため、操作を中止しました");
        EXPECT_EQ(test::MessageBoxes()[1].owner, h);
        EXPECT_TRUE(IsWindow(h));
        ui.Click(h, IDC_TRAY);
        EXPECT_EQ(ui.Check(h, IDC_TRAY), BST_CHECKED);
        ui.Close(h);
    });
    // Closing after the throw still writes the ticked Tray, the default mode 3 and a zero
    // rectangle.
    EXPECT_EQ(w.app.Saved("Tray"), 1);
    EXPECT_EQ(w.app.Saved("OutputMode"), 3);
    EXPECT_EQ(w.app.Saved("Rect_right"), 0);
}

TEST(MainDlgTest, SinglesToggleDisablesTheFileNameAtOnce)
{
    MainWindow w;
    // Starts checked and disabled. The three clicks go enabled, disabled, enabled, so Singles is
    // saved as 0.
    test::WriteBytes(w.ini, "[Main]\r\nSingles=1\r\n");
    w.Run([&](test::Ui& ui, HWND h) {
        EXPECT_FALSE(ui.Enabled(h, IDC_FILENAME));
        ui.Click(h, IDC_SINGLES);
        EXPECT_TRUE(ui.Enabled(h, IDC_FILENAME));
        ui.Click(h, IDC_SINGLES);
        EXPECT_FALSE(ui.Enabled(h, IDC_FILENAME));
        ui.Click(h, IDC_SINGLES);
        ui.Close(h);
    });
    EXPECT_EQ(w.app.Saved("Singles"), 0);
}

TEST(MainDlgTest, HandEditedSettingsOpenWithSoundValues)
{
    // Each broken value falls back to mode 3 and unchecked. Values are trimmed: " 2 " reads as 2.
    // Any non-zero flag, 5 or -1, reads as checked.
    const struct {
        const char* name;
        std::string ini;
        int radio;       // radio selected when open
        int singles;     // check state of 1004
        int tray;        // check state of 1011
        int savedMode;
    } cases[] = {
        {"unknown mode", "[Main]\r\nOutputMode=7\r\n", 3, 0, 0, 3},
        {"mode zero", "[Main]\r\nOutputMode=0\r\n", 3, 0, 0, 3},
        {"negative mode", "[Main]\r\nOutputMode=-2\r\n", 3, 0, 0, 3},
        {"mode not a number", "[Main]\r\nOutputMode=abc\r\nSingles=yes\r\n", 3, 0, 0, 3},
        {"blanks around", "[Main]\r\n  OutputMode = 2 \r\nTray= 1\r\n", 2, 0, 1, 2},
        {"flags out of range", "[Main]\r\nOutputMode=1\r\nSingles=5\r\nTray=-1\r\n", 1, 1, 1, 1},
        {"other section only", "[Other]\r\nOutputMode=1\r\nSingles=1\r\n", 3, 0, 0, 3},
        {"binary junk", std::string("\0\xff\xfe[Main\r\n==\r\n\x1a\x01", 16), 3, 0, 0, 3},
        {"empty values", "[Main]\r\nOutputMode=\r\nSingles=\r\nRect_left=\r\n", 3, 0, 0, 3},
    };
    for (const auto& c : cases) {
        MainWindow w;
        test::WriteBytes(w.ini, c.ini);
        w.Run([&](test::Ui& ui, HWND h) {
            EXPECT_EQ(SelectedRadio(ui, h), c.radio) << c.name;
            EXPECT_EQ(ui.Check(h, IDC_SINGLES), c.singles) << c.name;
            EXPECT_EQ(ui.Check(h, IDC_TRAY), c.tray) << c.name;
            ui.Close(h);
        });
        EXPECT_EQ(w.app.Saved("OutputMode"), c.savedMode) << c.name;
        EXPECT_EQ(w.app.Saved("Singles"), c.singles) << c.name;
        EXPECT_EQ(w.app.Saved("Tray"), c.tray) << c.name;
    }
}

// The first run, with no saved rectangle, gives the template's place and size, which every case
// below is measured against.
TEST(MainDlgTest, SavedPositionIsRestoredAndKeptOnScreen)
{
    // Where the template puts the window when nothing is saved.
    RECT home{};
    {
        MainWindow w;
        w.Run([&](test::Ui& ui, HWND h) {
            GetWindowRect(h, &home);
            ui.Close(h);
        });
    }
    const LONG width = home.right - home.left;
    const LONG height = home.bottom - home.top;

    const struct {
        const char* name;
        int left, top, right, bottom;  // saved
        bool moved;
        LONG x, y;                     // expected place when moved (INT_MIN: clamped to the work area edge)
    } cases[] = {
        {"both zero: not moved", 0, 50, 0, 300, false, 0, 0},
        {"left zero, right set", 0, 40, 500, 400, true, 0, 40},
        {"on screen", 100, 80, 400, 480, true, 100, 80},
        {"off to the lower right", 5000, 4000, 5300, 4400, true, INT_MAX, INT_MAX},
        {"off to the upper left", -3000, -2500, -2700, -2100, true, INT_MIN, INT_MIN},
        {"huge numbers", 2147483000, -2147483000, 2147483600, -2147482000, true, INT_MAX, INT_MIN},
    };
    // Left and right both 0 count as nothing saved. Any other rectangle moves the window there,
    // clamped inside the work area. INT_MAX means the right or bottom edge, and INT_MIN the left
    // or top edge.
    for (const auto& c : cases) {
        MainWindow w;
        CString text;
        // The arguments follow the order of the keys in the format: top, bottom, left, right.
        text.Format("[Main]\r\nRect_top=%d\r\nRect_bottom=%d\r\nRect_left=%d\r\nRect_right=%d\r\n", c.top, c.bottom, c.left, c.right);
        test::WriteBytes(w.ini, text.str());
        RECT shown{}, work{};
        w.Run([&](test::Ui& ui, HWND h) {
            GetWindowRect(h, &shown);
            work = WorkArea(h);
            ui.Close(h);
        });
        // The size is always the template's; only the place comes from the file.
        EXPECT_EQ(shown.right - shown.left, width) << c.name;
        EXPECT_EQ(shown.bottom - shown.top, height) << c.name;
        if (!c.moved) {
            EXPECT_EQ(shown.left, home.left) << c.name;
            EXPECT_EQ(shown.top, home.top) << c.name;
            // Nothing was moved, so what was read goes back.
            EXPECT_EQ(w.app.Saved("Rect_top"), c.top) << c.name;
            EXPECT_EQ(w.app.Saved("Rect_bottom"), c.bottom) << c.name;
            EXPECT_EQ(w.app.Saved("Rect_left"), c.left) << c.name;
            EXPECT_EQ(w.app.Saved("Rect_right"), c.right) << c.name;
            continue;
        }
        // For example, a work area ending at 1920 with a 300-wide window puts a window saved at x
        // = 5000 at 1620.
        const LONG x = c.x == INT_MAX ? work.right - width : c.x == INT_MIN ? work.left : c.x;
        const LONG y = c.y == INT_MAX ? work.bottom - height : c.y == INT_MIN ? work.top : c.y;
        EXPECT_EQ(shown.left, x) << c.name;
        EXPECT_EQ(shown.top, y) << c.name;
        EXPECT_GE(shown.left, work.left) << c.name;
        EXPECT_LE(shown.right, work.right) << c.name;
        EXPECT_GE(shown.top, work.top) << c.name;
        EXPECT_LE(shown.bottom, work.bottom) << c.name;
        // The place saved is the one on screen.
        EXPECT_EQ(w.app.Saved("Rect_left"), shown.left) << c.name;
        EXPECT_EQ(w.app.Saved("Rect_top"), shown.top) << c.name;
        EXPECT_EQ(w.app.Saved("Rect_right"), shown.right) << c.name;
        EXPECT_EQ(w.app.Saved("Rect_bottom"), shown.bottom) << c.name;
    }
}

TEST(MainDlgTest, DraggingRecordsTheRectangleAndTheNextStartKeepsItOnScreen)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        RECT drag{-5000, 100, -4700, 500};
        // WM_MOVING carries the proposed rectangle; three drags are sent and the last one goes to
        // the INI.
        SendMessageA(h, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&drag));
        drag = RECT{120, 90, 420, 490};
        SendMessageA(h, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&drag));
        drag = RECT{-5000, 100, -4700, 500};
        SendMessageA(h, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&drag));
        ui.Close(h);
    });
    // The drag itself is recorded as it was, the last one wins.
    EXPECT_EQ(w.app.Saved("Rect_left"), -5000);
    EXPECT_EQ(w.app.Saved("Rect_top"), 100);
    EXPECT_EQ(w.app.Saved("Rect_right"), -4700);
    EXPECT_EQ(w.app.Saved("Rect_bottom"), 500);

    RECT shown{}, work{};
    w.Run([&](test::Ui& ui, HWND h) {
        GetWindowRect(h, &shown);
        work = WorkArea(h);
        ui.Close(h);
    });
    // The next start clamps the off-screen left to the work-area edge, keeps top 100, and on
    // closing saves that place.
    EXPECT_EQ(shown.left, work.left);
    EXPECT_EQ(shown.top, 100);
    EXPECT_EQ(w.app.Saved("Rect_left"), work.left);
}

TEST(MainDlgTest, HelpOpensTheContentsWhateverTheRequest)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        ui.Command(h, ID_HELP);
        HELPINFO info{sizeof info, HELPINFO_WINDOW, IDC_PASS, GetDlgItem(h, IDC_PASS), 0, {0, 0}};
        SendMessageA(h, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        ui.Close(h);
    });
    // Both the menu command and F1 on the password field record (0, HELP_FINDER) in app.helps.
    const std::vector<std::pair<DWORD_PTR, UINT>> expected{{0, HELP_FINDER}, {0, HELP_FINDER}};
    EXPECT_EQ(w.app.helps, expected);
}

TEST(MainDlgTest, HelpOpensThePageInTheBrowserUnlessAClassicHelpFileIsThere)
{
    for (bool classicThere : {false, true}) {
        MainWindow w;
        const CString classic = w.dir / "Tarnel.HLP", page = w.dir / "Tarnel.html";
        test::WriteBytes(page, "<p>");
        if (classicThere) test::WriteBytes(classic, "help");
        // Switches the app to the real help paths. The .HLP file is created only in the second
        // pass, and ExpectHelpWent checks which of the two files received both requests.
        w.app.RealHelp(classic, page);
        test::ShellExecutes().clear();
        test::WinHelps().clear();
        w.Run([&](test::Ui& ui, HWND h) {
            ui.Command(h, ID_HELP);
            HELPINFO info{sizeof info, HELPINFO_WINDOW, IDC_PASS, GetDlgItem(h, IDC_PASS), 0, {0, 0}};
            SendMessageA(h, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            ui.Close(h);
        });
        test::ExpectHelpWent(classicThere, {classic, page, 2, HELP_FINDER, 0});
    }
}

TEST(MainDlgTest, AboutBoxOpensFromTheMenuAndTheSystemMenu)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        ui.SetText(h, IDC_FILENAME, "名前");
        // Opens the About box through the helper first, then again through IDM_ABOUT. The box must
        // be owned by the main window and must leave the typed file name as it was.
        test::ExpectAboutItemOpensTheAboutBox(ui, h);
        ui.Command(h, IDM_ABOUT);
        HWND about = ui.WaitDialog("バージョン情報 Tarnel");
        EXPECT_EQ(GetWindow(about, GW_OWNER), h);
        ui.Click(about, IDOK);
        ui.WaitGone(about);
        EXPECT_EQ(ui.Text(h, IDC_FILENAME), "名前");
        ui.Close(h);
    });
}

int g_iconErases = 0;
// A WH_CALLWNDPROC hook on this thread only counts WM_ICONERASEBKGND. CallNextHookEx then passes
// every message on.
LRESULT CALLBACK CountIconErases(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_ICONERASEBKGND) ++g_iconErases;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(MainDlgTest, MinimizedWindowPaintsItsIcon)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CountIconErases, nullptr, GetCurrentThreadId());
        g_iconErases = 0;
        // Painting while restored must not erase an icon background; once minimized, one WM_PAINT
        // must do so exactly once.
        SendMessageA(h, WM_PAINT, 0, 0);
        EXPECT_EQ(g_iconErases, 0);
        ShowWindow(h, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(h));
        SendMessageA(h, WM_PAINT, 0, 0);
        EXPECT_EQ(g_iconErases, 1);
        UnhookWindowsHookEx(hook);
        ShowWindow(h, SW_RESTORE);
        ui.Close(h);
    });
}

TEST(MainDlgTest, IconsFontAndFieldOrder)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        CMainDlg* dlg = Dlg(h);
        ASSERT_NE(dlg, nullptr);
        ASSERT_NE(dlg->m_hIcon, nullptr);
        // The caption and the taskbar each get the icon drawn for their size,
        // not one picture shrunk.
        EXPECT_EQ(test::IconWidth(reinterpret_cast<HICON>(SendMessageA(h, WM_GETICON, ICON_BIG, 0))), GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(test::IconWidth(reinterpret_cast<HICON>(SendMessageA(h, WM_GETICON, ICON_SMALL, 0))),
                  GetSystemMetrics(SM_CXSMICON));
        EXPECT_EQ(SendMessageA(h, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(dlg->m_hIcon));

        // The drop box shows its own 9-point font.
        HFONT font = reinterpret_cast<HFONT>(SendDlgItemMessageA(h, IDC_DROPBOX, WM_GETFONT, 0, 0));
        EXPECT_EQ(font, dlg->m_boxDrop.m_font.GetSafeHandle());
        LOGFONTA lf{};
        ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
        EXPECT_EQ(std::string(lf.lfFaceName), "ゴシック");
        HDC screen = GetDC(nullptr);
        // lfHeight is 9 points given in tenths: at 96 dpi, -MulDiv(90, 96, 720) = -12.
        EXPECT_EQ(lf.lfHeight, -MulDiv(90, GetDeviceCaps(screen, LOGPIXELSY), 720));
        ReleaseDC(nullptr, screen);

        // The output-folder field sits on top of the other controls, only its
        // hidden label (what screen readers read for it) just above it.
        EXPECT_EQ(GetWindow(h, GW_CHILD), GetDlgItem(h, IDC_OUTDIR_LABEL));
        EXPECT_EQ(GetWindow(GetDlgItem(h, IDC_OUTDIR_LABEL), GW_HWNDNEXT), GetDlgItem(h, IDC_OUTDIR));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, IDC_OUTDIR_LABEL)));
        // The controls the history and the drops will need are bound.
        EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(h, IDC_DROPBOX)), &dlg->m_boxDrop);
        EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(h, IDC_OUTDIR)), &dlg->m_editOutDir);
        EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(h, IDC_HISTORY)), &dlg->m_listHistory);
        ui.Close(h);
    });
}

TEST(MainDlgTest, OutputModeOperations)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        CMainDlg* dlg = Dlg(h);
        for (int mode : {1, 2, 3}) {
            dlg->SetOutputMode(mode);
            EXPECT_EQ(SelectedRadio(ui, h), mode);
            EXPECT_EQ(dlg->GetOutputMode(), mode);
        }
        // Mode 9 leaves the radios as mode 3 left them. With every radio cleared, GetOutputMode
        // still returns 3.
        dlg->SetOutputMode(9);  // changes no radio
        EXPECT_EQ(SelectedRadio(ui, h), 3);
        for (int id : kRadios) CheckDlgButton(h, id, BST_UNCHECKED);
        EXPECT_EQ(dlg->GetOutputMode(), 3);
        // Typed text and ticks survive the push.
        ui.SetText(h, IDC_PASS, "入力中");
        ui.Click(h, IDC_MSG);
        // Setting the mode must keep the typed password and the tick, and m_strPass must then hold
        // that text.
        dlg->SetOutputMode(2);
        EXPECT_EQ(ui.Text(h, IDC_PASS), "入力中");
        EXPECT_EQ(ui.Check(h, IDC_MSG), BST_CHECKED);
        EXPECT_EQ(dlg->m_strPass, L"入力中");
        ui.Close(h);
    });
}

TEST(MainDlgTest, BrowseSetsTheFolderAndItsModeOnlyWhenConfirmed)
{
    MainWindow w;
    const BrowseFolders folders;
    const CString& start = folders.start;
    const CString& chosen = folders.chosen;
    w.Run([&](test::Ui& ui, HWND h) {
        ui.SetText(h, IDC_OUTDIR, start + "\\");
        ui.Click(h, IDC_OUT_BESIDE);
        ui.SetText(h, IDC_PASS, "typed");

        ui.Click(h, IDC_BROWSE);
        // WaitDialog with a null caption waits for the browse dialog owned by h.
        HWND browse = ui.WaitDialog(nullptr, h);
        ui.Click(browse, IDCANCEL);
        ui.WaitGone(browse);
        // Cancel leaves the folder, trailing backslash included, and mode 2 as they were.
        EXPECT_EQ(ui.Text(h, IDC_OUTDIR), start + "\\");
        EXPECT_EQ(SelectedRadio(ui, h), 2);

        ui.Click(h, IDC_BROWSE);
        browse = ui.WaitDialog(nullptr, h);
        // Selects the folder by path, as a click in the tree would. OK then sets that folder and
        // switches to mode 1.
        SendMessageA(browse, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(chosen.c_str()));
        ui.Click(browse, IDOK);
        ui.WaitGone(browse);
        EXPECT_EQ(ui.Text(h, IDC_OUTDIR), chosen);
        EXPECT_EQ(SelectedRadio(ui, h), 1);
        EXPECT_EQ(ui.Text(h, IDC_PASS), "typed");
        ui.Close(h);
    });
    EXPECT_EQ(w.app.Saved("OutputMode"), 1);
    EXPECT_EQ(w.app.SavedText("OutDir"), chosen);
}


// The Send To shortcut of the main window, in a folder of the test's own.
std::wstring g_sendTo;
// A plain function installed through SetSendToFolderLookup, so it takes its folder from the global
// set by each test. It reports S_OK and creates the folder when asked to.
std::wstring TestSendTo(bool create, HRESULT& error)
{
    error = S_OK;
    if (create) CreateDirectoryW(g_sendTo.c_str(), nullptr);
    return g_sendTo;
}

// The running program's path, which a shortcut made by the Send To item must point at.
std::wstring ThisProgram()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// The popup of the menu bar that holds id.
HMENU PopupWith(HWND h, UINT id)
{
    // GetMenuState returns -1 when id is not in a popup. The first popup of the menu bar that
    // holds it is returned, or null if none does.
    HMENU bar = GetMenu(h);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU popup = GetSubMenu(bar, i);
        if (popup && GetMenuState(popup, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) return popup;
    }
    return nullptr;
}

// Whether the Send To item shows a check once its menu opens.
bool SendToChecked(HWND h)
{
    HMENU popup = PopupWith(h, IDM_SENDTO);
    EXPECT_NE(popup, nullptr);
    // WM_INITMENUPOPUP makes the dialog refresh the item's check before the check is read, as it
    // does when the menu opens.
    SendMessageW(h, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    return (GetMenuState(popup, IDM_SENDTO, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

std::wstring LinkTarget(const std::wstring& link)
{
    std::wstring target;
    HRESULT error;
    // The error is ignored here; the caller compares the target text only.
    ReadShortcutTarget(link, target, error);
    return target;
}

TEST(MainDlgTest, TheSendToItemAddsOurShortcutShowsItAndTakesItAway)
{
    MainWindow w;
    g_sendTo = w.dir / L"SendTo";
    const SendToFolderLookup previous = SetSendToFolderLookup(&TestSendTo);
    const std::wstring link = g_sendTo + L"\\Tarnel.lnk";
    w.Run([&](test::Ui& ui, HWND h) {
        HMENU popup = PopupWith(h, IDM_SENDTO);
        ASSERT_NE(popup, nullptr) << "the item sits in a drop-down menu, where a check shows";
        EXPECT_EQ(test::MenuText(popup, IDM_SENDTO), "「送る」に追加(&S)");
        EXPECT_FALSE(SendToChecked(h));
        // Adding puts Tarnel.lnk in the test's SendTo folder, pointing at this program.
        ui.Command(h, IDM_SENDTO);
        EXPECT_EQ(LinkTarget(link), ThisProgram());
        EXPECT_TRUE(SendToChecked(h));
        // Deleted in Explorer meanwhile: the menu shows it when it opens.
        DeleteFileW(link.c_str());
        EXPECT_FALSE(SendToChecked(h));
        ui.Command(h, IDM_SENDTO);
        EXPECT_TRUE(SendToChecked(h));
        ui.Command(h, IDM_SENDTO);
        EXPECT_FALSE(test::Exists(link));
        EXPECT_FALSE(SendToChecked(h));
        EXPECT_TRUE(test::MessageBoxes().empty());
        ui.Close(h);
    });
    // Puts the previous lookup back, so later tests use their own folder.
    SetSendToFolderLookup(previous);
}

// A Tarnel.lnk pointing elsewhere is replaced only when the person says
// yes; a shortcut of another name to this program stays, and is named.
TEST(MainDlgTest, TheSendToItemAsksBeforeReplacingAndNamesWhatItLeaves)
{
    struct Row {
        const char* name;
        bool elsewhere;     // a Tarnel.lnk to another program is there first
        bool otherName;     // and a shortcut of another name to this program
        int answer;
        const wchar_t* box; // the start of the one box shown, after a second click when ours
        bool oursAfter;
    };
    // Each row sets up the SendTo folder, gives the answer the next box will return, and checks
    // the one box shown and whether our item ends checked.
    const Row rows[] = {
        {"elsewhere, no", true, false, IDNO, L"「送る」にはすでに Tarnel.lnk があり、次を指しています：", false},
        {"elsewhere, yes", true, false, IDYES, L"「送る」にはすでに Tarnel.lnk があり、次を指しています：", true},
        {"another name", false, true, IDOK, L"「送る」から Tarnel.lnk を外しました。", false},
    };
    for (const Row& row : rows) {
        MainWindow w;
        g_sendTo = w.dir / L"SendTo";
        test::MakeDir(g_sendTo);
        const SendToFolderLookup previous = SetSendToFolderLookup(&TestSendTo);
        const std::wstring link = g_sendTo + L"\\Tarnel.lnk", other = w.dir / L"別の Tarnel.exe";
        const std::wstring otherName = L"圧縮 😀.lnk";
        test::WriteBytes(other, "MZ");
        if (row.elsewhere) {
            // Places a Tarnel.lnk that points at the other program before the window opens.
            ASSERT_FALSE(AddSendTo(other, false)) << row.name;
        }
        if (row.otherName) {
            ASSERT_FALSE(AddSendTo(ThisProgram(), false)) << row.name;
            // Renames our own shortcut, so only a shortcut of another name points at this program.
            ASSERT_TRUE(MoveFileW(link.c_str(), (g_sendTo + L"\\" + otherName).c_str())) << row.name;
        }
        // The link's bytes before the run, to show that a No answer leaves it untouched.
        const std::string before = test::ReadBytes(link);
        test::MessageBoxes().clear();
        test::SetMessageBoxAnswer(row.answer);
        w.Run([&](test::Ui& ui, HWND h) {
            EXPECT_FALSE(SendToChecked(h)) << row.name;
            ui.Command(h, IDM_SENDTO);
            // With only the renamed shortcut there, the first click adds Tarnel.lnk without
            // asking. The second click removes it and shows one box that names the shortcut it
            // leaves.
            if (row.otherName) {
                EXPECT_TRUE(SendToChecked(h)) << row.name;
                EXPECT_TRUE(test::MessageBoxes().empty()) << row.name;
                ui.Command(h, IDM_SENDTO);
            }
            EXPECT_EQ(SendToChecked(h), row.oursAfter) << row.name;
            ui.Close(h);
        });
        ASSERT_EQ(test::MessageBoxes().size(), 1u) << row.name;
        // rfind(row.box, 0) == 0 checks that the box's text starts with row.box.
        EXPECT_EQ(test::MessageBoxes()[0].wtext.rfind(row.box, 0), 0u) << row.name << ": " << test::Utf8(test::MessageBoxes()[0].wtext);
        if (row.elsewhere) {
            EXPECT_NE(test::MessageBoxes()[0].wtext.find(other), std::wstring::npos) << row.name;
            // The box asks Yes or No with the question icon and names the program the old link
            // points at.
            EXPECT_EQ(test::MessageBoxes()[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO)) << row.name;
            if (row.oursAfter) {
                EXPECT_EQ(LinkTarget(link), ThisProgram()) << row.name;
            } else {
                EXPECT_EQ(test::ReadBytes(link), before) << row.name << ": untouched";
            }
        } else {
            EXPECT_NE(test::MessageBoxes()[0].wtext.find(otherName), std::wstring::npos) << row.name;
            EXPECT_FALSE(test::Exists(link)) << row.name;
            // The renamed shortcut must still point at this program.
            EXPECT_EQ(LinkTarget(g_sendTo + L"\\" + otherName), ThisProgram()) << row.name << ": left as it was";
        }
        SetSendToFolderLookup(previous);
    }
}

} // namespace
