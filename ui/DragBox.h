#pragma once
// The drop box of the main window (static control 1000): hands the paths of
// whatever is dropped on it to its owner, which packs them.

#include "framework/CFont.h"
#include "framework/CWnd.h"

#include <functional>
#include <vector>

class CDragBox : public CWnd {
public:
    // The box's font: made by the main window when it opens, owned here.
    CFont m_font;
    // Receives each drop: the full paths in the order the shell lists them,
    // or, when one of them does not fit the code page exactly, no paths and
    // that one in bad (shown with '?').
    std::function<void(std::vector<CString> items, const CString& bad)> m_onDrop;

protected:
    const MsgMap* GetMessageMap() const override;
    void OnDropFiles(WPARAM drop, LPARAM);
};
