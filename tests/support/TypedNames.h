#pragma once
// Archive names as typed into either dialog's name field, with the message
// its leaving the field gives (nullptr: the name is kept). ソ ends in 0x5C
// and ポ in 0x7C, a backslash and a bar only as single bytes.

namespace test {

struct TypedName {
    const char* typed;
    const char* message;
};

inline constexpr TypedName kTypedNames[] = {
    {"表ソ能", nullptr},
    {"ポスト表ポ", nullptr},
    {"", nullptr},
    {"a:b", "ファイル名に使用できない文字が含まれています"},
    {"ポ|", "ファイル名に使用できない文字が含まれています"},
    {".zip", "\".\"から始まるファイル名は指定できません"},
    {".名前", "\".\"から始まるファイル名は指定できません"},
};

} // namespace test
