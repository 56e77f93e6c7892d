/*
 * Tests MainSettings, which reads and writes the [Main] section of an ini file. Load fills each
 * field from the file or a default. Save writes the main window's keys, SaveCommandKeys only the
 * command dialog's subset, and SaveMoreOptions the options window's three keys, leaving the rest.
 * A folder the code page cannot hold goes percent-escaped into OutDirUnicode with OutDir left
 * empty. Every save returns false on success and leaves a read-only file untouched.
 */
#include "pack/MainSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Without a file everything falls back. The mode is 3 and the check is the only flag on.
TEST(MainSettingsTest, MissingFileGivesTheDefaults)
{
    test::TempDir dir;
    const MainSettings s = MainSettings::Load(dir / "none.ini");
    EXPECT_EQ(s.outputMode, 3);
    EXPECT_FALSE(s.singles);
    EXPECT_EQ(s.outDir, L"");
    EXPECT_FALSE(s.tray);
    EXPECT_FALSE(s.msg);
    EXPECT_FALSE(s.autoFinish);
    EXPECT_EQ(s.rect.left | s.rect.top | s.rect.right | s.rect.bottom, 0);
    EXPECT_FALSE(s.zip.aes);
    EXPECT_FALSE(s.zip.utf8Names);
    EXPECT_TRUE(s.more.check);
    EXPECT_FALSE(s.more.leaveOutLeftovers);
    EXPECT_FALSE(s.more.openFolder);
}

TEST(MainSettingsTest, EncryptionAndNameKeys)
{
    // Encryption turns AES on only for exactly 1. Utf8Names follows the non-zero rule of the other
    // flags, so 5 is on.
    struct Row {
        const char* text;  // lines of [Main]
        bool aes, utf8Names;
    } rows[] = {
        {"OutputMode=1\n", false, false},  // a file from before the two keys
        {"Encryption=1\nUtf8Names=1\n", true, true},
        {"Encryption=0\nUtf8Names=0\n", false, false},
        // Only 1 means AES; any other value keeps the form every recipient opens.
        {"Encryption=2\nUtf8Names=5\n", false, true},
        {"Encryption=-1\n", false, false},
        {"Encryption=AES\n", false, false},
    };
    for (const Row& r : rows) {
        test::TempDir dir;
        const CString ini = dir / "a.ini";
        test::WriteBytes(ini, std::string("[Main]\n") + r.text);
        const MainSettings s = MainSettings::Load(ini);
        EXPECT_EQ(s.zip.aes, r.aes) << r.text;
        EXPECT_EQ(s.zip.utf8Names, r.utf8Names) << r.text;
    }
}

TEST(MainSettingsTest, LoadsHandEditedValues)
{
    // A numeric mode is kept even outside the known range, while text that is no number falls back
    // to 3. A flag such as Msg=x reads as off.
    struct Row {
        const char* text;  // lines of [Main]
        int mode;
        bool singles, tray, msg, autoFinish;
        const char* outDir;
    } rows[] = {
        {"OutputMode=1\nSingles=1\nTray=1\nMsg=1\nAutoFinish=1\nOutDir=C:\\表\\ソ\n", 1, true, true, true, true, "C:\\表\\ソ"},
        {"OutputMode=2\nSingles=0\nTray=0\nMsg=0\nAutoFinish=0\n", 2, false, false, false, false, ""},
        // Any non-zero flag is set; an odd mode is kept for the caller to judge.
        {"OutputMode=7\nSingles=-1\nTray=2\nMsg=x\n", 7, true, true, false, false, ""},
        {"OutputMode=abc\n", 3, false, false, false, false, ""},
    };
    for (const Row& r : rows) {
        test::TempDir dir;
        const CString ini = dir / "a.ini";
        test::WriteBytes(ini, std::string("[Main]\n") + r.text);
        const MainSettings s = MainSettings::Load(ini);
        const std::string what = test::Utf8(r.text);
        EXPECT_EQ(s.outputMode, r.mode) << what;
        EXPECT_EQ(s.singles, r.singles) << what;
        EXPECT_EQ(s.tray, r.tray) << what;
        EXPECT_EQ(s.msg, r.msg) << what;
        EXPECT_EQ(s.autoFinish, r.autoFinish) << what;
        EXPECT_EQ(test::Ansi(s.outDir), r.outDir) << what;
    }
}

// The rect has a negative left, and AES is on while utf8Names keeps its default off. Both values
// of a flag and a signed number therefore show up in the written bytes.
MainSettings Sample()
{
    MainSettings s;
    s.outputMode = 1;
    s.singles = true;
    s.outDir = L"D:\\出力";
    s.tray = false;
    s.msg = true;
    s.autoFinish = true;
    s.rect = RECT{-5, 10, 300, 420};
    s.zip.aes = true;
    return s;
}

TEST(MainSettingsTest, SaveWritesAllTenKeysInTheirOrderThenOursAndLoadsBack)
{
    test::TempDir dir;
    const CString ini = dir / "a.ini";
    // The rect is written top, bottom, left, right, after OutDir, and the negative left keeps its
    // sign. Encryption and Utf8Names always follow the ten.
    ASSERT_FALSE(Sample().Save(ini));
    EXPECT_EQ(test::ReadBytes(ini), "[Main]\r\nOutputMode=1\r\nSingles=1\r\nTray=0\r\nMsg=1\r\nAutoFinish=1\r\n"
                                    "OutDir=D:\\出力\r\nRect_top=10\r\nRect_bottom=420\r\nRect_left=-5\r\nRect_right=300\r\n"
                                    "Encryption=1\r\nUtf8Names=0\r\n");
    const MainSettings back = MainSettings::Load(ini);
    EXPECT_EQ(back.outputMode, 1);
    EXPECT_EQ(back.outDir, L"D:\\出力");
    EXPECT_EQ(back.rect.left, -5);
    EXPECT_EQ(back.rect.bottom, 420);
    EXPECT_TRUE(back.autoFinish);
    EXPECT_TRUE(back.zip.aes);
    EXPECT_FALSE(back.zip.utf8Names);
}

TEST(MainSettingsTest, CommandKeysAreSinglesTrayMsgOursAndOutDirInFolderMode)
{
    // Keys already in the file keep their place, and the missing ones are appended. OutDir is
    // rewritten only in mode 1 and stays "old" in modes 2 and 3. OutputMode, AutoFinish and the
    // rect are never written here: AutoFinish stays 0 although Sample has it on.
    struct Row {
        int mode;
        const char* expected;
    } rows[] = {
        {1, "[Main]\r\nAutoFinish=0\r\nOutDir=D:\\出力\r\nSingles=1\r\nTray=0\r\nMsg=1\r\nEncryption=1\r\nUtf8Names=0\r\n"},
        {2, "[Main]\r\nAutoFinish=0\r\nOutDir=old\r\nSingles=1\r\nTray=0\r\nMsg=1\r\nEncryption=1\r\nUtf8Names=0\r\n"},
        {3, "[Main]\r\nAutoFinish=0\r\nOutDir=old\r\nSingles=1\r\nTray=0\r\nMsg=1\r\nEncryption=1\r\nUtf8Names=0\r\n"},
    };
    for (const Row& r : rows) {
        test::TempDir dir;
        const CString ini = dir / "a.ini";
        test::WriteBytes(ini, "[Main]\r\nAutoFinish=0\r\nOutDir=old\r\n");
        MainSettings s = Sample();
        s.outputMode = r.mode;
        ASSERT_FALSE(s.SaveCommandKeys(ini));
        EXPECT_EQ(test::ReadBytes(ini), r.expected) << r.mode;
    }
}

TEST(MainSettingsTest, AFolderTheCodePageCannotHoldSurvivesARestartExactly)
{
    // A folder outside the code page leaves OutDir empty and is written percent-escaped into
    // OutDirUnicode, with a literal % escaped too. Code page characters stay as they are. The
    // stale OutDirUnicode written first must vanish once OutDir can hold the folder.
    const struct Row {
        const char* name;
        std::wstring folder;
        const char* outDir;   // the OutDir line, in the file's bytes
        const char* unicode;  // the OutDirUnicode line; nullptr: the key is gone
    } rows[] = {
        {"code page folder: OutDir as always, no key of ours", L"D:\\出力\\表ソ", "\nOutDir=D:\\出力\\表ソ\r\n", nullptr},
        {"e acute", L"D:\\出力é", "\nOutDir=\r\n", "\nOutDirUnicode=D:\\出力%C3%A9\r\n"},
        {"wave dash and a percent sign", L"C:\\見積〜最終 100%", "\nOutDir=\r\n", "\nOutDirUnicode=C:\\見積%E3%80%9C最終 100%25\r\n"},
        {"emoji", L"C:\\😀写真", "\nOutDir=\r\n", "\nOutDirUnicode=C:\\%F0%9F%98%80写真\r\n"},
        {"korean", L"C:\\한국어", "\nOutDir=\r\n", "\nOutDirUnicode=C:\\%ED%95%9C%EA%B5%AD%EC%96%B4\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        test::TempDir dir;
        const CString ini = dir / "a.ini";
        // A stale key of ours from an earlier save goes once OutDir can hold the folder.
        test::WriteBytes(ini, "[Main]\r\nOutDirUnicode=C:\\old%C3%A9\r\n");
        MainSettings s = Sample();
        s.outDir = r.folder;
        ASSERT_FALSE(s.Save(ini));
        const std::string text = test::ReadBytes(ini);
        EXPECT_NE(text.find(r.outDir), std::string::npos) << test::Utf8(text);
        if (r.unicode)
            EXPECT_NE(text.find(r.unicode), std::string::npos) << test::Utf8(text);
        else
            EXPECT_EQ(text.find("OutDirUnicode"), std::string::npos) << test::Utf8(text);
        EXPECT_EQ(test::Utf8(MainSettings::Load(ini).outDir), test::Utf8(r.folder));
        // The command-line dialog writes the folder the same way.
        ASSERT_FALSE(s.SaveCommandKeys(ini));
        EXPECT_EQ(test::Utf8(MainSettings::Load(ini).outDir), test::Utf8(r.folder));
    }
}

TEST(MainSettingsTest, OurFolderKeyCountsOnlyWhileOutDirIsEmpty)
{
    // The third row has no OutDir key at all, which counts as empty.
    const struct Row {
        const char* lines;
        std::wstring outDir;
    } rows[] = {
        {"OutDir=\r\nOutDirUnicode=D:\\出力%C3%A9\r\n", L"D:\\出力é"},
        // An older version, or a hand edit, put a folder into OutDir: it wins.
        {"OutDir=E:\\新しい\r\nOutDirUnicode=D:\\出力%C3%A9\r\n", L"E:\\新しい"},
        // A '%' without two hex digits stands for itself; lower-case hex is read too.
        {"OutDirUnicode=D:\\50%\\a%zz%c3%a9\r\n", L"D:\\50%\\a%zzé"},
    };
    for (const Row& r : rows) {
        test::TempDir dir;
        const CString ini = dir / "a.ini";
        test::WriteBytes(ini, std::string("[Main]\r\n") + r.lines);
        EXPECT_EQ(test::Utf8(MainSettings::Load(ini).outDir), test::Utf8(r.outDir)) << r.lines;
    }
}

TEST(MainSettingsTest, AFileOfThePreviousVersionRoundTripsUnchanged)
{
    // What the previous version wrote: saving the same settings back gives the same bytes.
    const std::string old = "[Main]\r\nOutputMode=1\r\nSingles=1\r\nTray=0\r\nMsg=1\r\nAutoFinish=1\r\nOutDir=D:\\出力\r\n"
                            "Rect_top=10\r\nRect_bottom=420\r\nRect_left=-5\r\nRect_right=300\r\nEncryption=1\r\nUtf8Names=0\r\n";
    test::TempDir dir;
    const CString ini = dir / "a.ini";
    test::WriteBytes(ini, old);
    // A file already holding every key, in Save's order, is written back byte for byte, so Save
    // neither reorders nor adds keys.
    ASSERT_FALSE(MainSettings::Load(ini).Save(ini));
    EXPECT_EQ(test::ReadBytes(ini), old);
}

// The options window's keys: each round-trips on its own, a file without them
// gives the defaults, and only a 0 turns the check off.
TEST(MainSettingsTest, TheOptionsWindowsKeys)
{
    // LeaveOutLeftovers=2 counts as on and OpenFolder=x as off, so only Check reads a non-number
    // as true.
    struct Row {
        const char* text;  // lines of [Main] before
        bool check, leftovers, openFolder;
    } rows[] = {
        {"OutputMode=1\r\n", true, false, false},  // a file of an older version
        {"Check=0\r\n", false, false, false},
        {"LeaveOutLeftovers=1\r\n", true, true, false},
        {"OpenFolder=1\r\n", true, false, true},
        {"Check=0\r\nLeaveOutLeftovers=1\r\nOpenFolder=1\r\n", false, true, true},
        // A hand-edited value that is no number keeps the check.
        {"Check=no\r\nLeaveOutLeftovers=2\r\nOpenFolder=x\r\n", true, true, false},
    };
    for (const Row& r : rows) {
        test::TempDir dir;
        const CString ini = dir / "a.ini";
        test::WriteBytes(ini, std::string("[Main]\r\n") + r.text);
        const MainSettings s = MainSettings::Load(ini);
        EXPECT_EQ(s.more.check, r.check) << r.text;
        EXPECT_EQ(s.more.leaveOutLeftovers, r.leftovers) << r.text;
        EXPECT_EQ(s.more.openFolder, r.openFolder) << r.text;
    }
    // Each combination is saved over a file holding Check=7. Check is rewritten in place as 0 or
    // 1, the other two keys are appended, and OutputMode is kept. A Save by the main window
    // afterwards must not reset them.
    const MoreOptions each[] = {{false, false, false}, {true, false, false}, {true, true, false}, {true, false, true}};
    for (const MoreOptions& more : each) {
        test::TempDir dir;
        const CString ini = dir / "a.ini";
        test::WriteBytes(ini, "[Main]\r\nOutputMode=2\r\nCheck=7\r\n");
        ASSERT_FALSE(MainSettings::SaveMoreOptions(ini, more));
        const MainSettings back = MainSettings::Load(ini);
        EXPECT_EQ(back.more.check, more.check);
        EXPECT_EQ(back.more.leaveOutLeftovers, more.leaveOutLeftovers);
        EXPECT_EQ(back.more.openFolder, more.openFolder);
        EXPECT_EQ(back.outputMode, 2) << "the other keys stay";
        EXPECT_EQ(test::ReadBytes(ini), std::string("[Main]\r\nOutputMode=2\r\nCheck=") + (more.check ? "1" : "0") +
                                            "\r\nLeaveOutLeftovers=" + (more.leaveOutLeftovers ? "1" : "0") +
                                            "\r\nOpenFolder=" + (more.openFolder ? "1" : "0") + "\r\n");
        // Saved by the main window as it closes, they stay.
        ASSERT_FALSE(back.Save(ini));
        EXPECT_EQ(MainSettings::Load(ini).more.leaveOutLeftovers, more.leaveOutLeftovers);
        EXPECT_EQ(MainSettings::Load(ini).more.check, more.check);
    }
}

TEST(MainSettingsTest, AReadOnlyFileIsLeftAsItWasAndTheSaveFails)
{
    test::TempDir dir;
    const CString ini = dir / "a.ini";
    const std::string old = "[Main]\r\nSingles=0\r\n";
    test::WriteBytes(ini, old);
    // With the attribute set, each of the three saves reports failure and the bytes stay as
    // written.
    ASSERT_TRUE(SetFileAttributesA(ini, FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(Sample().Save(ini));
    EXPECT_TRUE(Sample().SaveCommandKeys(ini));
    EXPECT_TRUE(MainSettings::SaveMoreOptions(ini, MoreOptions()));
    EXPECT_EQ(test::ReadBytes(ini), old);
    SetFileAttributesA(ini, FILE_ATTRIBUTE_NORMAL);
}

} // namespace
