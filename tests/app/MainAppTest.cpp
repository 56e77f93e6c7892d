/*
 * Tests how the application object starts: which start dialog the command line picks, where the
 * settings file and help page go, how an unusable archiver ends the program, and how a second copy
 * hands over to the first. StartRecorder overrides RunStartDialog, so InitInstance records the
 * dialog it chose instead of running it. Each StartRecorder also gets an exe name of its own, so
 * one test's single-instance mutex never meets another's. A FakeArchiver is alive around every
 * InitInstance call, built with a variant and a version where the test needs one.
 * test::MessageBoxes collects the boxes the code would show.
 */
#include "app/MainApp.h"
#include "tests/support/FakeArchiver.h"
#include "ui/HelpPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using test::FakeArchiver;

// The application object with the dialog run replaced by a record of it.
class StartRecorder : public CMainApp {
public:
    explicit StartRecorder(const char* commandLine)
    {
        // SetUp comes first so that m_pszExeName, replaced just below, already holds a name to
        // free.
        SetUp(GetModuleHandleA(nullptr), commandLine, SW_SHOWNORMAL);
        // A mutex name of its own per test, as for a program copy under another name.
        static int serial = 0;
        CString name;
        // The process id and a per-process counter keep the names apart, both across test
        // processes running at once and across instances in one process. For example, the second
        // instance in process 4321 gets "TarnelStartTest-4321-2". The name matters because the
        // instance mutex is opened under m_pszExeName, as the archiver test later checks.
        name.Format("TarnelStartTest-%lu-%d", GetCurrentProcessId(), ++serial);
        free(const_cast<char*>(m_pszExeName));
        m_pszExeName = _strdup(name);
    }
    // Every dialog InitInstance asked to run, in order. Each test expects no more than one.
    std::vector<StartDialog> started;

protected:
    // Records the request and returns at once, so InitInstance finishes without a modal loop and
    // the tests can read its result.
    void RunStartDialog(StartDialog which) override { started.push_back(which); }
};

// Only an empty command line opens the main window. Any other text, even a single blank or a
// quoted path with spaces and double-byte characters, opens the command dialog. InitInstance
// returns FALSE in every row once its dialog is done.
TEST(MainAppTest, ChoosesTheDialogByTheCommandLine)
{
    FakeArchiver fake;
    struct Row {
        const char* commandLine;
        CMainApp::StartDialog dialog;
    } rows[] = {
        {"", CMainApp::StartDialog::Main},
        {"C:\\a.txt", CMainApp::StartDialog::Command},
        {"\"C:\\with blank\\表.txt\" D:\\b", CMainApp::StartDialog::Command},
        {" ", CMainApp::StartDialog::Command},
    };
    for (const Row& r : rows) {
        StartRecorder app(r.commandLine);
        EXPECT_FALSE(app.InitInstance());
        ASSERT_EQ(app.started.size(), 1u) << r.commandLine;
        EXPECT_EQ(app.started[0], r.dialog) << r.commandLine;
    }
    // A usable archiver means no row shows a message.
    EXPECT_TRUE(test::MessageBoxes().empty());
}

TEST(MainAppTest, SettingsLiveBesideTheProgram)
{
    FakeArchiver fake;
    StartRecorder app("");
    app.InitInstance();
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    CString expected(exe);
    // The expected path swaps everything after the exe path's last dot for ".ini".
    expected = expected.Left(expected.ReverseFind('.')) + ".ini";
    EXPECT_EQ(CString(app.m_pszProfileName), expected);
}

TEST(MainAppTest, SettingsPathReplacesTheLastDot)
{
    // SettingsPathFor cuts at the last dot of the whole path, not of the file name.
    // "C:\v1.2\Tarnel" therefore becomes "C:\v1.ini", and a path with no dot at all just gets
    // ".ini" appended.
    EXPECT_EQ(SettingsPathFor("C:\\Tools\\Tarnel.exe"), "C:\\Tools\\Tarnel.ini");
    EXPECT_EQ(SettingsPathFor("C:\\表\\Tarnel2.exe"), "C:\\表\\Tarnel2.ini");
    EXPECT_EQ(SettingsPathFor("C:\\Tools\\Tarnel"), "C:\\Tools\\Tarnel.ini");
    EXPECT_EQ(SettingsPathFor("C:\\v1.2\\Tarnel"), "C:\\v1.ini");
}

// The page is always "Tarnel.html" in the program's folder, whatever the program file is called. A
// bare name gives a bare "Tarnel.html". After InitInstance, m_pszHelpPagePath holds the same path
// that HelpPagePathFor and HelpPagePath give for the running exe.
TEST(MainAppTest, TheHelpPageLiesBesideTheProgramWhateverItsName)
{
    const struct {
        const char* program;
        const char* page;
    } rows[] = {
        {"C:\\Tools\\Tarnel.exe", "C:\\Tools\\Tarnel.html"},
        {"C:\\Tools\\Copy of Tarnel.exe", "C:\\Tools\\Tarnel.html"},
        {"D:\\作業\\ソ表.exe", "D:\\作業\\Tarnel.html"},
        {"Tarnel.exe", "Tarnel.html"},
    };
    for (const auto& r : rows) EXPECT_EQ(HelpPagePathFor(r.program), r.page) << test::Utf8(r.program);

    FakeArchiver fake;
    StartRecorder app("");
    app.InitInstance();
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    ASSERT_NE(app.m_pszHelpPagePath, nullptr);
    EXPECT_EQ(CString(app.m_pszHelpPagePath), HelpPagePathFor(exe));
    EXPECT_EQ(CString(app.m_pszHelpPagePath), HelpPagePath());
}

// The three rows are a missing library, a complete library that reports version 24, and a library
// without its version entry. Each one ends start-up with exactly one error box carrying the
// load-error text and the application name as its caption, and no dialog runs.
TEST(MainAppTest, AnUnusableArchiverEndsTheProgramWithItsMessage)
{
    struct Row {
        FakeArchiver::Variant variant;
        int version;
    } rows[] = {{FakeArchiver::Missing, 100}, {FakeArchiver::Complete, 24}, {FakeArchiver::WithoutVersion, 100}};
    for (const Row& r : rows) {
        // The collected boxes build up across rows, so each row starts from an empty list.
        test::MessageBoxes().clear();
        FakeArchiver fake(r.variant, 0, r.version);
        StartRecorder app("");
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(app.started.empty());
        ASSERT_EQ(test::MessageBoxes().size(), 1u);
        EXPECT_EQ(test::MessageBoxes()[0].text, "Zip32J.DLLロードエラー");
        EXPECT_EQ(test::MessageBoxes()[0].caption, app.m_pszAppName);
        EXPECT_EQ(test::MessageBoxes()[0].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
        // The check comes before the instance guard: no mutex was made.
        HANDLE m = OpenMutexA(SYNCHRONIZE, FALSE, app.m_pszExeName);
        // A null handle shows that no mutex under this exe name exists: the archiver check ended
        // start-up before the instance guard ran.
        EXPECT_EQ(m, nullptr);
        if (m) CloseHandle(m);
    }
}

// The first instance holds the mutex. The second is given the same exe name, so it finds that
// mutex and must bring forward the dialog-class ("#32770") window titled "Tarnel". It must not
// pick the STATIC window with the same title that was created later and sits above it. The second
// instance then ends without a dialog or a message.
TEST(MainAppTest, ASecondInstanceActivatesTheFirstAndEnds)
{
    FakeArchiver fake;
    StartRecorder first("");
    first.InitInstance();
    ASSERT_EQ(first.started.size(), 1u);

    HWND running = CreateWindowExA(0, "#32770", "Tarnel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                   nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Above it, a window of another kind with the same title, as a folder named after the program.
    HWND folder = CreateWindowExA(0, "STATIC", "Tarnel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(other);
    // The foreground starts at a third window, so the final check shows the second instance really
    // moved it.
    ASSERT_EQ(GetForegroundWindow(), other);

    StartRecorder second("C:\\paths\\to\\pack.txt");
    free(const_cast<char*>(second.m_pszExeName));
    // The second instance copies the first one's name, which is what makes it find the first one's
    // mutex.
    second.m_pszExeName = _strdup(first.m_pszExeName);
    EXPECT_FALSE(second.InitInstance());
    EXPECT_TRUE(second.started.empty());
    EXPECT_EQ(GetForegroundWindow(), running);
    EXPECT_TRUE(test::MessageBoxes().empty());
    DestroyWindow(running);
    DestroyWindow(folder);
    DestroyWindow(other);
}

} // namespace
