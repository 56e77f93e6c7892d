/*
 * Checks how an archive's base name comes from an item and is joined onto an output folder.
 * ItemArchiveName asks the disk: an existing folder keeps its whole name, and anything else loses
 * its last extension. BatchArchiveName picks between that name and a shared one. ArchivePath joins
 * the folder and the name and returns a Refusal when the result would be too long.
 */
#include "pack/ArchiveName.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ArchiveNameTest, FoldersKeepTheirWholeNameFilesLoseTheirExtension)
{
    test::TempDir dir;
    test::MakeDir(dir / L"old.photos");
    test::MakeDir(dir / L"写真.2024");
    test::MakeDir(dir / L"表ソ");
    test::MakeDir(dir / L"Überordner.v2");
    test::WriteBytes(dir / L"report.final.doc", "x");
    test::WriteBytes(dir / L"README", "x");
    test::WriteBytes(dir / L"能力表.txt", "x");
    test::WriteBytes(dir / L".profile", "x");
    test::WriteBytes(dir / L"😀写真.jpg", "x");
    // Only the last extension goes, so "report.final.doc" gives "report.final". A name whose only
    // dot leads keeps it, as in ".profile". A trailing backslash on a folder is dropped, and a
    // path that does not exist is treated as a file.
    const struct Row {
        std::wstring item;
        const wchar_t* name;
    } rows[] = {
        {dir / L"old.photos", L"old.photos"},
        {dir / L"写真.2024", L"写真.2024"},
        {dir / L"old.photos\\", L"old.photos"},
        {dir / L"表ソ", L"表ソ"},
        {dir / L"Überordner.v2", L"Überordner.v2"},
        {dir / L"report.final.doc", L"report.final"},
        {dir / L"README", L"README"},
        {dir / L"能力表.txt", L"能力表"},
        {dir / L".profile", L".profile"},
        {dir / L"😀写真.jpg", L"😀写真"},
        {dir / L"missing.tar.gz", L"missing.tar"},  // counts as a file
    };
    for (const Row& row : rows) EXPECT_EQ(ItemArchiveName(row.item), row.name) << test::Utf8(row.item);
}

TEST(ArchiveNameTest, ItemsWithTheSameNameShareOneArchive)
{
    test::TempDir dir;
    test::WriteBytes(dir / L"報告.doc", "1");
    test::WriteBytes(dir / L"報告.txt", "2");
    std::wstring first, second;
    // With singles true each item names its own archive, so two files differing only in extension
    // map to one path. With false the shared name is taken as given.
    EXPECT_FALSE(ArchivePath(dir.WidePath(), BatchArchiveName(true, dir / L"報告.doc", L"all"), first));
    EXPECT_FALSE(ArchivePath(dir.WidePath(), BatchArchiveName(true, dir / L"報告.txt", L"all"), second));
    EXPECT_EQ(first, dir / L"報告");
    EXPECT_EQ(second, first);
    EXPECT_EQ(BatchArchiveName(false, dir / L"報告.doc", L"まとめ"), L"まとめ");
}

std::wstring Repeat(const wchar_t* piece, int times)
{
    std::wstring s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

TEST(ArchiveNameTest, ArchivePathJoinsAsTypedAndRefusesWhatWouldNotFit)
{
    // "C:\out" + '\' + name + ".zip" must fit 259: names up to 248, counted
    // in UTF-16 units for the wide archiver, in code page bytes for an older one.
    const std::wstring folder = L"C:\\out";
    // The ansi flag counts code page bytes instead of UTF-16 units. 124 n plus 62 double-byte 表 is
    // 248 bytes and fits, while 125 n plus 62 表 is 249 bytes and is refused. A name already ending
    // in .zip gets nothing appended, so 248 n plus ".zip" just fits.
    const struct Row {
        const char* name;
        std::wstring dir;
        std::wstring base;
        bool ansi;
        bool refused;
    } rows[] = {
        {"short", folder, L"short", false, false},
        {"trailing backslash kept", folder + L"\\", L"a", false, false},
        {"248", folder, Repeat(L"n", 248), false, false},
        {"249", folder, Repeat(L"n", 249), false, true},
        {"japanese counted in characters", folder, Repeat(L"n", 124) + Repeat(L"表", 124), false, false},
        {"a surrogate pair is two units", folder, Repeat(L"n", 247) + L"😀", false, true},
        {"japanese counted in bytes for an older archiver", folder, Repeat(L"n", 124) + Repeat(L"表", 62), true, false},
        {"japanese one byte over", folder, Repeat(L"n", 125) + Repeat(L"表", 62), true, true},
        {"holding .zip: nothing is added", folder, Repeat(L"n", 248) + L".zip", false, false},
        {"holding .zip, too long", folder, Repeat(L"n", 249) + L".zip", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::wstring path;
        const Refusal r = ArchivePath(row.dir, row.base, path, row.ansi);
        EXPECT_EQ(static_cast<bool>(r), row.refused);
        // The path is always the folder, one backslash and the base, with no .zip and no trimming.
        // A folder ending in a backslash therefore gives a doubled one, and a refused path is
        // filled too so the message can quote it.
        EXPECT_EQ(path, row.dir + L"\\" + row.base) << "never cut";
        if (r) {
            EXPECT_EQ(r.text, L"出力ファイルのパスが長すぎます\n" + path) << "names the whole path";
            EXPECT_EQ(r.icon, static_cast<UINT>(MB_ICONERROR));
            EXPECT_EQ(r.caption, L"");
        }
    }
}

} // namespace
