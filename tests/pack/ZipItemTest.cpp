#include "framework/AnsiText.h"
#include "pack/ZipItem.h"
#include "tests/support/FakeArchiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::FakeArchiver;

struct CommandRow {
    const wchar_t* source;
    const wchar_t* archive;
    const wchar_t* password;
    const wchar_t* command;
    ZipOptions options;  // {aes, utf8Names, check, leaveOutLeftovers}; the defaults unless given
};

const CommandRow kCommandRows[] = {
    {L"E:\\data\\photos", L"D:\\out\\photos", L"", L"-qrS \"D:\\out\\photos.zip\" \"E:\\data\\\" \"photos\"", {}},
    {L"E:\\data\\photos\\", L"D:\\out\\photos", L"", L"-qrS \"D:\\out\\photos.zip\" \"E:\\data\\\" \"photos\"", {}},
    {L"E:\\data\\a.txt", L"D:\\out\\photos.zip", L"", L"-qrS \"D:\\out\\photos.zip\" \"E:\\data\\\" \"a.txt\"", {}},
    {L"E:\\data\\a.txt", L"D:\\out\\photos.ZIP", L"", L"-qrS \"D:\\out\\photos.ZIP.zip\" \"E:\\data\\\" \"a.txt\"", {}},
    {L"E:\\data\\a.txt", L"D:\\my.zipfiles\\a", L"", L"-qrS \"D:\\my.zipfiles\\a\" \"E:\\data\\\" \"a.txt\"", {}},
    {L"E:\\data\\a.txt", L"D:\\out\\x", L"secret", L"-qrSP secret \"D:\\out\\x.zip\" \"E:\\data\\\" \"a.txt\"", {}},
    {L"E:\\data\\a.txt", L"D:\\out\\x", L"パス表ソ\\", L"-qrSP パス表ソ\\ \"D:\\out\\x.zip\" \"E:\\data\\\" \"a.txt\"", {}},
    {L"E:\\表\\ソ", L"D:\\能\\ソ", L"", L"-qrS \"D:\\能\\ソ.zip\" \"E:\\表\\\" \"ソ\"", {}},
    // A bare name never comes from either dialog (drops and command-line items
    // are full paths); Hobrin gives it back whole as its own folder, so the
    // line carries it twice, unchanged; the archiver takes it against its current folder.
    {L"noslash", L"D:\\o", L"", L"-qrS \"D:\\o.zip\" \"noslash\" \"noslash\"", {}},
    // Passwords the archiver could not tell apart unquoted.
    {L"E:\\d\\a", L"D:\\o", L"pa ss", L"-qrSP \"pa ss\" \"D:\\o.zip\" \"E:\\d\\\" \"a\"", {}},
    {L"E:\\d\\a", L"D:\\o", L"a\"b", L"-qrSP \"a\"\"b\" \"D:\\o.zip\" \"E:\\d\\\" \"a\"", {}},
    {L"E:\\d\\a", L"D:\\o", L"\t\"", L"-qrSP \"\t\"\"\" \"D:\\o.zip\" \"E:\\d\\\" \"a\"", {}},
    // Our archiver's own letters, before P; AES without a password changes nothing.
    {L"E:\\d\\a", L"D:\\o", L"pw", L"-qrSAP pw \"D:\\o.zip\" \"E:\\d\\\" \"a\"", {true, false}},
    {L"E:\\d\\a", L"D:\\o", L"", L"-qrS \"D:\\o.zip\" \"E:\\d\\\" \"a\"", {true, false}},
    {L"E:\\d\\a", L"D:\\o", L"", L"-qrSU \"D:\\o.zip\" \"E:\\d\\\" \"a\"", {false, true}},
    {L"E:\\d\\a", L"D:\\o", L"pw", L"-qrSUP pw \"D:\\o.zip\" \"E:\\d\\\" \"a\"", {false, true}},
    {L"E:\\d\\a", L"D:\\o", L"pa ss", L"-qrSAUP \"pa ss\" \"D:\\o.zip\" \"E:\\d\\\" \"a\"", {true, true}},
};

// The options window's letters: an archiver older than the check (1.11) is
// never handed N (it never checks; it would refuse the letter); L goes to
// every one.
TEST(ZipItemTest, TheCheckAndTheLeftoversAsLetters)
{
    const struct {
        int version;
        ZipOptions options;
        const wchar_t* command;
    } rows[] = {
        {120, {false, false, false, false}, L"-qrSN \"D:\\o.zip\" \"E:\\d\\\" \"a\""},
        {111, {false, false, false, false}, L"-qrSN \"D:\\o.zip\" \"E:\\d\\\" \"a\""},
        {110, {false, false, false, false}, L"-qrS \"D:\\o.zip\" \"E:\\d\\\" \"a\""},
        {120, {false, false, true, true}, L"-qrSL \"D:\\o.zip\" \"E:\\d\\\" \"a\""},
        {100, {false, false, true, true}, L"-qrSL \"D:\\o.zip\" \"E:\\d\\\" \"a\""},
        {120, {true, true, false, true}, L"-qrSAUNLP pw \"D:\\o.zip\" \"E:\\d\\\" \"a\""},
        {120, {}, L"-qrS \"D:\\o.zip\" \"E:\\d\\\" \"a\""},
    };
    for (const auto& r : rows) {
        FakeArchiver fake(FakeArchiver::Wide, 0, r.version);
        const std::wstring password = r.options.aes ? L"pw" : L"";
        EXPECT_FALSE(ZipItem(L"E:\\d\\a", L"D:\\o", password, r.options)) << r.version;
        EXPECT_EQ(fake.LastCommand(), fw::ToUtf8(r.command)) << r.version;
    }
}

// Names only an archiver with the wide entry points can be handed.
const CommandRow kWideRows[] = {
    {L"C:\\Überordner\\café ü.txt", L"D:\\出力é\\見積〜最終", L"", L"-qrS \"D:\\出力é\\見積〜最終.zip\" \"C:\\Überordner\\\" \"café ü.txt\"", {}},
    {L"C:\\src\\😀写真.jpg", L"D:\\o\\中文简体", L"mật khẩu", L"-qrSAP \"mật khẩu\" \"D:\\o\\中文简体.zip\" \"C:\\src\\\" \"😀写真.jpg\"", {true, false}},
    {L"C:\\src\\한국어", L"D:\\o\\価格−改定", L"", L"-qrSU \"D:\\o\\価格−改定.zip\" \"C:\\src\\\" \"한국어\"", {false, true}},
};

TEST(ZipItemTest, HandsTheArchiverTheExactCommandLine)
{
    for (const FakeArchiver::Variant variant : {FakeArchiver::Complete, FakeArchiver::Wide}) {
        FakeArchiver fake(variant);
        // An older library gets the code page form, the wide one UTF-16 (recorded as UTF-8).
        auto recorded = [&](const wchar_t* command) {
            return variant == FakeArchiver::Wide ? fw::ToUtf8(command) : test::Ansi(command);
        };
        for (const CommandRow& r : kCommandRows) {
            EXPECT_FALSE(ZipItem(r.source, r.archive, r.password, r.options)) << test::Utf8(std::wstring(r.command));
            EXPECT_EQ(fake.LastCommand(), recorded(r.command)) << variant;
            EXPECT_FALSE(fake.Loaded());
        }
        if (variant != FakeArchiver::Wide) continue;
        for (const CommandRow& r : kWideRows) {
            EXPECT_FALSE(ZipItem(r.source, r.archive, r.password, r.options)) << test::Utf8(std::wstring(r.command));
            EXPECT_EQ(fake.LastCommand(), recorded(r.command));
        }
    }
}

TEST(ZipItemTest, AnOlderArchiverIsNeverHandedALookAlikeOrACutLine)
{
    FakeArchiver fake;
    // Options, quotes and blanks take 13 bytes, "C:\b\" 5, "i" 1 and the
    // ".zip" added to the name 4: a 1000-byte archive name fills 1023 exactly.
    const std::wstring item = L"C:\\b\\i";
    const std::wstring fits = L"D:\\" + std::wstring(1000 - 3, L'a');
    ASSERT_EQ(test::Ansi(BuildZipCommand(item, fits, L"")).size(), 1023u);
    EXPECT_FALSE(ZipItem(item, fits, L""));
    EXPECT_TRUE(fake.Called());

    FakeArchiver second;
    EXPECT_TRUE(ZipItem(item, fits + L"a", L""));
    EXPECT_TRUE(ZipItem(item, L"D:\\o", std::wstring(1100, L'p')));
    const std::wstring lookAlike = L"C:\\café.txt";
    EXPECT_TRUE(ZipItem(lookAlike, L"D:\\o", L""));
    EXPECT_FALSE(second.Called());

    // The wide archiver takes them all.
    FakeArchiver wide(FakeArchiver::Wide);
    EXPECT_FALSE(ZipItem(item, fits + L"a", L""));
    EXPECT_FALSE(ZipItem(lookAlike, L"D:\\o", L""));
    EXPECT_TRUE(wide.Called());
}

TEST(ZipItemTest, ResultsAndUnloading)
{
    struct Row {
        FakeArchiver::Variant variant;
        int result;
        bool failed;
        bool called;
    } rows[] = {
        {FakeArchiver::Complete, 0, false, true},
        {FakeArchiver::Complete, 1, true, true},
        {FakeArchiver::Complete, -5, true, true},
        {FakeArchiver::Wide, 0, false, true},
        {FakeArchiver::Wide, 1, true, true},
        {FakeArchiver::WithoutZip, 0, true, false},
        {FakeArchiver::WithoutVersion, 0, false, true},
        {FakeArchiver::Missing, 0, true, false},
    };
    for (const Row& r : rows) {
        FakeArchiver fake(r.variant, r.result);
        const Refusal refusal = ZipItem(L"E:\\d\\a", L"D:\\o", L"");
        EXPECT_EQ(static_cast<bool>(refusal), r.failed) << r.variant << "/" << r.result;
        if (refusal) {
            EXPECT_EQ(refusal.text, L"圧縮エラーが発生しました");
            EXPECT_EQ(refusal.icon, static_cast<UINT>(MB_ICONERROR));
        }
        EXPECT_EQ(fake.Called(), r.called) << r.variant;
        EXPECT_FALSE(fake.Loaded()) << r.variant;
        EXPECT_TRUE(test::MessageBoxes().empty());
    }
}

TEST(ZipItemTest, TheArchiversReasonFollowsTheFixedLineExactly)
{
    test::TempDir dir;
    const CString reasonFile = dir / "reason.txt";
    // The wide library's reason names a file the code page lacks exactly; an
    // older one's is code page text.
    const struct Row {
        FakeArchiver::Variant variant;
        std::string bytes;
        std::wstring reason;
    } rows[] = {
        {FakeArchiver::Wide, "\xE8\xAA\xAD\xE3\x82\x81\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93: C:\\caf\xC3\xA9.txt", L"読めません: C:\\café.txt"},
        {FakeArchiver::Complete, "読めません: C:\\表.txt", L"読めません: C:\\表.txt"},
    };
    for (const Row& r : rows) {
        FakeArchiver fake(r.variant, 1);
        test::WriteBytes(reasonFile, r.bytes);
        SetEnvironmentVariableA("FAKEZIP_REASON", reasonFile);
        const Refusal refusal = ZipItem(L"E:\\d\\a", L"D:\\o", L"");
        EXPECT_EQ(test::Utf8(refusal.text), test::Utf8(L"圧縮エラーが発生しました\n" + r.reason));
    }
}

TEST(ZipItemTest, CheckArchiverWantsVersion25)
{
    struct Row {
        FakeArchiver::Variant variant;
        int version;
        bool failed;
    } rows[] = {
        {FakeArchiver::Complete, 24, true},
        {FakeArchiver::Complete, 25, false},
        {FakeArchiver::Complete, 0x10018, true},   // only the low 16 bits count: 24
        {FakeArchiver::Complete, 0xFFFF, false},   // read unsigned
        {FakeArchiver::WithoutVersion, 100, true},
        {FakeArchiver::WithoutZip, 100, false},
        {FakeArchiver::Missing, 100, true},
    };
    for (const Row& r : rows) {
        FakeArchiver fake(r.variant, 0, r.version);
        const Refusal refusal = CheckArchiver();
        EXPECT_EQ(static_cast<bool>(refusal), r.failed) << r.variant << "/" << r.version;
        if (refusal) {
            EXPECT_EQ(refusal.text, L"Zip32J.DLLロードエラー");
        }
        EXPECT_FALSE(fake.Loaded());
    }
}

} // namespace
