// Generated passwords through the seeded random seam (PackRandomHook of the
// test support), and the note under the password field.
#include "pack/PasswordGenerator.h"
#include "pack/PasswordNote.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>

namespace {

// Seeds the test random seam for its scope and resets it on exit, so later code sees the unseeded
// generator again.
struct Seeded {
    explicit Seeded(unsigned long long seed) { test::SeedRandom(seed); }
    ~Seeded() { test::SeedRandom(0); }
};

TEST(PasswordGeneratorTest, LengthAndAlphabet)
{
    const std::wstring alphabet = kPasswordAlphabet;
    // 62 ASCII letters and digits less the six look-alikes checked below leaves 56.
    EXPECT_EQ(alphabet.size(), 56u);
    for (wchar_t lookAlike : std::wstring(L"0Oo1lI")) EXPECT_EQ(alphabet.find(lookAlike), std::wstring::npos) << char(lookAlike);
    for (wchar_t c : alphabet) EXPECT_TRUE(iswalnum(c) && c < 0x80) << char(c);

    Seeded seeded(0x5EED);
    for (size_t length : {size_t(1), kGeneratedPasswordLength, size_t(64), size_t(1000)}) {
        // Starting from "old" shows the result replaces earlier contents rather than appending to
        // them.
        std::wstring password = L"old";
        ASSERT_FALSE(GeneratePassword(password, length)) << length;
        EXPECT_EQ(password.size(), length);
        EXPECT_EQ(password.find_first_not_of(alphabet), std::wstring::npos) << test::Utf8(password);
    }
    std::wstring password;
    ASSERT_FALSE(GeneratePassword(password));
    EXPECT_EQ(password.size(), 16u);
}

// Every character equally likely: bytes of the alphabet's last partial round
// are thrown away (taken modulo 56, the first 32 characters would come up a
// quarter more often than the rest).
TEST(PasswordGeneratorTest, EveryCharacterEquallyLikely)
{
    Seeded seeded(20240601);
    std::wstring many;
    // 560000 characters give an expected 10000 each; the 500 tolerance is 5%, well under the
    // quarter bias described above.
    ASSERT_FALSE(GeneratePassword(many, 56 * 10000));
    std::map<wchar_t, int> counts;
    for (wchar_t c : many) ++counts[c];
    EXPECT_EQ(counts.size(), 56u);
    for (const auto& [c, n] : counts) EXPECT_NEAR(n, 10000, 500) << char(c);
}

TEST(PasswordGeneratorTest, SameSeedSamePasswordAndTwoPressesDiffer)
{
    std::wstring a, b, c;
    {
        Seeded seeded(7);
        ASSERT_FALSE(GeneratePassword(a));
        ASSERT_FALSE(GeneratePassword(b));
    }
    {
        Seeded seeded(7);
        ASSERT_FALSE(GeneratePassword(c));
    }
    // Two presses in one seeded scope take different bytes and differ; reseeding with 7 repeats
    // the first.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c) << "the seam gives every random byte";
    // The system's generator, unseeded.
    std::wstring d, e;
    ASSERT_FALSE(GeneratePassword(d));
    ASSERT_FALSE(GeneratePassword(e));
    EXPECT_EQ(d.size(), 16u);
    EXPECT_NE(d, e);
}

TEST(PasswordGeneratorTest, NoRandomBytesIsRefusedWithNothingMade)
{
    Seeded seeded(1);
    // With the seam failing, the typed text is cleared rather than left in the field.
    test::FailRandom();
    std::wstring password = L"typed";
    const Refusal r = GeneratePassword(password);
    EXPECT_EQ(test::Utf8(r.text), test::Utf8(std::wstring(L"パスワードを生成できませんでした（乱数を取得できません）")));
    EXPECT_EQ(r.icon, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(password, L"");
}

TEST(PasswordNoteTest, WhatTheNoteSays)
{
    const std::wstring copied = L"クリップボードにコピーしました。書庫とは別の方法で伝えてください";
    const std::wstring notCopied = L"クリップボードにコピーできませんでした";
    const std::wstring utf8 = L"Mac・Linux の相手が入力すると UTF-8 になり、開けません";
    // Traced from the rows: non-ASCII text without AES warns of UTF-8; AES never warns; the copied
    // or not-copied note shows only while the password still equals the generated one, and an edit
    // clears it unless the new text is itself non-ASCII.
    const struct Row {
        const char* name;
        std::wstring password;
        bool aes;
        std::wstring generated;
        bool copied;
        std::wstring note;
    } rows[] = {
        {"empty", L"", false, L"", false, L""},
        {"typed ASCII", L"pass word", false, L"", false, L""},
        {"kanji with ZIP standard", L"秘密ポ123", false, L"", false, utf8},
        {"one accented letter", L"café", false, L"", false, utf8},
        {"kanji with AES-256", L"秘密ポ123", true, L"", false, L""},
        {"just generated", L"Ab3Cd4Ef5Gh6Jk7M", false, L"Ab3Cd4Ef5Gh6Jk7M", true, copied},
        {"generated, clipboard busy", L"Ab3Cd4Ef5Gh6Jk7M", true, L"Ab3Cd4Ef5Gh6Jk7M", false, notCopied},
        {"edited after generating", L"Ab3Cd4Ef5Gh6Jk7", false, L"Ab3Cd4Ef5Gh6Jk7M", true, L""},
        {"kanji typed after generating", L"秘密", false, L"Ab3Cd4Ef5Gh6Jk7M", true, utf8},
    };
    for (const Row& r : rows)
        EXPECT_EQ(test::Utf8(PasswordNote(r.password, r.aes, r.generated, r.copied)), test::Utf8(r.note)) << r.name;
}

} // namespace
