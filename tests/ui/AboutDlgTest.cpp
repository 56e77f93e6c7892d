// The about box and its links. The box is code of this program, the link
// class lives in Hobrin.dll: each layer has its own copy of the window layer,
// and the links must still get their clicks, cursor and colours.
#include "lib/HrefStatic.h"
#include "res/Version.h"
#include "res/resource.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/ui/TestApp.h"
#include "ui/AboutDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Finds the loaded module whose image contains address, without taking a reference, so nothing
// needs freeing. When no module contains the address, GetModuleHandleEx fails and the result stays
// null.
HMODULE ModuleOf(const void* address)
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<const char*>(address), &module);
    return module;
}

// Opens a fresh about box modally and hands the script the box once it is shown and enabled. When
// result is given, it receives what DoModal returned, for example IDOK after the OK button.
void RunAbout(const std::function<void(test::Ui&, HWND)>& script, INT_PTR* result = nullptr)
{
    CAboutDlg about;
    const INT_PTR r = test::RunModal([&] { return about.DoModal(); }, [&](test::Ui& ui) {
        script(ui, ui.WaitDialog("バージョン情報 Tarnel"));
    });
    if (result) *result = r;
}

// Sends a left click at client point (3,3), down and then up. The messages are sent rather than
// posted, so whatever the click does, such as a link's shell call, has run before Press returns
// and can be checked at once.
void Press(HWND control)
{
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// Holds what AskColours reads back after the dialog has answered. gotBrush is false when the
// dialog returned no brush, or GetObject filled less than a whole LOGBRUSH; brush then stays 0.
struct Colours {
    COLORREF text;
    int bkMode;
    LOGFONTA font;
    COLORREF brush;
    bool gotBrush;
};

// What the dialog hands a static control that asks for its colours.
Colours AskColours(HWND dlg, HWND control)
{
    // Uses a memory DC with the unlikely text colour RGB(1,2,3) and the control's own font
    // selected, so any change the handler makes shows against these starting values.
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    Colours c{};
    // Passes the DC and control as a painting static passes them. The handler may set the colour,
    // mode and font on dc, and it returns the background brush.
    HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageA(dlg, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    c.text = GetTextColor(dc);
    c.bkMode = GetBkMode(dc);
    // Reads whichever font is selected now, which is either the control's own font or one the
    // handler swapped in.
    GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof c.font, &c.font);
    LOGBRUSH lb{};
    c.gotBrush = brush && GetObjectA(brush, sizeof lb, &lb) == sizeof lb;
    c.brush = lb.lbColor;
    DeleteDC(dc);
    return c;
}

TEST(AboutDlgTest, HomeAndHelpLinksOpenTheHelpPageThroughTheShell)
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    // Builds the help page path next to the executable by keeping everything up to and including
    // the last backslash. For example, C:\t\x.exe gives C:\t\Tarnel.html.
    const std::string page = std::string(program).substr(0, std::string(program).rfind('\\') + 1) + "Tarnel.html";
    RunAbout([&](test::Ui& ui, HWND h) {
        // Checks both links the same way: a permanent window object, the Tarnel.html caption, and
        // one press making exactly one shell open of the page.
        for (int id : {IDC_LINK_HOME, IDC_LINK_HELP_HOME}) {
            HWND control = GetDlgItem(h, id);
            CWnd* object = CWnd::FromHandlePermanent(control);
            ASSERT_NE(object, nullptr) << id;
            // Subclassed by this program's code, implemented in the library.
            EXPECT_EQ(ModuleOf(reinterpret_cast<void*>(GetWindowLongPtrW(control, GWLP_WNDPROC))), GetModuleHandleA(nullptr));
            // Under the usual ABI, the first pointer of a polymorphic object is its vtable
            // pointer. Its module shows where the class's virtual functions come from.
            EXPECT_EQ(ModuleOf(*reinterpret_cast<void**>(object)), GetModuleHandleA("Hobrin.dll"));
            EXPECT_EQ(object->GetWindowText(), "Tarnel.html") << id;

            // The test support records shell calls, so the list is cleared before each press and
            // must then hold exactly one call.
            test::ShellExecutes().clear();
            Press(control);
            ASSERT_EQ(test::ShellExecutes().size(), 1u) << id;
            const test::ShellExecuteCall& call = test::ShellExecutes()[0];
            EXPECT_EQ(call.verb, "open") << id;
            EXPECT_EQ(call.file, page) << id;
            EXPECT_EQ(call.owner, nullptr);
            EXPECT_EQ(call.parameters, "");
            EXPECT_EQ(call.directory, "");
            EXPECT_EQ(call.show, SW_SHOWNORMAL);
        }
        // Nothing but the box itself changes: it is still open.
        EXPECT_TRUE(IsWindow(h));
        // Closes the box only after both presses, then waits until its window is destroyed.
        ui.Click(h, IDOK);
        ui.WaitGone(h);
    });
}

TEST(AboutDlgTest, ShowsTheProgramsVersion)
{
    RunAbout([&](test::Ui& ui, HWND h) {
        bool found = false;
        // Looks through every child's text. One exact match of the caption, built at compile time
        // from the literal and TARNEL_VERSION_TEXT, is enough.
        for (HWND child = GetWindow(h, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char text[64] = {};
            // Longer texts are cut to 63 characters, so a child can only match if the expected
            // caption fits.
            GetWindowTextA(child, text, sizeof text);
            found = found || std::string(text) == "Tarnel Version " TARNEL_VERSION_TEXT;
        }
        EXPECT_TRUE(found);
        ui.Close(h);
    });
}

TEST(AboutDlgTest, MailLinesWithoutAnAddressArePlainText)
{
    RunAbout([&](test::Ui& ui, HWND h) {
        // Each mail line must be a plain static: no window object, no SS_NOTIFY style, no link
        // blue or underline, and a press opens nothing.
        for (int id : {IDC_LINK_MAIL, IDC_LINK_HELP_MAIL}) {
            HWND control = GetDlgItem(h, id);
            ASSERT_NE(control, nullptr) << id;
            char text[64] = {};
            GetWindowTextA(control, text, sizeof text);
            // Streams the text through test::Utf8 into the failure message.
            EXPECT_EQ(std::string(text), "（未定）") << test::Utf8(text);
            EXPECT_EQ(std::string(text).find('@'), std::string::npos) << id;
            EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr) << id;
            EXPECT_FALSE(GetWindowLongPtrA(control, GWL_STYLE) & SS_NOTIFY) << id;
            const Colours c = AskColours(h, control);
            EXPECT_NE(c.text, RGB(0, 0, 255)) << id;
            EXPECT_FALSE(c.font.lfUnderline) << id;
            test::ShellExecutes().clear();
            Press(control);
            EXPECT_TRUE(test::ShellExecutes().empty()) << id;
        }
        ui.Close(h);
    });
}

TEST(AboutDlgTest, ALinkWithoutTargetOpensItsTextAsAnAddressOrMail)
{
    const struct {
        const char* text;
        bool hasVerb;
        const char* file;
    } rows[] = {
        {"https://example.net/tarnel/", false, "https://example.net/tarnel/"},
        {"名前", true, "mailto:名前"},
        {"www.example.com", true, "mailto:www.example.com"},
        {"dev@example.com", true, "mailto:dev@example.com"},
    };
    RunAbout([&](test::Ui& ui, HWND h) {
        // The home link's object is a CHrefStatic, so it can be cast to empty its target. From
        // then on, each press goes by the text set for the row.
        static_cast<CHrefStatic*>(CWnd::FromHandlePermanent(GetDlgItem(h, IDC_LINK_HOME)))->SetTarget("");
        for (const auto& r : rows) {
            // Changes only the window text, so the empty target stays set for every row.
            SetDlgItemTextA(h, IDC_LINK_HOME, r.text);
            test::ShellExecutes().clear();
            Press(GetDlgItem(h, IDC_LINK_HOME));
            ASSERT_EQ(test::ShellExecutes().size(), 1u);
            EXPECT_EQ(test::ShellExecutes()[0].hasVerb, r.hasVerb) << test::Utf8(r.text);
            EXPECT_EQ(test::ShellExecutes()[0].verb, r.hasVerb ? "open" : "") << test::Utf8(r.text);
            EXPECT_EQ(test::ShellExecutes()[0].file, r.file) << test::Utf8(r.text);
        }
        ui.Close(h);
    });
}

TEST(AboutDlgTest, LinksDrawBlueAndUnderlinedAndOtherTextDoesNot)
{
    RunAbout([&](test::Ui& ui, HWND h) {
        HWND link = GetDlgItem(h, IDC_LINK_HELP_HOME);
        LOGFONTA dialogFont{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)), sizeof dialogFont, &dialogFont);
        ASSERT_FALSE(dialogFont.lfUnderline);

        // Asks twice with a press in between, so the answer must not change after a click. The
        // link must be blue and transparent, use the underlined dialog font of the same face and
        // height, and get the button-face brush.
        for (int round = 0; round < 2; ++round) {
            const Colours c = AskColours(h, link);
            EXPECT_EQ(c.text, RGB(0, 0, 255)) << round;
            EXPECT_EQ(c.bkMode, TRANSPARENT) << round;
            EXPECT_TRUE(c.font.lfUnderline) << round;
            EXPECT_EQ(std::string(c.font.lfFaceName), dialogFont.lfFaceName) << round;
            EXPECT_EQ(c.font.lfHeight, dialogFont.lfHeight) << round;
            EXPECT_TRUE(c.gotBrush) << round;
            EXPECT_EQ(c.brush, GetSysColor(COLOR_BTNFACE)) << round;
            // The control draws with the underlined font itself as well.
            LOGFONTA own{};
            // Asks the link itself for its font, so it must have taken the underlined font, not
            // just selected it into the caller's DC.
            GetObjectA(reinterpret_cast<HFONT>(SendMessageA(link, WM_GETFONT, 0, 0)), sizeof own, &own);
            EXPECT_TRUE(own.lfUnderline) << round;
            Press(link);  // still a link after a click
        }

        // A plain label of the same box is left to the dialog.
        HWND label = nullptr;
        // Finds the label by its text. If several children match, the last one in z-order wins.
        for (HWND child = GetWindow(h, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char text[32] = {};
            GetWindowTextA(child, text, sizeof text);
            if (std::string(text) == "Mail：") label = child;
        }
        ASSERT_NE(label, nullptr);
        // The dialog's answer for the plain label must be neither link blue nor underlined.
        const Colours plain = AskColours(h, label);
        EXPECT_NE(plain.text, RGB(0, 0, 255));
        EXPECT_FALSE(plain.font.lfUnderline);
        ui.Close(h);
    });
}

TEST(AboutDlgTest, TheHandShowsOverTheWholeLink)
{
    RunAbout([&](test::Ui& ui, HWND h) {
        HWND link = GetDlgItem(h, IDC_LINK_HOME);
        for (UINT hit : {HTCLIENT, HTNOWHERE, HTBORDER}) {
            // Sets the arrow first, so the hand seen afterwards can only come from this
            // WM_SETCURSOR. The message must return TRUE for every hit-test code, including
            // HTNOWHERE and HTBORDER.
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            EXPECT_EQ(SendMessageA(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), MAKELPARAM(hit, WM_MOUSEMOVE)), TRUE);
            EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND)) << hit;
        }
        ui.Close(h);
    });
}

TEST(AboutDlgTest, OkEscAndTheCloseBoxCloseIt)
{
    const struct {
        const char* name;
        std::function<void(test::Ui&, HWND)> close;
        INT_PTR result;
    } ways[] = {
        {"OK", [](test::Ui& ui, HWND h) { ui.Click(h, IDOK); }, IDOK},
        {"Enter", [](test::Ui& ui, HWND h) { ui.Key(GetDlgItem(h, IDOK), VK_RETURN); }, IDOK},
        {"Esc", [](test::Ui& ui, HWND h) { ui.Key(GetDlgItem(h, IDOK), VK_ESCAPE); }, IDCANCEL},
        {"close box", [](test::Ui& ui, HWND h) { ui.SysCommand(h, SC_CLOSE); }, IDCANCEL},
    };
    // Each way opens a new box, since the previous one has ended, and compares DoModal's return
    // with the expected ID.
    for (const auto& way : ways) {
        INT_PTR result = 0;
        RunAbout([&](test::Ui& ui, HWND h) {
            way.close(ui, h);
            ui.WaitGone(h);
        }, &result);
        EXPECT_EQ(result, way.result) << way.name;
    }
}

} // namespace
