// What a screen reader reads for each control: its own text (buttons,
// statics), else the text of the label just before it, hidden where the
// window shows none. Checked as that rule, for every window, and through
// the system's accessibility objects as far as Wine reads them.
#include "res/resource.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/ProgramWindows.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>

namespace {

std::wstring ClassOf(HWND h)
{
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

std::wstring TextOf(HWND h)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(h, &text[0], static_cast<int>(text.size()))));
    return text;
}

bool NamedByItsText(HWND h)
{
    const std::wstring cls = ClassOf(h);
    return lstrcmpiW(cls.c_str(), L"Static") == 0 || lstrcmpiW(cls.c_str(), L"Button") == 0;
}

// The name the system's accessibility object gives control (as a screen
// reader asks for it), or "<none>".
std::wstring AccessibleName(HWND control)
{
    using Create = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    static const GUID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    static const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    const auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(GetProcAddress(oleacc, "CreateStdAccessibleObject")));
    IAccessible* acc = nullptr;
    if (!create || FAILED(create(control, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&acc)))) return L"<none>";
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = L"<none>";
    if (acc->get_accName(self, &name) == S_OK && name) result = name;
    SysFreeString(name);
    acc->Release();
    return result;
}

TEST(AccessibilityTest, EveryControlWithoutTextOfItsOwnHasALabelJustBeforeIt)
{
    int labelled = 0;
    test::ForEachWindow([&](const char* window, CDialog& dialog) {
        for (HWND c : test::Children(dialog.m_hWnd)) {
            if (NamedByItsText(c)) continue;
            const HWND before = GetWindow(c, GW_HWNDPREV);
            EXPECT_TRUE(before && lstrcmpiW(ClassOf(before).c_str(), L"Static") == 0 && !TextOf(before).empty())
                << window << ": control " << GetDlgCtrlID(c) << " has no label before it";
            ++labelled;
        }
    });
    EXPECT_GE(labelled, 10);  // the fields, lists and the bar of the five windows
}

TEST(AccessibilityTest, WhatWineReadsForTheControlsThatHadNoName)
{
    const struct {
        const char* window;
        int id;
        const wchar_t* name;  // nullptr: any, as long as there is one
    } rows[] = {
        {"main window", IDC_OUTDIR, L"出力先フォルダー"},
        {"main window", IDC_DROPBOX, nullptr},
        {"command-line dialog", IDC_CMD_OUTDIR, L"出力先"},
        {"progress window", IDC_PROGRESS_BAR, L"進行状況"},
        {"progress window", IDCANCEL, L"中止"},
        {"add-password dialog", IDC_HISTORY_PASS, L"登録するPass"},
    };
    int seen = 0;
    test::ForEachWindow([&](const char* window, CDialog& dialog) {
        for (const auto& row : rows) {
            if (std::string(row.window) != window) continue;
            ++seen;
            const std::wstring name = AccessibleName(GetDlgItem(dialog.m_hWnd, row.id));
            if (row.name)
                EXPECT_EQ(name, row.name) << window << ": control " << row.id;
            else
                EXPECT_TRUE(name != L"<none>" && !name.empty()) << window << ": control " << row.id;
        }
    });
    EXPECT_EQ(seen, 6);
}

} // namespace
