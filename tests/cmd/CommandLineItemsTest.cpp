// The paths of the command line, split the Windows way and taken into code
// page 932 whole or not at all.
#include "tests/support/TestSupport.h"
#include "ui/CommandLineItems.h"
#include "ui/CommandLineSplit.h"
#include "framework/MessageBox.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// The current folder with a final backslash, as relative items are taken against it.
std::string Here()
{
    char here[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, here);
    std::string s(here);
    if (s.back() != '\\') s += '\\';
    return s;
}

// The folder above the current one, with a final backslash.
std::string Up()
{
    const std::string here = Here();
    const size_t slash = here.find_last_of('\\', here.size() - 2);
    return slash == std::string::npos ? here : here.substr(0, slash + 1);
}

// "@" at the start of an item stands for the current folder, "^" for the one above.
std::string Expand(const char* item)
{
    if (item[0] == '@') return Here() + (item + 1);
    if (item[0] == '^') return Up() + (item + 1);
    return item;
}

std::vector<CString> Items(std::initializer_list<const char*> list)
{
    std::vector<CString> items;
    for (const char* item : list) items.push_back(Expand(item).c_str());
    return items;
}

TEST(CommandLineItemsTest, SplitsAsWindowsSplitsArguments)
{
    const struct {
        const wchar_t* line;
        std::vector<CString> items;
    } rows[] = {
        {L"Tarnel.exe a.txt", Items({"@a.txt"})},
        {L"\"C:\\Program Files\\Tarnel.exe\" \"C:\\with blank\\表.txt\" D:\\b",
         Items({"C:\\with blank\\表.txt", "D:\\b"})},
        // The trail byte of 表 and ソ is 0x5C: a quote after it still closes.
        {L"Tarnel.exe \"C:\\dir\\表\" \"C:\\ソ\" C:\\能\\表", Items({"C:\\dir\\表", "C:\\ソ", "C:\\能\\表"})},
        {L"Tarnel.exe \"a b\"c   d\t e", Items({"@a bc", "@d", "@e"})},
        {L"Tarnel.exe a\\\\\"b c\" x\\\"y", Items({"@a\\b c", "@x\"y"})},
        {L"Tarnel.exe \"\" a \"\"", Items({"@a"})},
        // Full paths as the system makes them: a folder of its own, a step up, a final separator kept.
        {L"Tarnel.exe 資料\\ポ \"..\\表ソ\" C:\\x\\..\\y\\ .\\報告.txt",
         Items({"@資料\\ポ", "^表ソ", "C:\\y\\", "@報告.txt"})},
    };
    for (const auto& r : rows) {
        std::vector<CString> items;
        CString bad;
        EXPECT_EQ(SplitCommandLine(r.line, items, bad), CommandLineProblem::None);
        EXPECT_EQ(items, r.items);
        EXPECT_EQ(bad, "");
    }
}

// Our splitter reads a line as the system's own does: tricky rows, then many
// lines drawn from the characters that matter (the same every run).
TEST(CommandLineItemsTest, SplitterAgreesWithTheSystem)
{
    std::vector<std::wstring> lines = {
        L"p", L"p ", L"\"p q\" r", L"\"p\"r s", L" p q", L"p \"a\"\"b\"", L"p \"\"\"", L"p a\"\"\"\"b",
        L"p \\\\\\\"x", L"p a\\\\", L"p \"a b", L"p \"\"\"\"\"\" x", L"p\t\ta\t", L"\"\" a",
    };
    const wchar_t alphabet[] = {L'a', L'表', L' ', L'\t', L'"', L'\\'};
    unsigned state = 12345;
    for (int n = 0; n < 100000; ++n) {
        std::wstring line;
        state = state * 1103515245u + 12345u;
        const unsigned length = 1 + (state >> 16) % 14;
        for (unsigned k = 0; k < length; ++k) {
            state = state * 1103515245u + 12345u;
            line += alphabet[(state >> 16) % 6];
        }
        lines.push_back(line);
    }
    for (const std::wstring& line : lines) {
        int count = 0;
        LPWSTR* system = CommandLineToArgvW(line.c_str(), &count);
        ASSERT_TRUE(system);
        const std::vector<std::wstring> expected(system, system + count);
        LocalFree(system);
        ASSERT_EQ(SplitArguments(line), expected) << ::testing::PrintToString(line);
    }
    EXPECT_TRUE(SplitArguments(L"").empty());
}

TEST(CommandLineItemsTest, RefusesWholeWhatItCannotPassOnIntact)
{
    const std::wstring head = L"C:\\";
    const std::wstring fits = head + std::wstring(128, L'表');  // 3 + 256 = 259 bytes
    const std::wstring over = fits + L"x";                      // 260 bytes
    const std::string fitsAnsi = "C:\\" + [] { std::string s; for (int i = 0; i < 128; ++i) s += "表"; return s; }();
    const struct {
        std::wstring line;
        CommandLineProblem problem;
        std::string bad;
        size_t items;
    } rows[] = {
        {L"Tarnel.exe " + fits, CommandLineProblem::None, "", 1},
        {L"Tarnel.exe a \"" + over + L"\" b", CommandLineProblem::TooLong, fitsAnsi + "x", 0},
        {L"Tarnel.exe a caf\u00e9.txt", CommandLineProblem::NotInCodePage, Expand("@caf?.txt"), 0},
        // Short as typed, too long as the full path it stands for.
        {L"Tarnel.exe " + std::wstring(kMaxItemPath - 1, L'r'), CommandLineProblem::TooLong,
         Expand("@") + std::string(kMaxItemPath - 1, 'r'), 0},
        {L"Tarnel.exe \U0001F600.txt", CommandLineProblem::NotInCodePage, "", 0},
        {L"Tarnel.exe \"\"", CommandLineProblem::NoItems, "", 0},
        {L"Tarnel.exe", CommandLineProblem::NoItems, "", 0},
    };
    for (const auto& r : rows) {
        std::vector<CString> items;
        CString bad;
        EXPECT_EQ(SplitCommandLine(r.line.c_str(), items, bad), r.problem) << test::Utf8(r.bad);
        if (!r.bad.empty() || r.problem == CommandLineProblem::None) {
            EXPECT_EQ(bad.str(), r.bad);
        }
        EXPECT_EQ(items.size(), r.items) << test::Utf8(r.bad);
    }
}

TEST(CommandLineItemsTest, ProblemsAreReportedWithTheArgument)
{
    const struct {
        CommandLineProblem problem;
        const char* text;
    } rows[] = {
        {CommandLineProblem::NoItems, "圧縮するファイルが指定されていません"},
        {CommandLineProblem::TooLong, "圧縮するファイルのパスが長すぎます\nC:\\長い"},
        {CommandLineProblem::NotInCodePage, "圧縮するファイルのパスに使用できない文字が含まれています\nC:\\長い"},
    };
    for (const auto& r : rows) {
        test::MessageBoxes().clear();
        ReportCommandLineProblem(nullptr, r.problem, r.problem == CommandLineProblem::NoItems ? "" : "C:\\長い");
        ASSERT_EQ(test::MessageBoxes().size(), 1u);
        EXPECT_EQ(test::MessageBoxes()[0].text, r.text);
        EXPECT_EQ(test::MessageBoxes()[0].caption, ModuleTitle());
        EXPECT_EQ(test::MessageBoxes()[0].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
    }
    test::MessageBoxes().clear();
    ReportCommandLineProblem(nullptr, CommandLineProblem::None, "");
    EXPECT_TRUE(test::MessageBoxes().empty());
}

} // namespace
