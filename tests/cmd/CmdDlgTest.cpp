// The command-line dialog run in process with a prepared INI file and history
// file, worked with real messages, packing with the real archiver beside this
// test program (build/tests/bin/cmd, so its PassList.dat is this program's alone).
#include "framework/AnsiText.h"
#include "framework/MessageBox.h"
#include "pack/DesktopFolder.h"
#include "res/resource.h"
#include "tests/support/AboutItem.h"
#include "tests/support/HelpCalls.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TypedNames.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/BrowseSupport.h"
#include "tests/ui/TestApp.h"
#include "pack/HistoryFile.h"
#include "ui/CmdDlg.h"
#include "ui/HistoryList.h"
#include "ui/StartDialogs.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The three check boxes (Singles, Tray, Msg) that the tests read and click together; each table
// row has one expected state for all three.
const int kChecks[] = {IDC_CMD_SINGLES, IDC_CMD_TRAY, IDC_CMD_MSG};

// The selected entry of the encryption choice, where 1 is the entry that Down reaches as AES-256
// in the packing test. CB_ERR (-1) is returned when nothing is selected.
int EncryptionShown(HWND h) { return static_cast<int>(SendDlgItemMessageA(h, IDC_CMD_ENCRYPTION, CB_GETCURSEL, 0, 0)); }

// The folder that the swapped-in desktop lookup returns. Tests empty it to make the lookup fail,
// which the dialog reports as kStatusNoDesktop.
CString g_desktop;
std::wstring FakeDesktop() { return fw::Wide(g_desktop); }

// Fixture for one dialog run. The member order matters: ini is built from dir and app from ini, so
// dir must be declared first. The history file is deleted on entry and on exit, and the desktop
// lookup is swapped in the constructor and put back in the destructor.
struct CmdWindow {
    test::TempDir dir;
    CString ini = dir / "Tarnel.ini";
    TestApp app{ini};
    // The history file is shared by every test in this binary, which is why it is removed at both
    // ends.
    CString history = HistoryFilePath();
    DesktopFolderLookup shell;

    CmdWindow()
    {
        DeleteFileA(history);
        g_desktop = dir / "デスクトップ";
        test::MakeDir(g_desktop);
        // SetDesktopFolderLookup returns the previous lookup, which shell keeps for the
        // destructor.
        shell = SetDesktopFolderLookup(FakeDesktop);
    }
    ~CmdWindow()
    {
        SetDesktopFolderLookup(shell);
        DeleteFileA(history);
    }

    // A file of the batch, made with a little text.
    CString File(const char* name)
    {
        const CString path = dir / name;
        // Each file holds its own name in its contents, so it is never empty.
        test::WriteBytes(path, std::string("contents of ") + name);
        return path;
    }

    // Runs the dialog over items as start-up does and hands it to script;
    // the dialog's result.
    INT_PTR Run(const std::vector<CString>& items, const std::function<void(test::Ui&, HWND)>& script)
    {
        std::vector<std::wstring> wide;
        for (const CString& item : items) wide.push_back(fw::Wide(item));
        return Run(wide, script);
    }
    INT_PTR Run(const std::vector<std::wstring>& items, const std::function<void(test::Ui&, HWND)>& script)
    {
        // RunModal runs the dialog while script works it from the Ui side. The script is handed
        // the window once a dialog titled "Tarnel" appears, and Run returns DoModal's result, IDOK
        // or IDCANCEL.
        return test::RunModal([&] { CCmdDlg dlg(items); return dlg.DoModal(); }, [&](test::Ui& ui) {
            HWND h = ui.WaitDialog("Tarnel");
            script(ui, h);
        });
    }
};

// Recovers the dialog object from its handle, so tests can read members such as m_comboPass,
// m_nStatus and m_bSingles.
CCmdDlg* Dlg(HWND h) { return static_cast<CCmdDlg*>(CWnd::FromHandlePermanent(h)); }

// True when the file starts with the zip local-header signature.
bool IsZip(const char* path) { return test::ReadBytes(path).rfind("PK\x03\x04", 0) == 0; }

// The texts of the message boxes so far, readable in failure messages.
std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    // Converted to UTF-8 so that gtest prints readable text on failure.
    for (const auto& box : test::MessageBoxes()) texts.push_back(test::Utf8(box.text));
    return texts;
}

// Expected texts written as code page 932 literals, converted the same way so both sides compare
// in one encoding.
std::vector<std::string> Texts(std::initializer_list<const char*> cp932)
{
    std::vector<std::string> texts;
    for (const char* text : cp932) texts.push_back(test::Utf8(text));
    return texts;
}

// In the "beside the first item" row, the folder of the first item ("C:\一\表") is shown, and
// Singles=5 and Tray=-1 still count as checked. Unknown values (OutputMode=7, Encryption=9) show
// an empty folder and entry 0. The desktop mode with no desktop also shows an empty folder, and
// the status becomes kStatusNoDesktop.
TEST(CmdDlgTest, OpensWithTheSavedOptionsAndTheHistory)
{
    const struct {
        const char* name;
        std::string ini;
        bool checked;       // Singles, Tray and Msg
        const char* outDir; // expected field text; nullptr: the (fake) desktop
        bool desktopFound;
        int encryption;     // entry of the encryption choice, as the main window keeps it
        bool utf8Names;
    } rows[] = {
        {"nothing saved", "", false, nullptr, true, 0, false},
        {"folder mode",
         "[Main]\r\nOutputMode=1\r\nOutDir=C:\\出力\\表\r\nSingles=1\r\nTray=1\r\nMsg=1\r\nEncryption=1\r\nUtf8Names=1\r\n",
         true, "C:\\出力\\表", true, 1, true},
        {"beside the first item", "[Main]\r\nOutputMode=2\r\nOutDir=C:\\unused\r\nSingles=5\r\nTray=-1\r\nMsg=1\r\n",
         true, "C:\\一\\表", true, 0, false},
        {"unknown mode", "[Main]\r\nOutputMode=7\r\nOutDir=C:\\unused\r\nEncryption=9\r\n", false, "", true, 0, false},
        {"desktop not found", "[Main]\r\nOutputMode=3\r\n", false, "", false, 0, false},
    };
    const std::vector<CString> items{"C:\\一\\表\\ソ.txt", "D:\\二\\b.txt"};
    for (const auto& r : rows) {
        CmdWindow w;
        test::WriteBytes(w.ini, r.ini);
        // The blank line and the blank inside "秘密 表" both survive as entries of the password list.
        test::WriteBytes(w.history, "first\r\n\r\n秘密 表\r\nlast");
        if (!r.desktopFound) g_desktop.Empty();
        int status = -99;
        w.Run(items, [&](test::Ui& ui, HWND h) {
            for (int id : kChecks) EXPECT_EQ(ui.Check(h, id), r.checked ? BST_CHECKED : BST_UNCHECKED) << r.name << id;
            EXPECT_EQ(EncryptionShown(h), r.encryption) << r.name;
            EXPECT_EQ(ui.Check(h, IDC_CMD_UTF8_NAMES), r.utf8Names ? BST_CHECKED : BST_UNCHECKED) << r.name;
            // The file-name field is enabled only while Singles is unchecked.
            EXPECT_EQ(ui.Enabled(h, IDC_CMD_FILENAME), !r.checked) << r.name;
            EXPECT_EQ(ui.Text(h, IDC_CMD_OUTDIR), r.outDir ? CString(r.outDir) : g_desktop) << r.name;
            EXPECT_EQ(ui.Text(h, IDC_CMD_FILENAME), "") << r.name;
            EXPECT_EQ(ui.Text(h, IDC_CMD_PASS), "") << r.name;
            EXPECT_EQ(EntriesOf(Dlg(h)->m_comboPass), (std::vector<std::wstring>{L"first", L"", L"秘密 表", L"last"})) << r.name;
            EXPECT_NE(SendMessageA(h, WM_GETICON, ICON_BIG, 0), 0) << r.name;
            EXPECT_NE(SendMessageA(h, WM_GETICON, ICON_SMALL, 0), 0) << r.name;
            // On top, only its hidden label just above it.
            EXPECT_EQ(GetWindow(GetDlgItem(h, IDC_CMD_OUTDIR), GW_HWNDFIRST), GetDlgItem(h, IDC_CMD_OUTDIR_LABEL)) << r.name;
            // The hidden label must be both first in the window order and directly before the
            // folder field, so a screen reader reaches it just before the field.
            EXPECT_EQ(GetWindow(GetDlgItem(h, IDC_CMD_OUTDIR), GW_HWNDPREV), GetDlgItem(h, IDC_CMD_OUTDIR_LABEL)) << r.name;
            status = Dlg(h)->m_nStatus;
            ui.Close(h);
        });
        // The status is set while the dialog opens: 0 normally, kStatusNoDesktop when the desktop
        // lookup failed.
        EXPECT_EQ(status, r.desktopFound ? 0 : CCmdDlg::kStatusNoDesktop) << r.name;
        // Closing without packing saves nothing.
        EXPECT_EQ(test::ReadBytes(w.ini), r.ini) << r.name;
        EXPECT_EQ(test::ReadBytes(w.history), "first\r\n\r\n秘密 表\r\nlast") << r.name;
    }
}

TEST(CmdDlgTest, TheStartButtonHasTheFocusAndTheSystemMenuTheAboutBox)
{
    CmdWindow w;
    w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
        // Once active, the dialog gives the focus back to where it was put.
        for (int i = 0; i < 20 && !GetFocus(); ++i) {
            SetForegroundWindow(h);
            ui.Settle();
        }
        // The start button, not the first field, ends up with the focus.
        EXPECT_EQ(GetFocus(), GetDlgItem(h, IDC_CMD_START));

        // The same about-box check is shared with the other dialogs through AboutItem.
        test::ExpectAboutItemOpensTheAboutBox(ui, h);
        ui.Close(h);
    });
}

// Each of the four ways of closing runs after every field and check box has been changed. Each
// must end with IDCANCEL, the INI and history bytes unchanged, the output folder not made and no
// message shown.
TEST(CmdDlgTest, EveryWayOfCancellingSavesNothing)
{
    const struct {
        const char* name;
        std::function<void(test::Ui&, HWND)> close;
    } ways[] = {
        {"Cancel button", [](test::Ui& ui, HWND h) { ui.Click(h, IDCANCEL); }},
        {"Esc", [](test::Ui& ui, HWND h) { ui.Key(GetDlgItem(h, IDC_CMD_FILENAME), VK_ESCAPE); }},
        {"close box", [](test::Ui& ui, HWND h) { ui.SysCommand(h, SC_CLOSE); }},
        {"Return on Cancel", [](test::Ui& ui, HWND h) {
             ui.Focus(h, GetDlgItem(h, IDCANCEL));
             ui.Key(GetDlgItem(h, IDCANCEL), VK_RETURN);
         }},
    };
    for (const auto& way : ways) {
        CmdWindow w;
        const std::string ini = "[Main]\r\nOutputMode=1\r\nOutDir=C:\\old\r\n";
        test::WriteBytes(w.ini, ini);
        // The bare "\n" line ends would not survive a rewrite, so unchanged bytes show the file
        // was not written at all.
        test::WriteBytes(w.history, "a\nb");
        const INT_PTR result = w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
            ui.SetText(h, IDC_CMD_FILENAME, "書類");
            ui.SetText(h, IDC_CMD_OUTDIR, w.dir / "out");
            ui.SetText(h, IDC_CMD_PASS, "new pass");
            for (int id : kChecks) ui.Click(h, id);
            way.close(ui, h);
            ui.WaitGone(h);
        });
        EXPECT_EQ(result, IDCANCEL) << way.name;
        EXPECT_EQ(test::ReadBytes(w.ini), ini) << way.name;
        EXPECT_EQ(test::ReadBytes(w.history), "a\nb") << way.name;
        EXPECT_FALSE(test::Exists(w.dir / "out")) << way.name;
        EXPECT_TRUE(test::MessageBoxes().empty()) << way.name;
    }
}

TEST(CmdDlgTest, StartPacksEveryItemIntoOneArchiveThenSavesAndCloses)
{
    CmdWindow w;
    test::WriteBytes(w.ini, "[Main]\r\nOutputMode=1\r\nOutDir=C:\\old\r\nRect_top=5\r\n");
    test::WriteBytes(w.history, "old\r\n秘密 pass\r\nx\r\n秘密 pass\r\n");
    const CString folder = w.dir / "写真 集";
    test::MakeDir(folder);
    test::WriteBytes(folder + "\\ソ.txt", "inside");
    const std::vector<CString> items{w.File("表 1.txt"), folder, w.File("能.txt")};
    const CString out = w.dir / "出力";
    const INT_PTR result = w.Run(items, [&](test::Ui& ui, HWND h) {
        ui.SetText(h, IDC_CMD_FILENAME, "書類");
        // The trailing backslash is dropped from the OutDir that gets saved.
        ui.SetText(h, IDC_CMD_OUTDIR, out + "\\");  // missing: made when the batch starts
        ui.SetText(h, IDC_CMD_PASS, "秘密 pass");
        ui.Click(h, IDC_CMD_MSG);
        ui.Click(h, IDC_CMD_UTF8_NAMES);
        ui.Key(GetDlgItem(h, IDC_CMD_ENCRYPTION), VK_DOWN);  // AES-256, as a person picks it
        ui.Click(h, IDC_CMD_START);
        ui.WaitGone(h);
    });
    EXPECT_EQ(result, IDOK);
    const std::string zip = test::ReadBytes(out + "\\書類.zip");
    ASSERT_TRUE(IsZip(out + "\\書類.zip"));
    // The first entry, "表 1.txt": AES (method 99), its name in UTF-8 (flag bit 11).
    EXPECT_EQ(static_cast<unsigned char>(zip[8]) | static_cast<unsigned char>(zip[9]) << 8, 99);
    // In the flags word at bytes 6 and 7, bit 0 marks the entry as encrypted and bit 11 marks a
    // UTF-8 name; masking with 0x801 requires both.
    EXPECT_EQ((static_cast<unsigned char>(zip[6]) | static_cast<unsigned char>(zip[7]) << 8) & 0x801, 0x801);
    // Msg started unchecked and was clicked on, so the batch ends with exactly one plain
    // completion box.
    ASSERT_EQ(test::MessageBoxes().size(), 1u);
    EXPECT_EQ(test::MessageBoxes()[0].text, "正常に終了しました");
    EXPECT_EQ(test::MessageBoxes()[0].caption, "完了");
    EXPECT_EQ(test::MessageBoxes()[0].type, static_cast<UINT>(MB_OK));
    // The folder without its final backslash; the mode and the name are not this dialog's to save.
    EXPECT_EQ(test::ReadBytes(w.ini),
              "[Main]\r\nOutputMode=1\r\nOutDir=" + out.str() +
                  "\r\nRect_top=5\r\nSingles=0\r\nTray=0\r\nMsg=1\r\nEncryption=1\r\nUtf8Names=1\r\n");
    // The password moves to the top from its first place; the second copy stays.
    EXPECT_EQ(test::ReadBytes(w.history), "秘密 pass\r\nold\r\nx\r\n秘密 pass\r\n");
}

// The encryption choice and the names box are one setting for both dialogs:
// each opens with what the other saved last, the first with the defaults of
// an INI that lacks the two keys.
TEST(CmdDlgTest, EncryptionAndNamesPassBetweenTheTwoDialogs)
{
    struct Choice {
        int encryption;
        bool utf8Names;
    };
    // Set in turn by the main window, the command-line dialog, the main window...
    const Choice set[] = {{1, true}, {0, false}, {1, false}, {0, true}, {1, true}};
    // Singles=1 lets the command dialog pack without a file name, and OutDir is the temp folder.
    CmdWindow w;
    test::WriteBytes(w.ini, "[Main]\r\nOutputMode=1\r\nSingles=1\r\nOutDir=" + w.dir.Path().str() + "\r\n");
    const std::vector<CString> items{w.File("a.txt")};
    Choice shown{0, false};
    // k runs one step past the table. Even k is the main window and odd k the command dialog.
    // Traced: k=0 (main) shows {0,false} and sets {1,true}; k=1 (command) shows {1,true} and sets
    // {0,false}; and so on until k=5 (main) only checks {1,true} and closes.
    for (size_t k = 0; k <= std::size(set); ++k) {
        const bool main = k % 2 == 0;
        const int combo = main ? IDC_ENCRYPTION : IDC_CMD_ENCRYPTION;
        const int check = main ? IDC_UTF8_NAMES : IDC_CMD_UTF8_NAMES;
        const auto script = [&](test::Ui& ui, HWND h) {
            EXPECT_EQ(SendDlgItemMessageA(h, combo, CB_GETCURSEL, 0, 0), shown.encryption) << k;
            EXPECT_EQ(ui.Check(h, check), shown.utf8Names ? BST_CHECKED : BST_UNCHECKED) << k;
            if (k == std::size(set)) {
                ui.Close(h);
                return;
            }
            // The keys work as a person would pick: Down moves toward entry 1 (AES-256), Up toward
            // entry 0.
            ui.Key(GetDlgItem(h, combo), set[k].encryption ? VK_DOWN : VK_UP);
            // The box is clicked only when it differs from the wanted state, so it always ends at
            // that state.
            if ((ui.Check(h, check) == BST_CHECKED) != set[k].utf8Names) ui.Click(h, check);
            if (main) {
                ui.Close(h);
            } else {
                ui.Click(h, IDC_CMD_START);  // this dialog saves only after packing
                ui.WaitGone(h);
            }
        };
        if (main)
            test::RunModal([&] { RunMainDialog(w.app); return 0; }, [&](test::Ui& ui) { script(ui, ui.WaitDialog("Tarnel")); });
        else
            w.Run(items, script);
        // The next dialog must open with what this one just set.
        if (k < std::size(set)) shown = set[k];
    }
    EXPECT_TRUE(test::MessageBoxes().empty()) << ::testing::PrintToString(Texts());
}

// In the desktop mode with Singles, each item gets its own archive. A file loses only its last
// extension ("report.final.doc" becomes "report.final.zip"), while a folder keeps its whole name
// ("old.photos" becomes "old.photos.zip").
TEST(CmdDlgTest, SinglesGiveEachItemItsOwnArchiveAndAnEmptyPasswordLeavesTheHistory)
{
    CmdWindow w;
    test::WriteBytes(w.ini, "[Main]\r\nOutputMode=3\r\nSingles=1\r\nTray=1\r\n");
    test::WriteBytes(w.history, "a\nb");
    const CString folder = w.dir / "old.photos";
    test::MakeDir(folder);
    test::WriteBytes(folder + "\\x.txt", "x");
    const std::vector<CString> items{w.File("report.final.doc"), folder, w.File("表")};
    const INT_PTR result = w.Run(items, [&](test::Ui& ui, HWND h) {
        ui.SetText(h, IDC_CMD_OUTDIR, w.dir / "ignored but typed");
        // The folder typed first is replaced, so nothing is made under the temp folder.
        ui.SetText(h, IDC_CMD_OUTDIR, g_desktop);
        ui.Key(GetDlgItem(h, IDC_CMD_ENCRYPTION), VK_DOWN);
        ui.Click(h, IDC_CMD_START);
        ui.WaitGone(h);
    });
    EXPECT_EQ(result, IDOK);
    for (const char* name : {"report.final.zip", "old.photos.zip", "表.zip"}) EXPECT_TRUE(IsZip(g_desktop + "\\" + name)) << name;
    EXPECT_TRUE(test::MessageBoxes().empty());
    // Singles and Tray keep their lines, while Msg, Encryption and Utf8Names are appended. No
    // OutDir is written in this mode.
    EXPECT_EQ(test::ReadBytes(w.ini), "[Main]\r\nOutputMode=3\r\nSingles=1\r\nTray=1\r\nMsg=0\r\nEncryption=1\r\nUtf8Names=0\r\n");
    // No password: AES or not, nothing is encrypted.
    EXPECT_EQ(static_cast<unsigned char>(test::ReadBytes(g_desktop + "\\表.zip")[6]) & 1, 0);
    EXPECT_EQ(test::ReadBytes(w.history), "a\nb");
}

TEST(CmdDlgTest, ChecksStopTheBatchBeforeAnythingChanges)
{
    // A name long enough that the archive path built from it fails the path-length check.
    const std::string longName(250, 'n');
    const struct {
        const char* name;
        std::string fileName;
        const char* folder;  // under the test folder; nullptr for an empty field
        std::string text;    // the message, or its start
        bool folderCaption;  // else the application title or kForbiddenNameChars
        UINT type;
    } rows[] = {
        {"no file name", "", "out", "出力ファイル名が設定されていません", false, MB_OK},
        {"no folder", "書類", nullptr, "出力先が設定されていません", false, MB_OK},
        {"folder two levels down", "書類", "missing\\out", "出力先ディレクトリの作成に失敗しました", true,
         MB_ICONERROR | MB_OK},
        {"forbidden character", "a:b", "out", "ファイル名に使用できない文字が含まれています", false, MB_OK},
        {"archive path too long", longName, "out", "出力ファイルのパスが長すぎます\n", false, MB_ICONERROR | MB_OK},
    };
    for (const auto& r : rows) {
        test::MessageBoxes().clear();
        CmdWindow w;
        const CString folder = r.folder ? w.dir / r.folder : CString();
        w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
            ui.SetText(h, IDC_CMD_FILENAME, r.fileName.c_str());
            ui.SetText(h, IDC_CMD_OUTDIR, folder);
            ui.SetText(h, IDC_CMD_PASS, "pass");
            ui.Click(h, IDC_CMD_START);
            ui.WaitIdle(h);
            ASSERT_EQ(test::MessageBoxes().size(), 1u) << r.name;
            const auto& box = test::MessageBoxes()[0];
            EXPECT_EQ(box.text.substr(0, r.text.size()), r.text) << r.name;
            // The caption depends on the failure: the folder path when creating the folder failed,
            // the list of forbidden characters for a bad name, otherwise the module title.
            const std::string caption = r.folderCaption ? folder.str()
                                        : r.fileName == "a:b" ? std::string("\\/:*?\"<>|")
                                                              : std::string(ModuleTitle());
            EXPECT_EQ(box.caption, caption) << r.name;
            EXPECT_EQ(box.type, r.type) << r.name;
            // The box may belong to the dialog itself or to one of its controls.
            EXPECT_EQ(GetParent(box.owner) == h || box.owner == h, true) << r.name;
            char title[64] = {};
            GetWindowTextA(h, title, sizeof title);
            EXPECT_STREQ(title, "Tarnel") << r.name;
            EXPECT_TRUE(IsWindowEnabled(h)) << r.name;
            ui.Click(h, IDCANCEL);
            ui.WaitGone(h);
        });
        // A stopped start saves nothing: the INI is never made, the history stays empty and no
        // archive exists.
        EXPECT_FALSE(test::Exists(w.ini)) << r.name;
        EXPECT_EQ(test::ReadBytes(w.history), "") << r.name;
        EXPECT_FALSE(test::Exists(w.dir / "out\\書類.zip")) << r.name;
    }
}

TEST(CmdDlgTest, AFailedItemStopsTheBatchAndGivesTheWindowBack)
{
    // Three items, Singles on, and the middle one missing, tried both with and without Tray.
    for (const bool tray : {false, true}) {
        test::MessageBoxes().clear();
        CmdWindow w;
        test::WriteBytes(w.ini, tray ? "[Main]\r\nSingles=1\r\nTray=1\r\n" : "[Main]\r\nSingles=1\r\n");
        test::WriteBytes(w.history, "a\r\n");
        const CString missing = w.dir / "無い 表.txt";
        const std::vector<CString> items{w.File("first.txt"), missing, w.File("third.txt")};
        w.Run(items, [&](test::Ui& ui, HWND h) {
            ui.SetText(h, IDC_CMD_PASS, "pass");
            ui.Click(h, IDC_CMD_START);
            ui.WaitIdle(h);
            ASSERT_EQ(test::MessageBoxes().size(), 1u) << tray << ::testing::PrintToString(Texts());
            // The fixed line, then the archiver's reason naming the file.
            const std::string text = test::MessageBoxes()[0].text;
            // The box's first line is fixed text; the following lines are the archiver's own
            // reason, which names the missing file.
            EXPECT_EQ(text.substr(0, text.find('\n')), "圧縮エラーが発生しました");
            EXPECT_NE(text.find('\n'), std::string::npos) << test::Utf8(text);
            EXPECT_NE(text.find("無い 表.txt"), std::string::npos) << test::Utf8(text);
            // The caption is the path of the item that failed.
            EXPECT_EQ(test::MessageBoxes()[0].caption, missing.str());
            EXPECT_EQ(test::MessageBoxes()[0].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
            // Shown again as it was, still open for another try.
            char title[64] = {};
            GetWindowTextA(h, title, sizeof title);
            EXPECT_STREQ(title, "Tarnel");
            EXPECT_TRUE(IsWindowVisible(h)) << tray;
            EXPECT_FALSE(IsIconic(h)) << tray;
            EXPECT_TRUE(IsWindowEnabled(h)) << tray;
            ui.Click(h, IDCANCEL);
            ui.WaitGone(h);
        });
        // The first item was packed before the failure; the failed item and the ones after it were
        // not.
        EXPECT_TRUE(IsZip(g_desktop + "\\first.zip")) << tray;
        EXPECT_FALSE(test::Exists(g_desktop + "\\無い 表.zip")) << tray;
        EXPECT_FALSE(test::Exists(g_desktop + "\\third.zip")) << tray;
        // A failed batch leaves the history as it was, even though a password was typed.
        EXPECT_EQ(test::ReadBytes(w.history), "a\r\n") << tray;
        EXPECT_EQ(w.app.Saved("Msg"), -12345) << tray;
    }
}

TEST(CmdDlgTest, ReturnStartsTheBatchOnceAndGoesNoFurther)
{
    // A stopped start keeps the dialog open: passed on, the press would close it.
    {
        CmdWindow w;
        w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
            HWND name = GetDlgItem(h, IDC_CMD_FILENAME);
            ui.Focus(h, name);
            ui.Key(name, VK_RETURN);
            // Return in the empty name field gives exactly one message, and the dialog stays open.
            EXPECT_EQ(Texts(), Texts({"出力ファイル名が設定されていません"}));
            EXPECT_TRUE(IsWindowVisible(h));
            // A bad name typed and started from its own field: one message, not two.
            test::MessageBoxes().clear();
            ui.SetText(h, IDC_CMD_FILENAME, "a|b");
            ui.Key(name, VK_RETURN);
            EXPECT_EQ(Texts(), Texts({"ファイル名に使用できない文字が含まれています"}));
            // Both the focus-loss check and the start could report the bad name; only one message
            // appears, the field is cleared and the focus stays in it.
            EXPECT_EQ(ui.Text(h, IDC_CMD_FILENAME), "");
            EXPECT_EQ(GetFocus(), name);
            // An open password list takes Return for itself.
            test::MessageBoxes().clear();
            HWND combo = GetDlgItem(h, IDC_CMD_PASS);
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("entry"));
            // The focus goes to the combo's first child, its edit box, because that is where a
            // person types.
            ui.Focus(h, GetWindow(combo, GW_CHILD));
            SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
            ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
            ui.Key(GetWindow(combo, GW_CHILD), VK_RETURN);
            EXPECT_TRUE(test::MessageBoxes().empty());
            // Return only closes the list: no start, no message.
            EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
            EXPECT_TRUE(IsWindowVisible(h));
            // Typed ahead while the dialog is busy (disabled or hidden): dropped.
            ui.SetText(h, IDC_CMD_FILENAME, "書類");
            test::MessageBoxes().clear();
            for (const bool hide : {false, true}) {
                // The Return is sent while the dialog is disabled or hidden, and then the dialog
                // is restored.
                hide ? ShowWindow(h, SW_HIDE) : EnableWindow(h, FALSE);
                ui.Key(GetDlgItem(h, IDC_CMD_START), VK_RETURN);
                hide ? ShowWindow(h, SW_SHOW) : EnableWindow(h, TRUE);
            }
            EXPECT_TRUE(test::MessageBoxes().empty());
            EXPECT_FALSE(test::Exists(g_desktop + "\\書類.zip"));
            EXPECT_TRUE(IsWindow(h));
            ui.Click(h, IDCANCEL);
            ui.WaitGone(h);
        });
        EXPECT_FALSE(test::Exists(w.ini));
    }
    // A finished batch: packed and saved once, one completion message, even on
    // the focused start button and from a check box.
    for (const int from : {IDC_CMD_START, IDC_CMD_TRAY}) {
        test::MessageBoxes().clear();
        CmdWindow w;
        // Msg=1 makes the completion box appear, so exactly one box proves the batch ran exactly
        // once, whether Return came from the start button or from a check box.
        test::WriteBytes(w.ini, "[Main]\r\nMsg=1\r\n");
        const INT_PTR result = w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
            ui.SetText(h, IDC_CMD_FILENAME, "書類");
            ui.Focus(h, GetDlgItem(h, from));
            ui.Key(GetDlgItem(h, from), VK_RETURN);
            ui.WaitGone(h);
        });
        EXPECT_EQ(result, IDOK) << from;
        EXPECT_EQ(Texts(), Texts({"正常に終了しました"})) << from;
        EXPECT_TRUE(IsZip(g_desktop + "\\書類.zip")) << from;
    }
}

TEST(CmdDlgTest, TheFileNameIsCheckedWhenItsFieldLosesTheFocus)
{
    CmdWindow w;
    w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
        HWND name = GetDlgItem(h, IDC_CMD_FILENAME);
        // Each entry of kTypedNames is typed and then left. An entry with a message must produce
        // that one message, clear the field and keep the focus there. An entry without one keeps
        // its text and lets the focus move.
        for (const test::TypedName& r : test::kTypedNames) {
            ui.Focus(h, name);
            ui.SetText(h, IDC_CMD_FILENAME, r.typed);
            test::MessageBoxes().clear();
            SetFocus(GetDlgItem(h, IDC_CMD_SINGLES));  // as a click there would
            ui.Settle();
            const std::string typed = test::Utf8(std::wstring(r.typed));
            EXPECT_EQ(Texts(), r.message ? Texts({r.message}) : Texts({})) << typed;
            EXPECT_EQ(ui.TextW(h, IDC_CMD_FILENAME), r.message ? L"" : r.typed) << typed;
            EXPECT_EQ(GetFocus(), r.message ? name : GetDlgItem(h, IDC_CMD_SINGLES)) << typed;
        }
        ui.Close(h);
    });
}

TEST(CmdDlgTest, SinglesTurnsTheFileNameOffAndOn)
{
    CmdWindow w;
    w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
        EXPECT_TRUE(ui.Enabled(h, IDC_CMD_FILENAME));
        ui.Click(h, IDC_CMD_SINGLES);
        EXPECT_FALSE(ui.Enabled(h, IDC_CMD_FILENAME));
        // m_bSingles follows the click at once, not only when the dialog closes.
        EXPECT_TRUE(Dlg(h)->m_bSingles);
        ui.Click(h, IDC_CMD_SINGLES);
        EXPECT_TRUE(ui.Enabled(h, IDC_CMD_FILENAME));
        ui.Close(h);
    });
}

TEST(CmdDlgTest, HelpOpensContext52)
{
    CmdWindow w;
    w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
        HELPINFO info{sizeof info, HELPINFO_WINDOW, IDC_CMD_START, GetDlgItem(h, IDC_CMD_START), 0, {0, 0}};
        SendMessageA(h, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        // Context 52 is used both for the start button's WM_HELP and for a direct WinHelp call
        // asking for context 7. app.helps records each request as a context and command pair.
        Dlg(h)->WinHelp(7, HELP_CONTEXTPOPUP);
        ui.Close(h);
    });
    const std::vector<std::pair<DWORD_PTR, UINT>> expected{{52, HELP_CONTEXT}, {52, HELP_CONTEXTPOPUP}};
    EXPECT_EQ(w.app.helps, expected);
}

TEST(CmdDlgTest, F1OpensThePageInTheBrowserUnlessAClassicHelpFileIsThere)
{
    for (bool classicThere : {false, true}) {
        CmdWindow w;
        const CString classic = w.dir / "Tarnel.HLP", page = w.dir / "Tarnel.html";
        test::WriteBytes(page, "<p>");
        if (classicThere) test::WriteBytes(classic, "help");
        // RealHelp makes the app use the given classic file and page. ExpectHelpWent then checks
        // that help went to the classic file when it exists, otherwise to the page.
        w.app.RealHelp(classic, page);
        test::ShellExecutes().clear();
        test::WinHelps().clear();
        w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
            HELPINFO info{sizeof info, HELPINFO_WINDOW, IDC_CMD_START, GetDlgItem(h, IDC_CMD_START), 0, {0, 0}};
            SendMessageA(h, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            ui.Close(h);
        });
        test::ExpectHelpWent(classicThere, {classic, page, 1, HELP_CONTEXT, 52});
    }
}

TEST(CmdDlgTest, BrowseAndDropSetTheOutputFolder)
{
    CmdWindow w;
    const BrowseFolders folders;
    const CString& start = folders.start;
    const CString& chosen = folders.chosen;
    w.Run({w.File("a.txt")}, [&](test::Ui& ui, HWND h) {
        ui.SetText(h, IDC_CMD_OUTDIR, start + "\\");
        ui.Click(h, IDC_CMD_BROWSE);
        HWND browse = ui.WaitDialog(nullptr, h);
        ui.Click(browse, IDCANCEL);
        ui.WaitGone(browse);
        // Cancelling the browser leaves the field exactly as typed, trailing backslash included.
        EXPECT_EQ(ui.Text(h, IDC_CMD_OUTDIR), start + "\\");

        ui.Click(h, IDC_CMD_BROWSE);
        browse = ui.WaitDialog(nullptr, h);
        // With TRUE, the shell's folder browser takes lParam as a path string.
        SendMessageA(browse, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(chosen.c_str()));
        ui.Click(browse, IDOK);
        ui.WaitGone(browse);
        EXPECT_EQ(ui.Text(h, IDC_CMD_OUTDIR), chosen);

        ui.Drop(GetDlgItem(h, IDC_CMD_OUTDIR), {w.dir.Path().str()});
        // A folder dropped on the field replaces its text with the folder path.
        EXPECT_EQ(ui.Text(h, IDC_CMD_OUTDIR), w.dir.Path());
        ui.Close(h);
    });
}

TEST(CmdDlgTest, StartUpShowsTheDialogOnlyForUsablePaths)
{
    {
        CmdWindow w;
        test::WriteBytes(w.ini, "[Main]\r\nOutputMode=1\r\n");
        // In folder mode (OutputMode=1) the desktop is not needed, so the dialog opens with an
        // empty folder field. The two starts report the missing name first, then the missing
        // folder.
        g_desktop.Empty();  // not needed in this mode: the dialog opens
        // The quoted argument with a blank is one item.
        test::RunModal([&] { RunCommandDialog(w.app, L"Tarnel.exe \"C:\\a b\\表\""); return 0; },
                       [&](test::Ui& ui) {
                           HWND h = ui.WaitDialog("Tarnel");
                           EXPECT_EQ(ui.Text(h, IDC_CMD_OUTDIR), "");
                           ui.Click(h, IDC_CMD_START);
                           ui.WaitIdle(h);
                           ui.SetText(h, IDC_CMD_FILENAME, "x");
                           ui.Click(h, IDC_CMD_START);
                           ui.WaitIdle(h);
                           ui.Close(h);
                       });
        EXPECT_EQ(Texts(), (Texts({"出力ファイル名が設定されていません", "出力先が設定されていません"})));
    }
    enum Desktop { Found, Missing, Throws };
    const struct {
        const wchar_t* line;
        const char* ini;
        Desktop desktop;
        std::string text;
    } rows[] = {
        {L"Tarnel.exe \"\"", "", Found, "圧縮するファイルが指定されていません"},
        // The desktop is where the archives would go (the default mode).
        {L"Tarnel.exe C:\\a.txt", "", Missing, "デスクトップのパスの取得に失敗しました"},
        {L"Tarnel.exe C:\\a.txt", "[Main]\r\nOutputMode=3\r\n", Throws, "不明なエラーが発生しました"},
    };
    // In every row the start-up fails before the dialog shows: one message, and no window left on
    // this thread. An empty quoted argument gives the no-files message, a missing desktop in the
    // default mode gives the desktop message, and a lookup that throws gives the unknown-error
    // message.
    for (const auto& r : rows) {
        CmdWindow w;
        test::WriteBytes(w.ini, r.ini);
        if (r.desktop == Missing) g_desktop.Empty();
        if (r.desktop == Throws) SetDesktopFolderLookup([]() -> std::wstring { throw std::runtime_error("lookup"); });
        test::MessageBoxes().clear();
        RunCommandDialog(w.app, r.line);
        EXPECT_EQ(Texts(), Texts({r.text.c_str()}));
        EXPECT_TRUE(test::ThreadWindows().empty());
    }
}

TEST(CmdDlgTest, StartUpStatusMessages)
{
    const struct {
        int status;
        const char* text;
    } rows[] = {
        {-1, "不明なエラーが発生しました"},
        {1, "デスクトップのパスの取得に失敗しました"},
        {2, "対象ファイルの情報の取得に失敗しました"},
        {0, nullptr},
        {3, nullptr},
        {-2, nullptr},
    };
    for (const auto& r : rows) {
        // Statuses -1, 1 and 2 each map to a message; 0, 3 and -2 return null.
        const char* text = CommandDialogStatusMessage(r.status);
        EXPECT_EQ(text ? std::string(text) : "(none)", r.text ? r.text : "(none)") << r.status;
    }
}

} // namespace
