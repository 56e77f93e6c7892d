#pragma once
// The about item both dialogs add to their system menu.

#include "tests/support/UiDriver.h"

namespace test {

// Checks the last item of dlg's system menu (after a separator) and that it
// opens the about box owned by dlg, with and without the low bits of the
// command set; dlg waits while the box is open and is enabled again after.
void ExpectAboutItemOpensTheAboutBox(Ui& ui, HWND dlg);

} // namespace test
