// Dropped items read in their wide form, exactly: never a look-alike that
// names another file.
#include "ui/DropHandle.h"
#include "tests/support/DropFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DropHandleTest, ItemsComeExactly)
{
    // "C:\" followed by 300 characters makes 303, more than MAX_PATH (260) can hold.
    const std::wstring longName = L"C:\\" + std::wstring(300, L'x');
    const struct {
        const char* name;
        std::vector<std::wstring> dropped;
    } cases[] = {
        {"plain and double-byte", {L"C:\\x\\a.txt", L"C:\\表\\ソ能.txt"}},
        {"outside the code page", {L"C:\\x\\café ü.txt", L"C:\\見積〜最終.txt", L"C:\\価格−改定.txt", L"C:\\😀写真.jpg",
                                   L"C:\\中文简体.txt", L"C:\\한국어.txt"}},
        {"longer than a path buffer", {longName}},
    };
    for (const auto& c : cases) {
        const CDropHandle drop(test::MakeDropW(c.dropped));
        ASSERT_EQ(drop.Count(), static_cast<int>(c.dropped.size())) << c.name;
        EXPECT_EQ(drop.Paths(), c.dropped) << c.name;
        // An index outside 0 to Count minus 1, on either side, gives an empty string.
        EXPECT_EQ(drop.Path(static_cast<int>(c.dropped.size())), L"") << c.name;
        EXPECT_EQ(drop.Path(-1), L"") << c.name;
    }
}

TEST(DropHandleTest, NarrowDropsReadAsBefore)
{
    // MakeDrop builds a narrow drop from code-page text, and Path still returns it in wide form.
    const CDropHandle drop(test::MakeDrop({"C:\\表\\a.txt"}));
    EXPECT_EQ(drop.Path(0), L"C:\\表\\a.txt");
}

} // namespace
