/*
 * Pins down the stored password history: RecordPass reorders an in-memory list, LoadHistory and
 * SaveHistory move it to and from a line file, and passwords the code page cannot hold also go to
 * a companion file named by UnicodeHistoryPath. Files are written as raw bytes with
 * test::WriteBytes, so loading is checked against exact bytes and not only against an earlier
 * save. SaveHistory returns false on success and true on failure. A failed or refused save keeps
 * the old bytes and leaves no ".new~" file behind.
 */
#include "lib/OutFile.h"
#include "pack/HistoryFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using List = std::vector<std::wstring>;

TEST(PasswordHistoryTest, RecordPassMovesOrInsertsAtTheTop)
{
    // RecordPass edits each before list in place. An existing entry moves to the top and a new one
    // is inserted there, while an empty password changes nothing. Of duplicates only the first
    // moves: {p, dup, q, dup} becomes {dup, p, q, dup}. Matching is exact and case-sensitive, so
    // "pass" is added above "Pass", and an empty entry already stored is kept.
    struct Row {
        List before;
        const wchar_t* password;
        List after;
    } rows[] = {
        {{}, L"a", {L"a"}},
        {{L"x", L"y", L"z"}, L"z", {L"z", L"x", L"y"}},
        {{L"x", L"y", L"z"}, L"new", {L"new", L"x", L"y", L"z"}},
        {{L"x", L"y", L"z"}, L"", {L"x", L"y", L"z"}},
        {{L"p", L"dup", L"q", L"dup"}, L"dup", {L"dup", L"p", L"q", L"dup"}},
        {{L"Pass", L"x"}, L"pass", {L"pass", L"Pass", L"x"}},
        {{L"", L"パス表"}, L"パス表", {L"パス表", L""}},
    };
    for (Row& r : rows) {
        RecordPass(r.before, r.password);
        EXPECT_EQ(r.before, r.after) << test::Utf8(std::wstring(r.password));
    }
}

TEST(PasswordHistoryTest, LoadsEveryLineAsWritten)
{
    // CRLF and bare LF both end a line, and a last line without an ending still counts. A CR not
    // followed by LF stays inside the entry: "a\r\r\nb\r" gives "a\r" and "b\r". Blank lines and
    // surrounding spaces are kept, and an empty file gives no entries.
    struct Row {
        std::string bytes;
        List entries;
    } rows[] = {
        {"a\r\nb\r\nc\r\n", {L"a", L"b", L"c"}},
        {"a\nb\nlast", {L"a", L"b", L"last"}},
        {"\r\nx\r\n\r\n", {L"", L"x", L""}},
        {"パス ワード\r\n表ソ能\r\n  blanks  \r\n", {L"パス ワード", L"表ソ能", L"  blanks  "}},
        {"", {}},
        {"a\r\r\nb\r", {L"a\r", L"b\r"}},
        {"\r", {L"\r"}},
        {"x\ry\n\n", {L"x\ry", L""}},
    };
    test::TempDir dir;
    for (const Row& r : rows) {
        test::WriteBytes(dir / "PassList.dat", r.bytes);
        EXPECT_EQ(LoadHistory(dir / "PassList.dat"), r.entries) << r.bytes;
        // The line file counts the same lines.
        EXPECT_EQ(COutFile(dir / "PassList.dat").GetLineCount(), static_cast<int>(r.entries.size())) << r.bytes;
    }
}

TEST(PasswordHistoryTest, ALongHistoryLoadsWhole)
{
    test::TempDir dir;
    std::string bytes;
    // Each of the 50000 lines is 7 to 11 bytes, so the file is over half a megabyte. Nothing is
    // cut at this size, and the first and last entries confirm the order holds.
    for (int i = 0; i < 50000; ++i) bytes += "pass" + std::to_string(i) + "\r\n";
    test::WriteBytes(dir / "PassList.dat", bytes);
    const List entries = LoadHistory(dir / "PassList.dat");
    ASSERT_EQ(entries.size(), 50000u);
    EXPECT_EQ(entries.front(), L"pass0");
    EXPECT_EQ(entries.back(), L"pass49999");
}

TEST(PasswordHistoryTest, AMissingFileIsCreatedEmpty)
{
    test::TempDir dir;
    EXPECT_TRUE(LoadHistory(dir / "PassList.dat").empty());
    // A missing file in an existing folder is created empty. A missing folder just yields an empty
    // list, and no message box is shown.
    EXPECT_TRUE(test::Exists(dir / "PassList.dat"));
    // A folder that does not exist: nothing to load, nothing shown.
    EXPECT_TRUE(LoadHistory(dir / "none\\PassList.dat").empty());
    EXPECT_TRUE(test::MessageBoxes().empty());
}

TEST(PasswordHistoryTest, SaveWritesCrLfLinesAndRoundTrips)
{
    test::TempDir dir;
    const CString path = dir / "PassList.dat";
    test::WriteBytes(path, "old\nlast");
    const List entries = {L"top", L"", L"パス ワード"};
    // The old LF content is replaced. Every line, the last included, ends in CRLF, and an empty
    // entry stays an empty line so it loads back in place.
    EXPECT_FALSE(SaveHistory(path, entries));
    EXPECT_EQ(test::ReadBytes(path), "top\r\n\r\nパス ワード\r\n");
    EXPECT_EQ(LoadHistory(path), entries);
    // An empty list leaves a zero-byte file rather than no file.
    EXPECT_FALSE(SaveHistory(path, List{}));
    EXPECT_EQ(test::ReadBytes(path), "");
    EXPECT_FALSE(test::Exists(path + ".new~"));
}

TEST(PasswordHistoryTest, AFailedSaveLeavesTheOldHistoryWhole)
{
    test::TempDir dir;
    const CString path = dir / "PassList.dat";
    const std::string before = "one\r\ntwo\r\n";
    // test::FailWrites arms a write fault at a different point for each value. Whichever point is
    // hit, SaveHistory reports failure and the old bytes stay whole.
    for (long long after : {0LL, 3LL, 9LL}) {
        test::WriteBytes(path, before);
        test::FailWrites(after);
        EXPECT_TRUE(SaveHistory(path, List{L"alpha", L"beta", L"gamma"})) << after;
        test::ResetWriteFaults();
        EXPECT_EQ(test::ReadBytes(path), before) << after;
        EXPECT_FALSE(test::Exists(path + ".new~"));
    }
    // The file held by another opener cannot be replaced either.
    HANDLE held = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Share mode 0 on the open handle denies every other opener, so the replacement cannot happen
    // and the save reports failure.
    EXPECT_TRUE(SaveHistory(path, List{L"x"}));
    CloseHandle(held);
    EXPECT_EQ(test::ReadBytes(path), before);
}

// Loading treats a read-only file as unusable (an empty list); saving that
// list must not then wipe the stored passwords and the mark with them.
TEST(PasswordHistoryTest, AReadOnlyHistoryIsNeverReplaced)
{
    test::TempDir dir;
    const CString path = dir / "PassList.dat";
    const std::string before = "one\r\ntwo\r\n";
    test::WriteBytes(path, before);
    // Neither an empty list nor a new entry is written while the attribute is set, and the
    // attribute itself survives each attempt.
    SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY);
    for (const List& entries : {List{}, List{L"three"}}) {
        EXPECT_TRUE(SaveHistory(path, entries)) << entries.size();
        EXPECT_EQ(test::ReadBytes(path), before) << entries.size();
        EXPECT_EQ(GetFileAttributesA(path) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        EXPECT_FALSE(test::Exists(path + ".new~"));
    }
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    // The same save succeeds once the attribute is cleared, so the earlier refusals came from the
    // attribute alone.
    EXPECT_FALSE(SaveHistory(path, List{L"three"}));
    EXPECT_EQ(test::ReadBytes(path), "three\r\n");
}

TEST(PasswordHistoryTest, PasswordsTheCodePageCannotHoldAreKeptBesideNeverAsLookAlikes)
{
    test::TempDir dir;
    const CString path = dir / "PassList.dat";
    const CString beside = dir / "PassListUnicode.dat";
    EXPECT_EQ(UnicodeHistoryPath(path), beside);
    const List entries = {L"mật khẩu", L"表ソ能", L"café", L"plain"};
    EXPECT_FALSE(SaveHistory(path, entries));
    // The file every version reads holds only what it can read, exactly.
    EXPECT_EQ(test::ReadBytes(path), "表ソ能\r\nplain\r\n");
    EXPECT_EQ(test::ReadBytes(beside), "m\xE1\xBA\xAD\x74 kh\xE1\xBA\xA9u\r\n\xE8\xA1\xA8\xE3\x82\xBD\xE8\x83\xBD\r\n"
                                       "caf\xC3\xA9\r\nplain\r\n");
    EXPECT_EQ(LoadHistory(path), entries);

    // An older version (or a hand edit) changed PassList.dat: it wins, and the
    // other passwords follow it at the bottom.
    test::WriteBytes(path, "new\r\nplain\r\n");
    // A main file that no longer matches wins. Only the companion's entries the code page cannot
    // hold are appended, so 表ソ能, which the main file dropped, stays dropped, and "plain" is not
    // repeated.
    const List merged = {L"new", L"plain", L"mật khẩu", L"café"};
    EXPECT_EQ(LoadHistory(path), merged);

    // Once every password fits the code page again, nothing is left beside.
    EXPECT_FALSE(SaveHistory(path, List{L"表", L"x"}));
    EXPECT_FALSE(test::Exists(beside));
    EXPECT_EQ(LoadHistory(path), (List{L"表", L"x"}));
}

TEST(PasswordHistoryTest, AFileOfThePreviousVersionRoundTripsUnchanged)
{
    test::TempDir dir;
    const CString path = dir / "PassList.dat";
    const std::string old = "パス 表ソ\r\n\r\nabc\r\n";
    test::WriteBytes(path, old);
    EXPECT_FALSE(SaveHistory(path, LoadHistory(path)));
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_FALSE(test::Exists(dir / "PassListUnicode.dat"));
}

} // namespace
