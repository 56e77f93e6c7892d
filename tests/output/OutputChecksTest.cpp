/*
 * Tests the output-folder checks for the two ways a batch starts, a drop and the command dialog,
 * plus the desktop lookup they fall back on. Each check returns a Refusal, empty on success, with
 * text, caption, icon and the Field to return to, and passes the chosen folder out through a
 * parameter. DesktopMissing and test::DesktopAt replace the desktop lookup for one scope, so the
 * failure and non-ASCII cases can be reached.
 */
#include "lib/PathFuncW.h"
#include "pack/DesktopFolder.h"
#include "pack/OutputChecks.h"
#include "pack/OutputMode.h"
#include "tests/support/DesktopAt.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring NoDesktop() { return std::wstring(); }

// Makes the desktop lookup fail while it lives.
class DesktopMissing {
public:
    // Keeps the lookup it replaces and restores it in the destructor. The real lookup returns even
    // when an ASSERT leaves the test early, and scopes can nest.
    DesktopMissing() : m_previous(SetDesktopFolderLookup(NoDesktop)) {}
    ~DesktopMissing() { SetDesktopFolderLookup(m_previous); }

private:
    DesktopFolderLookup m_previous;
};

bool IsFolder(const std::wstring& path)
{
    // A missing path reports INVALID_FILE_ATTRIBUTES, which has every bit set, so it is excluded
    // before the directory bit is tested.
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Texts are compared as UTF-8 so a mismatch prints readably. The defaults fit the plain field
// refusals, which have no icon and no caption.
void ExpectRefusal(const Refusal& r, const wchar_t* text, Field field, UINT icon = 0, const std::wstring& caption = L"")
{
    ASSERT_TRUE(r);
    EXPECT_EQ(test::Utf8(r.text), test::Utf8(std::wstring(text)));
    EXPECT_EQ(test::Utf8(r.caption), test::Utf8(caption));
    EXPECT_EQ(r.icon, icon);
    EXPECT_EQ(r.field, field);
}

// The shell's desktop is an existing folder with no final backslash. Failing the lookup gives an
// empty string, and leaving the scope restores the real folder. A desktop under a non-ASCII user
// folder comes back exactly.
TEST(DesktopFolderTest, TheShellGivesTheFolderExactlyAndTheLookupCanFail)
{
    const std::wstring desktop = GetDesktopFolder();
    ASSERT_FALSE(desktop.empty());
    EXPECT_TRUE(IsFolder(desktop)) << test::Utf8(desktop);
    EXPECT_EQ(PathToDirW(desktop.c_str()), desktop) << "no final backslash";
    {
        DesktopMissing missing;
        EXPECT_EQ(GetDesktopFolder(), L"");
    }
    EXPECT_EQ(GetDesktopFolder(), desktop);
    // A user folder named José: never "Jose", never "Jos?".
    test::TempDir dir;
    const std::wstring moved = dir / L"José\\Desktop";
    test::MakeDir(dir / L"José");
    test::MakeDir(moved);
    {
        test::DesktopAt at(moved);
        EXPECT_EQ(test::Utf8(GetDesktopFolder()), test::Utf8(moved));
    }
    EXPECT_EQ(GetDesktopFolder(), desktop);
}

TEST(OutputChecksTest, MissingOutputNameHasEachDriversText)
{
    // An empty name stops only when not packing singly, since singles gives each item its own
    // archive name. A blank or non-ASCII name is accepted. Both checks stop on the same rows but
    // with different texts.
    const struct Row {
        bool singles;
        const wchar_t* name;
        bool stops;
    } rows[] = {{false, L"", true}, {true, L"", false}, {false, L"名前", false}, {false, L" ", false}, {false, L"é", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.singles) + test::Utf8(std::wstring(row.name)));
        const Refusal drop = CheckDropOutputName(row.singles, row.name);
        const Refusal command = CheckCommandOutputName(row.singles, row.name);
        EXPECT_EQ(static_cast<bool>(drop), row.stops);
        EXPECT_EQ(static_cast<bool>(command), row.stops);
        if (row.stops) {
            ExpectRefusal(drop, L"出力ファイル名を入力してください", Field::FileName);
            ExpectRefusal(command, L"出力ファイル名が設定されていません", Field::FileName);
        }
    }
}

TEST(OutputChecksTest, DropOutputFolderByMode)
{
    test::TempDir dir;
    test::MakeDir(dir / L"出力");
    test::MakeDir(dir / L"読取専用");
    // A read-only folder still passes, because the attribute on a folder does not stop files being
    // made inside it.
    SetFileAttributesW((dir / L"読取専用").c_str(), FILE_ATTRIBUTE_READONLY);
    test::WriteBytes(dir / L"file.txt", "x");
    const std::wstring desktop = GetDesktopFolder();
    ASSERT_FALSE(desktop.empty());

    // In folder mode the typed folder is used as typed, trailing backslash included. One missing
    // level is created, but not two, and a file or a wildcard is refused. Beside-source leaves the
    // folder empty to be decided per item. Desktop mode and any unknown mode, such as 7, take the
    // desktop.
    const struct Row {
        const char* name;
        int mode;
        std::wstring field;
        const wchar_t* message;  // nullptr: passes
        std::wstring folder;     // the batch's folder when it passes
    } rows[] = {
        {"empty field", OutputToFolder, L"", L"出力先が指定されていません", L""},
        {"existing", OutputToFolder, dir / L"出力", nullptr, dir / L"出力"},
        {"trailing backslash kept", OutputToFolder, dir / L"出力\\", nullptr, dir / L"出力\\"},
        {"read-only folder takes files, as on Windows", OutputToFolder, dir / L"読取専用", nullptr, dir / L"読取専用"},
        {"one missing level is created", OutputToFolder, dir / L"新しい表", nullptr, dir / L"新しい表"},
        {"created exactly, never as a look-alike", OutputToFolder, dir / L"出力é", nullptr, dir / L"出力é"},
        {"two missing levels", OutputToFolder, dir / L"無い\\下", L"出力先が無効です", L""},
        {"a file is no folder", OutputToFolder, dir / L"file.txt", L"出力先が無効です", L""},
        {"under a file", OutputToFolder, dir / L"file.txt\\sub", L"出力先が無効です", L""},
        {"pattern", OutputToFolder, dir / L"出*", L"出力先が無効です", L""},
        {"drive root", OutputToFolder, L"C:\\", nullptr, L"C:\\"},
        {"beside the first item: decided later", OutputBesideSource, L"ignored", nullptr, L""},
        {"desktop", OutputToDesktop, L"ignored", nullptr, desktop},
        {"unknown mode reads as desktop", 7, L"", nullptr, desktop},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::wstring folder = L"stale";
        const Refusal r = CheckDropOutputFolder(row.mode, row.field, folder);
        EXPECT_EQ(static_cast<bool>(r), row.message != nullptr);
        if (row.message)
            ExpectRefusal(r, row.message, Field::OutputFolder);
        else
            EXPECT_EQ(test::Utf8(folder), test::Utf8(row.folder));
    }
    // The look-alike check shows the folder was created with é itself. The missing parent of the
    // two-level row was not created either.
    const std::wstring exact = dir / L"出力é", lookAlike = dir / L"出力e";
    EXPECT_TRUE(IsFolder(dir / L"新しい表"));
    EXPECT_TRUE(IsFolder(exact));
    EXPECT_FALSE(IsFolder(lookAlike));
    EXPECT_FALSE(IsFolder(dir / L"無い"));
}

TEST(OutputChecksTest, DropStopsWhenTheDesktopIsUnknown)
{
    // With the lookup failing, desktop mode is refused with an error icon and Field::None,
    // pointing at no field.
    DesktopMissing missing;
    std::wstring folder;
    ExpectRefusal(CheckDropOutputFolder(OutputToDesktop, L"", folder), L"デスクトップのパスの取得に失敗しました", Field::None,
                  MB_ICONERROR);
}

TEST(OutputChecksTest, CommandDialogProposesAFolderByMode)
{
    const std::wstring desktop = GetDesktopFolder();
    // By mode the proposal is the stored folder, the first item's folder with its file name
    // removed, or the desktop. Modes 0 and 4 give an empty string. missing starts true so each row
    // shows the call clears it.
    const struct Row {
        const char* name;
        int mode;
        std::wstring expected;
    } rows[] = {
        {"stored folder", OutputToFolder, L"D:\\保存先é\\"},
        {"first item's folder", OutputBesideSource, L"C:\\Überordner\\表"},
        {"desktop", OutputToDesktop, desktop},
        {"unknown mode", 0, L""},
        {"unknown mode", 4, L""},
    };
    const std::wstring outDir = L"D:\\保存先é\\", firstItem = L"C:\\Überordner\\表\\a.txt";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool missing = true;
        EXPECT_EQ(ProposeCommandOutputFolder(row.mode, outDir, firstItem, &missing), row.expected);
        EXPECT_FALSE(missing);
    }
    // Only a desktop proposal with the lookup failing sets missing, and the folder-mode call right
    // after clears it again.
    DesktopMissing noDesktop;
    bool missing = false;
    EXPECT_EQ(ProposeCommandOutputFolder(OutputToDesktop, L"D:\\x", L"C:\\y\\z", &missing), L"");
    EXPECT_TRUE(missing);
    EXPECT_EQ(ProposeCommandOutputFolder(OutputToFolder, L"D:\\x", L"C:\\y\\z", &missing), L"D:\\x");
    EXPECT_FALSE(missing);
}

TEST(OutputChecksTest, CommandOutputFolderIsCreatedOrReported)
{
    test::TempDir dir;
    test::MakeDir(dir / L"出力");
    test::WriteBytes(dir / L"file.txt", "x");
    // Unlike the drop check, this one drops a trailing backslash, so a drive root becomes "C:",
    // and treats a lone backslash as empty. A failed creation carries an error icon and the folder
    // as its caption.
    const struct Row {
        const char* name;
        std::wstring field;
        const wchar_t* message;  // nullptr: passes
        std::wstring folder;     // the batch's folder, or the caption of the creation failure
    } rows[] = {
        {"empty", L"", L"出力先が設定されていません", L""},
        {"only a backslash", L"\\", L"出力先が設定されていません", L""},
        {"existing", dir / L"出力", nullptr, dir / L"出力"},
        {"trailing backslash dropped", dir / L"出力\\", nullptr, dir / L"出力"},
        {"one missing level is created", dir / L"ソフト", nullptr, dir / L"ソフト"},
        {"created exactly", dir / L"出力é", nullptr, dir / L"出力é"},
        {"two missing levels", dir / L"無い\\下\\", L"出力先ディレクトリの作成に失敗しました", dir / L"無い\\下"},
        {"a file is no folder", dir / L"file.txt", L"出力先ディレクトリの作成に失敗しました", dir / L"file.txt"},
        {"drive root", L"C:\\", nullptr, L"C:"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::wstring folder;
        const Refusal r = PrepareCommandOutputFolder(row.field, folder);
        EXPECT_EQ(static_cast<bool>(r), row.message != nullptr);
        if (!row.message)
            EXPECT_EQ(test::Utf8(folder), test::Utf8(row.folder));
        else if (row.folder.empty())
            ExpectRefusal(r, row.message, Field::OutputFolder);
        else
            ExpectRefusal(r, row.message, Field::OutputFolder, MB_ICONERROR, row.folder);
    }
    // Only the one-level folders exist afterwards, and the two-level row left nothing behind.
    const std::wstring created = dir / L"出力é";
    EXPECT_TRUE(IsFolder(dir / L"ソフト"));
    EXPECT_TRUE(IsFolder(created));
    EXPECT_FALSE(IsFolder(dir / L"無い"));
}

} // namespace
