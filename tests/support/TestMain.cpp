#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
// Each test starts with no recorded message boxes, shell executions or help
// calls, the default answers and no write faults.
class ResetMessageBoxes : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        test::MessageBoxes().clear();
        test::ShellExecutes().clear();
        test::NotifyIcons().clear();
        test::TaskbarCalls().clear();
        test::SetShellExecuteAnswer(42);
        test::WinHelps().clear();
        test::SetWinHelpAnswer(TRUE);
        test::SetMessageBoxAnswer(IDOK);
        test::ResetWriteFaults();
    }
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetMessageBoxes);
    return RUN_ALL_TESTS();
}
