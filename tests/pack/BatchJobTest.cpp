// What a batch packs, worked out before the first call: the archives of each
// item, the password rule, and what an archiver without the wide entry
// points can be handed.
#include "pack/BatchJob.h"
#include "pack/OutputMode.h"
#include "tests/support/FakeArchiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::FakeArchiver;

TEST(BatchJobTest, ArchivesPerItemOrOneForAll)
{
    FakeArchiver fake(FakeArchiver::Wide);
    test::TempDir dir;
    test::WriteBytes(dir / L"見積〜最終.txt", "x");
    test::MakeDir(dir / L"😀写真");
    BatchRequest request;
    request.items = {dir / L"見積〜最終.txt", dir / L"😀写真"};
    request.mode = OutputToFolder;
    request.folder = L"D:\\出力é";
    request.fileName = L"価格−改定";
    PackJob job;
    ASSERT_FALSE(BuildPackJob(request, job));
    EXPECT_EQ(job.items, request.items);
    const std::wstring one = L"D:\\出力é\\価格−改定";
    EXPECT_EQ(job.archives, (std::vector<std::wstring>{one, one}));
    request.singles = true;
    request.mode = OutputBesideSource;
    ASSERT_FALSE(BuildPackJob(request, job));
    const std::vector<std::wstring> each{dir / L"見積〜最終", dir / L"😀写真"};
    EXPECT_EQ(job.archives, each);
    EXPECT_TRUE(job.refused.empty());
    ASSERT_TRUE(job.archiver);
    EXPECT_TRUE(job.archiver->Wide());
}

TEST(BatchJobTest, PasswordsAndNamesEachArchiverCanTake)
{
    const std::wstring cafe = L"C:\\src\\café.txt", plain = L"C:\\src\\資料ソポ.txt", korean = L"C:\\src\\한국어.txt";
    const std::wstring refuseItems = L"圧縮するファイルのパスに使用できない文字が含まれています";
    const std::wstring traditional = L"このパスワードには「ZIP標準（互換性重視）」の暗号で使えない文字が含まれています。\n"
                                     L"暗号を「AES-256（安全）」にしてください。";
    // Each row pairs an archiver variant with items, folder, password and encryption. A wide
    // archiver takes any name, and only the traditional encryption refuses a password outside the
    // code page. An older archiver packs what the code page can hold and lists the rest in
    // refused. It refuses the whole batch only when no item is left, when the folder cannot be
    // named, or when an AES password cannot be carried, each with an error icon.
    const struct Row {
        const char* name;
        FakeArchiver::Variant variant;
        std::vector<std::wstring> items;
        std::wstring folder;
        std::wstring password;
        bool aes;
        std::wstring refusal;  // "" : a job
        Field field;
        std::vector<std::wstring> packed, left;
    } rows[] = {
        {"wide: every name", FakeArchiver::Wide, {cafe, plain, korean}, L"D:\\o", L"", false, L"", Field::None,
         {cafe, plain, korean}, {}},
        {"wide: an AES password in any script", FakeArchiver::Wide, {cafe}, L"D:\\o", L"mật khẩu", true, L"", Field::None,
         {cafe}, {}},
        {"wide: the traditional form cannot take it", FakeArchiver::Wide, {cafe}, L"D:\\o", L"mật khẩu", false, traditional,
         Field::Password, {}, {}},
        {"traditional with a code page password", FakeArchiver::Wide, {cafe}, L"D:\\o", L"秘密ポ123", false, L"", Field::None,
         {cafe}, {}},
        // An older library: what it can be handed packs, the rest is named, never refused with it.
        {"older: only what it can hold", FakeArchiver::Complete, {cafe, plain, korean}, L"D:\\o", L"", false, L"", Field::None,
         {plain}, {cafe, korean}},
        {"older: nothing it can hold", FakeArchiver::Complete, {cafe, korean}, L"D:\\o", L"", false,
         refuseItems + L"\n" + cafe + L"\n" + korean, Field::None, {}, {}},
        {"older: a folder it cannot name", FakeArchiver::Complete, {plain}, L"D:\\出力é", L"", false,
         L"出力先のパスに使用できない文字が含まれています\nD:\\出力é", Field::OutputFolder, {}, {}},
        {"older: an AES password it cannot carry", FakeArchiver::Complete, {plain}, L"D:\\o", L"mật khẩu", true,
         L"パスワードに使用できない文字が含まれています", Field::Password, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FakeArchiver fake(r.variant);
        BatchRequest request;
        request.items = r.items;
        request.mode = OutputToFolder;
        request.folder = r.folder;
        request.singles = true;
        request.password = r.password;
        request.options.aes = r.aes;
        PackJob job;
        // An empty refusal text means a job was built. Then the packed items, the leftovers and
        // the password passed through are compared.
        const Refusal refusal = BuildPackJob(request, job);
        EXPECT_EQ(test::Utf8(refusal.text), test::Utf8(r.refusal));
        if (refusal) {
            EXPECT_EQ(refusal.field, r.field);
            EXPECT_EQ(refusal.icon, static_cast<UINT>(MB_ICONERROR));
            continue;
        }
        EXPECT_EQ(job.items, r.packed);
        EXPECT_EQ(job.refused, r.left);
        EXPECT_EQ(job.password, r.password);
    }
}

} // namespace
