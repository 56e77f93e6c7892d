#pragma once
// The checks the two batch drivers run before anything is packed: the drop
// box of the main window and the command-line dialog. Each check that fails
// returns its refusal: the batch stops there, with nothing changed. Folders
// are UTF-16 and used exactly as typed, dropped or found.

#include "pack/Refusal.h"

#include <string>

// Drop box: with singles off, an empty output name is refused.
Refusal CheckDropOutputName(bool singles, const std::wstring& name);

// Drop box, after the name: the batch's output folder for mode (OutputMode).
// OutputToFolder: fieldText must not be empty; a missing folder is created
// (one level); the result must be a folder; folder is then fieldText as
// typed. OutputToDesktop (and any unknown mode, as the main window reads
// it): the desktop folder. OutputBesideSource: folder is left empty, the
// driver takes the folder of the first item.
Refusal CheckDropOutputFolder(int mode, const std::wstring& fieldText, std::wstring& folder);

// Command-line dialog: with singles off, an empty output name is refused.
Refusal CheckCommandOutputName(bool singles, const std::wstring& name);

// Command-line dialog, when it opens: the folder proposed in its output
// field. desktopMissing (may be null) is set when mode is OutputToDesktop
// and the desktop folder cannot be found; the proposal is then empty.
std::wstring ProposeCommandOutputFolder(int mode, const std::wstring& outDir, const std::wstring& firstItem,
                                        bool* desktopMissing);

// Command-line dialog, when the batch starts, after the name: folder is
// fieldText without one final backslash; it must not be empty, and when it
// is not an existing folder it is created (one level).
Refusal PrepareCommandOutputFolder(const std::wstring& fieldText, std::wstring& folder);
