// The options window of the main window's menu, and what both dialogs do
// with its settings, run in process and worked with real messages; packing
// through a stand-in archiver that records its command lines, the folder
// opened through the shell seam of the test support.
#include "pack/SendTo.h"
#include "tests/ui/BothDialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace both;
using test::FakeArchiver;

const char kOptions[] = "オプション";

// The Send To folder, one of the test's own.
std::wstring g_sendTo;
std::wstring TestSendTo(bool create, HRESULT& error)
{
    error = S_OK;
    if (create) CreateDirectoryW(g_sendTo.c_str(), nullptr);
    return g_sendTo;
}

struct SendToHere {
    SendToFolderLookup previous;
    explicit SendToHere(const std::wstring& folder)
    {
        g_sendTo = folder;
        previous = SetSendToFolderLookup(&TestSendTo);
    }
    ~SendToHere() { SetSendToFolderLookup(previous); }
};

// The options window's boxes, in the order of MoreOptions, then Send To.
const int kBoxes[] = {IDC_OPT_CHECK, IDC_OPT_LEFTOVERS, IDC_OPT_OPEN_FOLDER, IDC_OPT_SENDTO};

std::vector<int> States(test::Ui& ui, HWND options)
{
    std::vector<int> states;
    for (int id : kBoxes) states.push_back(ui.Check(options, id));
    return states;
}

std::string Keys(Fixture& f)
{
    return std::to_string(f.app.Saved("Check")) + " " + std::to_string(f.app.Saved("LeaveOutLeftovers")) + " " +
           std::to_string(f.app.Saved("OpenFolder"));
}

TEST(OptionsTest, TheWindowShowsTheSettingsAndOKSavesThemAtOnceCancelNothing)
{
    Fixture f("LeaveOutLeftovers=1\r\n");
    const SendToHere sendTo(f.dir / L"SendTo");
    const std::wstring link = f.dir / L"SendTo\\Tarnel.lnk";
    f.Main([&](test::Ui& ui, HWND h) {
        ui.Command(h, IDM_OPTIONS);
        HWND o = ui.WaitDialog(kOptions, h);
        EXPECT_EQ(States(ui, o), (std::vector<int>{1, 1, 0, 0})) << "an INI without a key opens with its default";
        ui.Click(o, IDC_OPT_CHECK);
        ui.Click(o, IDC_OPT_OPEN_FOLDER);
        ui.Click(o, IDC_OPT_SENDTO);
        ui.Click(o, IDCANCEL);
        ui.WaitGone(o);
        EXPECT_EQ(Keys(f), "-12345 1 -12345") << "cancelled: the file as it was";
        EXPECT_FALSE(test::Exists(link));

        ui.Command(h, IDM_OPTIONS);
        o = ui.WaitDialog(kOptions, h);
        EXPECT_EQ(States(ui, o), (std::vector<int>{1, 1, 0, 0}));
        ui.Click(o, IDC_OPT_CHECK);
        ui.Click(o, IDC_OPT_LEFTOVERS);
        ui.Click(o, IDC_OPT_OPEN_FOLDER);
        ui.Click(o, IDC_OPT_SENDTO);
        ui.Click(o, IDOK);
        ui.WaitGone(o);
        // Written while the main window is still open.
        EXPECT_EQ(Keys(f), "0 0 1");
        EXPECT_TRUE(test::Exists(link));

        ui.Command(h, IDM_OPTIONS);
        o = ui.WaitDialog(kOptions, h);
        EXPECT_EQ(States(ui, o), (std::vector<int>{0, 0, 1, 1}));
        ui.Click(o, IDC_OPT_SENDTO);
        ui.Click(o, IDOK);
        ui.WaitGone(o);
        EXPECT_FALSE(test::Exists(link));
        ui.Close(h);
    });
    // Closing the main window keeps them.
    EXPECT_EQ(Keys(f), "0 0 1");
    EXPECT_TRUE(test::MessageBoxes().empty());
}

// Both dialogs pack with the settings the options window saved: the check
// off is -N, the leftovers -L, and the folder of the archives is opened
// through the shell once everything is packed.
TEST(OptionsTest, BothDialogsPackWithTheSavedSettings)
{
    const struct Row {
        const char* lines;
        const char* letters;  // after -qrS
        bool opens;
        const char* check;    // the Check key after closing
    } rows[] = {
        {"", "", false, "<missing>"},
        {"Check=1\r\nLeaveOutLeftovers=0\r\nOpenFolder=0\r\n", "", false, "1"},
        {"Check=0\r\n", "N", false, "0"},
        {"LeaveOutLeftovers=1\r\n", "L", false, "<missing>"},
        {"Check=0\r\nLeaveOutLeftovers=1\r\nOpenFolder=1\r\n", "NL", true, "0"},
        {"OpenFolder=1\r\n", "", true, "<missing>"},
    };
    for (const PassIds& d : kDialogs) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(d.name) + ": " + r.lines);
            FakeArchiver fake(FakeArchiver::Wide, 0, 120);
            Fixture f(r.lines);
            RunDialog(f, d, [&](test::Ui& ui, HWND h) { PackOnce(ui, h, f, d); });
            EXPECT_EQ(fake.LastCommand().rfind(std::string("-qrS") + r.letters + " \"", 0), 0u) << fake.LastCommand();
            if (r.opens) {
                ASSERT_EQ(test::ShellExecutes().size(), 1u);
                EXPECT_EQ(test::ShellExecutes()[0].verb, "open");
                EXPECT_EQ(test::Utf8(test::ShellExecutes()[0].wfile), test::Utf8(f.out));
            } else {
                EXPECT_TRUE(test::ShellExecutes().empty());
            }
            EXPECT_TRUE(test::MessageBoxes().empty());
            EXPECT_EQ(std::string(f.app.SavedText("Check").str()), r.check) << "neither dialog writes it on closing";
        }
    }
}

TEST(OptionsTest, AFolderThatWillNotOpenIsTold)
{
    FakeArchiver fake(FakeArchiver::Wide, 0, 120);
    Fixture f("OpenFolder=1\r\n");
    test::SetShellExecuteAnswer(2);  // ERROR_FILE_NOT_FOUND
    f.Main([&](test::Ui& ui, HWND h) {
        ui.Drop(GetDlgItem(h, IDC_DROPBOX), std::vector<std::wstring>{f.a});
        ui.WaitIdle(h);
        ui.Close(h);
    });
    test::SetShellExecuteAnswer(42);
    ASSERT_EQ(test::MessageBoxes().size(), 1u);
    EXPECT_EQ(test::Utf8(test::MessageBoxes()[0].wtext), test::Utf8(L"出力先のフォルダを開けませんでした\n" + f.out));
    EXPECT_EQ(test::MessageBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}

// A failed batch opens nothing: there is no whole result to look at.
TEST(OptionsTest, AFailedBatchOpensNoFolder)
{
    FakeArchiver fake(FakeArchiver::Wide, 1, 120);
    Fixture f("OpenFolder=1\r\n");
    f.Main([&](test::Ui& ui, HWND h) {
        ui.Drop(GetDlgItem(h, IDC_DROPBOX), std::vector<std::wstring>{f.a});
        ui.WaitIdle(h);
        ui.Close(h);
    });
    EXPECT_TRUE(fake.Called());
    EXPECT_TRUE(test::ShellExecutes().empty());
    ASSERT_EQ(test::MessageBoxes().size(), 1u);
    EXPECT_EQ(test::Utf8(test::MessageBoxes()[0].wtext).rfind(test::Utf8(std::wstring(L"圧縮エラーが発生しました")), 0), 0u);
}

} // namespace
