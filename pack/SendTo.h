#pragma once
// The program's entry in the shell's "送る" (Send To) menu: a shortcut named
// Tarnel.lnk in the user's Send To folder, the shell's known folder, pointing
// at the program with its icon and no arguments of its own. Explorer starts
// it with the chosen files and folders as arguments, so the program opens its
// command-line dialog.
//
// Only a Tarnel.lnk that points at this program is ever ours: one that points
// elsewhere (another copy, another program), and shortcuts of other names,
// are left as they are. The calls start COM on the thread when it does not
// run yet.

#include "pack/Refusal.h"

#include <string>
#include <vector>

// What the Send To folder holds for a program.
struct SendToEntry {
    enum State { Absent, Ours, Elsewhere };
    State state = Absent;
    std::wstring link;    // the shortcut's full path, Send To folder\Tarnel.lnk
    std::wstring target;  // where a Tarnel.lnk points ("" when it cannot be read)
    // Shortcuts of other names there that point at the program (file names).
    std::vector<std::wstring> others;
};

// The name of our shortcut.
constexpr const wchar_t* kSendToLinkName = L"Tarnel.lnk";

// program: the program's full path (GetModuleFileNameW), any characters.
// A Send To folder that does not exist yet holds nothing.
Refusal FindSendTo(const std::wstring& program, SendToEntry& entry);
// Makes Tarnel.lnk point at program (the folder is made when missing). One
// that points elsewhere is replaced only when replaceElsewhere; otherwise it
// is refused, naming its target. A failure leaves what was there.
Refusal AddSendTo(const std::wstring& program, bool replaceElsewhere);
// Deletes Tarnel.lnk when it points at program; one that points elsewhere is
// refused, naming its target, and left. Nothing there: nothing to do.
Refusal RemoveSendTo(const std::wstring& program);

// Where the Send To folder is; "" when the system cannot tell, with error
// set. Tests replace the lookup (nullptr: the shell's known folder again);
// returns the one it replaced.
using SendToFolderLookup = std::wstring (*)(bool create, HRESULT& error);
SendToFolderLookup SetSendToFolderLookup(SendToFolderLookup lookup);

// Where the shortcut at link points; false (target empty, error set) when it
// cannot be read as a shortcut.
bool ReadShortcutTarget(const std::wstring& link, std::wstring& target, HRESULT& error);
