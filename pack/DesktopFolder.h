#pragma once
// The user's desktop folder, through a lookup that tests can replace.

#include <string>

// The file-system folder of the desktop (the shell's known folder), exactly
// as the system names it, without a final backslash; "" when it cannot be
// determined.
std::wstring GetDesktopFolder();

// Replaces the lookup GetDesktopFolder uses (nullptr: the shell's again) and
// returns the one it replaced. Tests use it to make the lookup fail.
using DesktopFolderLookup = std::wstring (*)();
DesktopFolderLookup SetDesktopFolderLookup(DesktopFolderLookup lookup);
