/*
 * Compares the help calls caught since the last clear with one expectation, choosing the classic
 * engine's list or the shell's by classicThere and requiring the other list to be empty.
 */
#include "tests/support/HelpCalls.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

void ExpectHelpWent(bool classicThere, const HelpExpected& e)
{
    EXPECT_TRUE(MessageBoxes().empty()) << classicThere;
    if (classicThere) {
        EXPECT_TRUE(ShellExecutes().empty());
        // A wrong count stops the check here, before any per-call comparison.
        ASSERT_EQ(WinHelps().size(), e.calls);
        for (const auto& call : WinHelps()) {
            EXPECT_EQ(call.file, std::string(e.classic));
            EXPECT_EQ(call.command, e.command);
            EXPECT_EQ(call.data, e.data);
        }
    } else {
        EXPECT_TRUE(WinHelps().empty());
        ASSERT_EQ(ShellExecutes().size(), e.calls);
        for (const auto& call : ShellExecutes()) {
            EXPECT_EQ(call.verb, "open");
            EXPECT_EQ(call.file, std::string(e.page));
            EXPECT_EQ(call.show, SW_SHOWNORMAL);
        }
    }
}

} // namespace test
