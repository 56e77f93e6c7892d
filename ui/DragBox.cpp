#include "ui/DragBox.h"

#include "ui/DropHandle.h"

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
    const CDropHandle files(reinterpret_cast<HDROP>(drop));
    if (m_onDrop) m_onDrop(files.Paths());
}
