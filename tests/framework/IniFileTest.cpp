/*
 * Tests the ini read and write functions on files in a temporary folder, and CWinApp's profile
 * methods that write through them into m_pszProfileName. Reads fall back to the given default when
 * the file, the key or a usable number is missing. Writes keep untouched lines and match section
 * and key names without regard to case. The new text first goes to a sibling named with ".new~",
 * so a blocked write leaves the old bytes as they were. A read-only file refuses every write with
 * ERROR_ACCESS_DENIED, even when several keys are written at once.
 */
#include "framework/CWinApp.h"
#include "framework/IniFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFileTest, MissingFileOrKeyGivesTheDefault)
{
    test::TempDir dir;
    const CString ini = dir / "none.ini";
    EXPECT_EQ(ini::ReadInt(ini, "Main", "OutputMode", 3), 3);
    EXPECT_EQ(ini::ReadString(ini, "Main", "OutDir", "def"), "def");
}

// Trace: [Main] is missing, so it is appended after a blank line. The later write with "main" and
// "singles" finds that same section and key. It replaces the value and the key spelling
// ("singles=0"), but the header stays "[Main]".
TEST(IniFileTest, WritesCreateSectionAndReplaceKeysKeepingOtherLines)
{
    test::TempDir dir;
    const CString ini = dir / "a.ini";
    test::WriteBytes(ini, "; note\r\n[Other]\r\nx=1\r\n");
    ASSERT_TRUE(ini::WriteString(ini, "Main", "OutDir", "C:\\出力"));
    ASSERT_TRUE(ini::WriteString(ini, "Main", "Singles", "1"));
    ASSERT_TRUE(ini::WriteString(ini, "main", "singles", "0"));
    EXPECT_EQ(test::ReadBytes(ini), "; note\r\n[Other]\r\nx=1\r\n\r\n[Main]\r\nOutDir=C:\\出力\r\nsingles=0\r\n");
    EXPECT_EQ(ini::ReadString(ini, "MAIN", "outdir", ""), "C:\\出力");
    EXPECT_EQ(ini::ReadInt(ini, "Main", "Singles", 7), 0);
    EXPECT_EQ(ini::ReadInt(ini, "Other", "x", 7), 1);
}

// Two entries collide: "tray" replaces the existing "Tray", and the second OutDir overrides the
// first, so "D:\\" is read back. The batch must produce bytes identical to four single writes in
// the same order.
TEST(IniFileTest, SeveralKeysAtOnceReadAsTheSameWritesOneByOne)
{
    test::TempDir dir;
    const CString once = dir / "once.ini", each = dir / "each.ini";
    const std::string before = "; note\r\n[Main]\r\nTray=1\r\n[Other]\r\nx=1\r\n";
    test::WriteBytes(once, before);
    test::WriteBytes(each, before);
    const std::vector<std::pair<const char*, CString>> keys{{"OutDir", "C:\\出力"}, {"tray", "0"}, {"Singles", "1"}, {"OutDir", "D:\\"}};
    ASSERT_TRUE(ini::WriteStrings(once, "Main", keys));
    for (const auto& key : keys) ASSERT_TRUE(ini::WriteString(each, "Main", key.first, key.second));
    EXPECT_EQ(test::ReadBytes(once), test::ReadBytes(each));
    EXPECT_EQ(ini::ReadString(once, "Main", "OutDir", ""), "D:\\");
    // Read-only: none of them lands.
    SetFileAttributesA(once, FILE_ATTRIBUTE_READONLY);
    // The batch is all or nothing. Tray keeps the 0 from the earlier batch, and Msg is still
    // missing.
    EXPECT_FALSE(ini::WriteStrings(once, "Main", {{"Tray", "1"}, {"Msg", "1"}}));
    EXPECT_EQ(ini::ReadInt(once, "Main", "Tray", 7), 0);
    EXPECT_EQ(ini::ReadInt(once, "Main", "Msg", 7), 7);
    SetFileAttributesA(once, FILE_ATTRIBUTE_NORMAL);
}

TEST(IniFileTest, NumbersAreDecimalAndJunkFallsBackToTheDefault)
{
    test::TempDir dir;
    const CString ini = dir / "n.ini";
    // Trace: "-12" gives -12. "abc" and an empty value give the default. "7x" gives its leading
    // digits, 7. "99999999999" is beyond int range, so it gives the default.
    test::WriteBytes(ini, "[Main]\nA=-12\nB=abc\nC=\nD=7x\nE=99999999999\n");
    EXPECT_EQ(ini::ReadInt(ini, "Main", "A", 0), -12);
    EXPECT_EQ(ini::ReadInt(ini, "Main", "B", 5), 5);
    EXPECT_EQ(ini::ReadInt(ini, "Main", "C", 5), 5);
    EXPECT_EQ(ini::ReadInt(ini, "Main", "D", 5), 7);
    EXPECT_EQ(ini::ReadInt(ini, "Main", "E", 5), 5);
}

TEST(IniFileTest, FailedWriteLeavesTheOldFileWhole)
{
    test::TempDir dir;
    const CString ini = dir / "blocked.ini";
    const std::string before = "[Main]\r\nTray=1\r\n";
    test::WriteBytes(ini, before);
    // A folder where the new text would be written makes the write fail.
    test::MakeDir(ini + ".new~");
    EXPECT_FALSE(ini::WriteString(ini, "Main", "Tray", "0"));
    // The failed write must leave the old file byte for byte.
    EXPECT_EQ(test::ReadBytes(ini), before);
}

// The writes cover replacing a key, adding one, and a null value. Each one fails with
// ERROR_ACCESS_DENIED and leaves the bytes and the read-only attribute unchanged, with no ".new~"
// file behind. Once the attribute is cleared, the same write succeeds, so the refusal came from
// the attribute alone.
TEST(IniFileTest, AReadOnlyFileIsNeverReplaced)
{
    test::TempDir dir;
    const CString ini = dir / "locked.ini";
    const std::string before = "[Main]\r\nTray=1\r\n";
    test::WriteBytes(ini, before);
    SetFileAttributesA(ini, FILE_ATTRIBUTE_READONLY);
    const struct {
        const char* key;
        const char* value;
    } writes[] = {{"Tray", "0"}, {"Msg", "1"}, {"Tray", nullptr}};
    for (const auto& w : writes) {
        EXPECT_FALSE(ini::WriteString(ini, "Main", w.key, w.value)) << w.key;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << w.key;
        EXPECT_EQ(test::ReadBytes(ini), before) << w.key;
        EXPECT_EQ(GetFileAttributesA(ini) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        EXPECT_FALSE(test::Exists(ini + ".new~"));
    }
    EXPECT_EQ(ini::ReadInt(ini, "Main", "Tray", 7), 1);
    SetFileAttributesA(ini, FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(ini::WriteString(ini, "Main", "Tray", "0"));
}

// The profile methods take their file from m_pszProfileName. A negative int round-trips. The new
// file starts directly with its section header, with no blank line before it, unlike a section
// appended to existing text.
TEST(IniFileTest, ProfileFunctionsUseTheProfileName)
{
    test::TempDir dir;
    CWinApp app;
    app.m_pszProfileName = _strdup(dir / "p.ini");
    EXPECT_TRUE(app.WriteProfileInt("Main", "Rect_left", -40));
    EXPECT_TRUE(app.WriteProfileString("Main", "OutDir", "D:\\表"));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Main", "Rect_left", 0)), -40);
    EXPECT_EQ(app.GetProfileString("Main", "OutDir"), "D:\\表");
    EXPECT_EQ(test::ReadBytes(dir / "p.ini"), "[Main]\r\nRect_left=-40\r\nOutDir=D:\\表\r\n");
}

} // namespace
