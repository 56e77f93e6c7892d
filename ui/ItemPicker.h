#pragma once
// Choosing what to pack without dragging: the system's open dialog, several
// files at once, or several folders. What is chosen packs as a drop would.
// Tests answer in the dialog's place through the seam below.

#include "pack/Refusal.h"

#include <windows.h>

#include <string>
#include <vector>

enum class PickWhat { Files, Folders };

// The chosen items' full paths, in the dialog's order; empty when the person
// cancelled. A dialog that cannot be shown is refused with the system's words.
Refusal PickItems(HWND owner, PickWhat what, std::vector<std::wstring>& chosen);

// Tests replace the dialog (nullptr: the system's again); returns the one it
// replaced.
using ItemPicker = Refusal (*)(HWND owner, PickWhat what, std::vector<std::wstring>& chosen);
ItemPicker SetItemPicker(ItemPicker picker);
