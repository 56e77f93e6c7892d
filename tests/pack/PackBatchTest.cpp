/*
 * Runs CPackBatch on its worker thread against several FakeArchiver variants and checks, through a
 * recording IPackView, the order and sums of progress reports, the single final outcome and how
 * many archiver calls were made. RecordingView keeps reports and the outcome under one mutex
 * because the worker writes while the test thread reads; its hook lets a test act from inside a
 * report, such as stopping the batch or releasing a held call. HeldCalls keeps the archiver's
 * first call reporting until the hold file is deleted or the batch stops, and CountedSourceBytes
 * records which items the batch sizes itself. A test must call Wait, or let the batch be
 * destroyed, before reading the view's final state.
 */
#include "framework/AnsiText.h"
#include "pack/PackBatch.h"
#include "pack/ProgressText.h"
#include "tests/support/FakeArchiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace {

using test::FakeArchiver;

// Records what the worker reports; hook runs on the worker at each report.
class RecordingView : public IPackView {
public:
    // Run after the report is stored and the lock released, so a hook may call Stop on the batch
    // or read Reports without deadlocking on m_mutex.
    std::function<void(const PackProgress&)> hook;

    void OnPackProgress(const PackProgress& p) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.push_back(p);
        }
        if (hook) hook(p);
    }
    // Counting the calls lets tests assert that the outcome arrives exactly once, and not at all
    // for a refused Start.
    void OnPackFinished(const PackOutcome& o) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = o;
        ++m_finished;
    }
    // Returns a copy, so the caller can iterate while the worker keeps appending.
    std::vector<PackProgress> Reports()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    int Finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }
    PackOutcome Outcome()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_outcome;
    }

private:
    std::mutex m_mutex;
    std::vector<PackProgress> m_reports;
    PackOutcome m_outcome;
    int m_finished = 0;
};

// Pairs every item with the same archive path dir\out, so items and archives stay equal in length;
// a job with these lengths unequal is refused by Start.
PackJob Job(const test::TempDir& dir, std::initializer_list<const wchar_t*> names)
{
    PackJob job;
    for (const wchar_t* name : names) {
        job.items.push_back(dir / name);
        job.archives.push_back(dir / L"out");
    }
    return job;
}

// The stand-in archiver's first report repeats, as in a long item, until the
// caller stops; later tests of the process get the plain archiver again.
class HeldCalls {
public:
    // The variable names the hold file; a test releases the held call by deleting that file, as
    // the hook in LaterItemsAreCountedBesideTheFirstOnesCall does.
    explicit HeldCalls(const test::TempDir& dir)
    {
        const CString hold = dir / "hold";
        test::WriteBytes(hold, "");
        SetEnvironmentVariableA("FAKEZIP_HOLD", hold);
    }
    // Copies would clear the process-wide variable once per object, releasing the hold while
    // another object still expects it.
    HeldCalls(const HeldCalls&) = delete;
    HeldCalls& operator=(const HeldCalls&) = delete;
    ~HeldCalls() { SetEnvironmentVariableA("FAKEZIP_HOLD", nullptr); }
};

// Every item the batch sizes, in order, then sized as the program does.
std::mutex g_countedMutex;
// Written by the worker through CountedSourceBytes and read by the test thread through Counted,
// hence the mutex; each test clears it before Start.
std::vector<std::wstring> g_counted;

// Handed to CPackBatch's constructor as its sizing function: it logs the path first, then returns
// the real size, so totals match those of an unlogged batch.
unsigned long long CountedSourceBytes(const std::wstring& path, const std::atomic<bool>& stop)
{
    {
        std::lock_guard<std::mutex> lock(g_countedMutex);
        g_counted.push_back(path);
    }
    return SourceBytes(path, stop);
}

std::vector<std::wstring> Counted()
{
    std::lock_guard<std::mutex> lock(g_countedMutex);
    return g_counted;
}

// The tests treat each newline in fake.Calls() as one archiver call.
size_t Lines(const std::string& text)
{
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(PackBatchTest, ProgressArrivesInOrderAndEveryItemIsPacked)
{
    for (FakeArchiver::Variant variant : {FakeArchiver::WithProgress, FakeArchiver::Complete, FakeArchiver::Wide}) {
        FakeArchiver fake(variant);
        test::TempDir dir;
        // The wide archiver is handed names the code page lacks, and tells
        // its entries exactly.
        const bool wide = variant == FakeArchiver::Wide;
        // The Wide variant gets a first name with characters outside the ANSI code page, so the
        // expected quoted name is UTF-8 there and code-page text for the other variants.
        const std::wstring first = wide ? L"見積〜最終.txt" : L"表.txt";
        test::WriteBytes(dir / first.c_str(), std::string(300, 'a'));
        test::MakeDir(dir / L"ソ");
        test::WriteBytes(dir / L"ソ\\b.bin", std::string(700, 'b'));
        RecordingView view;
        CPackBatch batch;
        // Start returns a falsy refusal when the batch starts, so ASSERT_FALSE means it is
        // running.
        ASSERT_FALSE(batch.Start(Job(dir, {first.c_str(), L"ソ"}), view));
        batch.Wait();
        EXPECT_FALSE(batch.Running());

        ASSERT_EQ(view.Finished(), 1) << variant;
        EXPECT_EQ(view.Outcome().result, PackOutcome::Packed) << variant;
        EXPECT_EQ(view.Outcome().packed, 2u) << variant;
        EXPECT_EQ(Lines(fake.Calls()), 2u) << variant;
        const std::string firstQuoted = "\"" + (wide ? fw::ToUtf8(first) : test::Ansi(first)) + "\"\n";
        EXPECT_NE(fake.Calls().find(firstQuoted), std::string::npos) << variant;

        const std::vector<PackProgress> reports = view.Reports();
        ASSERT_FALSE(reports.empty());
        bool sawEntry = false;
        // Starting at 1 compares each report with the one before: item and done never decrease,
        // done never exceeds total, and the item count stays 2.
        for (size_t i = 1; i < reports.size(); ++i) {
            EXPECT_GE(reports[i].item, reports[i - 1].item) << variant << " #" << i;
            EXPECT_GE(reports[i].done, reports[i - 1].done) << variant << " #" << i;
            EXPECT_LE(reports[i].done, reports[i].total) << variant << " #" << i;
            EXPECT_EQ(reports[i].items, 2u);
            sawEntry |= reports[i].entry == (wide ? L"\u00e91" : L"e1");
        }
        // The archiver's own totals replace the listing: 4000 bytes per call.
        const unsigned long long expected = variant == FakeArchiver::Complete ? 1000 : 8000;
        EXPECT_EQ(reports.back().done, expected) << variant;
        EXPECT_EQ(reports.back().total, expected) << variant;
        EXPECT_FALSE(reports.back().counting) << variant;
        EXPECT_EQ(reports.back().path, dir / L"ソ");
        // Only the Complete variant sends no entry names, so it alone never matches.
        EXPECT_EQ(sawEntry, variant != FakeArchiver::Complete);
    }
}

TEST(PackBatchTest, OnlyALibraryWithoutProgressHasItemsListedBeforeTheFirstStarts)
{
    struct Row {
        FakeArchiver::Variant variant;
        std::vector<const wchar_t*> items;
        std::vector<const wchar_t*> counted;
        // The first report, at the first item's start: total and counting.
        unsigned long long firstTotal;
        bool firstCounting;
    } rows[] = {
        // The archiver totals each call itself: its item is never walked.
        {FakeArchiver::WithProgress, {L"ソ"}, {}, 0, true},
        {FakeArchiver::Complete, {L"ソ"}, {L"ソ"}, 700, false},
        // Both walked up front, so the first report holds the whole batch.
        {FakeArchiver::Complete, {L"表.txt", L"ソ"}, {L"表.txt", L"ソ"}, 1000, false},
    };
    for (const Row& row : rows) {
        FakeArchiver fake(row.variant);
        test::TempDir dir;
        test::WriteBytes(dir / L"表.txt", std::string(300, 'a'));
        test::MakeDir(dir / L"ソ");
        test::WriteBytes(dir / L"ソ\\b.bin", std::string(700, 'b'));
        g_counted.clear();
        RecordingView view;
        // The sizing function is injected here so the rows can compare which paths were walked.
        CPackBatch batch(CountedSourceBytes);
        PackJob job;
        for (const wchar_t* item : row.items) {
            job.items.push_back(dir / item);
            job.archives.push_back(dir / L"out");
        }
        const size_t items = job.items.size();
        ASSERT_FALSE(batch.Start(job, view));
        batch.Wait();
        EXPECT_EQ(view.Outcome().result, PackOutcome::Packed);
        EXPECT_EQ(view.Outcome().packed, items);
        std::vector<std::wstring> expected;
        for (const wchar_t* item : row.counted) expected.push_back(dir / item);
        // Counted keeps the order in which the batch sized the items, so the second Complete row
        // also checks that the file is sized before the folder.
        EXPECT_EQ(Counted(), expected) << row.variant << " " << items;
        const std::vector<PackProgress> reports = view.Reports();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports[0].done, 0u);
        EXPECT_EQ(reports[0].total, row.firstTotal) << row.variant << " " << items;
        EXPECT_EQ(reports[0].counting, row.firstCounting) << row.variant << " " << items;
        EXPECT_FALSE(reports.back().counting);
    }
}

TEST(PackBatchTest, LaterItemsAreCountedBesideTheFirstOnesCall)
{
    FakeArchiver fake(FakeArchiver::WithProgress);
    test::TempDir dir;
    test::WriteBytes(dir / L"表.txt", std::string(300, 'a'));
    test::MakeDir(dir / L"ソ");
    test::WriteBytes(dir / L"ソ\\b.bin", std::string(700, 'b'));
    // The held first call must keep reporting long enough for the batch to size the second item
    // beside it.
    const HeldCalls held(dir);
    g_counted.clear();
    RecordingView view;
    CPackBatch batch(CountedSourceBytes);
    // The first call is held until its reports include the second item's
    // 700 bytes beside the archiver's own 4000.
    view.hook = [&](const PackProgress& p) {
        // 4700 is the archiver's 4000 for the first call plus the second item's 700; deleting the
        // hold file only once that sum appears makes the test depend on the second item being
        // counted during the first call.
        if (p.item == 0 && p.total == 4700 && !p.counting) DeleteFileA(dir / "hold");
    };
    ASSERT_FALSE(batch.Start(Job(dir, {L"表.txt", L"ソ"}), view));
    batch.Wait();
    EXPECT_EQ(view.Outcome().result, PackOutcome::Packed);
    EXPECT_EQ(Counted(), std::vector<std::wstring>{dir / L"ソ"}) << "the first item is never walked";
    const std::vector<PackProgress> reports = view.Reports();
    for (const PackProgress& p : reports) {
        // Until the archiver's first report the first item's size is unknown.
        if (p.item == 0 && p.entry.empty() && p.done == 0) {
            EXPECT_TRUE(p.counting);
        }
        // Once counting has ended, every total includes at least the 4000 + 700 above.
        if (!p.counting) {
            EXPECT_GE(p.total, 4700u);
        }
    }
    ASSERT_FALSE(reports.empty());
    // Traced: the final 8000 is two archiver calls of 4000, the second call's own total replacing
    // the 700 that was counted.
    EXPECT_EQ(reports.back().done, 8000u);
    EXPECT_EQ(reports.back().total, 8000u);
}

TEST(PackBatchTest, AStopInsideAnItemEndsTheBatchThere)
{
    FakeArchiver fake(FakeArchiver::WithProgress);
    test::TempDir dir;
    const HeldCalls held(dir);
    RecordingView view;
    CPackBatch batch;
    // Stopped from the worker's own report, while the first call still runs.
    int seen = 0;
    view.hook = [&](const PackProgress& p) {
        // Stop runs on the worker inside OnPackProgress; seen ending at exactly 3 shows no e1
        // report arrived after the stop.
        if (p.entry == L"e1" && ++seen == 3) batch.Stop();
    };
    ASSERT_FALSE(batch.Start(Job(dir, {L"a", L"b"}), view));
    batch.Wait();
    EXPECT_EQ(view.Outcome().result, PackOutcome::Stopped);
    EXPECT_EQ(view.Outcome().packed, 0u);
    EXPECT_EQ(Lines(fake.Calls()), 1u);
    EXPECT_EQ(seen, 3);
}

TEST(PackBatchTest, WithoutTheProgressEntryAStopTakesEffectBetweenItems)
{
    FakeArchiver fake(FakeArchiver::Complete);
    test::TempDir dir;
    RecordingView view;
    CPackBatch batch;
    // Every report asks to stop, yet packed is 1: without in-call progress, the stop is seen only
    // after the first item's call ends.
    view.hook = [&](const PackProgress&) { batch.Stop(); };
    ASSERT_FALSE(batch.Start(Job(dir, {L"a", L"b", L"c"}), view));
    batch.Wait();
    EXPECT_EQ(view.Outcome().result, PackOutcome::Stopped);
    EXPECT_EQ(view.Outcome().packed, 1u);
    EXPECT_EQ(Lines(fake.Calls()), 1u);
}

TEST(PackBatchTest, TheArchiversReasonPassesThroughUnchanged)
{
    // The reason has a CRLF and non-ASCII path characters, so an exact match shows the text is
    // neither trimmed nor re-encoded on its way into the outcome.
    const char reason[] = "読めません: C:\\資料\\表ソ.txt\r\n（別のプロセスが使用中です。）";
    for (FakeArchiver::Variant variant : {FakeArchiver::WithProgress, FakeArchiver::Complete}) {
        FakeArchiver fake(variant, 1);
        test::TempDir dir;
        test::WriteBytes(dir / "reason.txt", reason);
        SetEnvironmentVariableA("FAKEZIP_REASON", dir / "reason.txt");
        RecordingView view;
        CPackBatch batch;
        ASSERT_FALSE(batch.Start(Job(dir, {L"a", L"b"}), view));
        batch.Wait();
        EXPECT_EQ(view.Outcome().result, PackOutcome::Failed) << variant;
        EXPECT_EQ(view.Outcome().packed, 0u) << variant;
        EXPECT_EQ(view.Outcome().failure.text, FailureText(fw::Wide(reason))) << variant;
        EXPECT_EQ(view.Outcome().failure.icon, static_cast<UINT>(MB_ICONERROR)) << variant;
        // One call only: after the first item fails, the second is not tried.
        EXPECT_EQ(Lines(fake.Calls()), 1u) << variant;
    }
}

TEST(PackBatchTest, AFailureWithoutALibraryHasNoReasonAndABadJobIsRefused)
{
    FakeArchiver fake(FakeArchiver::Missing);
    test::TempDir dir;
    RecordingView view;
    CPackBatch batch;
    PackJob uneven = Job(dir, {L"a"});
    uneven.archives.clear();
    // Both refusals are truthy and never reach the view, which the Finished count of 0 confirms.
    EXPECT_TRUE(batch.Start(uneven, view));
    EXPECT_TRUE(batch.Start(PackJob{}, view));
    EXPECT_EQ(view.Finished(), 0);

    ASSERT_FALSE(batch.Start(Job(dir, {L"a"}), view));
    // A second Start before Wait is refused while the first job is live.
    EXPECT_TRUE(batch.Start(Job(dir, {L"a"}), view));  // still running, or not yet waited for
    batch.Wait();
    EXPECT_EQ(view.Outcome().result, PackOutcome::Failed);
    // With no library there is no reason text, so the outcome holds only FailureText's fixed first
    // line.
    EXPECT_EQ(view.Outcome().failure.text, L"圧縮エラーが発生しました");
    EXPECT_EQ(view.Finished(), 1);
}

// The held call would otherwise report forever; Finished of 1 with Stopped shows the destructor
// stopped the worker and waited for its outcome.
TEST(PackBatchTest, DestroyingARunningBatchStopsItAndWaits)
{
    FakeArchiver fake(FakeArchiver::WithProgress);
    test::TempDir dir;
    const HeldCalls held(dir);
    RecordingView view;
    {
        CPackBatch batch;
        ASSERT_FALSE(batch.Start(Job(dir, {L"a"}), view));
        // Waits up to about ten seconds for three reports, so destruction happens while the held
        // call is under way.
        for (int i = 0; i < 10000 && view.Reports().size() < 3; ++i) Sleep(1);
    }
    EXPECT_EQ(view.Finished(), 1);
    EXPECT_EQ(view.Outcome().result, PackOutcome::Stopped);
}

} // namespace
