// Dropped items read in their wide form: a name the code page cannot hold
// is reported, never turned into a look-alike that names another file.
#include "pack/DropHandle.h"
#include "tests/support/DropFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DropHandleTest, ItemsComeExactOrNotAtAll)
{
    const std::wstring longName = L"C:\\" + std::wstring(300, L'x');
    const struct {
        const char* name;
        std::vector<std::wstring> dropped;
        bool ok;
        std::vector<std::string> paths;
        const char* bad;
    } cases[] = {
        {"plain and double-byte", {L"C:\\x\\a.txt", L"C:\\表\\ソ能.txt"}, true, {"C:\\x\\a.txt", "C:\\表\\ソ能.txt"}, ""},
        {"accent", {L"C:\\x\\a.txt", L"C:\\x\\café.txt"}, false, {}, "C:\\x\\caf?.txt"},
        {"umlaut", {L"C:\\ü.txt"}, false, {}, "C:\\?.txt"},
        {"wave dash", {L"C:\\〜.txt"}, false, {}, "C:\\?.txt"},
        {"longer than a path buffer", {longName}, true, {"C:\\" + std::string(300, 'x')}, ""},
    };
    for (const auto& c : cases) {
        CDropHandle drop(test::MakeDropW(c.dropped));
        ASSERT_EQ(drop.Count(), static_cast<int>(c.dropped.size())) << c.name;
        std::vector<CString> paths{"stale"};
        CString bad = "stale";
        EXPECT_EQ(drop.Paths(paths, bad), c.ok) << c.name;
        EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.end()), c.paths) << c.name;
        EXPECT_EQ(std::string(bad), c.bad) << c.name;
        CString one;
        EXPECT_FALSE(drop.Path(static_cast<int>(c.dropped.size()), one)) << c.name;
        EXPECT_TRUE(one.IsEmpty()) << c.name;
    }
}

TEST(DropHandleTest, NarrowDropsReadAsBefore)
{
    CDropHandle drop(test::MakeDrop({"C:\\表\\a.txt"}));
    CString path;
    EXPECT_TRUE(drop.Path(0, path));
    EXPECT_EQ(path, "C:\\表\\a.txt");
    EXPECT_EQ(drop.WidePath(0), L"C:\\表\\a.txt");
}

} // namespace
