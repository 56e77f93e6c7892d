#include "ui/DragBox.h"

#include "pack/DropHandle.h"

const MsgMap* CDragBox::GetMessageMap() const
{
    static const MsgMapEntry entries[] = {
        {WM_DROPFILES, 0, 0, fw::Handler<&CDragBox::OnDropFiles>},
        {},
    };
    static const MsgMap map{CWnd::GetMessageMap(), entries};
    return &map;
}

void CDragBox::OnDropFiles(WPARAM drop, LPARAM)
{
    // Released on every way out, the owner's checks included.
    CDropHandle files(reinterpret_cast<HDROP>(drop));
    std::vector<CString> items;
    CString bad;
    if (!files.Paths(items, bad) && bad.IsEmpty()) bad = "?";
    if (m_onDrop) m_onDrop(std::move(items), bad);
}
