// Packing without dragging: files copied in Explorer and pasted, the open
// dialog's choice (answered through its seam) and the keyboard's way to the
// drop box; each packs as a drop of the same items would.
#include "res/resource.h"
#include "tests/support/DropFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/TestApp.h"
#include "ui/ItemPicker.h"
#include "ui/StartDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct MainWindow {
    test::TempDir dir;
    CString ini = dir / "Tarnel.ini";
    TestApp app{ini};

    MainWindow()
    {
        // One archive per item, beside it, and the completion message.
        test::WriteBytes(ini, "[Main]\r\nOutputMode=2\r\nSingles=1\r\nMsg=1\r\n");
    }
    void Run(const std::function<void(test::Ui&, HWND)>& script)
    {
        test::RunModal([&] { RunMainDialog(app); return 0; }, [&](test::Ui& ui) { script(ui, ui.WaitDialog("Tarnel")); });
    }
};

void PutFiles(const std::vector<std::wstring>& paths)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_NE(SetClipboardData(CF_HDROP, test::MakeDropW(paths)), nullptr);
    CloseClipboard();
}

void PutText(const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(mem), text.c_str(), bytes);
    GlobalUnlock(mem);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, mem), nullptr);
    CloseClipboard();
}

void ClearClipboard()
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

// Runs press with keys held down, as the thread's keyboard reads them.
void Holding(std::initializer_list<int> keys, const std::function<void()>& press)
{
    BYTE state[256], saved[256];
    GetKeyboardState(saved);
    std::memcpy(state, saved, sizeof state);
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
    press();
    SetKeyboardState(saved);
}

// The archive the main window makes of item beside it, and whether it holds
// the item's name exactly (in UTF-8, as any name outside code page 932 is).
bool PackedExactly(const std::wstring& item, const std::string& nameUtf8)
{
    const std::wstring archive = item.substr(0, item.rfind(L'.')) + L".zip";
    return test::ReadBytes(archive).find(nameUtf8) != std::string::npos;
}

// Each way of pasting, from the person's keys to the message itself.
const struct PasteWay {
    const char* name;
    void (*paste)(test::Ui& ui, HWND h);
} kPasteWays[] = {
    {"Ctrl+V", [](test::Ui& ui, HWND h) { Holding({VK_CONTROL}, [&] { ui.Key(GetDlgItem(h, IDC_DROPBOX), 'V'); }); }},
    {"Shift+Insert", [](test::Ui& ui, HWND h) { Holding({VK_SHIFT}, [&] { ui.Key(GetDlgItem(h, IDC_DROPBOX), VK_INSERT); }); }},
    {"its menu's 貼り付け", [](test::Ui& ui, HWND h) { ui.Command(GetDlgItem(h, IDC_DROPBOX), IDM_PASTE); }},
    {"WM_PASTE to the box", [](test::Ui& ui, HWND h) { PostMessageW(GetDlgItem(h, IDC_DROPBOX), WM_PASTE, 0, 0); ui.Settle(); }},
    {"WM_PASTE to the window", [](test::Ui& ui, HWND h) { PostMessageW(h, WM_PASTE, 0, 0); ui.Settle(); }},
};

TEST(PasteAndPickTest, FilesOnTheClipboardPackAsADropWould)
{
    MainWindow w;
    w.Run([&](test::Ui& ui, HWND h) {
        ui.Focus(h, GetDlgItem(h, IDC_DROPBOX));
        int n = 0;
        for (const PasteWay& way : kPasteWays) {
            // The wave dash (U+301C) is one of the characters code page 932 lacks.
            const std::wstring stem = L"見積〜最終 " + std::to_wstring(++n);
            const std::wstring item = w.dir / (stem + L".txt").c_str(), other = w.dir / (stem + L" 表ソ.txt").c_str();
            test::WriteBytes(item, "pasted");
            test::WriteBytes(other, "pasted too");
            PutFiles({item, other});
            test::MessageBoxes().clear();
            way.paste(ui, h);
            ui.WaitIdle(h);
            ASSERT_EQ(test::MessageBoxes().size(), 1u) << way.name;
            EXPECT_EQ(test::MessageBoxes()[0].text, "正常に終了しました") << way.name;
            EXPECT_TRUE(PackedExactly(item, test::Utf8(stem + L".txt"))) << way.name;
            EXPECT_TRUE(PackedExactly(other, test::Utf8(stem + L" 表ソ.txt"))) << way.name << ": every item";
        }
        ui.Close(h);
    });
}

TEST(PasteAndPickTest, TextOrNothingOnTheClipboardPacksNothing)
{
    MainWindow w;
    const std::wstring file = w.dir / L"書類.txt";
    test::WriteBytes(file, "text");
    w.Run([&](test::Ui& ui, HWND h) {
        ui.Focus(h, GetDlgItem(h, IDC_DROPBOX));
        for (const bool text : {true, false}) {
            if (text)
                PutText(file);  // a path as text is still only text
            else
                ClearClipboard();
            for (const PasteWay& way : kPasteWays) {
                test::MessageBoxes().clear();
                way.paste(ui, h);
                EXPECT_TRUE(test::MessageBoxes().empty()) << way.name << (text ? " with text" : " with nothing");
                EXPECT_FALSE(test::Exists(w.dir / L"書類.zip")) << way.name;
            }
        }
        ui.Close(h);
    });
}

// The open dialog's stand-in: what it was asked for, and its answer.
struct Picked {
    std::vector<PickWhat> asked;
    std::vector<HWND> owners;
    std::vector<std::wstring> files, folders;
    Refusal refusal;
} g_picked;

Refusal AnswerPicker(HWND owner, PickWhat what, std::vector<std::wstring>& chosen)
{
    g_picked.asked.push_back(what);
    g_picked.owners.push_back(owner);
    chosen = what == PickWhat::Files ? g_picked.files : g_picked.folders;
    return g_picked.refusal;
}

TEST(PasteAndPickTest, TabReachesTheBoxAndEachWayToTheOpenDialogPacksItsChoice)
{
    MainWindow w;
    const ItemPicker previous = SetItemPicker(&AnswerPicker);
    const std::wstring folderName = L"写真 😀", folder = w.dir / folderName.c_str();
    test::MakeDir(folder);
    test::WriteBytes(folder + L"\\a.jpg", "jpeg");
    const struct {
        const char* name;
        void (*open)(test::Ui& ui, HWND box);
        PickWhat what;
    } ways[] = {
        {"Enter", [](test::Ui& ui, HWND box) { ui.Key(box, VK_RETURN); }, PickWhat::Files},
        {"Space", [](test::Ui& ui, HWND box) { ui.Key(box, VK_SPACE); }, PickWhat::Files},
        {"its menu's ファイルを選択", [](test::Ui& ui, HWND box) { ui.Command(box, IDM_PICK_FILES); }, PickWhat::Files},
        {"its menu's フォルダーを選択", [](test::Ui& ui, HWND box) { ui.Command(box, IDM_PICK_FOLDERS); }, PickWhat::Folders},
    };
    w.Run([&](test::Ui& ui, HWND h) {
        const HWND box = GetDlgItem(h, IDC_DROPBOX);
        // From the control before it in the tab order.
        ui.Focus(h, GetDlgItem(h, IDC_ENCRYPTION));
        ui.Key(GetDlgItem(h, IDC_ENCRYPTION), VK_TAB);
        ASSERT_EQ(GetFocus(), box) << "Tab reaches the drop box";
        int n = 0;
        for (const auto& way : ways) {
            const std::wstring stem = L"価格−改定 " + std::to_wstring(++n);
            const std::wstring file = w.dir / (stem + L".txt").c_str();
            test::WriteBytes(file, "chosen");
            g_picked = Picked();
            g_picked.files = {file};
            g_picked.folders = {folder};
            test::MessageBoxes().clear();
            way.open(ui, box);
            ui.WaitIdle(h);
            ASSERT_EQ(g_picked.asked.size(), 1u) << way.name;
            EXPECT_EQ(g_picked.asked[0], way.what) << way.name;
            EXPECT_EQ(g_picked.owners[0], h) << way.name << ": the dialog belongs to the main window";
            ASSERT_EQ(test::MessageBoxes().size(), 1u) << way.name;
            EXPECT_EQ(test::MessageBoxes()[0].text, "正常に終了しました") << way.name;
            if (way.what == PickWhat::Files) {
                EXPECT_TRUE(PackedExactly(file, test::Utf8(stem + L".txt"))) << way.name;
            } else {
                const std::string entry = test::Utf8(folderName + L"/a.jpg");
                EXPECT_NE(test::ReadBytes(folder + L".zip").find(entry), std::string::npos) << way.name;
                DeleteFileW((folder + L".zip").c_str());
            }
        }

        // A batch that fails gives the focus back to the box, where the
        // keyboard left it (disabling the box took it away).
        ui.Focus(h, box);
        g_picked = Picked();
        g_picked.files = {w.dir / L"消えた.txt"};
        test::MessageBoxes().clear();
        ui.Key(box, VK_RETURN);
        ui.WaitIdle(h);
        ASSERT_EQ(test::MessageBoxes().size(), 1u);
        EXPECT_EQ(test::MessageBoxes()[0].text.rfind("圧縮エラーが発生しました", 0), 0u) << test::MessageBoxes()[0].text;
        EXPECT_EQ(GetFocus(), box);

        // Cancelled: nothing; a dialog that cannot open: the system's words.
        g_picked = Picked();
        test::MessageBoxes().clear();
        ui.Key(box, VK_RETURN);
        EXPECT_EQ(g_picked.asked.size(), 1u);
        EXPECT_TRUE(test::MessageBoxes().empty());
        g_picked.refusal = Refuse(L"選択する画面を開けませんでした\nテスト", MB_ICONERROR);
        ui.Key(box, VK_RETURN);
        ASSERT_EQ(test::MessageBoxes().size(), 1u);
        EXPECT_EQ(test::MessageBoxes()[0].wtext, L"選択する画面を開けませんでした\nテスト");
        ui.Close(h);
    });
    SetItemPicker(previous);
}

// The open menu of this thread (a popup menu's window), or null.
HWND OpenMenu()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND w, LPARAM out) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (std::strcmp(cls, "#32768") == 0 && IsWindowVisible(w)) *reinterpret_cast<HWND*>(out) = w;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The box's context menu, from the keyboard (Shift+F10 or the menu key) and
// from a right-click: 「貼り付け」 is offered only while files are on the
// clipboard, and its letter pastes them.
TEST(PasteAndPickTest, TheBoxsMenuFromKeysOrMouseOffersPasteOnlyForFiles)
{
    MainWindow w;
    const std::wstring file = w.dir / L"価格−改定.txt";
    test::WriteBytes(file, "menu");
    w.Run([&](test::Ui& ui, HWND h) {
        const HWND box = GetDlgItem(h, IDC_DROPBOX);
        for (const bool files : {false, true}) {
            if (files)
                PutFiles({file});
            else
                PutText(file);
            test::MessageBoxes().clear();
            if (files) {
                // A right-click: the static lets the mouse through to the window.
                RECT r;
                GetWindowRect(box, &r);
                PostMessageW(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(r.left + 20, r.top + 20));
            } else {
                PostMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), -1);
            }
            HWND menu = nullptr;
            ui.WaitFor("the box's menu", [&] { return (menu = OpenMenu()) != nullptr; });
            const HMENU items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
            EXPECT_EQ(test::MenuText(items, IDM_PASTE), "貼り付け(&P)\tCtrl+V");
            EXPECT_EQ(test::MenuText(items, IDM_PICK_FILES), "ファイルを選択(&F)…\tEnter");
            EXPECT_EQ(test::MenuText(items, IDM_PICK_FOLDERS), "フォルダーを選択(&O)…");
            EXPECT_EQ((GetMenuState(items, IDM_PASTE, MF_BYCOMMAND) & MF_GRAYED) != 0, !files);
            if (files) {
                ui.Key(box, 'P');
            } else {
                EndMenu();
                ui.Settle();
            }
            ui.WaitFor("the menu to close", [] { return OpenMenu() == nullptr; });
            ui.WaitIdle(h);
            EXPECT_EQ(test::MessageBoxes().size(), files ? 1u : 0u);
        }
        ui.Close(h);
    });
    EXPECT_TRUE(PackedExactly(file, test::Utf8(std::wstring(L"価格−改定.txt"))));
}

// The system's own dialog, as far as Wine shows it: it opens over the main
// window with the title of what is asked for; cancelled, nothing packs; a
// file or a folder typed into it packs.
TEST(PasteAndPickTest, TheSystemsOpenDialogOpensOverTheWindowAndItsChoicePacks)
{
    MainWindow w;
    const std::wstring file = w.dir / L"見積〜最終.txt", folder = w.dir / L"資料";
    test::WriteBytes(file, "typed");
    test::MakeDir(folder);
    test::WriteBytes(folder + L"\\a.txt", "in a folder");
    w.Run([&](test::Ui& ui, HWND h) {
        const HWND box = GetDlgItem(h, IDC_DROPBOX);
        test::MessageBoxes().clear();
        ui.Command(box, IDM_PICK_FILES);
        HWND picker = ui.WaitDialog(nullptr, h);
        EXPECT_EQ(GetWindow(picker, GW_OWNER), h);
        wchar_t title[64] = {};
        GetWindowTextW(picker, title, 64);
        EXPECT_STREQ(title, L"圧縮するファイルを選択");
        ui.Click(picker, IDCANCEL);
        ui.WaitGone(picker);
        EXPECT_TRUE(test::MessageBoxes().empty());

        ui.Command(box, IDM_PICK_FILES);
        picker = ui.WaitDialog(nullptr, h);
        ui.SetText(picker, 0x480, file.c_str());  // the file name field
        ui.Click(picker, IDOK);
        ui.WaitGone(picker);
        ui.WaitIdle(h);
        ASSERT_EQ(test::MessageBoxes().size(), 1u);
        EXPECT_EQ(test::MessageBoxes()[0].text, "正常に終了しました");
        EXPECT_TRUE(PackedExactly(file, test::Utf8(std::wstring(L"見積〜最終.txt"))));

        // Folders: a dialog of their own.
        test::MessageBoxes().clear();
        ui.Command(box, IDM_PICK_FOLDERS);
        picker = ui.WaitDialog(nullptr, h);
        GetWindowTextW(picker, title, 64);
        EXPECT_STREQ(title, L"圧縮するフォルダーを選択");
        ui.SetText(picker, 0x480, folder.c_str());
        ui.Click(picker, IDOK);
        ui.WaitGone(picker);
        ui.WaitIdle(h);
        ASSERT_EQ(test::MessageBoxes().size(), 1u);
        EXPECT_NE(test::ReadBytes(folder + L".zip").find("a.txt"), std::string::npos);
        ui.Close(h);
    });
}

} // namespace
