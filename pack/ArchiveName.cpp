/*
 * Names and places each archive of a batch. The name comes from the item (its folder name or file
 * title) or from the typed batch name. The path joins that name to the output folder. The length
 * check counts the ".zip" that ZipItem adds, in the unit the archiver takes.
 */
#include "pack/ArchiveName.h"

#include "lib/PathFuncW.h"

std::wstring ItemArchiveName(const std::wstring& item)
{
    // A folder typed with a final backslash is still a folder.
    const DWORD attributes = GetFileAttributesW(PathToDirW(item.c_str()).c_str());
    // A path that does not exist or cannot be read is treated as a file here.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return PathToFileNameW(item.c_str());
    const std::wstring title = PathToFileTitleW(item.c_str());
    return title.empty() ? PathToFileNameW(item.c_str()) : title;
}

std::wstring BatchArchiveName(bool singles, const std::wstring& item, const std::wstring& outputName)
{
    return singles ? ItemArchiveName(item) : outputName;
}

int ArchivePathLength(const std::wstring& path, bool ansi)
{
    // ZipItem adds ".zip" unless the text holds it already.
    const int zip = path.find(L".zip") != std::wstring::npos ? 0 : 4;
    // Example: "C:\out\a" is 8 units plus 4 for ".zip", giving 12.
    if (!ansi) return static_cast<int>(path.size()) + zip;
    // With ansi, the length is the byte count WideCharToMultiByte reports for the ANSI code page,
    // so a double-byte character counts as two.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
    return bytes + zip;
}

Refusal ArchivePath(const std::wstring& folder, const std::wstring& name, std::wstring& path, bool ansi)
{
    path = folder + L"\\" + name;
    // The limit is inclusive: a length of exactly 259 passes.
    if (ArchivePathLength(path, ansi) <= kMaxArchivePath) return Refusal();
    return Refuse(L"出力ファイルのパスが長すぎます\n" + path, MB_ICONERROR);
}
