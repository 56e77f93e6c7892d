/*
 * Refuses a typed output name that starts with a dot or holds any forbidden character, pointing
 * the refusal at the file name field.
 */
#include "pack/FileNameCheck.h"

const wchar_t kForbiddenNameChars[] = L"\\/:*?\"<>|";

Refusal CheckTypedFileName(const std::wstring& name)
{
    if (!name.empty() && name[0] == L'.')
        return Refuse(L"\".\"から始まるファイル名は指定できません", 0, Field::FileName);
    if (name.find_first_of(kForbiddenNameChars) != std::wstring::npos)
        return Refuse(L"ファイル名に使用できない文字が含まれています", 0, Field::FileName, kForbiddenNameChars);
    return Refusal();
}
