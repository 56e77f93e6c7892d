#pragma once
// The drop box of the main window (static control 1000): hands the paths of
// whatever is dropped on it to its owner, which packs them.

#include "framework/CFont.h"
#include "framework/CWnd.h"

#include <functional>
#include <string>
#include <vector>

class CDragBox : public CWnd {
public:
    // The box's font: made by the main window when it opens, owned here.
    CFont m_font;
    // Receives each drop: the full paths, exactly, in the order the shell
    // lists them.
    std::function<void(std::vector<std::wstring> items)> m_onDrop;

protected:
    const MsgMap* GetMessageMap() const override;
    void OnDropFiles(WPARAM drop, LPARAM);
};
