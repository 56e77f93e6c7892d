#pragma once
// A dialog laid out again from its template at another DPI, as the dialog
// manager lays it out when it makes it: the template's font at that size,
// each control placed in dialog units of that font, the window sized round
// them. Taken from the template each time, so moving between monitors back
// and forth never drifts.

#include "framework/CFont.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace fw {

// What a dialog template (DIALOGEX) says about the layout.
struct DialogTemplate {
    struct Item {
        DWORD id;
        short x, y, cx, cy;  // dialog units
        UINT icon;           // an icon static's resource number, else 0
    };
    WORD pointSize = 0;      // 0: no font of its own (the system font)
    short cx = 0, cy = 0;    // client area, dialog units
    std::vector<Item> items;
};

// Reads an extended template; false when it is not one or is cut short.
bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate& out);

// Dialog base units of font as the dialog manager takes them: the average
// width of the 52 Latin letters and the height of a line.
SIZE DialogBaseUnits(HDC dc, HFONT font);

} // namespace fw

class CDialogLayout {
public:
    CDialogLayout() = default;
    CDialogLayout(const CDialogLayout&) = delete;
    CDialogLayout& operator=(const CDialogLayout&) = delete;
    ~CDialogLayout();

    // When the dialog has just been made from template id of module, before
    // anything has moved: pairs the template's items with the controls.
    // FALSE (and nothing will be laid out) when they do not pair.
    BOOL Capture(HWND dialog, HINSTANCE module, UINT id);
    // The DPI the dialog is laid out for; 0 before a capture.
    UINT Dpi() const { return m_dpi; }
    // Lays the dialog out for dpi; its window keeps its place, or takes the
    // top-left corner of suggested (the rectangle of WM_DPICHANGED).
    void Apply(UINT dpi, const RECT* suggested);
    // The window sized round the client area the template asks for, as laid
    // out now: the dialog manager allows one line for a menu bar, and a bar
    // that wraps would take the last line of controls out of sight.
    void FitFrame();

private:
    void Frame(SIZE base);

    HWND m_dialog = nullptr;
    HINSTANCE m_module = nullptr;
    fw::DialogTemplate m_template;
    std::vector<HWND> m_controls;  // one per template item
    std::vector<bool> m_withDialogFont;
    std::vector<HICON> m_icons;    // icons given to icon statics, ours to destroy
    LOGFONTA m_logFont{};
    CFont m_fonts[2];              // the template's font at the current DPI, and the one before
    int m_current = -1;            // which of them, -1 while the system's font is used
    UINT m_dpi = 0;
};
