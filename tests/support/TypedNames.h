#pragma once
// Archive names as typed into either dialog's name field, with the message
// its leaving the field gives (nullptr: the name is kept). ソ ends in 0x5C
// and ポ in 0x7C in code page 932, a backslash and a bar only as single
// bytes; é and 〜 are outside that code page and kept exactly.

namespace test {

struct TypedName {
    const wchar_t* typed;
    const char* message;
};

inline constexpr TypedName kTypedNames[] = {
    {L"表ソ能", nullptr},
    {L"ポスト表ポ", nullptr},
    {L"", nullptr},
    {L"見積〜最終 café", nullptr},
    {L"a:b", "ファイル名に使用できない文字が含まれています"},
    {L"ポ|", "ファイル名に使用できない文字が含まれています"},
    {L".zip", "\".\"から始まるファイル名は指定できません"},
    {L".名前", "\".\"から始まるファイル名は指定できません"},
};

} // namespace test
