#pragma once
// The drop box of the main window (static control 1000): hands the paths of
// whatever is dropped on it to its owner, which packs them. The same paths
// come without dragging: pasted (Ctrl+V, Shift+Insert, WM_PASTE or its
// context menu's 「貼り付け」) after files were copied in Explorer, or chosen
// in the open dialog (Enter or Space on the box, or its context menu). It
// takes the focus with Tab and shows it.

#include "framework/CFont.h"
#include "framework/CWnd.h"
#include "ui/ItemPicker.h"

#include <functional>
#include <string>
#include <vector>

class CDragBox : public CWnd {
public:
    // The box's font: made by the main window when it opens, owned here.
    CFont m_font;
    // Receives each drop, paste or choice: the full paths, exactly, in the
    // order the shell or the dialog lists them.
    std::function<void(std::vector<std::wstring> items)> m_onDrop;

    // Gives screen readers the box's purpose and its keys (its text speaks
    // only of dragging); taken away again when the box goes.
    void Annotate();

protected:
    const MsgMap* GetMessageMap() const override;
    void OnDropFiles(WPARAM drop, LPARAM);
    LRESULT OnGetDlgCode(WPARAM, LPARAM msg);
    void OnKeyDown(WPARAM key, LPARAM flags);
    void OnChar(WPARAM ch, LPARAM);
    void OnContextMenu(WPARAM, LPARAM at);
    void OnFocusChange();
    void OnPaint();
    void OnDestroy();
    void OnPaste();
    void OnPickFiles();
    void OnPickFolders();

private:
    void Pick(PickWhat what);
    void Hand(std::vector<std::wstring> items);
    bool m_annotated = false;
};
