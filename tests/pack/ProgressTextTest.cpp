/*
 * Checks the formatting helpers the progress window uses: ProgressPermille and PercentText turn
 * done and total into a truncated percent, BytesText and TimeText format sizes and elapsed or
 * remaining time, and ShownPermille keeps the bar from jumping ahead while counting or moving
 * back. StoppedText and FailureText compose the end-of-batch messages. Each table pairs inputs
 * with the exact expected numbers and strings.
 */
#include "pack/ProgressText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressTextTest, PercentAndBytes)
{
    const unsigned long long kGiB = 1ull << 30;
    struct Row {
        unsigned long long done, total;
        int permille;
        const char* percent;
        const char* bytes;
    } rows[] = {
        {0, 0, 0, "0%", "0 B / 0 B"},
        {5, 0, 0, "0%", "5 B / 0 B"},
        {1, 3, 333, "33%", "1 B / 3 B"},
        {999, 1000, 999, "99%", "999 B / 1000 B"},
        {1536, 1024 * 1024, 1, "0%", "1.5 KB / 1.0 MB"},
        {7, 7, 1000, "100%", "7 B / 7 B"},
        {9, 7, 1000, "100%", "9 B / 7 B"},
        {kGiB * 3 / 2, kGiB * 3, 500, "50%", "1.50 GB / 3.00 GB"},
        {~0ull - 1, ~0ull, 999, "99%", nullptr},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ProgressPermille(r.done, r.total), r.permille) << r.done << "/" << r.total;
        EXPECT_EQ(test::Ansi(PercentText(ProgressPermille(r.done, r.total))), r.percent) << r.done << "/" << r.total;
        if (r.bytes) {
            EXPECT_EQ(test::Ansi(BytesText(r.done, r.total)), r.bytes) << r.done << "/" << r.total;
        }
    }
}

TEST(ProgressTextTest, WhileCountingThePercentHoldsAndNothingIsPromised)
{
    struct Row {
        int shown;
        unsigned long long done, total;
        bool counting;
        int next;
        const char* bytes;
        const char* time;  // after 5 s
    } rows[] = {
        {0, 0, 0, true, 0, "0 B / 集計中", "経過 0:05　残り --:--"},
        // A floor of a total would show too much: the bar waits.
        {0, 50, 100, true, 0, "50 B / 集計中", "経過 0:05　残り --:--"},
        {120, 50, 100, true, 120, "50 B / 集計中", "経過 0:05　残り --:--"},
        {0, 50, 100, false, 500, "50 B / 100 B", "経過 0:05　残り 0:05"},
        // The total grew past what was shown: the bar never moves back.
        {500, 50, 200, false, 500, "50 B / 200 B", "経過 0:05　残り 0:15"},
        {500, 150, 200, false, 750, "150 B / 200 B", "経過 0:05　残り 0:02"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ShownPermille(r.shown, r.done, r.total, r.counting), r.next) << r.shown << " " << r.done << "/" << r.total;
        EXPECT_EQ(test::Ansi(BytesText(r.done, r.total, r.counting)), r.bytes) << test::Utf8(r.bytes);
        EXPECT_EQ(test::Ansi(TimeText(5000, r.done, r.total, r.counting)), r.time) << test::Utf8(r.time);
    }
    EXPECT_EQ(test::Ansi(PercentText(999)), "99%");
    EXPECT_EQ(test::Ansi(PercentText(1000)), "100%");
}

TEST(ProgressTextTest, ElapsedAndRemaining)
{
    struct Row {
        unsigned long long ms, done, total;
        const char* text;
    } rows[] = {
        {0, 0, 100, "経過 0:00　残り --:--"},
        {500, 50, 100, "経過 0:00　残り --:--"},    // too soon for a pace
        {5000, 0, 100, "経過 0:05　残り --:--"},    // nothing done yet
        {5000, 50, 100, "経過 0:05　残り 0:05"},
        {10000, 25, 100, "経過 0:10　残り 0:30"},
        {61000, 1, 60, "経過 1:01　残り 59:59"},
        {3723000, 1, 2, "経過 1:02:03　残り 1:02:03"},
        {2000, 100, 100, "経過 0:02　残り 0:00"},
    };
    for (const Row& r : rows) EXPECT_EQ(test::Ansi(TimeText(r.ms, r.done, r.total)), r.text) << test::Utf8(r.text);
}

TEST(ProgressTextTest, StoppedAndFailureTexts)
{
    // ほか follows when more than one item is left (3 of 5 here); a null path, as when all are
    // packed, drops the line.
    EXPECT_EQ(StoppedText(2, 5, L"C:\\表\\c.txt"), L"圧縮を中止しました\n圧縮済み: 2 / 5 件\n未圧縮: C:\\表\\c.txt ほか");
    EXPECT_EQ(StoppedText(0, 1, L"D:\\a"), L"圧縮を中止しました\n圧縮済み: 0 / 1 件\n未圧縮: D:\\a");
    EXPECT_EQ(StoppedText(3, 3, nullptr), L"圧縮を中止しました\n圧縮済み: 3 / 3 件");
    // The fixed first line stays as it was; the reason follows unchanged,
    // names outside the code page exactly.
    const std::wstring reason = L"読めません: C:\\見積〜最終.txt";
    EXPECT_EQ(FailureText(L""), L"圧縮エラーが発生しました");
    EXPECT_EQ(FailureText(reason), L"圧縮エラーが発生しました\n" + reason);
    const std::wstring notPacked = L"C:\\😀写真.jpg";
    EXPECT_EQ(StoppedText(0, 1, notPacked.c_str()), L"圧縮を中止しました\n圧縮済み: 0 / 1 件\n未圧縮: " + notPacked);
}

} // namespace
