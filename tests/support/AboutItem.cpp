/*
 * Checks the about item of a dialog's system menu: the last entry's text and id after a separator,
 * then that sending its command, plain or with low bits set, opens an owned box that disables dlg
 * until OK closes it.
 */
#include "tests/support/AboutItem.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

void ExpectAboutItemOpensTheAboutBox(Ui& ui, HWND dlg)
{
    HMENU sys = GetSystemMenu(dlg, FALSE);
    const int last = GetMenuItemCount(sys) - 1;
    char text[100] = {};
    GetMenuStringA(sys, last, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), "バージョン情報 Tarnel(&A)...");
    EXPECT_EQ(GetMenuItemID(sys, last), static_cast<UINT>(IDM_ABOUTBOX));
    EXPECT_EQ(GetMenuState(sys, last - 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));

    // The system adds its own flags in the low four bits.
    for (UINT command : {UINT(IDM_ABOUTBOX), UINT(IDM_ABOUTBOX | 0x3)}) {
        SCOPED_TRACE(command);
        ui.SysCommand(dlg, command);
        HWND about = ui.WaitDialog("バージョン情報 Tarnel");
        EXPECT_EQ(GetWindow(about, GW_OWNER), dlg);
        EXPECT_FALSE(IsWindowEnabled(dlg));
        ui.Click(about, IDOK);
        // Waiting for the box to go first keeps the enabled check from running while it is still
        // closing.
        ui.WaitGone(about);
        EXPECT_TRUE(IsWindowEnabled(dlg));
    }
}

} // namespace test
