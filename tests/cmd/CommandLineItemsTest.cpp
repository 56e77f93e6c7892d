// The paths of the command line, split the Windows way and taken exactly,
// whole or not at all.
#include "tests/support/TestSupport.h"
#include "pack/CommandLineItems.h"
#include "pack/CommandLineSplit.h"
#include "framework/AnsiText.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// The current folder with a final backslash, as relative items are taken against it.
std::wstring Here()
{
    wchar_t here[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, here);
    std::wstring s(here);
    if (s.back() != L'\\') s += L'\\';
    return s;
}

// The folder above the current one, with a final backslash.
std::wstring Up()
{
    const std::wstring here = Here();
    const size_t slash = here.find_last_of(L'\\', here.size() - 2);
    return slash == std::wstring::npos ? here : here.substr(0, slash + 1);
}

// "@" at the start of an item stands for the current folder, "^" for the one above.
std::wstring Expand(const wchar_t* item)
{
    if (item[0] == L'@') return Here() + (item + 1);
    if (item[0] == L'^') return Up() + (item + 1);
    return item;
}

std::vector<std::wstring> Items(std::initializer_list<const wchar_t*> list)
{
    std::vector<std::wstring> items;
    for (const wchar_t* item : list) items.push_back(Expand(item));
    return items;
}

TEST(CommandLineItemsTest, SplitsAsWindowsSplitsArguments)
{
    const struct {
        const wchar_t* line;
        std::vector<std::wstring> items;
    } rows[] = {
        {L"Tarnel.exe a.txt", Items({L"@a.txt"})},
        {L"\"C:\\Program Files\\Tarnel.exe\" \"C:\\with blank\\表.txt\" D:\\b",
         Items({L"C:\\with blank\\表.txt", L"D:\\b"})},
        // The trail byte of 表 and ソ is 0x5C: a quote after it still closes.
        {L"Tarnel.exe \"C:\\dir\\表\" \"C:\\ソ\" C:\\能\\表", Items({L"C:\\dir\\表", L"C:\\ソ", L"C:\\能\\表"})},
        {L"Tarnel.exe \"a b\"c   d\t e", Items({L"@a bc", L"@d", L"@e"})},
        {L"Tarnel.exe a\\\\\"b c\" x\\\"y", Items({L"@a\\b c", L"@x\"y"})},
        {L"Tarnel.exe \"\" a \"\"", Items({L"@a"})},
        // Full paths as the system makes them: a folder of its own, a step up, a final separator kept.
        {L"Tarnel.exe 資料\\ポ \"..\\表ソ\" C:\\x\\..\\y\\ .\\報告.txt",
         Items({L"@資料\\ポ", L"^表ソ", L"C:\\y\\", L"@報告.txt"})},
        // Names outside code page 932 pass exactly: the program never sees a look-alike.
        {L"Tarnel.exe \"C:\\Überordner\\café ü.txt\" C:\\見積〜最終.txt C:\\\U0001F600写真.jpg C:\\한국어",
         Items({L"C:\\Überordner\\café ü.txt", L"C:\\見積〜最終.txt", L"C:\\\U0001F600写真.jpg", L"C:\\한국어"})},
    };
    for (const auto& r : rows) {
        std::vector<std::wstring> items;
        std::wstring bad;
        EXPECT_EQ(SplitCommandLine(r.line, items, bad), CommandLineProblem::None);
        EXPECT_EQ(items, r.items);
        EXPECT_EQ(bad, L"");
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
    const std::wstring fits = head + std::wstring(256, L'表');  // 3 + 256 = 259 characters
    const std::wstring over = fits + L"x";                      // 260
    const struct {
        std::wstring line;
        CommandLineProblem problem;
        std::wstring bad;
        size_t items;
    } rows[] = {
        {L"Tarnel.exe " + fits, CommandLineProblem::None, L"", 1},
        {L"Tarnel.exe a \"" + over + L"\" b", CommandLineProblem::TooLong, over, 0},
        // Short as typed, too long as the full path it stands for.
        {L"Tarnel.exe " + std::wstring(kMaxItemPath - 1, L'r'), CommandLineProblem::TooLong,
         Expand(L"@") + std::wstring(kMaxItemPath - 1, L'r'), 0},
        {L"Tarnel.exe \"\"", CommandLineProblem::NoItems, L"", 0},
        {L"Tarnel.exe", CommandLineProblem::NoItems, L"", 0},
    };
    for (const auto& r : rows) {
        std::vector<std::wstring> items;
        std::wstring bad;
        EXPECT_EQ(SplitCommandLine(r.line.c_str(), items, bad), r.problem) << test::Utf8(r.bad);
        EXPECT_EQ(bad, r.bad);
        EXPECT_EQ(items.size(), r.items) << test::Utf8(r.bad);
    }
}

TEST(CommandLineItemsTest, ProblemsAreToldWithTheArgument)
{
    const struct {
        CommandLineProblem problem;
        const char* text;  // nullptr: nothing to tell here
    } rows[] = {
        {CommandLineProblem::NoItems, "圧縮するファイルが指定されていません"},
        {CommandLineProblem::TooLong, "圧縮するファイルのパスが長すぎます\nC:\\長い"},
        {CommandLineProblem::None, nullptr},
        {CommandLineProblem::NoFullPath, nullptr},
    };
    for (const auto& r : rows) {
        const Refusal refusal = CommandLineRefusal(r.problem, L"C:\\長い");
        ASSERT_EQ(static_cast<bool>(refusal), r.text != nullptr);
        if (!r.text) continue;
        EXPECT_EQ(refusal.text, fw::Wide(r.text));
        EXPECT_EQ(refusal.caption, L"");
        EXPECT_EQ(refusal.icon, static_cast<UINT>(MB_ICONERROR));
    }
}

} // namespace
