/*
 * Checks the output name and folder before a batch starts, for both the drop box and the
 * command-line dialog, returning a Refusal that points at the field at fault. The drop box
 * resolves its folder from the mode in one step. The command-line dialog first proposes a folder
 * when it opens, then prepares the edited field text when the batch starts.
 */
#include "pack/OutputChecks.h"

#include "lib/PathFuncW.h"
#include "pack/DesktopFolder.h"
#include "pack/OutputMode.h"

namespace {

// An existing folder: a file of that name is no place for archives. Asked
// with a final backslash, so a drive root ("D:") counts and a pattern
// ("out*") matches nothing.
bool IsFolder(const std::wstring& path)
{
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(DirToPathW(path.c_str()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

Refusal CheckDropOutputName(bool singles, const std::wstring& name)
{
    if (singles || !name.empty()) return Refusal();
    return Refuse(L"出力ファイル名を入力してください", 0, Field::FileName);
}

Refusal CheckDropOutputFolder(int mode, const std::wstring& fieldText, std::wstring& folder)
{
    // Cleared first, so every refusal, and OutputBesideSource, leave folder empty.
    folder.clear();
    switch (mode) {
    case OutputToFolder:
        if (fieldText.empty()) return Refuse(L"出力先が指定されていません", 0, Field::OutputFolder);
        CreateDirectoryW(fieldText.c_str(), nullptr);  // a failure shows as the test below
        // PathToDirW drops one final backslash before IsFolder adds its own, so "D:\out\" and
        // "D:\out" are tested alike.
        if (!IsFolder(PathToDirW(fieldText.c_str()))) return Refuse(L"出力先が無効です", 0, Field::OutputFolder);
        // The typed text is kept as it is, any trailing backslash included.
        folder = fieldText;
        return Refusal();
    case OutputBesideSource:
        return Refusal();
    default:
        // Unknown modes also reach this case, so they pack to the desktop.
        folder = GetDesktopFolder();
        if (folder.empty()) return Refuse(L"デスクトップのパスの取得に失敗しました", MB_ICONERROR);
        return Refusal();
    }
}

Refusal CheckCommandOutputName(bool singles, const std::wstring& name)
{
    if (singles || !name.empty()) return Refusal();
    return Refuse(L"出力ファイル名が設定されていません", 0, Field::FileName);
}

std::wstring ProposeCommandOutputFolder(int mode, const std::wstring& outDir, const std::wstring& firstItem,
                                        bool* desktopMissing)
{
    if (desktopMissing) *desktopMissing = false;
    switch (mode) {
    case OutputToFolder:
        return outDir;
    case OutputBesideSource:
        return PathToDirectoryDirW(firstItem.c_str());
    case OutputToDesktop: {
        const std::wstring desktop = GetDesktopFolder();
        if (desktop.empty() && desktopMissing) *desktopMissing = true;
        return desktop;
    }
    default:
        // Unknown modes propose nothing here, unlike the drop box, which treats them as the
        // desktop.
        return std::wstring();
    }
}

Refusal PrepareCommandOutputFolder(const std::wstring& fieldText, std::wstring& folder)
{
    folder = PathToDirW(fieldText.c_str());
    if (folder.empty()) return Refuse(L"出力先が設定されていません", 0, Field::OutputFolder);
    // An existing folder passes without a create call; otherwise a single CreateDirectoryW must
    // succeed, so a missing parent folder is refused.
    if (!IsFolder(folder) && !CreateDirectoryW(folder.c_str(), nullptr))
        return Refuse(L"出力先ディレクトリの作成に失敗しました", MB_ICONERROR, Field::OutputFolder, folder);
    return Refusal();
}
