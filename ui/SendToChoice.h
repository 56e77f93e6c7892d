#pragma once
// The Send To entry as the person turns it on and off, alike from the main
// window's menu and from the options window (pack/SendTo.h does the work).

#include <windows.h>

// Our shortcut is in the Send To folder (a folder that cannot be read: false).
bool SendToIsOurs();

// Adds the shortcut, or removes ours, telling the person through boxes owned
// by owner: a Tarnel.lnk that points elsewhere is replaced only after asking,
// shortcuts of other names that point at the program are named and kept, a
// failure is shown.
void ToggleSendTo(HWND owner);
