#include "ui/DragEdit.h"

#include "ui/DropHandle.h"

const MsgMap* CDragEdit::GetMessageMap() const
{
    static const MsgMapEntry entries[] = {
        {WM_DROPFILES, 0, 0, fw::Handler<&CDragEdit::OnDropFiles>},
        {},
    };
    static const MsgMap map{CEdit::GetMessageMap(), entries};
    return &map;
}

void CDragEdit::OnDropFiles(WPARAM drop, LPARAM)
{
    const CDropHandle files(reinterpret_cast<HDROP>(drop));
    const std::wstring path = files.Path(0);
    // A directory search on the path, as for any folder status: a drive's
    // root ("D:\") or a file is no folder to drop.
    WIN32_FIND_DATAW found;
    const HANDLE find = path.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    FindClose(find);
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    SetWindowTextW(path.c_str());
    if (m_onFolderDropped) m_onFolderDropped(path);
    Default();
}
