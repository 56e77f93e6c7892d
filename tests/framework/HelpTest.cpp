// Help goes to the classic help file when one lies beside the program, else to
// the help page in the browser, else to the help-failure message.
#include "framework/CWinApp.h"
#include "framework/HelpRoute.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <cstdlib>

namespace {

// CWinApp with both help paths set directly; a null argument leaves that path null, so rows can
// tell an absent path apart from one that names a missing file.
class HelpApp : public CWinApp {
public:
    HelpApp(const char* classicPath, const char* pagePath)
    {
        m_pszHelpFilePath = classicPath ? _strdup(classicPath) : nullptr;
        m_pszHelpPagePath = pagePath ? _strdup(pagePath) : nullptr;
    }
};

// Both paths are checked on disk. An existing classic file wins even when the page also exists. A
// missing, empty or null classic path falls through to the page. A path that names a folder counts
// as absent in either slot, so those rows end in None.
TEST(HelpTest, ChoosesTheClassicFileThenThePage)
{
    test::TempDir dir;
    const CString classic = dir / "Tarnel.HLP", page = dir / "Tarnel.html", folder = dir / "表示.html";
    test::WriteBytes(classic, "help");
    test::WriteBytes(page, "<p>");
    // The folder's name ends in .html, so the route must depend on finding a regular file, not on
    // the name.
    test::MakeDir(folder);
    const CString missing = dir / "none.html";
    const struct {
        const char* classic;
        const char* page;
        HelpRoute route;
    } rows[] = {
        {classic, page, HelpRoute::Classic},
        {classic, nullptr, HelpRoute::Classic},
        {missing, page, HelpRoute::Page},
        {nullptr, page, HelpRoute::Page},
        {"", page, HelpRoute::Page},
        {missing, missing, HelpRoute::None},
        {missing, folder, HelpRoute::None},
        {folder, nullptr, HelpRoute::None},
        {nullptr, nullptr, HelpRoute::None},
    };
    // The failure text prints both paths, with "(null)" for a null pointer, so a failing row
    // identifies itself.
    for (const auto& r : rows) {
        EXPECT_EQ(ChooseHelpRoute(r.classic, r.page), r.route)
            << test::Utf8(r.classic ? r.classic : "(null)") << " / " << test::Utf8(r.page ? r.page : "(null)");
    }
}

// The test hooks record each WinHelp, ShellExecute and MessageBox call and return the set answers.
// When the classic engine fails, the failure message shows and the page is not tried, even though
// the page exists.
TEST(HelpTest, OpensWhatIsThereAndSaysSoWhenNothingOpens)
{
    test::TempDir dir;
    const CString classic = dir / "Tarnel.HLP", page = dir / "ヘルプ表.html";
    const struct {
        const char* name;
        bool classicThere, pageThere;
        BOOL engineAnswer;
        INT_PTR shellAnswer;
        size_t classicCalls, shellCalls;
        bool failureShown;
    } rows[] = {
        {"classic file only", true, false, TRUE, 42, 1, 0, false},
        {"both: classic wins", true, true, TRUE, 42, 1, 0, false},
        {"classic engine fails", true, true, FALSE, 42, 1, 0, true},
        {"page only", false, true, TRUE, 42, 0, 1, false},
        {"page only, shell fails", false, true, TRUE, SE_ERR_NOASSOC, 0, 1, true},
        {"nothing there", false, false, TRUE, 42, 0, 0, true},
    };
    for (const auto& r : rows) {
        // The rows share the two paths and the recorders, so each row rebuilds the files it needs
        // and clears the previous row's calls.
        DeleteFileA(classic);
        DeleteFileA(page);
        if (r.classicThere) test::WriteBytes(classic, "help");
        if (r.pageThere) test::WriteBytes(page, "<p>");
        test::WinHelps().clear();
        test::ShellExecutes().clear();
        test::MessageBoxes().clear();
        test::SetWinHelpAnswer(r.engineAnswer);
        // 42 is above 32, which ShellExecute reports as success. SE_ERR_NOASSOC is at most 32, so
        // it counts as failure.
        test::SetShellExecuteAnswer(r.shellAnswer);

        // Both paths are always set, so only which files exist on disk picks the route.
        HelpApp app(classic, page);
        app.WinHelp(52, HELP_CONTEXT);

        // ASSERT rather than EXPECT, so a wrong count stops the test before element 0 of an empty
        // record is read.
        ASSERT_EQ(test::WinHelps().size(), r.classicCalls) << r.name;
        if (r.classicCalls) {
            EXPECT_EQ(test::WinHelps()[0].file, std::string(classic)) << r.name;
            EXPECT_EQ(test::WinHelps()[0].command, static_cast<UINT>(HELP_CONTEXT)) << r.name;
            // The context number and command pass to the classic engine unchanged.
            EXPECT_EQ(test::WinHelps()[0].data, 52u) << r.name;
        }
        ASSERT_EQ(test::ShellExecutes().size(), r.shellCalls) << r.name;
        if (r.shellCalls) {
            EXPECT_EQ(test::ShellExecutes()[0].verb, "open") << r.name;
            EXPECT_EQ(test::ShellExecutes()[0].file, std::string(page)) << r.name;
            EXPECT_EQ(test::ShellExecutes()[0].show, SW_SHOWNORMAL) << r.name;
        }
        ASSERT_EQ(test::MessageBoxes().size(), r.failureShown ? 1u : 0u) << r.name;
        if (r.failureShown) {
            EXPECT_EQ(test::MessageBoxes()[0].text, "ヘルプを起動できませんでした。") << r.name;
            EXPECT_EQ(test::MessageBoxes()[0].type, static_cast<UINT>(MB_ICONEXCLAMATION | MB_OK)) << r.name;
        }
    }
}

} // namespace
