// Every window of the program at the DPI it is made at, and laid out again
// when it moves to a monitor of another DPI (WM_DPICHANGED, sent here as
// Windows sends it; Wine has one DPI for the whole session). Run at 96, 120,
// 144 and 192 DPI, with the dialog fonts of a Japanese system.
#include "framework/DialogLayout.h"
#include "framework/Dpi.h"
#include "res/resource.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/ProgramWindows.h"
#include "tests/ui/TestApp.h"
#include "ui/AboutDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

RECT InClient(HWND dialog, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Where every control is, and the client area's size.
std::vector<std::string> Layout(HWND dialog)
{
    std::vector<std::string> layout;
    RECT client;
    GetClientRect(dialog, &client);
    layout.push_back("client " + Describe(client));
    for (HWND c : test::Children(dialog)) layout.push_back(std::to_string(GetDlgCtrlID(c)) + " " + Describe(InClient(dialog, c)));
    return layout;
}

// As Windows sends it: the new DPI and a rectangle scaled from the window's.
void MoveToDpi(HWND dialog, UINT from, UINT to)
{
    RECT r;
    GetWindowRect(dialog, &r);
    RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, to, from), r.top + MulDiv(r.bottom - r.top, to, from)};
    SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
}

WORD TemplatePoints(UINT id)
{
    HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
    fw::DialogTemplate t;
    EXPECT_TRUE(res && fw::ReadDialogTemplate(LockResource(LoadResource(nullptr, res)), SizeofResource(nullptr, res), t));
    return t.pointSize;
}

LOGFONTA FontOf(HWND window)
{
    LOGFONTA lf{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

// What a window made at this DPI shows once laid out for dpi: the
// template's font at that size in its controls, every control inside the
// client area, the drop box's and the links' fonts and the window icons at
// that DPI too.
void ExpectLaidOutFor(const char* name, CDialog& dialog, UINT dpi)
{
    const HWND h = dialog.m_hWnd;
    EXPECT_EQ(dialog.Dpi(), dpi) << name;
    const int height = -MulDiv(TemplatePoints(test::TemplateOf(name)), dpi, 72);
    RECT client;
    GetClientRect(h, &client);
    for (HWND c : test::Children(h)) {
        const int id = GetDlgCtrlID(c);
        const RECT r = InClient(h, c);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
            << name << " at " << dpi << " DPI: control " << id << " at " << Describe(r) << " outside the client area "
            << Describe(client);
        const LOGFONTA lf = FontOf(c);
        if (id == IDC_DROPBOX && test::TemplateOf(name) == IDD_MAIN) {
            EXPECT_EQ(lf.lfHeight, -MulDiv(90, dpi, 720)) << "drop box at " << dpi;
        } else if (id == IDC_LINK_HOME || id == IDC_LINK_HELP_HOME) {
            // A link asked for its colours underlines the font it now has.
            HDC dc = GetDC(c);
            SendMessageA(h, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(c));
            ReleaseDC(c, dc);
            const LOGFONTA link = FontOf(c);
            EXPECT_TRUE(link.lfUnderline) << "link " << id << " at " << dpi;
            EXPECT_EQ(link.lfHeight, height) << "link " << id << " at " << dpi;
        } else if (SendMessageA(c, WM_GETFONT, 0, 0)) {
            EXPECT_EQ(lf.lfHeight, height) << name << " control " << id << " at " << dpi;
        }
    }
    const UINT id = test::TemplateOf(name);
    if (id == IDD_MAIN || id == IDD_COMMAND) {
        EXPECT_EQ(test::IconWidth(reinterpret_cast<HICON>(SendMessageA(h, WM_GETICON, ICON_BIG, 0))),
                  fw::MetricForDpi(SM_CXICON, dpi)) << name << " at " << dpi;
        EXPECT_EQ(test::IconWidth(reinterpret_cast<HICON>(SendMessageA(h, WM_GETICON, ICON_SMALL, 0))),
                  fw::MetricForDpi(SM_CXSMICON, dpi)) << name << " at " << dpi;
    }
}

TEST(DpiTest, EveryWindowIsMadeAtTheSystemDpi)
{
    const UINT dpi = fw::SystemDpi();
    std::printf("system DPI %u\n", dpi);
    test::ForEachWindow([&](const char* name, CDialog& dialog) {
        EXPECT_EQ(fw::WindowDpi(dialog.m_hWnd), dpi);
        ExpectLaidOutFor(name, dialog, dpi);
    });
}

TEST(DpiTest, MovingToAnotherDpiLaysTheWindowOutForItAndBackExactly)
{
    const UINT system = fw::SystemDpi();
    test::ForEachWindow([&](const char* name, CDialog& dialog) {
        const HWND h = dialog.m_hWnd;
        const std::vector<std::string> made = Layout(h);
        // Laid out again at the same DPI, the window is exactly as the dialog
        // manager made it.
        MoveToDpi(h, system, system);
        EXPECT_EQ(Layout(h), made) << name;
        RECT before;
        GetClientRect(h, &before);
        UINT at = system;
        for (UINT dpi : test::kDpis) {
            if (dpi == system) continue;
            MoveToDpi(h, at, dpi);
            at = dpi;
            ExpectLaidOutFor(name, dialog, dpi);
            RECT now;
            GetClientRect(h, &now);
            // Grown or shrunk with the DPI, as the font's letters (small sizes
            // do not scale exactly: at 192 DPI the Latin letters of 8 points
            // are 1.7 times as wide as at 96).
            EXPECT_NEAR(now.right, MulDiv(before.right, dpi, system), before.right * dpi / system / 4) << name << " " << dpi;
            EXPECT_NEAR(now.bottom, MulDiv(before.bottom, dpi, system), before.bottom * dpi / system / 4) << name << " " << dpi;
        }
        MoveToDpi(h, at, system);
        EXPECT_EQ(Layout(h), made) << name << ", back at " << system << " DPI";
        ExpectLaidOutFor(name, dialog, system);
    });
}

TEST(DpiTest, TheWindowTakesThePlaceTheSystemSuggests)
{
    test::TempDir dir;
    TestApp app(dir / "Tarnel.ini");
    CAboutDlg about;
    ASSERT_TRUE(about.Create(nullptr));
    RECT suggested{40, 30, 700, 500};
    SendMessageW(about.m_hWnd, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT r;
    GetWindowRect(about.m_hWnd, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    DestroyWindow(about.m_hWnd);
}

} // namespace
