#pragma once
// Where both dialogs' help went: the classic engine when its file is beside
// the program, the page in the browser otherwise.

#include <windows.h>

#include <cstddef>

namespace test {

struct HelpExpected {
    const char* classic;  // the classic help file the program was given
    const char* page;     // the page beside it
    size_t calls;         // help requests the test made
    UINT command;         // what each classic call asks for
    ULONG_PTR data;
};

// Checks the calls caught since the test cleared them: with classicThere,
// every request went to the classic engine and none to the shell; without
// it, every request opened the page and the classic engine was never asked.
// No message box in either case.
void ExpectHelpWent(bool classicThere, const HelpExpected& e);

} // namespace test
