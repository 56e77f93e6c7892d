// Every static and button text of every window fits its control: measured
// with the control's own font as the control draws it (a wrapping static
// wraps), against its client area, at the DPI the window is made at and at
// each other DPI it may be moved to.
#include "framework/Dpi.h"
#include "tests/ui/ProgramWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring TextOf(HWND control)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
    return text;
}

std::string Utf8(const std::wstring& text)
{
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(static_cast<size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], static_cast<int>(out.size()), nullptr, nullptr)));
    return out;
}

// The size text needs in control, drawn as the control draws it at dpi;
// {0, 0} for what is not a text of a static or a button.
SIZE Needed(HWND control, const std::wstring& text, UINT dpi, int clientWidth)
{
    wchar_t cls[32] = {};
    GetClassNameW(control, cls, 32);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const bool isStatic = lstrcmpiW(cls, L"Static") == 0, isButton = lstrcmpiW(cls, L"Button") == 0;
    if (!isStatic && !isButton) return SIZE{};
    const auto px = [&](int at96) { return MulDiv(at96, static_cast<int>(dpi), 96); };

    HDC dc = GetDC(control);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    SIZE need{};
    if (isStatic) {
        const LONG type = style & SS_TYPEMASK;
        // Pictures and frames have no text; a path or an ellipsis is
        // shortened on purpose.
        if ((type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) && !(style & SS_ELLIPSISMASK)) {
            UINT flags = DT_CALCRECT | DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
            flags |= type <= SS_RIGHT ? DT_WORDBREAK : DT_SINGLELINE;
            RECT r{0, 0, clientWidth, 0};
            DrawTextW(dc, text.c_str(), -1, &r, flags);
            need = SIZE{r.right, r.bottom};
        }
    } else {
        RECT r{0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX:  // the caption sits in the frame's top line, indented
            need = SIZE{r.right + px(16), 0};
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:  // the box (13 px at 96 DPI), a gap, the text and its focus frame
            need = SIZE{px(13) + px(4) + r.right + 1, r.bottom};
            break;
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:  // edges and focus frame on every side
            need = SIZE{r.right + 2 * px(3), r.bottom + 2 * px(2)};
            break;
        default:
            break;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return need;
}

// "window: control id 「text」 needs WxH, has WxH" for every text that does not fit.
std::vector<std::string> Misfits(const char* name, HWND dialog, UINT dpi)
{
    std::vector<std::string> misfits;
    for (HWND c : test::Children(dialog)) {
        const std::wstring text = TextOf(c);
        if (text.empty()) continue;
        RECT client;
        GetClientRect(c, &client);
        const SIZE need = Needed(c, text, dpi, client.right);
        if (need.cx > client.right || need.cy > client.bottom) {
            misfits.push_back(std::string(name) + " at " + std::to_string(dpi) + " DPI: control " +
                              std::to_string(GetDlgCtrlID(c)) + " \xE3\x80\x8C" + Utf8(text) + "\xE3\x80\x8D needs " +
                              std::to_string(need.cx) + "x" + std::to_string(need.cy) + ", has " +
                              std::to_string(client.right) + "x" + std::to_string(client.bottom));
        }
    }
    return misfits;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(TextFitTest, EveryTextFitsAtTheDpiTheWindowIsMadeAt)
{
    const UINT dpi = fw::SystemDpi();
    std::vector<std::string> misfits;
    test::ForEachWindow([&](const char* name, CDialog& dialog) {
        for (const std::string& m : Misfits(name, dialog.m_hWnd, dpi)) misfits.push_back(m);
    });
    EXPECT_TRUE(misfits.empty()) << Lines(misfits);
}

TEST(TextFitTest, EveryTextFitsOnceTheWindowMovesToAnotherDpi)
{
    const UINT system = fw::SystemDpi();
    std::vector<std::string> misfits;
    test::ForEachWindow([&](const char* name, CDialog& dialog) {
        const HWND h = dialog.m_hWnd;
        for (UINT dpi : test::kDpis) {
            if (dpi == system) continue;
            RECT r;
            GetWindowRect(h, &r);
            SendMessageW(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
            for (const std::string& m : Misfits(name, h, dpi)) misfits.push_back(m);
        }
    });
    EXPECT_TRUE(misfits.empty()) << Lines(misfits);
}

} // namespace
